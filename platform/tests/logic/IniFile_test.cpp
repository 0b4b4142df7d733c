/*
 * Tests the settings-file reader and writer: parsing loose text into sections and keys, reading
 * strings, integers and booleans with defaults, writing values back, and loading and saving
 * through the disk. Reads match section and key names regardless of case and answer with the first
 * match. Writes keep the spelling and place of entries the file already has and add new ones after
 * the last entry of their section. A random round trip, byte-order-mark cases and a timing test
 * check that serializing settles after one pass, that a leading mark is dropped, and that the work
 * stays linear in the number of sections and keys.
 */
#include "platform/logic/IniFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <time.h>
#include <unordered_map>

#include "FileTestSupport.h"

namespace {

// The section name as written. The file's "  [ quillora ]  " still matches it because section
// lookups ignore case and the blanks around the name.
const char kSection[] = "Quillora";

TEST(IniFileRead, LooseFileIsReadByTheFileRules) {
    // One file holding every rule of the reader at once.
    const std::string file =
        "orphan=before any section\r\n"
        "; a comment\r\n"
        "  [ quillora ]  \r\n"
        "\tbackcolor = 255 \r\n"
        "Interval=0x0A\n"
        "BackupType=$0A\r"
        "BackupGeneration=ten\r\n"
        "MailName=  Taro Yamada   \r\n"
        "Host=smtp=example=jp\r\n"
        "\r\n"
        "   ;indented comment=1\r\n"
        "Empty=\r\n"
        "[Other]\r\n"
        "Interval=7\r\n";
    IniFile ini = IniFile::Parse(file);

    // "\tbackcolor = 255 " answers "BackColor": keys and values are trimmed of blanks and tabs,
    // and keys are compared regardless of case.
    EXPECT_EQ(ini.ReadInteger(kSection, "BackColor", 0), 255);
    // Interval ends in a bare LF and BackupType in a bare CR, yet each is a line of its own, so
    // all three line ends count.
    EXPECT_EQ(ini.ReadInteger(kSection, "Interval", 1), 10);
    EXPECT_EQ(ini.ReadInteger(kSection, "BackupType", 0), 10);
    // "ten" does not parse, so the default comes back.
    EXPECT_EQ(ini.ReadInteger(kSection, "BackupGeneration", 1), 1);
    // Only blanks at the ends are trimmed; the one between the words stays.
    EXPECT_EQ(ini.ReadString(kSection, "MailName", "x"), "Taro Yamada");
    // Only the first '=' splits the key from the value.
    EXPECT_EQ(ini.ReadString(kSection, "Host", ""), "smtp=example=jp");
    // An empty value is still present, so it wins over the default.
    EXPECT_EQ(ini.ReadString(kSection, "Empty", "default"), "");
    EXPECT_EQ(ini.ReadString(kSection, "Missing", "default"), "default");
    // An entry before any header belongs to no section.
    EXPECT_FALSE(ini.Value(kSection, "orphan"));
    // A line whose first non-blank character is ';' is a comment, even when indented.
    EXPECT_FALSE(ini.Value(kSection, ";indented comment"));
    EXPECT_EQ(ini.ReadInteger("OTHER", "interval", 0), 7);
    // Sections come in file order, spelled as found but without the surrounding blanks.
    EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"quillora", "Other"}));
}

TEST(IniFileRead, ShiftJisValuesKeepEveryByte) {
    // "ＭＳ ゴシック" in Shift_JIS, with a blank inside that must stay, and a character
    // whose second byte is '\', which must stay a plain byte.
    const std::string face = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";
    const std::string table = "\x95\x5c";
    IniFile ini = IniFile::Parse("[Quillora]\r\nFont_Name=" + face + "\r\nX=" + table + "\r\n");
    // The value comes back byte for byte: the inner blank stays, and the trail byte equal to '\'
    // is kept as a plain byte.
    EXPECT_EQ(ini.ReadString(kSection, "Font_Name", ""), face);
    EXPECT_EQ(ini.ReadString(kSection, "X", ""), table);
}

struct IntegerCase {
    const char* text;
    int32_t expected;  // kDefault when the text does not parse
};
// No text in the cases parses to 4242, so getting it back means the read fell back to the default.
constexpr int32_t kDefault = 4242;

class IniInteger : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IniInteger, ParsesAsTheFileWritesIt) {
    const IntegerCase& c = GetParam();
    IniFile ini = IniFile::Parse(std::string("[Quillora]\r\nK=") + c.text + "\r\n");
    EXPECT_EQ(ini.ReadInteger(kSection, "K", kDefault), c.expected) << "value " << c.text;
}

// Decimal takes a sign and leading zeros; hex takes '$' or '0x' in either case, and a sign applies
// to it too. Hex of up to 32 bits wraps into int32: $80000008 is 2147483656, minus 2^32 gives
// -2147483640. Decimal outside int32, hex beyond 32 bits, trailing junk, a doubled sign or a bare
// prefix all give the default.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniInteger,
    ::testing::Values(IntegerCase{"10", 10}, IntegerCase{"0010", 10}, IntegerCase{"-13", -13},
                      IntegerCase{"+5", 5}, IntegerCase{"0", 0}, IntegerCase{"$0A", 10},
                      IntegerCase{"$0a", 10}, IntegerCase{"0x0A", 10}, IntegerCase{"0X1f", 31},
                      IntegerCase{"$80000008", -2147483640}, IntegerCase{"0xFFFFFFFF", -1},
                      IntegerCase{"$1FFFFFFF", 536870911}, IntegerCase{"-$10", -16},
                      IntegerCase{"2147483647", 2147483647},
                      IntegerCase{"-2147483648", INT32_MIN},
                      IntegerCase{"-2147483640", -2147483640},
                      IntegerCase{"2147483648", kDefault}, IntegerCase{"-2147483649", kDefault},
                      IntegerCase{"0x100000000", kDefault}, IntegerCase{"99999999999999999999", kDefault},
                      IntegerCase{"ten", kDefault}, IntegerCase{"", kDefault},
                      IntegerCase{"$", kDefault}, IntegerCase{"0x", kDefault},
                      IntegerCase{"-", kDefault}, IntegerCase{"1.17", kDefault},
                      IntegerCase{"12abc", kDefault}, IntegerCase{"1 2", kDefault},
                      IntegerCase{"$G1", kDefault}, IntegerCase{"x10", kDefault},
                      IntegerCase{"--1", kDefault}));

// Booleans are read as integers, and any nonzero value is true. Text that does not parse ("yes",
// "true", "") gives the default, as does a key missing from an empty image.
TEST(IniFileRead, BooleansAreIntegersAndNonZeroIsTrue) {
    struct Case {
        const char* text;
        bool def;
        bool expected;
    } cases[] = {{"1", false, true},  {"0", true, false},    {"2", false, true},
                 {"-1", false, true}, {"$0", true, false},   {"0x10", false, true},
                 {"yes", true, true}, {"yes", false, false}, {"true", false, false},
                 {"", true, true}};
    for (const Case& c : cases) {
        IniFile ini = IniFile::Parse(std::string("[Quillora]\r\nB=") + c.text + "\r\n");
        EXPECT_EQ(ini.ReadBool(kSection, "B", c.def), c.expected)
            << "value '" << c.text << "' default " << c.def;
    }
    IniFile empty;
    EXPECT_TRUE(empty.ReadBool(kSection, "B", true));
    EXPECT_FALSE(empty.ReadBool(kSection, "B", false));
}

// Sections come out in the order first written, each as a header, its entries in order, then an
// empty line. Booleans are written as 1 and 0, and an empty image serializes to nothing.
TEST(IniFileWrite, SerializedFormIsSectionThenEntriesThenEmptyLine) {
    IniFile ini;
    ini.WriteString("Quillora", "OutFileName", "output.txt");
    ini.WriteInteger("Quillora", "Font_Color", -2147483640);
    ini.WriteBool("Quillora", "AutoIndent", true);
    ini.WriteBool("Quillora", "ColumnSelect", false);
    ini.WriteString("Quillora", "Version", "1.17");
    ini.WriteString("Second", "Key", "");
    EXPECT_EQ(ini.Serialize(),
              "[Quillora]\r\n"
              "OutFileName=output.txt\r\n"
              "Font_Color=-2147483640\r\n"
              "AutoIndent=1\r\n"
              "ColumnSelect=0\r\n"
              "Version=1.17\r\n"
              "\r\n"
              "[Second]\r\n"
              "Key=\r\n"
              "\r\n");
    EXPECT_EQ(IniFile().Serialize(), "");
}

// Existing entries change in place under the file's spelling ("quillora", "backcolor", "A"). New
// keys go after the section's last line, and new sections go at the end. Comments and blank lines
// are lost, but a line without '=' is kept.
TEST(IniFileWrite, RewriteKeepsUnknownsPlacesAndSpellingButDropsComments) {
    IniFile ini = IniFile::Parse(
        "; made by hand\r\n"
        "[quillora]\r\n"
        "backcolor=255\r\n"
        "Unknown=kept\r\n"
        "\r\n"
        "NoEqualsSign\r\n"
        "[Other]\r\n"
        "; gone\r\n"
        "A=1\r\n");
    ini.WriteInteger("Quillora", "BackColor", 16777215);
    ini.WriteInteger("Quillora", "Interval", 5);
    ini.WriteString("Third", "X", "y");
    ini.WriteInteger("OTHER", "a", 2);
    EXPECT_EQ(ini.Serialize(),
              "[quillora]\r\n"
              "backcolor=16777215\r\n"
              "Unknown=kept\r\n"
              "NoEqualsSign\r\n"
              "Interval=5\r\n"
              "\r\n"
              "[Other]\r\n"
              "A=2\r\n"
              "\r\n"
              "[Third]\r\n"
              "X=y\r\n"
              "\r\n");
}

// "[a]" is the same section as "[A]", so on output its m=3 joins the first [A] and the later
// header disappears. Of the keys k and K, the first answers reads and takes the write, and K=2 is
// left as it was.
TEST(IniFileWrite, RepeatedSectionsAndKeysAnswerWithTheFirst) {
    IniFile ini = IniFile::Parse("[A]\r\nk=1\r\nK=2\r\n[B]\r\nx=0\r\n[a]\r\nm=3\r\n");
    EXPECT_EQ(ini.ReadInteger("a", "k", 0), 1);
    EXPECT_EQ(ini.ReadInteger("A", "m", 0), 3);
    ini.WriteInteger("A", "K", 9);
    EXPECT_EQ(ini.Serialize(), "[A]\r\nk=9\r\nK=2\r\nm=3\r\n\r\n[B]\r\nx=0\r\n\r\n");
}

// Nothing after the first CR or LF of a written value reaches the file, so no key or section can
// come from it. A value that starts with a break is stored empty.
TEST(IniFileWrite, LineBreaksCannotSmuggleInKeys) {
    struct Case {
        const char* value;
        const char* stored;
    } cases[] = {{"plain", "plain"},
                 {"first\r\nInjected=1", "first"},
                 {"first\nInjected=1", "first"},
                 {"first\rInjected=1", "first"},
                 {"\r\n[Evil]\r\nInjected=1", ""}};
    for (const Case& c : cases) {
        IniFile ini;
        ini.WriteString("Quillora", "MailName", c.value);
        IniFile back = IniFile::Parse(ini.Serialize());
        EXPECT_EQ(back.ReadString("Quillora", "MailName", "?"), c.stored) << c.value;
        EXPECT_FALSE(back.Value("Quillora", "Injected")) << c.value;
        EXPECT_EQ(back.Sections(), std::vector<std::string>{"Quillora"}) << c.value;
    }
}

// Whatever the bytes, a file written from an image reads back as the same image.
TEST(IniFileRoundTrip, WrittenImageReadsBackUnchanged) {
    // Mostly the reader's special characters, with one byte in eight random. The first pass may
    // drop or reshape lines, but serializing what it wrote must change nothing.
    std::mt19937 rng(20240611);
    const std::string alphabet = "[]=; \t\r\nabAB01$x\x81\x5c\x82\xa0";
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        size_t len = rng() % 80;
        for (size_t i = 0; i < len; ++i)
            bytes += (rng() % 8 == 0) ? static_cast<char>(rng() % 256)
                                      : alphabet[rng() % alphabet.size()];
        std::string once = IniFile::Parse(bytes).Serialize();
        ASSERT_EQ(IniFile::Parse(once).Serialize(), once) << "input: " << ::testing::PrintToString(bytes);
    }
}

// An editor that saves with a byte-order mark must not cost the user every setting.
TEST(IniFileRead, ByteOrderMarkAtTheStartIsSkippedAndNeverWritten) {
    const std::string bom = "\xEF\xBB\xBF";
    for (const std::string& head : {std::string("[Quillora]"), std::string("; saved by an editor\r\n[Quillora]")}) {
        IniFile ini = IniFile::Parse(bom + head + "\r\nInterval=5\r\n");
        EXPECT_EQ(ini.Sections(), std::vector<std::string>{"Quillora"}) << head;
        EXPECT_EQ(ini.ReadInteger("Quillora", "Interval", 1), 5) << head;
        ini.WriteInteger("Quillora", "BackupType", 2);
        // The output has neither the mark nor the comment line before the header.
        EXPECT_EQ(ini.Serialize(), "[Quillora]\r\nInterval=5\r\nBackupType=2\r\n\r\n") << head;
    }
    // Only at the very start is it a mark; elsewhere it is text like any other.
    IniFile later = IniFile::Parse("[Quillora]\r\n" + bom + "Interval=5\r\n");
    // Here the mark becomes part of the key name, so "Interval" misses and the default 1 comes
    // back.
    EXPECT_EQ(later.ReadInteger("Quillora", "Interval", 1), 1);
}

// CPU time of this thread, so that other programs on the machine do not count.
double ThreadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <typename Fn>
double BestOfThree(Fn fn) {
    // The fastest of three runs is kept, so that one run slowed by the scheduler or a cold cache
    // does not count.
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        double start = ThreadSeconds();
        fn();
        best = std::min(best, ThreadSeconds() - start);
    }
    return best;
}

// Reading, changing and writing the file take time linear in its size, however many
// sections or keys it has: 40,000 of either cost a small multiple of a plain linear pass
// over the same lines (copy each, put it in a hash table, join them again). A reader
// that searched the sections one by one took 27 s here, a thousand times that pass.
TEST(IniFileScale, ManySectionsOrKeysCostLinearTime) {
    const int n = 40000;
    // One text has n sections with one key each; the other has one section with n keys.
    std::string sections, keys = "[Quillora]\r\n";
    for (int i = 0; i < n; ++i) {
        sections += "[S" + std::to_string(i) + "]\r\nk=v\r\n";
        keys += "K" + std::to_string(i) + "=v\r\n";
    }
    // Each lookup uses a different case from the file ("s0" for "[S0]", "k0" for "K0"). With many
    // sections a new key "n" is added to each; with many keys each existing key is overwritten.
    auto readChangeWrite = [&](const std::string& bytes, bool manySections) {
        IniFile ini = IniFile::Parse(bytes);
        for (int i = 0; i < n; ++i) {
            const std::string x = std::to_string(i);
            const std::string section = manySections ? "s" + x : "quillora";
            const std::string key = manySections ? "K" : "k" + x;
            ASSERT_EQ(ini.Value(section, key), "v");
            ini.WriteInteger(section, manySections ? "n" : key, i);
        }
        ASSERT_GT(ini.Serialize().size(), bytes.size() - 20);
    };
    // The baseline copies each line, puts it in a hash table and joins the lines again. It runs
    // over the many-sections text only.
    auto linearPass = [&] {
        std::unordered_map<std::string, size_t> table;
        std::vector<std::string> lines;
        for (size_t at = 0; at < sections.size();) {
            size_t end = sections.find("\r\n", at);
            lines.emplace_back(sections, at, end - at);
            table.emplace(lines.back(), at);
            at = end + 2;
        }
        std::string joined;
        for (const std::string& line : lines) joined += line + "\r\n";
        ASSERT_EQ(joined.size(), sections.size());
    };
    const double pass = BestOfThree(linearPass);
    const double manySections = BestOfThree([&] { readChangeWrite(sections, true); });
    const double manyKeys = BestOfThree([&] { readChangeWrite(keys, false); });
    RecordProperty("linear_pass_seconds", std::to_string(pass));
    RecordProperty("sections_40k_seconds", std::to_string(manySections));
    RecordProperty("keys_40k_seconds", std::to_string(manyKeys));
    // The ratio bound of 40 leaves room for machine noise and still fails a reader that is
    // quadratic in sections or keys.
    EXPECT_LT(manySections / pass, 40.0) << manySections << " s against " << pass << " s";
    EXPECT_LT(manyKeys / pass, 40.0) << manyKeys << " s against " << pass << " s";
}

// A missing file, or a missing folder above it, gives an empty image and clears the preset error.
// Reading a folder as the file sets an error.
TEST(IniFileDisk, MissingFileIsAnEmptyImageAndAFolderIsAnError) {
    filetest::TempFolder dir;
    std::string error = "stale";
    IniFile missing = LoadIniFile(dir / "none.ini", &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(missing.Serialize(), "");
    LoadIniFile(dir / "no-folder/none.ini", &error);
    EXPECT_EQ(error, "");

    LoadIniFile(dir.path(), &error);
    EXPECT_NE(error, "");
}

TEST(IniFileDisk, SaveWritesTheImageAndLoadReadsItBack) {
    filetest::TempFolder dir;
    const std::string path = dir / "Quillora.ini";
    filetest::Spit(path, "; note\r\n[Quillora]\r\nWindowWidth=640\r\n[Keep]\r\nme=1\r\n");
    std::string error;
    IniFile ini = LoadIniFile(path, &error);
    ASSERT_EQ(error, "");
    ini.WriteInteger("Quillora", "WindowWidth", 800);
    ASSERT_TRUE(SaveIniFile(path, ini, &error)) << error;
    // The hand-written comment is gone, and both sections come out in serialized form.
    EXPECT_EQ(filetest::Slurp(path), "[Quillora]\r\nWindowWidth=800\r\n\r\n[Keep]\r\nme=1\r\n\r\n");
}

TEST(IniFileDisk, FailedSaveLeavesTheOldFile) {
    std::string why;
    const std::string old = "[Quillora]\r\nWindowWidth=640\r\n";
    // The test is skipped when no read-only folder can be set up here, with why saying the reason.
    auto ro = filetest::ReadOnlyFolder::Make({{"Quillora.ini", old}}, &why);
    if (!ro) GTEST_SKIP() << why;
    std::string error;
    IniFile ini = LoadIniFile(*ro / "Quillora.ini", &error);
    ini.WriteInteger("Quillora", "WindowWidth", 1);
    EXPECT_FALSE(SaveIniFile(*ro / "Quillora.ini", ini, &error));
    EXPECT_NE(error, "");
    // The save fails and reports an error, and the old bytes stay untouched.
    EXPECT_EQ(filetest::Slurp(*ro / "Quillora.ini"), old);
}

}  // namespace
