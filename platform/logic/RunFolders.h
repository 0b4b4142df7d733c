// Folders a run of the program keeps in the temporary folder while it lives. Named with
// the process's number, so that a later run can tell the folders of runs that were killed
// (kill -9, a crash, a power cut) from those of runs still going, and remove them.
#pragma once

#include <string>
#include <string_view>

// "<prefix><pid>-": the start of the names of this process's run folders.
std::string RunFolderStem(std::string_view prefix);

// Removes the folders in tempDir named "<prefix><pid>-…" that belong to this user and
// whose process no longer runs. Returns how many went.
int RemoveStaleRunFolders(const std::string& tempDir, std::string_view prefix);
