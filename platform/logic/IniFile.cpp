/*
 * Parses settings text into an ordered list of sections, each an ordered list of entries, with
 * case-insensitive hash indexes from section name to position and from key to its first entry with
 * a value. Serialize walks the lists back out in the same order. Lookups in Parse, Set and the
 * Read helpers go through SectionFor or FindSection and the per-section index, so lists and
 * indexes stay in step as long as entries are added only through Append.
 */
#include "platform/logic/IniFile.h"

#include "platform/logic/AtomicFile.h"
#include "platform/logic/LineSplit.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

// Blanks as the settings reader sees them: every control byte and the space. Bytes of
// double-byte Shift_JIS characters are all above 0x3F, so no character is cut in half.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Byte by byte, so only ASCII letters fold; the bytes of multibyte characters must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// A name or value with a line break in it would add lines of its own to the file.
std::string_view FirstLine(std::string_view s) {
    return s.substr(0, s.find_first_of("\r\n"));
}

// An editor may put a UTF-8 byte-order mark before the first section; it is no part of
// the text (and the file is written without one).
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = LowerAscii(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The bound is on the value, not the digit count: "$000000001" parses, "$100000000" fails.
std::optional<uint32_t> ParseHex(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    uint64_t v = 0;
    for (char c : digits) {
        int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<uint64_t>(d);
        if (v > 0xFFFFFFFFull) return std::nullopt;
    }
    return static_cast<uint32_t>(v);
}

// Magnitude up to 2^31, enough for every int32 with its sign.
std::optional<uint64_t> ParseDecimal(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    uint64_t v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<uint64_t>(c - '0');
        if (v > 0x80000000ull) return std::nullopt;
    }
    return v;
}

}  // namespace

// Sign first, then the form: "-2147483648" has magnitude 0x80000000 and becomes INT32_MIN, while
// "2147483648" is refused. Blanks are not skipped, so " 5" fails.
std::optional<int32_t> ParseIniInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::optional<uint32_t> hex;
    if (text.starts_with('$'))
        hex = ParseHex(text.substr(1));
    else if (text.starts_with("0x") || text.starts_with("0X"))
        hex = ParseHex(text.substr(2));
    else {
        std::optional<uint64_t> dec = ParseDecimal(text);
        if (!dec || (!negative && *dec > 0x7FFFFFFFull)) return std::nullopt;
        int64_t v = negative ? -static_cast<int64_t>(*dec) : static_cast<int64_t>(*dec);
        return static_cast<int32_t>(v);
    }
    if (!hex) return std::nullopt;
    // Hex names a 32-bit pattern: $80000008 is the system colour 8, a negative number.
    uint32_t bits = negative ? (0u - *hex) : *hex;
    return static_cast<int32_t>(bits);
}

// Folds case exactly as SameName does, which the unordered_map needs: names NameEqual calls equal
// must hash alike.
std::size_t IniFile::NameHash::operator()(std::string_view name) const {
    std::size_t h = 14695981039346656037ull;  // FNV-1a over the lower-cased bytes
    for (char c : name) h = (h ^ static_cast<unsigned char>(LowerAscii(c))) * 1099511628211ull;
    return h;
}

bool IniFile::NameEqual::operator()(std::string_view a, std::string_view b) const {
    return SameName(a, b);
}

// Only entries with a value are indexed, and try_emplace keeps the first, so with "A=1" then "a=2"
// both lines are written back but Value and Set see "A=1". The position is taken before push_back,
// so it names the new entry.
void IniFile::Append(Section& s, Entry entry) {
    if (entry.hasValue) s.keys.try_emplace(entry.key, s.entries.size());
    s.entries.push_back(std::move(entry));
}

IniFile IniFile::Parse(std::string_view bytes) {
    IniFile ini;
    if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    Section* current = nullptr;
    // current is taken again from SectionFor at each header, since adding a section may move the
    // vector's elements. A header repeated in any letter case resumes the first section of that
    // name. Lines before the first header are dropped.
    ForEachLine(bytes, [&](std::string_view raw) {
        std::string_view line = Trim(raw);
        if (line.empty() || line.front() == ';') return;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            current = &ini.SectionFor(Trim(line.substr(1, line.size() - 2)));
            return;
        }
        if (!current) return;
        size_t eq = line.find('=');
        // A line without "=" stays as an unindexed entry so Serialize writes it back. Otherwise
        // the line splits at the first "=": "a = b=c" gives key "a" and value "b=c".
        if (eq == std::string_view::npos)
            Append(*current, {std::string(line), {}, false});
        else
            Append(*current, {std::string(Trim(line.substr(0, eq))),
                              std::string(Trim(line.substr(eq + 1))), true});
    });
    return ini;
}

std::string IniFile::Serialize() const {
    std::string out;
    for (const Section& s : sections_) {
        out += '[';
        out += s.name;
        out += "]\r\n";
        for (const Entry& e : s.entries) {
            out += e.key;
            if (e.hasValue) {
                out += '=';
                out += e.value;
            }
            out += "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    auto it = sectionIndex_.find(name);
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

IniFile::Section& IniFile::SectionFor(std::string_view name) {
    auto [it, added] = sectionIndex_.try_emplace(std::string(name), sections_.size());
    if (added) sections_.push_back({std::string(name), {}, {}});
    return sections_[it->second];
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    if (!s) return std::nullopt;
    auto it = s->keys.find(key);
    if (it == s->keys.end()) return std::nullopt;
    return s->entries[it->second].value;
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    Section& s = SectionFor(FirstLine(section));
    key = FirstLine(key);
    value = FirstLine(value);
    // An existing key keeps its spelling and place and only its value changes.
    auto it = s.keys.find(key);
    if (it != s.keys.end())
        s.entries[it->second].value = std::string(value);
    else
        Append(s, {std::string(key), std::string(value), true});
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
    std::optional<std::string> v = Value(section, key);
    if (!v) return def;
    return ParseIniInteger(*v).value_or(def);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    // The default goes in as 1 or 0, so an unparsable value gives def back; "2" and "$FF" are
    // true.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
    std::optional<std::string> v = Value(section, key);
    return v ? *v : std::string(def);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    Set(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    Set(section, key, value ? "1" : "0");
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    Set(section, key, value);
}

std::vector<std::string> IniFile::Sections() const {
    std::vector<std::string> names;
    for (const Section& s : sections_) names.push_back(s.name);
    return names;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    if (const Section* s = FindSection(section))
        for (const Entry& e : s->entries) keys.push_back(e.key);
    return keys;
}

// Only ENOENT or ENOTDIR from stat mean a missing file, with *error left cleared. Any other stat
// failure goes on to ReadWholeFile, which then reports.
IniFile LoadIniFile(const std::string& path, std::string* error) {
    if (error) error->clear();
    struct stat st;
    if (stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return IniFile();
    std::string bytes;
    if (!ReadWholeFile(path, &bytes, error)) return IniFile();
    return IniFile::Parse(bytes);
}

bool SaveIniFile(const std::string& path, const IniFile& ini, std::string* error) {
    return WriteWholeFile(path, ini.Serialize(), error);
}
