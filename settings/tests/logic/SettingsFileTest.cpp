/*
 * Checks the settings file layer against exact file text: the image a first start creates, loading
 * with defaults and fallbacks, saving every field under its own key, files from before the mail
 * security keys, integer and boolean parsing, password protection, memo switches and path
 * conversion. Most tests build an IniFile with Parse, run LoadSettings or SaveSettings on it, and
 * compare the Serialize output or single Values. FakeProtector seals a password as "sealed:" plus
 * the text reversed, so "secret" is stored as "sealed:terces", and keyPresent = false makes every
 * seal and every reveal fail. Each test makes its own image and protector, so no test depends on
 * the order tests run in.
 */
#include "settings/logic/SettingsFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FakeProtector.h"
#include "platform/logic/Cp932.h"

namespace {

// Ends in "/" because CreateSettingsImage expects the trailing separator and MemoFilePathOf joins
// folder and name with nothing between them, giving "/opt/quillora/output.txt".
const std::string kProgramDir = "/opt/quillora/";

// Each line gets "\r\n", the last one too; kCreatedFile ends with an empty entry, so the expected
// text ends in a blank line that Serialize must reproduce.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

// The file a first start writes, line by line, as the program's users know it.
const std::vector<std::string> kCreatedFile = {
    "[Quillora]",
    "OutFileName=output.txt",
    "OutFilePath=/opt/quillora/",
    "WindowHeight=480",
    "WindowWidth=640",
    "BackColor=16777215",
    "StartCursor=0",
    "Font_Charset=128",
    "Font_Height=-13",
    "Font_Name=\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e",
    "Font_Pitch=0",
    "Font_Size=10",
    "Font_Color=-2147483640",
    "LineFontColor=16711680",
    "LineBackColor=-2147483637",
    "URIFontColor=16711680",
    "URIBackColor=536870911",
    "URIVisitedFontColor=8388736",
    "URIVisitedBackColor=536870911",
    "RightEdgeColor=12632256",
    "LineFontBold=0",
    "LineFontItalic=0",
    "LineFontUnderLine=0",
    "URIFontBold=0",
    "URIFontItalic=0",
    "URIFontUnderLine=1",
    "URIVisitedFontBold=0",
    "URIVisitedFontItalic=0",
    "URIVisitedFontUnderline=1",
    "Version=1.17",
    "AutoBackUp=0",
    "Interval=1",
    "Extension=0",
    "BackupType=0",
    "BackupGeneration=10",
    "GutterVisible=1",
    "GutterWidth=25",
    "ShowLineNumbers=0",
    "ShowRightEdge=1",
    "RightEdge=80",
    "AutoIndent=1",
    "ColumnSelect=0",
    "TabWidth=4",
    "UndoBuffer=1024",
    "ThisSideView=0",
    "CursorLineColor=536870911",
    "AlphaBlend=255",
    "ExtraLineSpacing=0",
    "MailName=",
    "MailAddr=",
    "Host=",
    "SMTPPort=25",
    "CountMultiByte=1",
    "KanaConvType=1",
    "POPPort=110",
    "POPbeforeSMTP=0",
    "POPHost=",
    "POPUsername=",
    "POPPassword=",
    "APOP=0",
    "FileHistory1=",
    "FileHistory2=",
    "FileHistory3=",
    "FileHistory4=",
    "FileHistory5=",
    "WordWrap=1",
    "SelSearchList=0",
    "SMTPSecurity=0",
    "SMTPAuth=0",
    "SMTPUsername=",
    "SMTPPassword=",
    "POPSecurity=0",
    "",
};

// Every field away from its default.
Settings Custom() {
    // Version is 1.17 because SaveSettings always writes 1.17, so a load after saving can equal
    // this value; every other field differs from Settings{}, so a key read into the wrong field
    // shows up as a mismatch.
    Settings s;
    s.Version = 1.17;
    s.AutoBackUp = true;
    s.Interval = 15;
    s.Extension = true;
    s.BackupType = 2;
    s.BackupGeneration = 7;
    s.GutterVisible = false;
    s.GutterWidth = 40;
    s.ShowLineNumbers = true;
    s.ShowRightEdge = false;
    s.RightEdge = 72;
    s.AutoIndent = false;
    s.ColumnSelect = true;
    s.TabWidth = 8;
    s.UndoBuffer = 99;
    s.Font_Color = 0x123456;
    s.BackColor = 0x0000FF;
    s.Font_Charset = 1;
    s.Font_Height = -16;
    s.Font_Name = "IPAGothic";
    s.Font_Pitch = 2;
    s.Font_Size = 12;
    s.LineFontColor = 0x00FF00;
    s.LineBackColor = static_cast<int32_t>(0x8000000Fu);
    s.LineFontBold = true;
    s.LineFontItalic = true;
    s.LineFontUnderLine = true;
    s.URIFontColor = 0x111111;
    s.URIBackColor = 0x222222;
    s.URIFontBold = true;
    s.URIFontItalic = true;
    s.URIFontUnderLine = false;
    s.RightEdgeColor = 0x333333;
    s.ThisSideView = true;
    s.CursorLineColor = 0x444444;
    s.AlphaBlend = 200;
    s.ExtraLineSpacing = 3;
    s.MailName = "\x8e\x52\x93\x63 \x91\xbe\x98\x59";  // a Shift_JIS name with a blank inside
    s.MailAddr = "taro@example.jp";
    s.Host = "smtp.example.jp";
    s.SMTPPort = 587;
    // Equals the default LoadSettings falls back to: AddrFile is not among the keys SaveSettings
    // writes, so the round trip reads it as missing.
    s.AddrFile = kProgramDir + "Addr.dat";  // read, never written
    s.CountMultiByte = false;
    s.KanaConvType = 2;
    s.POPPort = 995;
    s.POPbeforeSMTP = true;
    s.POPHost = "pop.example.jp";
    s.POPUsername = "taro";
    // Holds an "=" and a blank, which must survive both the sealed form "sealed:drow ss=p" and the
    // parsing of the key line.
    s.POPPassword = "p=ss word";
    s.APOP = true;
    s.URIVisitedFontColor = 0x555555;
    s.URIVisitedBackColor = 0x666666;
    s.URIVisitedFontBold = true;
    s.URIVisitedFontItalic = true;
    s.URIVisitedFontUnderline = false;
    s.WordWrap = false;
    // Plain ASCII paths, so PathForIni stores them unchanged and PathFromIni reads them back as
    // they are.
    s.FileHistory = {"/m/a.txt", "/m/b.txt", "/m/c.txt", "/m/d.txt", "/m/e.txt"};
    s.SelSearchList = 34;
    s.SMTPSecurity = 1;
    s.SMTPAuth = true;
    s.SMTPUsername = "taro@example.jp";
    s.SMTPPassword = "smtp pass";
    s.POPSecurity = 2;
    return s;
}

TEST(SettingsFileCreation, WritesTheMemoKeysThenEveryKeyAtItsDefaultInOrder) {
    IniFile ini = CreateSettingsImage(kProgramDir);
    EXPECT_EQ(ini.Serialize(), Lines(kCreatedFile));
    // 71 keys: the two memo keys CreateSettingsImage writes first, plus the 69 of
    // SavedSettingKeys.
    EXPECT_EQ(ini.Keys(kSettingsSection).size(), 71u);
}

TEST(SettingsFileCreation, DefaultFontNameIsMsGothicInShiftJis) {
    EXPECT_EQ(cp932::decode(kDefaultFontName), "ＭＳ ゴシック");
}

TEST(LoadSettings, MissingKeysAndTheCreatedFileBothGiveTheDefaults) {
    FakeProtector protector;
    Settings expected;
    expected.AddrFile = kProgramDir + "Addr.dat";
    // An empty image and the created one must both give Settings{}, apart from AddrFile, which
    // defaults to kProgramDir + "Addr.dat" rather than to the empty string.
    for (const IniFile& ini : {IniFile(), CreateSettingsImage(kProgramDir)}) {
        LoadedSettings loaded = LoadSettings(ini, kProgramDir, protector);
        Settings got = loaded.settings;
        got.Version = 0;  // the created file says 1.17, a missing key 0: the value is unused
        EXPECT_EQ(got, expected);
        EXPECT_EQ(loaded.WindowHeight, 480);
        EXPECT_EQ(loaded.WindowWidth, 640);
        EXPECT_EQ(loaded.OutFileName, "output.txt");
        EXPECT_EQ(loaded.OutFilePath, kProgramDir);
        EXPECT_EQ(MemoFilePathOf(loaded), "/opt/quillora/output.txt");
        EXPECT_EQ(ReadStartCursor(ini), 0);
    }
}

TEST(SaveSettings, EveryKeyRoundTripsThroughItsOwnField) {
    FakeProtector protector;
    IniFile ini = CreateSettingsImage(kProgramDir);
    const std::string created = ini.Serialize();
    // The WindowValues are height 700, width 900 and StartCursor 1234, all away from their
    // defaults of 480, 640 and 0.
    SaveSettings(ini, Custom(), WindowValues{700, 900, 1234}, protector);

    // Reparsing the serialized text checks the round trip through the file's text, not only
    // through the image in memory.
    LoadedSettings loaded = LoadSettings(IniFile::Parse(ini.Serialize()), kProgramDir, protector);
    EXPECT_EQ(loaded.settings, Custom());
    EXPECT_EQ(loaded.WindowHeight, 700);
    EXPECT_EQ(loaded.WindowWidth, 900);
    // Read from the saved image, because LoadSettings leaves StartCursor out.
    EXPECT_EQ(ReadStartCursor(ini), 1234);

    // Every saved key but Version changed its line: no field is written under another key.
    std::vector<std::string> before = ini.Keys(kSettingsSection);
    IniFile original = IniFile::Parse(created);
    int changed = 0;
    for (const std::string& key : before)
        if (original.Value(kSettingsSection, key) != ini.Value(kSettingsSection, key)) ++changed;
    // 68 of the 71 keys change: the 69 saved keys less Version, which is written as 1.17 both
    // times; OutFilePath and OutFileName are not saved keys and stay as created.
    EXPECT_EQ(changed, 68);
    // Overwriting a key keeps its place in the section.
    EXPECT_EQ(before, original.Keys(kSettingsSection));
}

// A file the program wrote before it spoke TLS: every key up to SelSearchList.
TEST(LoadSettings, AnOlderFileReadsTheMailSecurityDefaultsAndGainsTheKeysAtTheEnd) {
    std::vector<std::string> created = kCreatedFile;
    for (std::string& line : created) {
        if (line == "Host=") line = "Host=smtp.example.jp";
        if (line == "POPPassword=") line = "POPPassword=sealed:terces";
    }
    // SMTPSecurity is the first key the older file lacks; the older file is every line before it,
    // then the blank line that Lines ends on.
    const auto firstNew = std::find(created.begin(), created.end(), "SMTPSecurity=0");
    ASSERT_NE(firstNew, created.end());
    std::vector<std::string> older(created.begin(), firstNew);
    older.push_back("");

    FakeProtector protector;
    IniFile ini = IniFile::Parse(Lines(older));
    Settings s = LoadSettings(ini, kProgramDir, protector).settings;
    EXPECT_EQ(s.SMTPSecurity, 0);
    EXPECT_FALSE(s.SMTPAuth);
    EXPECT_EQ(s.SMTPUsername, "");
    EXPECT_EQ(s.SMTPPassword, "");
    EXPECT_EQ(s.POPSecurity, 0);
    EXPECT_EQ(s.Host, "smtp.example.jp");
    EXPECT_EQ(s.POPPassword, "secret");

    // Saving must rewrite the older keys in place, reseal "secret" to the same "sealed:terces" and
    // append the five new keys at their defaults, which gives exactly a present-day created file
    // with the two edited lines.
    SaveSettings(ini, s, WindowValues{}, protector);
    EXPECT_EQ(ini.Serialize(), Lines(created));  // the old keys in place, the new ones after
}

// One integer field, the file text it is read from, and the value it must end with; field is a
// member pointer, so one test body serves any int32_t setting.
struct ReadCase {
    const char* name;
    std::string file;
    int32_t Settings::*field;
    int32_t expected;
};

class ReadIntegers : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadIntegers, ParseAsTheFileWritesThemOrFallBack) {
    FakeProtector protector;
    Settings got = LoadSettings(IniFile::Parse(GetParam().file), kProgramDir, protector).settings;
    EXPECT_EQ(got.*GetParam().field, GetParam().expected);
}

// The cases show that section and key lookup ignores case and surrounding blanks, that hex is read
// with "0x" or "$", and that words, empty values and keys outside [Quillora] keep the default.
// "$80000008" is 0x80000008, which as an int32_t is -2147483648 + 8 = -2147483640, the stored form
// of system colour 8.
INSTANTIATE_TEST_SUITE_P(
    Values, ReadIntegers,
    ::testing::Values(
        ReadCase{"LowerCaseSectionAndKey", "[quillora]\r\nbackcolor=255\r\n", &Settings::BackColor, 255},
        ReadCase{"HexWith0x", "[Quillora]\r\nInterval=0x0A\r\n", &Settings::Interval, 10},
        ReadCase{"HexWithDollar", "[Quillora]\r\nInterval=$0A\r\n", &Settings::Interval, 10},
        ReadCase{"WordGivesDefault", "[Quillora]\r\nInterval=ten\r\n", &Settings::Interval, 1},
        ReadCase{"EmptyGivesDefault", "[Quillora]\r\nTabWidth=\r\n", &Settings::TabWidth, 4},
        ReadCase{"SystemColourInHex", "[Quillora]\r\nFont_Color=$80000008\r\n",
                 &Settings::Font_Color, -2147483640},
        ReadCase{"NegativeDecimal", "[Quillora]\r\nAlphaBlend=-5\r\n", &Settings::AlphaBlend, -5},
        ReadCase{"KeyInAnotherSectionIsNotOurs", "[Other]\r\nRightEdge=10\r\n",
                 &Settings::RightEdge, 80},
        ReadCase{"LineBeforeAnySection", "RightEdge=10\r\n[Quillora]\r\n", &Settings::RightEdge, 80},
        ReadCase{"BlanksAroundKeyAndValue", "  [ Quillora ]  \n  RightEdge  =  96  \n",
                 &Settings::RightEdge, 96}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadSettings, BooleansStringsAndVersionFollowTheFileRules) {
    FakeProtector protector;
    IniFile ini = IniFile::Parse(
        "[Quillora]\r\nAutoBackUp=2\r\nWordWrap=0\r\nGutterVisible=yes\r\n"
        "MailName=  Taro Yamada   \r\nVersion=1.05\r\nAddrFile=/srv/addr.dat\r\n"
        "OutFileName=notes.txt\r\nOutFilePath=/home/u/\r\nWindowWidth=1024\r\n");
    LoadedSettings loaded = LoadSettings(ini, kProgramDir, protector);
    // Any nonzero number reads as true, as AutoBackUp=2 shows; "yes" is no number, so
    // GutterVisible keeps its default of true.
    EXPECT_TRUE(loaded.settings.AutoBackUp);
    EXPECT_FALSE(loaded.settings.WordWrap);
    EXPECT_TRUE(loaded.settings.GutterVisible);  // unparsable: the default
    // Blanks around a string value are trimmed when it is read.
    EXPECT_EQ(loaded.settings.MailName, "Taro Yamada");
    EXPECT_DOUBLE_EQ(loaded.settings.Version, 1.05);
    EXPECT_EQ(loaded.settings.AddrFile, "/srv/addr.dat");
    EXPECT_EQ(MemoFilePathOf(loaded), "/home/u/notes.txt");
    EXPECT_EQ(loaded.WindowWidth, 1024);
    // WindowHeight is absent from the file, so it keeps its default.
    EXPECT_EQ(loaded.WindowHeight, 480);
}

TEST(SaveSettings, KeepsOtherSectionsAndKeysButDropsCommentsAndWritesVersion117) {
    FakeProtector protector;
    IniFile ini = IniFile::Parse(
        "; written by hand\r\n"
        "[quillora]\r\n"
        "version=2.00\r\n"
        "MyOwnKey=kept\r\n"
        "OutFileName=notes.txt\r\n"
        "\r\n"
        "[Other]\r\n"
        "x=1\r\n");
    // Default settings are saved over a hand-written file; the key "version" matches Version
    // despite its case and is updated in place under its own spelling.
    SaveSettings(ini, Settings{}, WindowValues{}, protector);
    std::string text = ini.Serialize();

    EXPECT_EQ(text.find("written by hand"), std::string::npos);
    EXPECT_EQ(ini.Value("Other", "x"), "1");
    EXPECT_EQ(ini.Value(kSettingsSection, "MyOwnKey"), "kept");
    EXPECT_EQ(ini.Value(kSettingsSection, "Version"), "1.17");
    EXPECT_EQ(ini.Value(kSettingsSection, "OutFileName"), "notes.txt");
    // SaveSettings writes neither memo key nor AddrFile, so OutFilePath stays missing and
    // OutFileName keeps its hand-written value.
    EXPECT_FALSE(ini.Value(kSettingsSection, "OutFilePath").has_value());
    EXPECT_FALSE(ini.Value(kSettingsSection, "AddrFile").has_value());
    // Existing keys keep their place; new ones follow in the saving order.
    std::vector<std::string> keys = ini.Keys(kSettingsSection);
    // 3 + 68: the three keys already present, then the 68 saved keys the file lacked; Version is
    // not among the 68 because "version" already matched it.
    ASSERT_EQ(keys.size(), 3u + 68u);
    EXPECT_EQ(keys[0], "version");
    EXPECT_EQ(keys[1], "MyOwnKey");
    EXPECT_EQ(keys[2], "OutFileName");
    EXPECT_EQ(keys[3], "WindowHeight");
    EXPECT_EQ(keys.back(), "POPSecurity");
}

TEST(SaveSettings, MailNameLosesItsTrailingBlanksOnTheWayBack) {
    FakeProtector protector;
    Settings s;
    // Trailing blanks are trimmed when the value is read back, so "Taro   " returns as "Taro".
    s.MailName = "Taro   ";
    IniFile ini;
    SaveSettings(ini, s, WindowValues{}, protector);
    EXPECT_EQ(LoadSettings(IniFile::Parse(ini.Serialize()), kProgramDir, protector).settings.MailName,
              "Taro");
}

struct PasswordCase {
    const char* name;
    const char* stored;      // the password's key in the file at start-up
    bool keyPresent;
    const char* loaded;      // password in memory after loading
    const char* typed;       // password in memory at closing (nullptr: unchanged)
    const char* written;     // the password's key in the file after saving
};

// Both passwords are kept alike; the other one is left as it was.
struct PasswordKey {
    const char* key;
    std::string Settings::*field;
    const char* otherKey;
    std::string Settings::*otherField;
};
// Each entry tests one password while the other sits in the file as "sealed:rehto", which is
// "other" sealed.
const PasswordKey kPasswordKeys[] = {
    {"POPPassword", &Settings::POPPassword, "SMTPPassword", &Settings::SMTPPassword},
    {"SMTPPassword", &Settings::SMTPPassword, "POPPassword", &Settings::POPPassword},
};

class Passwords : public ::testing::TestWithParam<PasswordCase> {};

TEST_P(Passwords, AreNeverWrittenInClear) {
    const PasswordCase& c = GetParam();
    for (const PasswordKey& k : kPasswordKeys) {
        SCOPED_TRACE(k.key);
        FakeProtector protector;
        protector.keyPresent = c.keyPresent;
        IniFile ini = IniFile::Parse(std::string("[Quillora]\r\n") + k.key + "=" + c.stored + "\r\n" +
                                     k.otherKey + "=sealed:rehto\r\n");
        Settings s = LoadSettings(ini, kProgramDir, protector).settings;
        EXPECT_EQ(s.*k.field, c.loaded);
        // Without the key, the other password cannot be opened and loads empty; saving must still
        // leave its sealed text untouched.
        EXPECT_EQ(s.*k.otherField, c.keyPresent ? "other" : "");
        // typed stands for what the user entered before closing; nullptr leaves the loaded value
        // as it is.
        if (c.typed) s.*k.field = c.typed;
        SaveSettings(ini, s, WindowValues{}, protector);
        EXPECT_EQ(ini.Value(kSettingsSection, k.key), c.written);
        EXPECT_EQ(ini.Value(kSettingsSection, k.otherKey), "sealed:rehto");
    }
}

// Traced through StoredPassword: NoKeyDropsAClearOne loads "secret" because the fake cannot open
// it and it is not sealed, then Protect fails and the current value is no sealed form, so "" is
// written. In NoKeyKeepsTheOldSealed, Protect fails as well, but the current value is sealed, so
// "sealed:dlo" stays. ClearedByTheUser writes "" because the old seal opens and the typed password
// is empty.
INSTANTIATE_TEST_SUITE_P(
    Protection, Passwords,
    ::testing::Values(
        PasswordCase{"ClearFromAnOlderFile", "secret", true, "secret", nullptr, "sealed:terces"},
        PasswordCase{"ProtectedRoundTrip", "sealed:terces", true, "secret", nullptr, "sealed:terces"},
        PasswordCase{"EmptyStaysEmpty", "", true, "", nullptr, ""},
        PasswordCase{"ClearedByTheUser", "sealed:terces", true, "secret", "", ""},
        PasswordCase{"NewPassword", "", true, "", "new", "sealed:wen"},
        // A value this user cannot open now is neither a password nor thrown away.
        PasswordCase{"UnopenableIsKept", "sealed:terces", false, "", nullptr, "sealed:terces"},
        // Without a key nothing can be protected: never clear, and nothing protected is lost.
        PasswordCase{"NoKeyDropsAClearOne", "secret", false, "secret", nullptr, ""},
        PasswordCase{"NoKeyKeepsTheOldSealed", "sealed:dlo", false, "", "new", "sealed:dlo"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveSettings, DoesNotAskForProtectionOfAnEmptyPassword) {
    FakeProtector protector;
    IniFile ini;
    SaveSettings(ini, Settings{}, WindowValues{}, protector);
    // An empty password returns before Protect is reached, so protectCalls stays 0.
    EXPECT_EQ(protector.protectCalls, 0);
}

TEST(SetMemoKeys, ChangesOnlyTheTwoMemoKeys) {
    FakeProtector protector;
    IniFile ini = CreateSettingsImage(kProgramDir);
    // Custom settings are saved first, so every other key holds a value away from its default and
    // any stray write would show.
    SaveSettings(ini, Custom(), WindowValues{700, 900, 5}, protector);
    const IniFile before = ini;
    // The folder keeps its trailing "/", so the path splits into "/home/u/memo/" and "today.txt",
    // which MemoFilePathOf joins back together.
    SetMemoKeys(ini, "/home/u/memo/today.txt");

    ASSERT_EQ(ini.Keys(kSettingsSection), before.Keys(kSettingsSection));
    for (const std::string& key : before.Keys(kSettingsSection)) {
        SCOPED_TRACE(key);
        if (key == "OutFilePath")
            EXPECT_EQ(ini.Value(kSettingsSection, key), "/home/u/memo/");
        else if (key == "OutFileName")
            EXPECT_EQ(ini.Value(kSettingsSection, key), "today.txt");
        else
            EXPECT_EQ(ini.Value(kSettingsSection, key), before.Value(kSettingsSection, key));
    }
}

}  // namespace

namespace {

// Every path key goes through the Shift_JIS conversion both ways; a key written by an
// earlier version in UTF-8 still names its file.
TEST(SettingsPaths, PathKeysAreShiftJisInTheFileAndUtf8InMemory) {
    const std::string kaimonoSjis = "\x94\x83\x82\xA2\x95\xA8";  // 買い物
    const std::string kaimono = "\xE8\xB2\xB7\xE3\x81\x84\xE7\x89\xA9";
    const std::string taroSjis = "\x91\xBE\x98\x59";  // 太郎
    const std::string taro = "\xE5\xA4\xAA\xE9\x83\x8E";
    FakeProtector protector;
    IniFile ini = IniFile::Parse("[Quillora]\r\nOutFilePath=/home/" + taroSjis + "/\r\nOutFileName=" +
                                 kaimonoSjis + ".txt\r\nAddrFile=/home/" + taroSjis + "/Addr.dat\r\n" +
                                 "FileHistory1=/home/" + taroSjis + "/" + kaimonoSjis + ".txt\r\n" +
                                 "FileHistory2=/old/" + kaimono + ".txt\r\n");
    // No path exists on this fake disk, so no reading here can be chosen because a file was found.
    const auto noFiles = [](const std::string&) { return false; };
    LoadedSettings loaded = LoadSettings(ini, kProgramDir, protector, noFiles);
    // OutFileName is looked up with OutFilePath as its prefix; both come out in UTF-8 and join to
    // the memo's path.
    EXPECT_EQ(MemoFilePathOf(loaded), "/home/" + taro + "/" + kaimono + ".txt");
    EXPECT_EQ(loaded.settings.AddrFile, "/home/" + taro + "/Addr.dat");
    EXPECT_EQ(loaded.settings.FileHistory[0], "/home/" + taro + "/" + kaimono + ".txt");
    // The UTF-8 value that an earlier version wrote is read as it is.
    EXPECT_EQ(loaded.settings.FileHistory[1], "/old/" + kaimono + ".txt");

    SaveSettings(ini, loaded.settings, WindowValues{}, protector);
    EXPECT_EQ(ini.Value(kSettingsSection, "FileHistory1"), "/home/" + taroSjis + "/" + kaimonoSjis + ".txt");
    // On saving, that same path is written back in Shift_JIS, so an old UTF-8 entry is converted
    // the first time the settings are saved.
    EXPECT_EQ(ini.Value(kSettingsSection, "FileHistory2"), "/old/" + kaimonoSjis + ".txt");
    // SetMemoKeys converts the folder and the name separately; the "2" stays ASCII after the
    // Shift_JIS name.
    SetMemoKeys(ini, "/home/" + taro + "/" + kaimono + "2.txt");
    EXPECT_EQ(ini.Value(kSettingsSection, "OutFilePath"), "/home/" + taroSjis + "/");
    EXPECT_EQ(ini.Value(kSettingsSection, "OutFileName"), kaimonoSjis + "2.txt");
    // CreateSettingsImage runs programDir through the same conversion before storing it as
    // OutFilePath.
    EXPECT_EQ(CreateSettingsImage("/home/" + taro + "/").Value(kSettingsSection, "OutFilePath"),
              "/home/" + taroSjis + "/");
}

}  // namespace
