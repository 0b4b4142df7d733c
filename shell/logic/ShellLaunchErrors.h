// The messages for the shell's open results, by the result codes the program has always
// used (the Windows shell's): 2 missing file, 3 missing path, 5 access denied, 31 no
// associated application, and the rest of the table.
#pragma once

#include <array>
#include <string_view>

#include "platform/logic/LocalPathProbe.h"

struct ShellLaunchError {
    int code;
    std::string_view message;  // UTF-8, line breaks as '\n'
};

extern const std::array<ShellLaunchError, 13> ShellLaunchErrors;

// The row for a result code, or nullptr: success (above 32) and unlisted codes show
// nothing.
const ShellLaunchError* ShellLaunchErrorFor(int code);

// The result code that stands for what our desktop opener reported; 33 for success.
int ShellLaunchCode(ShellOpenResult result);
