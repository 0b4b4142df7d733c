// Any bytes read as a settings file give an image that writes out with CR LF line ends
// only and reads back as the same image, key for key. A value set from outside, whatever
// its bytes, reads back as its first line trimmed and changes no other key.
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/logic/IniFile.h"

namespace {

bool OnlyCrLfLineEnds(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n')) return false;
        if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) return false;
    }
    return true;
}

std::string_view TrimmedFirstLine(std::string_view s) {
    s = s.substr(0, s.find_first_of("\r\n"));
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 0x20) s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20) s.remove_suffix(1);
    return s;
}

bool SameAscii(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] >= 'A' && a[i] <= 'Z' ? a[i] + 32 : a[i]) != lower[i]) return false;
    return true;
}

void CheckSameValues(const IniFile& a, const IniFile& b) {
    FUZZ_CHECK(a.Sections() == b.Sections());
    for (const std::string& section : a.Sections()) {
        FUZZ_CHECK(a.Keys(section) == b.Keys(section));
        for (const std::string& key : a.Keys(section))
            FUZZ_CHECK(a.Value(section, key) == b.Value(section, key));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzzBytes(data, size);

    const IniFile image = IniFile::Parse(input);
    const std::string written = image.Serialize();
    FUZZ_CHECK(OnlyCrLfLineEnds(written));
    const IniFile reread = IniFile::Parse(written);
    FUZZ_CHECK(reread.Serialize() == written);
    CheckSameValues(image, reread);

    // The tail of the input, from its last NUL on, is a value set by the program.
    const std::size_t cut = input.rfind('\0');
    const std::string_view value = cut == std::string_view::npos ? input : input.substr(cut + 1);
    IniFile changed = image;
    changed.WriteString("Quillora", "MailName", value);
    const IniFile back = IniFile::Parse(changed.Serialize());
    FUZZ_CHECK(back.Value("Quillora", "MailName") == std::string(TrimmedFirstLine(value)));
    for (const std::string& section : image.Sections())
        for (const std::string& key : image.Keys(section))
            if (!(SameAscii(section, "quillora") && SameAscii(key, "mailname")))
                FUZZ_CHECK(back.Value(section, key) == image.Value(section, key));

    if (size >= 4) {
        const auto n = static_cast<std::int32_t>(std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 |
                                                 std::uint32_t(data[2]) << 16 | std::uint32_t(data[3]) << 24);
        IniFile numbers;
        numbers.WriteInteger("Quillora", "Interval", n);
        FUZZ_CHECK(IniFile::Parse(numbers.Serialize()).ReadInteger("Quillora", "Interval", 0) == n);
    }
    return 0;
}
