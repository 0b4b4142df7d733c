// Where the memo as another program left it is kept when the user keeps their own text
// over it: beside the memo, under a name that says what it is and when, so that the
// user finds it next to the memo in any file list.
#pragma once

#include <string>
#include <string_view>

#include "app/logic/RecoveryFile.h"

// "<folder><base>.outside-<yyyymmdd-hhmmss><ext>", with "-2", "-3", ... after the time
// when attempt > 1: "memo.txt" -> "memo.outside-20261214-213005.txt".
std::string OutsideVersionPath(std::string_view memoPath, const recovery::Stamp& stamp, int attempt);
