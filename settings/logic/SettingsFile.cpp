#include "settings/logic/SettingsFile.h"

#include <charconv>

#include "settings/logic/IniPaths.h"
#include "platform/logic/PathSplit.h"

namespace {

template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

constexpr std::string_view kSec = kSettingsSection;

double ReadNumber(const IniFile& ini, std::string_view key, double def) {
    std::optional<std::string> text = ini.Value(kSec, key);
    if (!text) return def;
    double value = def;
    const char* end = text->data() + text->size();
    auto [ptr, ec] = std::from_chars(text->data(), end, value, std::chars_format::general);
    return (ec == std::errc() && ptr == end) ? value : def;
}

// A password as stored: a value this user cannot open is no password, but neither is
// it a clear one to be re-protected (that would store the protected text as the secret).
std::string RevealPassword(const IniFile& ini, std::string_view key, PasswordProtector& protector) {
    std::string stored = ini.ReadString(kSec, key, "");
    if (stored.empty()) return stored;
    if (std::optional<std::string> clear = protector.Reveal(stored)) return *clear;
    if (protector.IsProtectedForm(stored)) return {};
    return stored;  // a clear password left by an older file
}

// Never writes the password in clear. When it cannot be protected, or when the file holds
// a protected value this user cannot open at the moment (a key file gone missing or
// refused) and nothing new was entered, the file keeps what it has rather than losing it.
std::string StoredPassword(const IniFile& ini, std::string_view key, const std::string& password,
                           PasswordProtector& protector) {
    std::string current = ini.ReadString(kSec, key, "");
    bool keepCurrent = protector.IsProtectedForm(current) && !protector.Reveal(current);
    if (password.empty()) return keepCurrent ? current : std::string();
    std::string sealed = protector.Protect(password);
    if (!sealed.empty()) return sealed;
    return protector.IsProtectedForm(current) ? current : std::string();
}

// protector: nullptr writes every password empty (a new file has none).
void WriteKeys(IniFile& ini, const Settings& s, const WindowValues& w, PasswordProtector* protector) {
    for (const SettingKey& key : SavedSettingKeys()) {
        std::visit(Overloaded{
                       [&](int32_t Settings::*f) { ini.WriteInteger(kSec, key.name, s.*f); },
                       [&](bool Settings::*f) { ini.WriteBool(kSec, key.name, s.*f); },
                       [&](std::string Settings::*f) {
                           if (key.kind != SettingKind::ProtectedString)
                               ini.WriteString(kSec, key.name, s.*f);
                           else if (!protector)
                               ini.WriteString(kSec, key.name, "");
                           else  // read from the image before this key is written
                               ini.WriteString(kSec, key.name,
                                               StoredPassword(ini, key.name, s.*f, *protector));
                       },
                       [&](double Settings::*) { ini.WriteString(kSec, key.name, kWrittenVersion); },
                       [&](int32_t WindowValues::*f) { ini.WriteInteger(kSec, key.name, w.*f); },
                       [&](FileHistoryEntry e) {
                           ini.WriteString(kSec, key.name, PathForIni(s.FileHistory[e.index]));
                       },
                   },
                   key.field);
    }
}

std::string ReadPath(const IniFile& ini, std::string_view key, std::string_view def,
                     std::string_view prefix, const PathExists& exists) {
    std::optional<std::string> stored = ini.Value(kSec, key);
    return stored ? PathFromIni(*stored, prefix, exists) : std::string(def);
}

void ReadKeys(const IniFile& ini, Settings& s, WindowValues& w, PasswordProtector& protector,
              const PathExists& exists) {
    for (const SettingKey& key : SavedSettingKeys()) {
        std::visit(Overloaded{
                       [&](int32_t Settings::*f) { s.*f = ini.ReadInteger(kSec, key.name, s.*f); },
                       [&](bool Settings::*f) { s.*f = ini.ReadBool(kSec, key.name, s.*f); },
                       [&](std::string Settings::*f) {
                           s.*f = key.kind == SettingKind::ProtectedString
                                      ? RevealPassword(ini, key.name, protector)
                                      : ini.ReadString(kSec, key.name, s.*f);
                       },
                       [&](double Settings::*f) { s.*f = ReadNumber(ini, key.name, s.*f); },
                       [&](int32_t WindowValues::*f) {
                           w.*f = ini.ReadInteger(kSec, key.name, w.*f);
                       },
                       [&](FileHistoryEntry e) {
                           s.FileHistory[e.index] = ReadPath(ini, key.name, "", "", exists);
                       },
                   },
                   key.field);
    }
}

}  // namespace

IniFile CreateSettingsImage(std::string_view programDir) {
    IniFile ini;
    ini.WriteString(kSec, "OutFileName", "output.txt");
    ini.WriteString(kSec, "OutFilePath", PathForIni(programDir));
    WriteKeys(ini, Settings{}, WindowValues{}, nullptr);
    return ini;
}

LoadedSettings LoadSettings(const IniFile& ini, std::string_view programDir,
                            PasswordProtector& protector, const PathExists& exists) {
    LoadedSettings loaded;
    loaded.settings.AddrFile =
        ReadPath(ini, "AddrFile", std::string(programDir) + "Addr.dat", "", exists);
    WindowValues window;
    ReadKeys(ini, loaded.settings, window, protector, exists);
    loaded.WindowHeight = window.WindowHeight;
    loaded.WindowWidth = window.WindowWidth;
    loaded.OutFilePath = ReadPath(ini, "OutFilePath", programDir, "", exists);
    // The name is looked for in the folder it goes with.
    loaded.OutFileName = ReadPath(ini, "OutFileName", "output.txt", loaded.OutFilePath, exists);
    return loaded;
}

int32_t ReadStartCursor(const IniFile& ini) {
    return ini.ReadInteger(kSec, "StartCursor", WindowValues{}.StartCursor);
}

void SaveSettings(IniFile& ini, const Settings& settings, const WindowValues& window,
                  PasswordProtector& protector) {
    WriteKeys(ini, settings, window, &protector);
}

void SetMemoKeys(IniFile& ini, std::string_view memoPath) {
    ini.WriteString(kSec, "OutFilePath", PathForIni(FolderOf(memoPath)));
    ini.WriteString(kSec, "OutFileName", PathForIni(FileNameOf(memoPath)));
}

std::string MemoFilePathOf(const LoadedSettings& loaded) {
    return loaded.OutFilePath + loaded.OutFileName;
}
