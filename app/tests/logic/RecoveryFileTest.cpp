/*
 * Tests the recovery pieces. FolderFor picks the recovery folder from a state-home setting and a
 * home folder. FileNameFor and AsideNameFor derive names from a hash of the exact memo path.
 * Compose, ComposeAround and Parse write and read one record of a path and a text. Parse must
 * return any path and bytes unchanged, and must refuse truncations, extra bytes, single flipped
 * bits and records spliced from two copies.
 */
#include "app/logic/RecoveryFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using recovery::Record;

struct FolderCase {
    const char* stateHome;
    const char* home;
    const char* folder;
};

// The state home is used only when absolute, and a trailing slash does not double. Otherwise the
// folder falls back to home plus "/.local/state". With both empty, the result is empty.
TEST(RecoveryFolder, FollowsTheStateHomeOnlyWhenItIsAbsolute) {
    const FolderCase cases[] = {
        {"/var/st", "/home/u", "/var/st/Quillora/recovery"},
        {"/var/st/", "/home/u", "/var/st/Quillora/recovery"},
        {"", "/home/u", "/home/u/.local/state/Quillora/recovery"},
        {"relative/state", "/home/u", "/home/u/.local/state/Quillora/recovery"},
        {"", "/home/u/", "/home/u/.local/state/Quillora/recovery"},
        {"/", "/home/u", "/Quillora/recovery"},
        {"", "", ""},
    };
    for (const FolderCase& c : cases)
        EXPECT_EQ(recovery::FolderFor(c.stateHome, c.home), c.folder) << c.stateHome << " " << c.home;
}

TEST(RecoveryNames, AreTheHashOfTheExactPath) {
    EXPECT_EQ(recovery::FileNameFor("/home/u/output.txt"),
              "c162eafe2eba12ecdc5329f0051b42e36a301d345e9333c911a34b8bf240a212.recovery");
    // Names differ for paths differing only in case.
    EXPECT_NE(recovery::FileNameFor("/home/u/Output.txt"), recovery::FileNameFor("/home/u/output.txt"));
    // Any bytes make a plain file name.
    std::string odd = recovery::FileNameFor(std::string("/a/\n\x81\x5c/../..", 11));
    // The explicit length 11 keeps the newline and the high bytes. The name is 64 characters plus
    // ".recovery" (9), and contains no '/'.
    EXPECT_EQ(odd.size(), 64u + 9u);
    EXPECT_EQ(odd.find('/'), std::string::npos);
}

TEST(RecoveryNames, DeclinedCopiesCarryTheTimeAndAFreeNumber) {
    const recovery::Stamp stamp{2024, 3, 7, 9, 5, 1};
    const std::string hash = "c162eafe2eba12ecdc5329f0051b42e36a301d345e9333c911a34b8bf240a212";
    EXPECT_EQ(recovery::AsideNameFor("/home/u/output.txt", stamp, 1), hash + ".20240307-090501.declined");
    // Attempt 1 adds nothing after the stamp, while attempt 2 adds "-2".
    EXPECT_EQ(recovery::AsideNameFor("/home/u/output.txt", stamp, 2), hash + ".20240307-090501-2.declined");
}

TEST(RecoveryRecord, HoldsAnyPathAndAnyBytes) {
    const Record cases[] = {
        {"/m/output.txt", ""},
        {"/m/output.txt", "a\r\nb\r\n"},
        {"/m/with\nnewline", std::string("nul\0inside\r\n", 12)},
        {"/m/x", "text 5\nfake\ncheck 0000000000000000\n"},
        {"/m/\x82\xa0.txt", std::string(100000, '\x82')},
    };
    // The text that imitates field lines must come back as text, so Parse does not read fields
    // from inside the text.
    for (const Record& c : cases) {
        Record back;
        ASSERT_TRUE(recovery::Parse(recovery::Compose(c.memoPath, c.text), &back)) << c.memoPath;
        EXPECT_EQ(back.memoPath, c.memoPath);
        EXPECT_EQ(back.text, c.text);
    }
}

// A large copy is built in the text's own storage when it has room around the text.
TEST(RecoveryRecord, ComposedAroundTheTextsOwnStorage) {
    std::string text(100000, '\x82');
    // The 4096 spare bytes give ComposeAround room to build the record in the same buffer. The
    // record must equal what Compose builds from a copy.
    text.reserve(text.size() + 4096);
    const char* storage = text.data();
    const std::string record = recovery::ComposeAround("/m/output.txt", std::move(text));
    EXPECT_EQ(record.data(), storage);
    EXPECT_EQ(record, recovery::Compose("/m/output.txt", std::string(100000, '\x82')));
    Record back;
    ASSERT_TRUE(recovery::Parse(record, &back));
    EXPECT_EQ(back.text, std::string(100000, '\x82'));
}

TEST(RecoveryRecord, NoPrefixNoExtensionAndNoChangedByteIsTakenForACopy) {
    const std::string file = recovery::Compose("/m/output.txt", "first line\r\n\x93\xfa\x96\x7b\r\n");
    Record out;
    // Every proper prefix, the empty one included, is refused.
    for (std::size_t n = 0; n < file.size(); ++n)
        EXPECT_FALSE(recovery::Parse(file.substr(0, n), &out)) << "cut at " << n;
    EXPECT_FALSE(recovery::Parse(file + "x", &out));
    EXPECT_FALSE(recovery::Parse(file + file, &out));
    for (std::size_t i = 0; i < file.size(); ++i) {
        std::string changed = file;
        // XOR with 0x01 flips the lowest bit of one byte at a time.
        changed[i] = static_cast<char>(changed[i] ^ 0x01);
        EXPECT_FALSE(recovery::Parse(changed, &out)) << "byte " << i;
    }
}

TEST(RecoveryRecord, TwoCopiesPiecedTogetherAreRefused) {
    // The same lengths, so every field still lines up: only the checksum can tell.
    const std::string a = recovery::Compose("/m/output.txt", "AAAAAAAAAAAAAAAA");
    const std::string b = recovery::Compose("/m/output.txt", "BBBBBBBBBBBBBBBB");
    ASSERT_EQ(a.size(), b.size());
    Record out;
    for (std::size_t cut = 1; cut < a.size(); ++cut) {
        std::string mixed = a.substr(0, cut) + b.substr(cut);
        // A cut at or before the first byte where the records differ reproduces b, and one after
        // the last differing byte reproduces a; both are valid records and are skipped.
        if (mixed == a || mixed == b) continue;
        EXPECT_FALSE(recovery::Parse(mixed, &out)) << "cut at " << cut;
    }
}

}  // namespace
