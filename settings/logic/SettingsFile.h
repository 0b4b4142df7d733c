// Quillora.ini: its keys, its first creation, and moving values between it and Settings.
//
// Everything here works on the file's image (IniFile); reading it from disk before a
// write and writing it back is the caller's, so that every write starts from the file as
// it is on disk and keys the program does not write survive.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "settings/logic/IniPaths.h"
#include "settings/logic/PasswordProtector.h"
#include "settings/logic/Settings.h"
#include "platform/logic/IniFile.h"

inline constexpr std::string_view kSettingsSection = "Quillora";
inline constexpr std::string_view kSettingsFileName = "Quillora.ini";
inline constexpr std::string_view kWrittenVersion = "1.17";

// Values that live in the window and the editor rather than in Settings.
struct WindowValues {
    int32_t WindowHeight = 480;
    int32_t WindowWidth = 640;
    int32_t StartCursor = 0;  // byte offset, every line break counting 2
};

enum class SettingKind { Integer, Boolean, Colour, String, Number, ProtectedString };

struct FileHistoryEntry {
    int index;  // 0 for FileHistory1
};

struct SettingKey {
    std::string_view name;
    SettingKind kind;
    std::variant<int32_t Settings::*, bool Settings::*, std::string Settings::*,
                 double Settings::*, int32_t WindowValues::*, FileHistoryEntry>
        field;
};

inline constexpr std::size_t kSavedKeyCount = 69;

// The keys SaveSettings writes, in the order it writes them.
const std::array<SettingKey, kSavedKeyCount>& SavedSettingKeys();

// What start-up takes from the file.
struct LoadedSettings {
    Settings settings;
    int32_t WindowHeight = 480;
    int32_t WindowWidth = 640;
    std::string OutFileName;
    std::string OutFilePath;
};

// The image of a newly created file: OutFileName "output.txt", OutFilePath programDir,
// then every saved key at its default. programDir carries its trailing "/".
IniFile CreateSettingsImage(std::string_view programDir);

// Every key with its default when missing or unparsable. StartCursor is not read here:
// the caret is placed only once the memo is loaded (ReadStartCursor). The path keys come
// out as file-system paths (IniPaths.h); `exists` settles a value that reads both ways.
LoadedSettings LoadSettings(const IniFile& ini, std::string_view programDir,
                            PasswordProtector& protector,
                            const PathExists& exists = PathExistsOnDisk);

int32_t ReadStartCursor(const IniFile& ini);

// Sets every saved key in the image: Version always 1.17, the passwords protected, the
// paths in Shift_JIS where it holds them.
void SaveSettings(IniFile& ini, const Settings& settings, const WindowValues& window,
                  PasswordProtector& protector);

// A memo switch records the new memo at once, and nothing else.
void SetMemoKeys(IniFile& ini, std::string_view memoPath);

// OutFilePath and OutFileName joined as they are.
std::string MemoFilePathOf(const LoadedSettings& loaded);
