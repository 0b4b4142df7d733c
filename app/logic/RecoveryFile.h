// The recovery copy of a memo: where it lives, its name, and what its file holds.
//
// While the text in the editor is ahead of the memo file, a copy of the memo's bytes is
// kept in the user's state folder, so that a killed program or a lost session costs no
// more than a few seconds of typing. One file per memo path, named by a hash of the path.
// The file holds the memo's path and bytes with their lengths and a checksum, so that a
// file cut short, pieced together or edited by hand is never taken for a copy.
#pragma once

#include <string>
#include <string_view>

namespace recovery {

// "<state home>/Quillora/recovery": stateHome ($XDG_STATE_HOME) only when it is an
// absolute path, otherwise home + "/.local/state". Empty when neither gives a folder.
std::string FolderFor(std::string_view stateHome, std::string_view home);
// The same from this process's environment (the password database when HOME is unset).
std::string DefaultFolder();

// "<64 hex digits of SHA-256(memoPath)>.recovery".
std::string FileNameFor(std::string_view memoPath);

// A local date and time, for the names of copies put aside.
struct Stamp {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// The name a copy the user declined is kept under: "<hash>.<yyyymmdd-hhmmss>.declined",
// with "-2", "-3", ... after the time when attempt > 1.
std::string AsideNameFor(std::string_view memoPath, const Stamp& stamp, int attempt);

struct Record {
    std::string memoPath;
    std::string text;  // the memo's bytes, as the memo write puts them on disk
};

// The file's bytes for a copy of text belonging to the memo at memoPath.
std::string Compose(std::string_view memoPath, std::string_view text);
// The same, built in text's own storage: the few bytes before and after it go in place, so
// a large copy is not held twice (when the storage has no room for them, it is copied).
std::string ComposeAround(std::string_view memoPath, std::string text);

// Reads a file made by Compose. False for anything else: another format, a length that
// does not match, bytes missing or added, a checksum that does not fit.
bool Parse(std::string_view file, Record* out);

}  // namespace recovery
