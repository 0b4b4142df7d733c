/*
 * Reads and writes the address book as comma text, one entry per line. Reading splits the bytes
 * with SplitLines, passes over lines of blanks only, gives each other line a CR LF and splits it
 * with SplitCommaText. A line of exactly three fields becomes an entry; any other line is kept as
 * a bad line with its number from 1. Writing runs the other way: AddrFileImage makes each field
 * single-line, quotes it and doubles inner quotes, and WriteFileAtomically replaces the file
 * whole.
 */
#include "mail/logic/AddrFile.h"

#include <algorithm>

#include "platform/logic/AtomicFile.h"

namespace mail {

namespace {

// NUL is not a blank; every other control byte and the space are.
inline bool IsBlank(unsigned char c) { return c >= 0x01 && c <= 0x20; }

// Lines end at CR LF, a lone CR or a lone LF; a NUL ends the text.
std::vector<std::string_view> SplitLines(std::string_view text) {
    // Example: "a" CR LF "b" CR "c" LF gives the three lines a, b and c.
    text = text.substr(0, text.find('\0'));
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        // CR LF is one break, so it yields no empty line between its two bytes.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A last line without a break is kept; a break at the very end adds no empty line.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// A quoted field starting at text[i] == '"'. A field whose closing quote is missing
// ends with its line, so it never takes a line break or the lines after it.
std::string QuotedField(std::string_view text, std::size_t& i) {
    std::string field;
    ++i;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            // Inside quotes a doubled quote stands for one quote; a single one closes the field.
            if (i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                i += 2;
                continue;
            }
            ++i;
            return field;
        }
        // The line break is left unread, so the caller's blank skipping consumes it.
        if (c == '\r' || c == '\n') return field;
        field += c;
        ++i;
    }
    return field;
}

}  // namespace

std::vector<std::string> SplitCommaText(std::string_view text) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && IsBlank(static_cast<unsigned char>(text[i]))) ++i;
    };
    skipBlanks();
    while (i < text.size()) {
        if (text[i] == '"') {
            fields.push_back(QuotedField(text, i));
        } else {
            const std::size_t start = i;
            // An unquoted field runs until a blank, a control byte or a comma; a quote in the
            // middle of it is an ordinary byte.
            while (i < text.size() && static_cast<unsigned char>(text[i]) > 0x20 && text[i] != ',')
                ++i;
            fields.emplace_back(text.substr(start, i - start));
        }
        skipBlanks();
        if (i < text.size() && text[i] == ',') {
            // A comma as the very last byte stands before an empty field, so "a,b," gives three
            // fields, while a comma followed only by blanks adds none.
            if (i + 1 == text.size()) fields.emplace_back();
            ++i;
            skipBlanks();
        }
    }
    return fields;
}

AddrReadResult ParseAddrText(std::string_view bytes) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    AddrReadResult result;
    std::string line;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // An empty line counts as blank too, since all_of holds on it.
        if (std::all_of(lines[i].begin(), lines[i].end(), [](char c) { return IsBlank(static_cast<unsigned char>(c)); }))
            continue;
        line.assign(lines[i]);
        // The CR LF puts blanks after the comma AddrFileImage writes behind the third field: the
        // line "n","m","r", alone would end in that comma and give a fourth, empty field; with CR
        // LF it gives three.
        line += "\r\n";
        std::vector<std::string> fields = SplitCommaText(line);
        if (fields.size() != 3) {
            // Numbers also count the passed-over blank lines, so they match the line in the file;
            // the kept text has no line break.
            result.badLines.push_back({static_cast<int>(i + 1), std::string(lines[i])});
            continue;
        }
        result.entries.push_back({std::move(fields[0]), std::move(fields[1]), std::move(fields[2])});
    }
    return result;
}

std::string SingleLineField(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    return out;
}

std::string AddrFileImage(const std::vector<AddrEntry>& entries) {
    std::string image;
    auto field = [&image](const std::string& text) {
        image += '"';
        for (char c : SingleLineField(text)) {
            // A quote is written twice, which QuotedField reads back as one.
            if (c == '"') image += '"';
            image += c;
        }
        image += "\",";
    };
    for (const AddrEntry& entry : entries) {
        field(entry.Name);
        field(entry.MailAddr);
        field(entry.Remark);
        image += "\r\n";
    }
    return image;
}

AddrReadResult ReadAddrFile(const std::string& path) {
    std::string bytes;
    // A file that cannot be read gives CannotOpen with no entries and no bad lines.
    if (!ReadWholeFile(path, &bytes, nullptr)) {
        AddrReadResult result;
        result.status = AddrReadResult::Status::CannotOpen;
        return result;
    }
    return ParseAddrText(bytes);
}

bool WriteAddrFile(const std::string& path, const std::vector<AddrEntry>& entries,
                   std::string* error) {
    return WriteFileAtomically(path, AddrFileImage(entries), error);
}

}  // namespace mail
