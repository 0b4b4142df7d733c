// Paths in Quillora.ini (OutFilePath, OutFileName, FileHistory1..5, AddrFile).
//
// The settings file is Shift_JIS, and users write memo names into it by hand in
// Shift_JIS; file names on this system are UTF-8. So a path goes into the file in
// Shift_JIS and comes out in UTF-8. Earlier versions wrote the UTF-8 bytes themselves,
// and those files must keep naming the same memo.
//
// Reading a stored value:
//   - only ASCII: the same either way;
//   - a valid Shift_JIS text (every character one the memo could hold, no control
//     characters) that is not well-formed UTF-8: its Shift_JIS reading;
//   - well-formed UTF-8 that is no valid Shift_JIS text: the UTF-8 as it is;
//   - both at once: UTF-8 (earlier versions wrote UTF-8, and Japanese UTF-8 very often
//     reads as valid but meaningless Shift_JIS, while Shift_JIS text is seldom
//     well-formed UTF-8), unless the Shift_JIS reading names an existing file or folder
//     and the UTF-8 reading does not;
//   - neither: the bytes as they are.
// Writing a path: its Shift_JIS form when Shift_JIS holds every character of it and that
// form cannot be taken for UTF-8; otherwise the UTF-8 path itself, so nothing is lost
// and the reading above gives the same path back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Whether a file-system path (UTF-8) names something that exists.
using PathExists = std::function<bool(const std::string& path)>;

// The file-system path a stored value stands for. prefix is put in front of both
// readings when asking `exists` (the memo's folder for OutFileName); `exists` is asked
// only when the value reads both ways.
std::string PathFromIni(std::string_view stored, std::string_view prefix, const PathExists& exists);

// The value to store for a file-system path.
std::string PathForIni(std::string_view path);

// `exists` for PathFromIni on this machine.
bool PathExistsOnDisk(const std::string& path);
