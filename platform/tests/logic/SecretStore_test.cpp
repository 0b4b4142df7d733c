/*
 * Tests SecretStore, which turns a secret into a one-line "qprot1:" form and back with a key file
 * named secret.key in its folder. Protect creates the folder and key when needed and returns an
 * empty string on failure, with LastError giving the reason. Reveal returns nullopt for anything
 * but an intact value made with the same key. The tests also cover refusing exposed key files or
 * folders, and picking the default key folder from the environment.
 */
#include "platform/logic/SecretStore.h"

#include <gtest/gtest.h>

#include "FileTestSupport.h"

namespace {

// The embedded NUL is built with an explicit length of 10, since a plain literal would stop at it.
std::vector<std::string> Secrets() {
    return {"p",
            "hunter2",
            "pass word with = and ; and [brackets]",
            "\x83\x70\x83\x58\x83\x8f\x81\x5b\x83\x68",  // Shift_JIS katakana, a 0x5C inside
            std::string("nul\0inside", 10),
            std::string(1000, 'L')};
}

TEST(SecretStoreTest, ProtectedFormIsOneLineWithoutTheSecretAndRevealsBack) {
    filetest::TempFolder dir;
    SecretStore store(dir / "Quillora");
    for (const std::string& secret : Secrets()) {
        // An empty result means failure, so the message shows LastError.
        std::string stored = store.Protect(secret);
        ASSERT_NE(stored, "") << store.LastError();
        EXPECT_TRUE(stored.starts_with("qprot1:"));
        EXPECT_TRUE(SecretStore::IsProtectedForm(stored));
        // No CR or LF, so the value fits on one line of a settings file.
        EXPECT_EQ(stored.find_first_of("\r\n"), std::string::npos);
        if (secret.size() >= 6)  // shorter ones may turn up in random base64 by chance
            EXPECT_EQ(stored.find(secret), std::string::npos);
        std::optional<std::string> back = store.Reveal(stored);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, secret);
        // Protecting the same secret again must give a different form, since each call takes a
        // fresh nonce.
        EXPECT_NE(store.Protect(secret), stored) << "same nonce used twice";
    }
    // The empty secret protects to the empty string.
    EXPECT_EQ(store.Protect(""), "");
}

TEST(SecretStoreTest, KeyPersistsAndIsPrivate) {
    filetest::TempFolder dir;
    const std::string folder = dir / "home/.config/Quillora";  // nothing of it exists yet
    std::string stored = SecretStore(folder).Protect("hunter2");
    ASSERT_NE(stored, "");
    // The missing folders are created, the last one private to its owner.
    EXPECT_EQ(filetest::ModeOf(folder), 0700u);
    EXPECT_EQ(filetest::ModeOf(folder + "/secret.key"), 0600u);
    // The key file holds 32 bytes.
    EXPECT_EQ(std::filesystem::file_size(folder + "/secret.key"), 32u);

    // A second store reads the key already on disk rather than making one.
    SecretStore later(folder);  // the next run of the program
    EXPECT_EQ(later.Reveal(stored), std::optional<std::string>("hunter2"));
    // Nothing but the key is left behind.
    EXPECT_EQ(filetest::Listing(folder), std::set<std::string>{"secret.key"});
}

TEST(SecretStoreTest, AnythingButAnIntactValueOfOurKeyIsNotRevealed) {
    filetest::TempFolder dir;
    SecretStore store(dir / "mine");
    SecretStore other(dir / "theirs");
    const std::string stored = store.Protect("hunter2");
    ASSERT_NE(stored, "");
    std::string flipped = stored;
    // Swapping 'A' for 'B', or anything else for 'A', always changes the character and keeps it
    // valid base64. Index 10 falls after the 7 prefix characters.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';  // inside the nonce
    std::string flippedTag = stored;
    flippedTag[stored.size() - 4] = flippedTag[stored.size() - 4] == 'A' ? 'B' : 'A';
    std::string flippedText = stored;
    // Index 24 is past the prefix (7) and 16 base64 characters (12 bytes), in the encrypted text.
    flippedText[7 + 16 + 1] = flippedText[7 + 16 + 1] == 'A' ? 'B' : 'A';
    const std::string cases[] = {
        "hunter2",                              // a clear password from an older file
        "",                                     // the empty password
        "qprot1:",                              // prefix only
        "qprot1:not base64!",                   //
        "qprot1:AAAA",                          // too short to hold nonce and tag
        flipped, flippedTag, flippedText,       // altered in each part
        stored.substr(0, stored.size() - 4),    // cut short
        stored + "AAAA",                        // lengthened
        "QPROT1:" + stored.substr(7),           // other prefix
    };
    for (const std::string& c : cases)
        EXPECT_EQ(store.Reveal(c), std::nullopt) << c;
    // The other store keeps its key in another folder, so it has a different key.
    EXPECT_EQ(other.Reveal(stored), std::nullopt) << "revealed with another key";
    EXPECT_EQ(store.Reveal(stored), std::optional<std::string>("hunter2"));
}

TEST(SecretStoreTest, RevealNeverMakesAKey) {
    filetest::TempFolder dir;
    SecretStore store(dir / "fresh");
    // A well-formed-looking value with no key file must fail without creating one.
    EXPECT_EQ(store.Reveal("qprot1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(dir / "fresh/secret.key"));
}

TEST(SecretStoreTest, KeyFileOthersCouldReadIsRefused) {
    filetest::TempFolder dir;
    const std::string folder = dir / "Quillora";
    const std::string stored = SecretStore(folder).Protect("hunter2");
    ASSERT_NE(stored, "");
    // Each mode lets the group or others read the key.
    for (unsigned mode : {0644u, 0640u, 0604u}) {
        ASSERT_EQ(::chmod((folder + "/secret.key").c_str(), mode), 0);
        SecretStore store(folder);
        EXPECT_EQ(store.Reveal(stored), std::nullopt) << std::oct << mode;
        // Protect refuses as well, rather than making a new key.
        EXPECT_EQ(store.Protect("new"), "") << "protected with an exposed key, mode " << std::oct << mode;
        EXPECT_NE(store.LastError(), "");
        // An unchanged mode shows the key file was not rewritten.
        EXPECT_EQ(filetest::ModeOf(folder + "/secret.key"), mode) << "the key file was replaced";
    }
}

TEST(SecretStoreTest, FolderOthersCanChangeIsRefused) {
    filetest::TempFolder dir;
    const std::string folder = dir / "Quillora";
    ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    // chmod after mkdir, since the umask may strip bits from mkdir's mode.
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    SecretStore store(folder);
    // A folder others can write is refused before any key is made there.
    EXPECT_EQ(store.Protect("hunter2"), "");
    EXPECT_NE(store.LastError(), "");
    EXPECT_FALSE(std::filesystem::exists(folder + "/secret.key"));
}

TEST(SecretStoreTest, DefaultFolderFollowsTheUserConfigFolder) {
    struct Case {
        const char* xdg;   // nullptr: unset
        const char* home;
        const char* expected;
    } cases[] = {{"/cfg", "/home/u", "/cfg/Quillora"},
                 {nullptr, "/home/u", "/home/u/.config/Quillora"},
                 {"relative", "/home/u", "/home/u/.config/Quillora"}};
    // Saves the variables, since setenv changes them for every later test in the process.
    std::optional<std::string> oldXdg, oldHome;
    if (const char* v = std::getenv("XDG_CONFIG_HOME")) oldXdg = v;
    if (const char* v = std::getenv("HOME")) oldHome = v;
    for (const Case& c : cases) {
        if (c.xdg) ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
        else ::unsetenv("XDG_CONFIG_HOME");
        ::setenv("HOME", c.home, 1);
        // A relative XDG_CONFIG_HOME is ignored, falling back to HOME/.config.
        EXPECT_EQ(SecretStore::DefaultKeyFolder(), c.expected);
    }
    if (oldXdg) ::setenv("XDG_CONFIG_HOME", oldXdg->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    if (oldHome) ::setenv("HOME", oldHome->c_str(), 1);
    else ::unsetenv("HOME");
}

}  // namespace
