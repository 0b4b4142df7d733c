// The open memo file, held for as long as the memo is shown.
//
// The file stays open with an exclusive advisory lock (flock) that every other process
// can see: a second MemoFile, here or in another process, or the flock command on the
// same file, cannot take it while we hold it. Other programs may still read the file.
// A lock is only kept once the path is seen to still name the locked file, so a copy
// that opened the file just before another one replaced it never holds the old one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/logic/FileIdentity.h"

class MemoFile {
public:
    MemoFile() = default;
    ~MemoFile();
    MemoFile(const MemoFile&) = delete;
    MemoFile& operator=(const MemoFile&) = delete;
    MemoFile(MemoFile&& other) noexcept;
    MemoFile& operator=(MemoFile&& other) noexcept;

    // Creates an empty file at path when none exists (through a symbolic link to its
    // target). An existing file is left alone and counts as success.
    static bool CreateEmpty(const std::string& path, std::string* error);

    // Opens an existing regular file for reading and writing and locks it. Fails when the
    // file is missing, a folder, not readable or writable (MayWriteFile), or locked by
    // someone else.
    // A file already open here is closed first.
    bool Open(const std::string& path, std::string* error);

    // The whole content of the open file.
    bool ReadAll(std::string* out, std::string* error);

    // Replaces the content with data through the program's write routine (AtomicFile.h):
    // a new file written beside it, locked and put in place, which we then hold, or, when
    // a replacement would change what the file is, the held file written in place. On a
    // failure we still hold the file; after a failed replacement its content is the old.
    // beforeInPlace runs just before the file would be written in place.
    bool Rewrite(std::string_view data, std::string* error,
                 const std::function<void()>& beforeInPlace = {});

    // Whether the file at the path is no longer as we last opened, read or wrote it: another
    // file put there, or its size, modification time and content changed (a file touched
    // or saved again with the same bytes is no change). Our lock is advisory, so
    // other programs may still write it. A path with no file is no change: nothing
    // there can be lost, and the next write puts the memo back.
    bool ChangedOnDisk();

    // The file we hold; nullopt when none is open.
    std::optional<FileIdentity> Identity() const;

    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

private:
    struct Seen {
        FileIdentity id;
        off_t size = -1;
        struct timespec mtime {};
        std::size_t hash = 0;  // of the content
    };
    void NoteSeen(std::string_view content);

    int fd_ = -1;
    Seen seen_;
    std::string path_;
};
