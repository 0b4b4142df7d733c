// The settings file image: sections of key=value lines, read and written whole.
//
// Reading keeps every section and key the file has, so a write that changes a few keys
// gives back everything else as it was, except comment and empty lines, which are not
// part of the image. Section names and keys match without regard to ASCII letter case;
// a key that already exists keeps its place and the spelling the file gave it, a new key
// goes to the end of its section, a new section to the end of the file. Sections and
// keys are found through hash indexes, so reading, changing and writing a file take
// time linear in its size, however many sections and keys it has.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class IniFile {
public:
    // Never fails: whatever the bytes are, the result is the image a reader can make of
    // them. A UTF-8 byte-order mark at the start is skipped.
    static IniFile Parse(std::string_view bytes);

    // "[Section]" CR LF, then "key=value" CR LF per entry, then an empty line, per section.
    std::string Serialize() const;

    // The stored value as written (nullopt when the key is missing).
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // A value cannot hold a line break: anything from the first CR or LF on is dropped,
    // so that no value can add lines of its own to the file.
    void Set(std::string_view section, std::string_view key, std::string_view value);

    // Decimal, or hexadecimal after "$", "0x" or "0X" (up to 32 bits, taken as a signed
    // 32-bit pattern, so $80000008 is negative). A missing or unparsable value gives def.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
    // An integer, any non-zero value true.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const;

    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    // The section names in file order, as spelled in the file.
    std::vector<std::string> Sections() const;
    // The keys of one section in order (empty when the section is missing).
    std::vector<std::string> Keys(std::string_view section) const;

private:
    // Names hashed and compared without regard to ASCII letter case; looked up by view.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const;
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using NameIndex = std::unordered_map<std::string, std::size_t, NameHash, NameEqual>;

    struct Entry {
        std::string key;
        std::string value;
        bool hasValue = true;  // false: a line without "=", kept as it was
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        NameIndex keys;  // key -> its first entry with a value
    };

    const Section* FindSection(std::string_view name) const;
    Section& SectionFor(std::string_view name);
    static void Append(Section& s, Entry entry);

    std::vector<Section> sections_;
    NameIndex sectionIndex_;  // name -> position in sections_
};

// Parses an integer as the settings file writes it (see ReadInteger); nullopt when it
// does not parse.
std::optional<int32_t> ParseIniInteger(std::string_view text);

// Reads and parses a settings file. A missing file gives an empty image and no error;
// any other failure gives an empty image and fills *error (when error is not null).
IniFile LoadIniFile(const std::string& path, std::string* error);

// Writes the image through the program's write routine (WriteWholeFile): replaced, so
// that the file is the old one or the whole new one, wherever that keeps what the file
// is; else written in place. On failure fills *error.
bool SaveIniFile(const std::string& path, const IniFile& ini, std::string* error);
