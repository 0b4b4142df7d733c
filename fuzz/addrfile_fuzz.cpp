// Any bytes read as an address file give either entries that write out and read back
// unchanged, one per line, or a missing field. Entries built from the input, whatever
// their bytes apart from line breaks and NUL, survive writing and reading.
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
    if (read.status == mail::AddrReadResult::Status::Ok) {
        FUZZ_CHECK(read.entries.size() == LineCount(input));
        CheckRoundTrip(read.entries);
    } else {
        FUZZ_CHECK(read.status == mail::AddrReadResult::Status::MissingField);
        FUZZ_CHECK(read.missingField >= 0 && read.entries.empty());
    }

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
    return 0;
}
