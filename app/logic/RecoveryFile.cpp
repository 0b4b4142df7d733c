/*
 * Names the recovery folder and files, and writes and reads the copy's format: a magic line,
 * length-prefixed path and text fields, then a checksum line over everything before it. Compose
 * builds that layout around the text. Parse accepts a file only when the magic, the checksum and
 * both fields match and no bytes are left over.
 */
#include "app/logic/RecoveryFile.h"

#include <openssl/evp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace recovery {

namespace {

constexpr std::string_view kMagic = "Quillora recovery 1\n";
constexpr std::string_view kCheck = "check ";
constexpr std::size_t kCheckDigits = 16;

// FNV-1a, 64 bits: enough to tell a damaged file from a whole one (the copy's integrity,
// not its authenticity, is at stake: the folder is the user's own).
uint64_t Checksum(std::string_view bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string Hex(uint64_t v) {
    char buf[kCheckDigits + 1];
    // The result is always exactly kCheckDigits lowercase digits, zero-padded, so the check line
    // has a fixed size that Parse can cut off.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

std::string HomeFolder(const char* home) {
    if (home && *home) return home;
    // With HOME unset or empty, the home folder comes from the password database entry for the
    // effective user, and is empty when there is no entry.
    struct passwd* pw = ::getpwuid(::geteuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

void AppendField(std::string& out, std::string_view name, std::string_view value) {
    out += name;
    out += ' ';
    out += std::to_string(value.size());
    out += '\n';
    out += value;
    out += '\n';
}

// Reads "<name> <decimal length>\n<bytes>\n" at the front of rest.
bool TakeField(std::string_view& rest, std::string_view name, std::string* value) {
    if (rest.size() < name.size() + 1 || rest.substr(0, name.size()) != name ||
        rest[name.size()] != ' ')
        return false;
    rest.remove_prefix(name.size() + 1);
    std::size_t digits = 0;
    uint64_t length = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') {
        // A twentieth digit is refused, so a length of at most 19 digits cannot overflow 64 bits.
        if (digits == 19) return false;  // no length of ours has this many digits
        length = length * 10 + static_cast<uint64_t>(rest[digits] - '0');
        ++digits;
    }
    if (digits == 0 || digits >= rest.size() || rest[digits] != '\n') return false;
    rest.remove_prefix(digits + 1);
    // The value must be followed by its newline, so a wrong length is refused: "text 3\nabcd\n"
    // fails because byte 3 is 'd'.
    if (length >= rest.size() || rest[length] != '\n') return false;
    value->assign(rest.substr(0, length));
    rest.remove_prefix(length + 1);
    return true;
}

std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

std::string FolderFor(std::string_view stateHome, std::string_view home) {
    auto trimmed = [](std::string_view folder) {
        while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
        return std::string(folder);
    };
    // Trailing slashes are trimmed first, so home "/home/u/" gives
    // "/home/u/.local/state/Quillora/recovery". A relative stateHome is ignored, as if it were
    // unset.
    if (!stateHome.empty() && stateHome.front() == '/') return trimmed(stateHome) + "/Quillora/recovery";
    if (!home.empty()) return trimmed(home) + "/.local/state/Quillora/recovery";
    return {};
}

std::string DefaultFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    return FolderFor(state ? state : "", HomeFolder(std::getenv("HOME")));
}

std::string FileNameFor(std::string_view memoPath) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(memoPath.data(), memoPath.size(), digest, &length, EVP_sha256(), nullptr);
    static const char kDigits[] = "0123456789abcdef";
    std::string name;
    for (unsigned int i = 0; i < length; ++i) {
        name += kDigits[digest[i] >> 4];
        name += kDigits[digest[i] & 15];
    }
    return name + ".recovery";
}

std::string AsideNameFor(std::string_view memoPath, const Stamp& s, int attempt) {
    std::string name = FileNameFor(memoPath);
    // Drops the ".recovery" suffix, so the name keeps only the 64-digit hash before the stamp.
    name.resize(name.size() - std::string_view(".recovery").size());
    name += '.' + std::to_string(s.year) + TwoDigits(s.month) + TwoDigits(s.day) + '-' +
            TwoDigits(s.hour) + TwoDigits(s.minute) + TwoDigits(s.second);
    if (attempt > 1) name += '-' + std::to_string(attempt);
    return name + ".declined";
}

std::string Compose(std::string_view memoPath, std::string_view text) {
    return ComposeAround(memoPath, std::string(text));
}

std::string ComposeAround(std::string_view memoPath, std::string text) {
    std::string head(kMagic);
    AppendField(head, "path", memoPath);
    // Built by hand rather than through AppendField because the value stays in text and the header
    // goes in front of it; the bytes are the same as what TakeField reads.
    head += "text " + std::to_string(text.size()) + '\n';
    // Reserves room for the header, the text, its closing newline and the 23-byte check line, so
    // the insert and the appends below need at most this one growth.
    text.reserve(head.size() + text.size() + 1 + kCheck.size() + kCheckDigits + 1);
    text.insert(0, head);
    text += '\n';
    // The checksum covers the magic line, both fields and the newline after the text, which is
    // exactly the body that Parse hashes.
    const std::string check = Hex(Checksum(text));
    text += kCheck;
    text += check;
    text += '\n';
    return text;
}

bool Parse(std::string_view file, Record* out) {
    const std::size_t trailer = kCheck.size() + kCheckDigits + 1;
    if (file.size() < kMagic.size() + trailer || file.substr(0, kMagic.size()) != kMagic)
        return false;
    std::string_view body = file.substr(0, file.size() - trailer);
    std::string_view check = file.substr(body.size());
    if (check.substr(0, kCheck.size()) != kCheck || check.back() != '\n' ||
        check.substr(kCheck.size(), kCheckDigits) != Hex(Checksum(body)))
        return false;
    std::string_view rest = body.substr(kMagic.size());
    Record record;
    // Fields must come in this order, path before text, and nothing may follow the text's newline.
    if (!TakeField(rest, "path", &record.memoPath) || !TakeField(rest, "text", &record.text) ||
        !rest.empty())
        return false;
    *out = std::move(record);
    return true;
}

}  // namespace recovery
