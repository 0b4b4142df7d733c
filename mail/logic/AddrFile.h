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

// A line of the file that does not read as an entry: its number (from 1) and its bytes.
struct AddrBadLine {
    int number = 0;
    std::string text;

    bool operator==(const AddrBadLine&) const = default;
};

struct AddrReadResult {
    enum class Status { Ok, CannotOpen };
    Status status = Status::Ok;
    std::vector<AddrEntry> entries;  // one for each line that reads as three fields
    // The lines (numbered from 1) that do not give three fields: a record split over lines
    // or typed by hand. They are left out; the lines around them still read.
    std::vector<AddrBadLine> badLines;
};

// The fields of comma text: quoted fields with doubled quotes inside, unquoted runs of
// bytes above 0x20, blanks and control bytes between them skipped.
std::vector<std::string> SplitCommaText(std::string_view text);

// The entries of an address file's bytes: each line by itself gives one entry of three
// fields; a line of blanks only is passed over, any other line with fewer or more fields
// is a bad line. So one broken line never shifts the entries after it.
AddrReadResult ParseAddrText(std::string_view bytes);

// A field as the entry dialog and the writer keep it: CR, LF and NUL would end the line
// or the text, so each becomes a blank.
std::string SingleLineField(std::string_view text);

// The file's bytes for the entries, a double quote inside a field written doubled, every
// field single-line.
std::string AddrFileImage(const std::vector<AddrEntry>& entries);

AddrReadResult ReadAddrFile(const std::string& path);

// Replaces the file whole; on failure the old file stays as it was and *error says why.
bool WriteAddrFile(const std::string& path, const std::vector<AddrEntry>& entries,
                   std::string* error);

}  // namespace mail
