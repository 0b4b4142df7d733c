// A line of many thousand characters is shown in pieces; the text, its offsets, lines
// and columns, copies, keys and replacements are the memo's as if it were one line.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

#include "platform/logic/Cp932.h"
#include "platform/logic/DisplayBreaks.h"
#include "platform/windows/SynEdit.h"

namespace {

using display::kPieceChars;

// Shift_JIS: "a" and 漢 (two bytes) in turn, so piece boundaries fall on both widths.
std::string LongLine(std::size_t chars) {
    std::string s;
    for (std::size_t i = 0; i < chars; ++i) s += i % 2 ? "\x8A\xBF" : "a";
    return s;
}

// A short line, a line of three pieces and a bit, and a last line without a line end.
std::string Memo() { return "top\r\n" + LongLine(3 * kPieceChars + 7) + "\r\nend"; }

// Byte offsets of the memo where a piece of the long line ends: after each kPieceChars
// characters of it.
std::vector<long long> Boundaries() {
    std::vector<long long> at;
    long long offset = 5;  // "top\r\n"
    for (std::size_t chars = 0; chars < 3 * kPieceChars + 7; ++chars) {
        if (chars > 0 && chars % kPieceChars == 0) at.push_back(offset);
        offset += chars % 2 ? 2 : 1;
    }
    return at;
}

int ScintillaLines(SynEdit& e) { return static_cast<int>(e.SendScintilla(SynEdit::SCI_GETLINECOUNT)); }

void Key(SynEdit& e, int key) { QTest::keyClick(&e, static_cast<Qt::Key>(key)); }

TEST(SynEditPieces, ALongLineIsShownInPiecesAndReadWhole) {
    SynEdit e;
    const std::string memo = Memo();
    e.SetText(memo);
    EXPECT_EQ(ScintillaLines(e), 3 + 3);  // three breaks in the long line
    EXPECT_EQ(e.Text(), memo);
    EXPECT_EQ(e.LineCount(), 3);
    EXPECT_EQ(e.TextLength(), static_cast<long long>(memo.size()));
    EXPECT_EQ(e.OffsetAfterLastCrLf(), static_cast<long long>(memo.rfind("\r\n") + 2));
    std::string copy;
    e.CopyDocumentInto(copy);
    EXPECT_EQ(SynEdit::TextOf(copy), memo);
}

// The offset where character k of the long line starts (odd ones are two bytes).
long long StartOfChar(long long k) { return 5 + k + k / 2; }

// The last character start of the long line at or before an offset.
long long CharStartAtOrBefore(long long offset) {
    long long k = 0;
    while (StartOfChar(k + 1) <= offset) ++k;
    return StartOfChar(k);
}

// Around every boundary: the caret put at an offset reads back the same offset, line and
// column; text read across the boundary is the memo's bytes.
TEST(SynEditPieces, OffsetsLinesAndColumnsOnBothSidesOfABoundary) {
    SynEdit e;
    const std::string memo = Memo();
    e.SetText(memo);
    for (long long boundary : Boundaries()) {
        for (long long offset = boundary - 3; offset <= boundary + 3; ++offset) {
            const long long start = CharStartAtOrBefore(offset);
            e.SetSelStart(offset);
            EXPECT_EQ(e.SelStart(), start) << offset;
            EXPECT_EQ(e.CaretY(), 2) << offset;
            EXPECT_EQ(e.CaretX(), static_cast<int>(start - 5) + 1) << offset;
            long long from = 0;
            const std::string read = e.TextBetween(offset - 3, offset + 3, &from);
            EXPECT_LE(from, offset - 3);
            EXPECT_GE(from + static_cast<long long>(read.size()), offset + 3);
            EXPECT_EQ(read, memo.substr(static_cast<std::size_t>(from), read.size())) << offset;
        }
    }
    e.SetSelStart(static_cast<long long>(memo.size()));
    EXPECT_EQ(e.CaretY(), 3);
    EXPECT_EQ(e.CaretX(), 4);
}

TEST(SynEditPieces, KeysAtABoundaryEditTheMemoAroundIt) {
    const std::string memo = Memo();
    const long long b = Boundaries().front();
    struct Case {
        const char* name;
        long long caret;  // the memo offset
        bool afterBreak;  // the caret on the next piece's side of the break
        int key;
        std::string expected;
    };
    const std::string before = memo.substr(0, static_cast<std::size_t>(b));
    const std::string after = memo.substr(static_cast<std::size_t>(b));
    const std::size_t lastWidth = before.back() == 'a' ? 1 : 2;
    const Case cases[] = {
        {"BackspaceAtAPieceStart", b, true, Qt::Key_Backspace,
         before.substr(0, before.size() - lastWidth) + after},
        {"BackspaceAtAPieceEnd", b, false, Qt::Key_Backspace,
         before.substr(0, before.size() - lastWidth) + after},
        {"DeleteAtAPieceEnd", b, false, Qt::Key_Delete, before + after.substr(after[0] == 'a' ? 1 : 2)},
        {"DeleteAtAPieceStart", b, true, Qt::Key_Delete, before + after.substr(after[0] == 'a' ? 1 : 2)},
        {"EnterAtAPieceEnd", b, false, Qt::Key_Return, before + "\r\n" + after},
        {"EnterAtAPieceStart", b, true, Qt::Key_Return, before + "\r\n" + after},
        {"TypingAtAPieceEnd", b, false, Qt::Key_X, before + "x" + after},
    };
    for (const Case& c : cases) {
        SynEdit e;
        e.SetAutoIndent(false);
        e.SetText(memo);
        e.SetSelStart(c.caret);
        const long pos = e.SendScintilla(SynEdit::SCI_GETCURRENTPOS);
        if (c.afterBreak) e.SendScintilla(SynEdit::SCI_GOTOPOS, pos + 1);
        ASSERT_EQ(e.SelStart(), c.caret) << c.name;
        const int lines = ScintillaLines(e);
        Key(e, c.key);
        EXPECT_EQ(e.Text(), c.expected) << c.name;
        if (c.key == Qt::Key_Return) {
            // The line end took the break's place: no empty row on screen.
            EXPECT_EQ(ScintillaLines(e), lines) << c.name;
            EXPECT_EQ(e.LineCount(), 4) << c.name;
        }
        e.Undo();
        EXPECT_EQ(e.Text(), memo) << c.name;
    }
}

TEST(SynEditPieces, CopyAcrossABoundaryHoldsNoBreak) {
    SynEdit e;
    const std::string memo = Memo();
    e.SetText(memo);
    const long long b = Boundaries()[1];
    e.SetSelStart(b - 3);
    e.SetSelLength(7);
    EXPECT_EQ(e.SelText(), memo.substr(static_cast<std::size_t>(b - 3), 7));
    e.CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              cp932::decode(memo.substr(static_cast<std::size_t>(b - 3), 7)));
    e.SetSelStart(0);
    e.PasteFromClipboard();
    EXPECT_EQ(e.Text(), memo.substr(static_cast<std::size_t>(b - 3), 7) + memo);
}

TEST(SynEditPieces, ReplacingAcrossBoundariesKeepsTheMemoAndItsPieces) {
    SynEdit e;
    const std::string memo = Memo();
    e.SetText(memo);
    // Every "a" of the long line, and a range over a boundary.
    std::vector<SynEdit::Range> ranges;
    std::string expected = memo.substr(0, 5);
    for (std::size_t i = 5; i < memo.size(); ++i) {
        if (memo[i] == 'a' && i < memo.size() - 3) {
            ranges.push_back({static_cast<long long>(i), 1});
            expected += "\x82\xA0\x82\xA0";  // two hiragana a for each
        } else {
            expected += memo[i];
        }
    }
    e.ReplaceRanges(ranges, "\x82\xA0\x82\xA0");
    EXPECT_EQ(e.Text(), expected);
    EXPECT_EQ(e.LineCount(), 3);
    EXPECT_GT(ScintillaLines(e), 3 + 3);  // the longer line is in more pieces
    e.Undo();
    EXPECT_EQ(e.Text(), memo);
    EXPECT_EQ(ScintillaLines(e), 3 + 3);
}

TEST(SynEditPieces, ALongLinePutInIsCutAndTakenOutWhole) {
    SynEdit e;
    e.SetText("ab\r\ncd");
    e.SetSelStart(4);
    const std::string line = LongLine(2 * kPieceChars + 1);
    e.SetSelTextExternal(line);
    EXPECT_EQ(e.Text(), "ab\r\n" + line + "cd");
    EXPECT_EQ(ScintillaLines(e), 2 + 2);
    EXPECT_EQ(e.CaretY(), 2);
    EXPECT_EQ(e.CaretX(), static_cast<int>(line.size()) + 1);
    e.Undo();
    EXPECT_EQ(e.Text(), "ab\r\ncd");
    EXPECT_EQ(ScintillaLines(e), 2);
    e.Redo();
    EXPECT_EQ(e.Text(), "ab\r\n" + line + "cd");
    EXPECT_EQ(e.LineCount(), 2);
}

// Only the editor's own breaks are lone LFs: a lone LF or CR put in from outside is a line
// end of the memo, never taken for a break and lost.
TEST(SynEditPieces, ALoneLineEndPutInIsALineEndOfTheMemo) {
    SynEdit e;
    e.SetText("ab");
    e.SetSelStart(1);
    e.SetSelTextExternal("x\ny\rz");
    EXPECT_EQ(e.Text(), "ax\r\ny\r\nzb");
    e.SelectAllText();
    e.ReplaceRanges({{0, e.TextLength()}}, "1\n2");
    EXPECT_EQ(e.Text(), "1\r\n2");
    EXPECT_EQ(e.LineCount(), 2);
    QApplication::clipboard()->setText("p\nq");  // another program's text
    e.SetSelStart(0);
    e.PasteFromClipboard();
    EXPECT_EQ(e.Text(), "p\r\nq1\r\n2");
}

}  // namespace
