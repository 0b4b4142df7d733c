/*
 * Tests the three desktop commands with recorded dialogs and a RecordingOpener in place of the
 * desktop. Web search builds a service URL from the selected Shift_JIS bytes. Open-folder hands
 * over the decoded selection unchanged and maps the opener's outcome to the shell's message. Help
 * opens the manual beside the program. Two tests use the desktop's real opener on paths that do
 * not exist, so it fails before starting any handler.
 */
#include "shell/windows/ShellCommands.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QUrl>
#include <string>
#include <vector>

#include "platform/tests/windows/EditWindowTestSupport.h"
#include "platform/tests/logic/FileTestSupport.h"
#include "shell/logic/WebSearchServices.h"
#include "shell/tests/windows/RecordingOpener.h"

using edittest::RecordingDialogs;
using edittest::Select;
using edittest::ShownMessage;
using edittest::Sjis;

namespace {

// The single error box OpenFolderExecute shows: the shell's message under the error caption.
std::vector<ShownMessage> ErrorBox(const char* utf8) {
    return {{QString::fromUtf8(utf8), QStringLiteral("エラー")}};
}

const ShownMessage kNoSelection{QStringLiteral("文字が選択されていません"), QStringLiteral("警告")};

// An editor holding text with the bytes [from, from + length) selected.
struct Editor {
    // A negative length selects from `from` to the end, so "abc" with from 0 selects 3 bytes,
    // while from 1 with length 0 selects nothing.
    explicit Editor(const std::string& sjis, long long from = 0, long long length = -1) {
        e.SetText(sjis);
        Select(e, from, length < 0 ? static_cast<long long>(sjis.size()) - from : length);
    }
    SynEdit e;
};

// Byte for byte, the same way WebSearchExecute turns its ASCII URL into a QString, so recorded and
// expected strings compare exactly.
QString Latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }

}  // namespace

// Each case expects exactly one opened URL and no dialog. For example, "R&D #1" with row 3 gives
// p=R&D%20#1, where only the blank is encoded.
TEST(WebSearchCommand, HandsTheServiceAddressForTheSelectionToTheDesktop) {
    const struct {
        const char* what;
        std::string text;
        long long from, length;
        int row;
        std::string url;
    } cases[] = {
        {"letters, row 0", "abc", 0, 3, 0, "https://www.google.co.jp/search?num=50&lr=lang_ja&ie=Shift_JIS&oe=Shift_JIS&q=abc"},
        {"row 8 with its tail", "abc", 0, 3, 8,
         "https://www.excite.co.jp/search.gw?search=abc&target=combined&c=web&lk=excite_jp&lang=jp"},
        {"part of a line", "see abc here", 4, 3, 3, "https://search.yahoo.co.jp/bin/search?p=abc"},
        {"Japanese", Sjis("検索語"), 0, 6, 3, "https://search.yahoo.co.jp/bin/search?p=%8C%9F%8D%F5%8C%EA"},
        {"two lines with their line break", "one\r\ntwo", 0, 8, 34, "https://quote.yahoo.co.jp/q?s=one%0D%0Atwo&d=1y"},
        {"ampersand, number sign, blank", "R&D #1", 0, 6, 3, "https://search.yahoo.co.jp/bin/search?p=R&D%20#1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingDialogs dialogs;
        RecordingOpener opener;
        Editor ed(c.text, c.from, c.length);
        shell::WebSearchExecute(nullptr, ed.e, c.row);
        EXPECT_EQ(opener.opened, QStringList{Latin1(c.url)});
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

TEST(WebSearchCommand, WithoutSelectionWarnsAndOpensNothing) {
    RecordingDialogs dialogs;
    RecordingOpener opener;
    // An empty selection at offset 1: the warning must come and the opener must never be called.
    Editor ed("abc", 1, 0);
    shell::WebSearchExecute(nullptr, ed.e, 0);
    EXPECT_EQ(dialogs.messages, std::vector<ShownMessage>{kNoSelection});
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST(WebSearchCommand, ServiceNumberOutsideTheTableDoesNothingAtAll) {
    // The row is checked only after the selection, so with text selected an out-of-range row gives
    // neither a warning nor an open.
    for (int row : {-1, 35, 1000}) {
        RecordingDialogs dialogs;
        RecordingOpener opener;
        Editor ed("abc");
        shell::WebSearchExecute(nullptr, ed.e, row);
        EXPECT_TRUE(opener.opened.isEmpty()) << row;
        EXPECT_TRUE(dialogs.messages.empty()) << row;
    }
}

namespace {

// Undoes every %XX, both those WebSearchUrl writes and those QUrl adds, so the result compares
// with the raw selection.
QByteArray PercentDecoded(const QByteArray& s) { return QByteArray::fromPercentEncoding(s); }

}  // namespace

// The desktop receives the address as a URL. Whatever it has to encode on top of ours
// ("{", "\", "|", a lone "%"), the service still receives the selected bytes.
TEST(WebSearchCommand, DesktopAddressCarriesExactlyTheSelectedBytes) {
    // Selections that QUrl must encode on top of WebSearchUrl: the '{' and '\' trail bytes, the
    // characters |^`"<>}, lone '%' signs, CR LF, and a zero, DEL and 0xFF byte.
    const std::string selections[] = {
        "abc", Sjis("日本語"), Sjis("表示"), Sjis("ソ"), "a|b^c`d\"e<f>g}h", "100% sure", "50%",
        "a\r\nb", "x&y", std::string("\x00\x7F\xFF", 3)};
    for (const std::string& sel : selections) {
        for (int row : {0, 8, 32}) {
            const WebSearchService& s = WebSearchServices[row];
            const QUrl url = DesktopUrlFor(Latin1(WebSearchUrl(s, sel)));
            ASSERT_TRUE(url.isValid()) << sel;
            const QByteArray wire = url.toEncoded();
            const QByteArray expected =
                QByteArray::fromStdString(std::string(s.front) + sel + std::string(s.tail));
            // Expected is built from the raw selection, so the check holds whichever characters
            // QUrl chose to escape.
            EXPECT_EQ(PercentDecoded(wire), expected) << wire.toStdString();
            EXPECT_FALSE(wire.contains(' ')) << "the desktop's launcher splits at blanks";
        }
    }
}

namespace {

// What the desktop said, and what the user then sees.
struct OutcomeCase {
    ShellOpenResult answer;
    const char* message;  // nullptr: nothing is shown
};

}  // namespace

TEST(OpenFolderCommand, DesktopFailuresShowTheShellsMessages) {
    // Opened must show nothing. Each failure must show the message ShellLaunchErrorFor gives for
    // the code ShellLaunchCode assigns to it.
    const OutcomeCase cases[] = {
        {ShellOpenResult::Opened, nullptr},
        {ShellOpenResult::FileNotFound, "ファイルが見つかりませんでした。"},
        {ShellOpenResult::PathNotFound, "指定したパスが見つかりませんでした。"},
        {ShellOpenResult::AccessDenied, "OSに指定したファイルへのアクセスを拒否されました。"},
        {ShellOpenResult::NoHandler, "指定されたファイル拡張子に関連付けられた\nアプリケーションがありません。"},
    };
    for (const auto& c : cases) {
        RecordingDialogs dialogs;
        RecordingOpener opener;
        opener.answer = c.answer;
        Editor ed("/home/user/docs");
        shell::OpenFolderExecute(nullptr, ed.e);
        EXPECT_EQ(opener.opened, QStringList{QStringLiteral("/home/user/docs")});
        if (c.message)
            EXPECT_EQ(dialogs.messages, ErrorBox(c.message));
        else
            EXPECT_TRUE(dialogs.messages.empty());
    }
}

TEST(OpenFolderCommand, TheSelectionIsHandedOverUnchanged) {
    const struct {
        const char* what;
        std::string text;
        long long from, length;
        QString target;
    } cases[] = {
        {"Japanese folder name", Sjis("/tmp/メモ帳"), 0, -1, QStringLiteral("/tmp/メモ帳")},
        {"with its line break", "/tmp/docs\r\nnext", 0, 11, QStringLiteral("/tmp/docs\r\n")},
        {"blanks kept", "  /tmp/a b  ", 0, -1, QStringLiteral("  /tmp/a b  ")},
        {"web address", "https://example.org/?q=1&r=2#top", 0, -1, QStringLiteral("https://example.org/?q=1&r=2#top")},
    };
    // The selection is decoded from Shift_JIS and passed as it is, so a line break, outer blanks,
    // and '&' and '#' in an address all reach the opener.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingDialogs dialogs;
        RecordingOpener opener;
        Editor ed(c.text, c.from, c.length);
        shell::OpenFolderExecute(nullptr, ed.e);
        EXPECT_EQ(opener.opened, QStringList{c.target});
    }
}

TEST(OpenFolderCommand, WithoutSelectionWarnsAndOpensNothing) {
    RecordingDialogs dialogs;
    RecordingOpener opener;
    Editor ed("/tmp", 2, 0);
    shell::OpenFolderExecute(nullptr, ed.e);
    EXPECT_EQ(dialogs.messages, std::vector<ShownMessage>{kNoSelection});
    EXPECT_TRUE(opener.opened.isEmpty());
}

// The desktop's own opener, up to the point where it would start a handler: missing
// paths never get that far, so this runs without opening anything.
TEST(OpenFolderCommand, MissingPathsTellAMissingFileFromAMissingFolder) {
    // TempFolder is an existing folder, so a missing name inside it can be told apart from a name
    // under a missing subfolder.
    filetest::TempFolder folder;
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {folder.path() + "/missing.txt", "ファイルが見つかりませんでした。"},
        {folder.path() + "\r\n", "ファイルが見つかりませんでした。"},
        {folder.path() + "/nofolder/missing.txt", "指定したパスが見つかりませんでした。"},
        {folder.path() + "/nofolder/", "ファイルが見つかりませんでした。"},  // its folder exists
        {"file://" + folder.path() + "/nofolder/x.txt", "指定したパスが見つかりませんでした。"},
    };
    for (const auto& c : cases) {
        RecordingDialogs dialogs;
        Editor ed(c.path);
        shell::OpenFolderExecute(nullptr, ed.e);
        EXPECT_EQ(dialogs.messages, ErrorBox(c.message)) << c.path;
    }
}

TEST(HelpCommand, OpensTheManualBesideTheProgram) {
    RecordingDialogs dialogs;
    RecordingOpener opener;
    // The opener answers FileNotFound, yet no box appears, because HelpExecute discards the
    // outcome. The path is programDir plus kHelpFileName, so programDir must end in '/'.
    opener.answer = ShellOpenResult::FileNotFound;
    shell::HelpExecute("/opt/quillora/");
    EXPECT_EQ(opener.opened, QStringList{QStringLiteral("/opt/quillora/Quillora.html")});
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(HelpCommand, MissingManualShowsNothing) {
    filetest::TempFolder folder;
    RecordingDialogs dialogs;
    shell::HelpExecute(folder.path() + "/");  // the desktop's own opener: nothing to open
    EXPECT_TRUE(dialogs.messages.empty());
}
