// The address book file: one line per entry, three quoted fields each followed by a
// comma, CR LF after every line. Texts are Shift_JIS bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mail {

struct AddrEntry {
    std::string Name;
    std::string MailAddr;
    std::string Remark;

    bool operator==(const AddrEntry&) const = default;
};

struct AddrReadResult {
    enum class Status { Ok, CannotOpen, MissingField };
    Status status = Status::Ok;
    std::vector<AddrEntry> entries;  // complete only when status is Ok
    int missingField = -1;           // MissingField: the index of the first missing field
};

// The fields of comma text: quoted fields with doubled quotes inside, unquoted runs of
// bytes above 0x20, blanks and control bytes between them skipped.
std::vector<std::string> SplitCommaText(std::string_view text);

// The entries of an address file's bytes: the entry count is the line count, the fields
// are counted across the lines.
AddrReadResult ParseAddrText(std::string_view bytes);

// The file's bytes for the entries, a double quote inside a field written doubled.
std::string AddrFileImage(const std::vector<AddrEntry>& entries);

AddrReadResult ReadAddrFile(const std::string& path);

// Replaces the file whole; on failure the old file stays as it was and *error says why.
bool WriteAddrFile(const std::string& path, const std::vector<AddrEntry>& entries,
                   std::string* error);

}  // namespace mail
