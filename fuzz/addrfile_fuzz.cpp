// Any bytes read as an address file give entries that write out and read back unchanged,
// at most one per line, and the lines that did not read, each named once. Entries built
// from the input, whatever their bytes apart from line breaks and NUL, survive writing and
// reading; line breaks and NUL in a field come back as blanks.
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "mail/logic/AddrFile.h"

namespace {

std::size_t LineCount(std::string_view s) {
    s = s.substr(0, s.find('\0'));
    std::size_t lines = 0, start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\r' && s[i] != '\n') continue;
        ++lines;
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return lines + (start < s.size() ? 1 : 0);
}

void CheckRoundTrip(const std::vector<mail::AddrEntry>& entries) {
    const mail::AddrReadResult back = mail::ParseAddrText(mail::AddrFileImage(entries));
    FUZZ_CHECK(back.status == mail::AddrReadResult::Status::Ok);
    FUZZ_CHECK(back.entries == entries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzzBytes(data, size);

    const mail::AddrReadResult read = mail::ParseAddrText(input);
    FUZZ_CHECK(read.status == mail::AddrReadResult::Status::Ok);
    FUZZ_CHECK(read.entries.size() + read.badLines.size() <= LineCount(input));
    for (std::size_t i = 0; i < read.badLines.size(); ++i) {
        FUZZ_CHECK(read.badLines[i].number >= 1 &&
                   static_cast<std::size_t>(read.badLines[i].number) <= LineCount(input));
        FUZZ_CHECK(i == 0 || read.badLines[i].number > read.badLines[i - 1].number);
        FUZZ_CHECK(read.badLines[i].text.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
    }
    CheckRoundTrip(read.entries);

    // Fields cut from the input at 0x01 bytes, three to an entry.
    std::vector<std::string> fields(1);
    for (char c : input) {
        if (c == '\x01') fields.emplace_back();
        else if (c != '\r' && c != '\n' && c != '\0') fields.back() += c;
    }
    std::vector<mail::AddrEntry> entries;
    for (std::size_t i = 0; i + 2 < fields.size(); i += 3)
        entries.push_back({fields[i], fields[i + 1], fields[i + 2]});
    CheckRoundTrip(entries);

    // Whatever a field holds, the file keeps one line per entry.
    std::vector<mail::AddrEntry> raw;
    for (std::size_t i = 0; i + 2 < 3 * 3 && i < input.size(); i += 3)
        raw.push_back({std::string(input.substr(i)), std::string(input.substr(0, i)), std::string(input)});
    const mail::AddrReadResult back = mail::ParseAddrText(mail::AddrFileImage(raw));
    FUZZ_CHECK(back.entries.size() == raw.size() && back.badLines.empty());
    for (std::size_t i = 0; i < raw.size(); ++i)
        FUZZ_CHECK(back.entries[i].Name == mail::SingleLineField(raw[i].Name));
    return 0;
}
