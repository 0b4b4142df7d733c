// The recovery copies on disk: writing, reading, removing and putting aside.
//
// A copy is always replaced whole: it is written under a temporary name in the same
// folder and renamed over the old one, never written in place, so that a program killed
// in the middle of a write leaves the previous copy. Copies are readable by the user
// alone (files 0600, folder 0700).
#pragma once

#include <string>
#include <string_view>

#include "app/logic/RecoveryFile.h"

namespace recovery {

// Creates folder and the folders above it that are missing, closed to others. A folder
// that exists must be ours; it is closed to others if it is not yet.
bool EnsureFolder(const std::string& folder, std::string* error);

// Replaces (or creates) the copy of the memo at memoPath with text (whose storage the
// copy's bytes are built in, and handed back in *storage when it is not null).
bool WriteCopy(const std::string& folder, std::string_view memoPath, std::string text,
               std::string* error, std::string* storage = nullptr);

// Whether a file stands at the copy's name.
bool CopyExists(const std::string& folder, std::string_view memoPath);

enum class Found {
    None,      // no copy of this memo
    Copy,      // *out holds it
    Unusable,  // a file is there but it cannot be read or is no whole copy of this memo
};
Found ReadCopy(const std::string& folder, std::string_view memoPath, Record* out);

// Removes the copy of the memo; true also when there was none.
bool RemoveCopy(const std::string& folder, std::string_view memoPath, std::string* error);

// Renames the copy to its declined name (never over another file). *asidePath gets the
// new path. False when there is no copy or it cannot be moved.
bool MoveCopyAside(const std::string& folder, std::string_view memoPath, const Stamp& stamp,
                   std::string* asidePath, std::string* error);

// Removes the temporary files that writers which no longer run left in the folder.
void RemoveStaleTemporaries(const std::string& folder);

}  // namespace recovery
