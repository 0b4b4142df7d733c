#include "settings/logic/IniPaths.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/logic/Cp932.h"

namespace {

bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// decode() gives the characters of the Shift_JIS table in at most three UTF-8 bytes and
// everything else as an escape in four (F3 ...). The table's user-defined codes decode
// to U+E000..U+E757 (EE ...): they are what UTF-8 lead bytes F0..F9 read as, and no
// one's file name. No other character of the table starts with either byte.
bool EscapeOrPrivateUseStart(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b == 0xEE || b >= 0xF0;
}

// The text the value reads as in Shift_JIS, or nothing when some of its bytes form no
// character a memo could hold or a control character: then it was not written as
// Shift_JIS text.
std::optional<std::string> ShiftJisReading(std::string_view stored) {
    if (std::any_of(stored.begin(), stored.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return std::nullopt;
    std::string text = cp932::decode(stored);
    return std::any_of(text.begin(), text.end(), EscapeOrPrivateUseStart) ? std::nullopt
                                                                          : std::optional(text);
}

}  // namespace

std::string PathFromIni(std::string_view stored, std::string_view prefix, const PathExists& exists) {
    if (IsAscii(stored)) return std::string(stored);
    std::optional<std::string> sjis = ShiftJisReading(stored);
    if (!sjis) return std::string(stored);
    if (!cp932::isWellFormedUtf8(stored)) return *sjis;
    const std::string base(prefix);
    if (exists && exists(base + *sjis) && !exists(base + std::string(stored))) return *sjis;
    return std::string(stored);
}

std::string PathForIni(std::string_view path) {
    if (IsAscii(path) || !cp932::isWellFormedUtf8(path) || !ShiftJisReading(cp932::encode(path)))
        return std::string(path);
    std::string sjis = cp932::encode(path);
    if (cp932::decode(sjis) != path || cp932::isWellFormedUtf8(sjis)) return std::string(path);
    return sjis;
}

bool PathExistsOnDisk(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}
