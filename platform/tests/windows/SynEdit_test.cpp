// The editor's byte model, its change event, its keys, its input filters and URIs.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QUrl>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "platform/logic/Cp932.h"
#include "platform/windows/SynEdit.h"

namespace {

std::string Sjis(const char* utf8) { return cp932::encode(utf8); }

void SendText(SynEdit& e, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(&e, &press);
}

TEST(SynEditBytes, TextComesBackByteForByte) {
    SynEdit e;
    const std::string odd = std::string("a\0b\x80\xA0\xFD\xFF\r\n", 9) + "\x87\x90\xED\x40\xFA\x4A" +
                            "\r\n\x82\r\n\x81\x7F\xB6\xDE";
    e.SetText(odd);
    EXPECT_EQ(e.Text(), odd);
    EXPECT_EQ(e.TextLength(), static_cast<long long>(odd.size()));
    EXPECT_EQ(e.LineCount(), 4);
}

// A large text goes into the editor in pieces that end after a line end: lone lead bytes
// and pairs on either side of every seam, and lone line ends, come back as they were.
TEST(SynEditBytes, ALargeTextComesBackByteForByteAcrossItsPieces) {
    const std::string line = std::string("\x82\xA0\x82\r\n\x81\x7F\xB6\xDE\0\x82\xA0z", 13);
    std::string text;
    while (text.size() < (40u << 20)) text += line;  // counted in parts, put in in pieces
    text += "\x82\n\x82\r\x83";
    SynEdit e;
    e.SetText(text);
    std::string want = text.substr(0, text.size() - 5) + "\x82\r\n\x82\r\n\x83";
    EXPECT_TRUE(e.Text() == want);
    // Shown as the whole decodes: no pair split into two escapes at a seam.
    EXPECT_EQ(static_cast<std::size_t>(e.SendScintilla(QsciScintillaBase::SCI_GETLENGTH)),
              cp932::decode(want).size());
    EXPECT_EQ(e.LineCount(), static_cast<int>(text.size() / line.size()) + 3);
    EXPECT_EQ(e.TextLength(), static_cast<long long>(want.size()));
}

// The editor's buffer is sized for the text and some typing: keys do not regrow it,
// which for a large memo copied the whole text.
TEST(SynEditBytes, TypingIntoALargeTextKeepsItsBuffer) {
    std::string text;
    while (text.size() < (2u << 20)) text += "\x82\xA0 words\r\n";
    SynEdit e;
    e.SetText(text);
    // Where the text starts in the buffer (asked without making room, which the call for
    // the whole text's pointer would do).
    auto buffer = [&e] { return e.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, 0UL, 1L); };
    const long before = buffer();
    e.SetSelStart(0);
    SendText(e, QStringLiteral("漢字を少し"));
    e.SetSelStart(static_cast<long long>(text.size()) / 2);
    SendText(e, QStringLiteral("abc"));
    EXPECT_EQ(buffer(), before);
    EXPECT_EQ(e.TextLength(), static_cast<long long>(text.size()) + 10 + 3);
}

TEST(SynEditBytes, ADocumentCopyGivesTheTextOnAnyThreadAndReusesItsStorage) {
    SynEdit e;
    const std::string odd = std::string("a\0b\x80\xA0\r\n", 7) + "\x87\x90\xED\x40\r\n\x82";
    e.SetText(odd);
    e.SetSelStart(3);
    SendText(e, QStringLiteral("漢"));  // Scintilla's buffer gap now sits mid-text
    std::string copy(100000, 'x');  // larger storage from an earlier copy
    const char* storage = copy.data();
    e.CopyDocumentInto(copy);
    EXPECT_EQ(copy.data(), storage);
    std::string text;
    std::thread([&] { text = SynEdit::TextOf(copy); }).join();
    EXPECT_EQ(text, e.Text());
    EXPECT_EQ(text.substr(0, 5), std::string("a\0b", 3) + Sjis("漢"));
}

TEST(SynEditBytes, LoneLineEndsBecomeCrLf) {
    SynEdit e;
    e.SetText("a\nb\rc\n\rd");
    EXPECT_EQ(e.Text(), "a\r\nb\r\nc\r\n\r\nd");
}

TEST(SynEditBytes, OffsetAfterTheLastCrLfCountsShiftJisBytes) {
    const std::pair<std::string, long long> cases[] = {
        {"", 0}, {"abc", 0}, {"ab\r\ncd", 4}, {"ab\r\ncd\r\n", 8},
        {Sjis("日本\r\n語\r\nx"), 10}, {"\r\n", 2},
    };
    for (const auto& [text, offset] : cases) {
        SynEdit e;
        e.SetText(text);
        EXPECT_EQ(e.OffsetAfterLastCrLf(), offset) << text;
    }
}

TEST(SynEditBytes, OffsetsCountShiftJisBytes) {
    SynEdit e;
    e.SetText(Sjis("ab\r\n日本x語"));  // line 2: 日(2) 本(2) x(1) 語(2)
    e.SetSelStart(8);                 // after 日本 on line 2
    EXPECT_EQ(e.SelStart(), 8);
    EXPECT_EQ(e.CaretY(), 2);
    EXPECT_EQ(e.CaretX(), 5);
    e.SetSelLength(3);  // x語
    EXPECT_EQ(e.SelLength(), 3);
    EXPECT_EQ(e.SelText(), Sjis("x語"));
    EXPECT_TRUE(e.SelAvail());
    e.SetSelStart(12);
    EXPECT_EQ(e.SelStart(), 11);  // clamped to the end
}

TEST(SynEditBytes, OffsetInsideATwoByteCharacterStaysBeforeIt) {
    SynEdit e;
    e.SetText(Sjis("日本"));
    e.SetSelStart(3);
    EXPECT_EQ(e.SelStart(), 2);
}

// A caret put inside a line break stands before it; typing there keeps the line end.
TEST(SynEditBytes, NoOffsetLeavesTheCaretInsideALineBreak) {
    SynEdit e;
    e.SetText("ab\r\ncd\r\n");
    e.SetSelStart(3);
    EXPECT_EQ(e.SelStart(), 2);
    QTest::keyClick(&e, Qt::Key_X);
    EXPECT_EQ(e.Text(), "abx\r\ncd\r\n");
    // A selection ending on the CR shows the whole line break but holds the CR only.
    e.SetSelStart(1);
    e.SetSelLength(3);
    EXPECT_EQ(e.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 5);
    EXPECT_EQ(e.SelLength(), 3);
    EXPECT_EQ(e.SelText(), "bx\r");
}

// A selection may end inside a two-byte character (a find text ending in a lone lead
// byte): the editor shows the whole character, but the bytes are what was asked for.
TEST(SynEditBytes, SelectionEndingInsideACharacterKeepsItsBytes) {
    SynEdit e;
    e.SetText("\x83\x41\x83\x41");  // アア
    e.SetSelStart(0);
    e.SetSelLength(1);
    EXPECT_TRUE(e.SelAvail());
    EXPECT_EQ(e.SelLength(), 1);
    EXPECT_EQ(e.SelText(), "\x83");
    e.SetSelTextExternal("x");
    EXPECT_EQ(e.Text(), "xA\x83\x41");
    EXPECT_EQ(e.SelStart(), 1);
    e.SetSelStart(2);
    e.SetSelLength(1);
    e.ClearSelection();
    EXPECT_EQ(e.Text(), "xAA");
    // Moving the caret ends the exact selection: the editor's own selection counts.
    e.SetSelStart(0);
    e.SetSelLength(1);
    QTest::keyClick(&e, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(e.SelLength(), 2);
}

// A lead byte standing alone joins the byte the user's edit puts after it: the editor
// shows the character the bytes form, so its offsets and the text's characters agree.
TEST(SynEditBytes, LeadByteJoinedByAnEditShowsTheCharacterTheBytesForm) {
    SynEdit e;
    e.SetText("\x83\r\nA");  // a lone lead byte, a line end, A
    e.SetSelStart(1);
    QTest::keyClick(&e, Qt::Key_Delete);  // deletes the line end: 83 41 is ア
    EXPECT_EQ(e.Text(), "\x83\x41");
    EXPECT_EQ(e.SendScintilla(QsciScintillaBase::SCI_GETLENGTH), 3);  // one character
    EXPECT_EQ(e.SelStart(), 2);
    e.SetSelStart(1);
    EXPECT_EQ(e.SelStart(), 0);  // no place inside the character
    e.Undo();  // the deletion and the re-reading were one step
    EXPECT_EQ(e.Text(), "\x83\r\nA");
    EXPECT_FALSE(e.CanUndo());
    e.SetSelStart(1);
    QTest::keyClick(&e, Qt::Key_B);  // typed between the lead byte and the line end
    EXPECT_EQ(e.Text(), "\x83\x62\r\nA");
    EXPECT_EQ(e.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 0L), 3);
    EXPECT_EQ(e.SelStart(), 2);
}

TEST(SynEditBytes, ColumnSelectionLengthReachesItsLastRow) {
    SynEdit e;
    e.SetText("abcdef\r\nabcdef\r\n");
    e.SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONANCHOR, 3L);
    e.SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONCARET, 12L);
    EXPECT_EQ(e.SelStart(), 3);
    EXPECT_EQ(e.SelLength(), 9);
    EXPECT_EQ(e.SelText(), "d\r\nd");
}

TEST(SynEditBytes, CaretBeyondTheLineEndCounts) {
    SynEdit e;
    e.SetText("ab\r\nlonger line");
    e.SetSelStart(2);
    QTest::keyClick(&e, Qt::Key_Right);  // virtual space
    QTest::keyClick(&e, Qt::Key_Right);
    EXPECT_EQ(e.CaretY(), 1);
    EXPECT_EQ(e.CaretX(), 5);
}

TEST(SynEditBytes, SetSelTextExternalIsOneUndoStep) {
    SynEdit e;
    e.SetText("hello world");
    e.SetSelStart(6);
    e.SetSelLength(5);
    e.SetSelTextExternal(Sjis("世界\r\n!"));
    EXPECT_EQ(e.Text(), Sjis("hello 世界\r\n!"));
    EXPECT_EQ(e.SelStart(), 13);
    EXPECT_FALSE(e.SelAvail());
    e.Undo();
    EXPECT_EQ(e.Text(), "hello world");
    EXPECT_FALSE(e.CanUndo());
    EXPECT_TRUE(e.CanRedo());
}

TEST(SynEditBytes, ReplaceRangesIsOneStep) {
    SynEdit e;
    e.SetText(Sjis("前\r\naあaあa\r\n後"));
    QSignalSpy changed(&e, &SynEdit::Changed);
    e.ReplaceRanges({{4, 1}, {7, 1}, {10, 1}}, Sjis("ＡＡ"));
    EXPECT_EQ(e.Text(), Sjis("前\r\nＡＡあＡＡあＡＡ\r\n後"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(e.SelStart(), 20);  // after the last replacement
    e.Undo();
    EXPECT_EQ(e.Text(), Sjis("前\r\naあaあa\r\n後"));
    EXPECT_FALSE(e.CanUndo());
}

TEST(SynEditChange, FiresForEditsButNotForSetText) {
    SynEdit e;
    QSignalSpy changed(&e, &SynEdit::Changed);
    e.SetText("abc");
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(e.Modified());
    QTest::keyClick(&e, Qt::Key_X);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(e.Modified());
    e.Undo();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(e.Modified());
    e.SetSelStart(0);
    e.SetSelLength(3);
    SendText(e, "z");  // replacing a selection is one event
    EXPECT_EQ(changed.count(), 3);
}

TEST(SynEditChange, CompositionIsNoEditUntilCommitted) {
    SynEdit e;
    e.SetText("");
    QSignalSpy changed(&e, &SynEdit::Changed);
    QInputMethodEvent preedit(QStringLiteral("にほん"), {});
    QApplication::sendEvent(&e, &preedit);
    EXPECT_EQ(changed.count(), 0);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("日本"));
    QApplication::sendEvent(&e, &commit);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(e.Text(), Sjis("日本"));
}

// What a backup or a recovery copy takes, and the caret's column, hold committed text
// only: a composition shown in the middle of a line is left out until it is committed.
TEST(SynEditChange, CopiesAndTheColumnLeaveAnUncommittedCompositionOut) {
    SynEdit e;
    e.SetText(Sjis("前後\r\n"));
    e.SetSelStart(2);  // after 前
    std::string copy;
    for (const QString& text : {QStringLiteral("か"), QStringLiteral("かんじ")}) {
        QInputMethodEvent preedit(text, {});
        QApplication::sendEvent(&e, &preedit);
        e.CopyDocumentInto(copy);
        EXPECT_EQ(copy, "前後\r\n");
        EXPECT_EQ(e.CaretX(), 3);
    }
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("漢字"));
    QApplication::sendEvent(&e, &commit);
    e.CopyDocumentInto(copy);
    EXPECT_EQ(copy, "前漢字後\r\n");
    EXPECT_EQ(e.CaretX(), 7);
    // A composition given up leaves nothing either.
    QInputMethodEvent again(QStringLiteral("あ"), {});
    QApplication::sendEvent(&e, &again);
    QInputMethodEvent cancel;
    QApplication::sendEvent(&e, &cancel);
    e.CopyDocumentInto(copy);
    EXPECT_EQ(copy, "前漢字後\r\n");
}

TEST(SynEditInput, TextWithoutShiftJisFormBecomesQuestionMarks) {
    SynEdit e;
    e.SetText("");
    SendText(e, QString::fromUtf8("\xC3\xA9"));  // e-acute
    SendText(e, QString::fromUtf8("\xC2\xA5"));  // yen sign: the backslash byte
    SendText(e, QStringLiteral("〜"));             // wave dash: the code Windows gives it
    EXPECT_EQ(e.Text(), "?\\\x81\x60");
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("\xF0\x9F\x98\x80"));
    QApplication::sendEvent(&e, &commit);
    EXPECT_EQ(e.Text(), "?\\\x81\x60?");
}

TEST(SynEditInput, KeyEventCarryingSeveralCharacters) {
    SynEdit e;
    e.SetText("");
    SendText(e, QStringLiteral("日本語"));
    SendText(e, QString::fromUtf8("ab\xF0\x9F\x98\x80"));
    EXPECT_EQ(e.Text(), Sjis("日本語ab?"));
}

TEST(SynEditInput, TextPastedFromOtherProgramsIsFiltered) {
    SynEdit e;
    e.SetText("x");
    QApplication::clipboard()->setText(QString::fromUtf8("a\xC3\xA9\xE7\xBA\x8A\xEF\xBF\xBD"));
    e.SetSelStart(1);
    e.PasteFromClipboard();
    // e-acute and U+FFFD have no code; 纊 takes the code Windows gives the character.
    EXPECT_EQ(e.Text(), "xa?\xFA\x5C?");
}

// Every way text comes in from outside: what the editor then holds is what the memo file
// gets, and the characters that became '?' are named once the text is in.
TEST(SynEditInput, EveryPathFiltersAndNamesWhatBecameQuestionMarks) {
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");  // U+1F600, no Shift_JIS form
    const QString incoming = QStringLiteral("a") + grin + QString::fromUtf8("\xE2\x80\x94") + QStringLiteral("b");
    const std::string expected = "a?\x81\x5C" "b";  // EM DASH takes the JIS dash's code
    struct Path {
        const char* name;
        std::function<void(SynEdit&)> send;
    };
    const Path paths[] = {
        {"key", [&](SynEdit& e) { SendText(e, incoming); }},
        // Some systems send a character outside the BMP as two key events, one per half.
        {"key_per_utf16_unit", [&](SynEdit& e) {
             for (QChar c : incoming) SendText(e, QString(c));
         }},
        {"input_method_commit", [&](SynEdit& e) {
             QInputMethodEvent commit;
             commit.setCommitString(incoming);
             QApplication::sendEvent(&e, &commit);
         }},
        {"input_method_commit_after_composition", [&](SynEdit& e) {
             QInputMethodEvent preedit(grin, {});
             QApplication::sendEvent(&e, &preedit);
             QInputMethodEvent commit;
             commit.setCommitString(incoming);
             QApplication::sendEvent(&e, &commit);
         }},
        {"paste", [&](SynEdit& e) {
             QApplication::clipboard()->setText(incoming);
             e.PasteFromClipboard();
         }},
        {"drop", [&](SynEdit& e) {
             e.resize(300, 200);
             QMimeData mime;
             mime.setText(incoming);
             const QPointF at(5, 5);
             QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(e.viewport(), &enter);
             QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(e.viewport(), &move);
             QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(e.viewport(), &drop);
         }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        SynEdit e;
        e.SetText("");
        QSignalSpy named(&e, &SynEdit::CharsWithoutCode);
        path.send(e);
        QCoreApplication::processEvents();
        EXPECT_EQ(e.Text(), expected);
        ASSERT_EQ(named.count(), 1);
        EXPECT_EQ(named.at(0).at(0).value<std::vector<char32_t>>(), std::vector<char32_t>{0x1F600});
    }
}

// Text the memo can hold says nothing; a lone half of a surrogate pair is no character.
TEST(SynEditInput, NamesNothingForTextThatGoesInAsItIs) {
    SynEdit e;
    e.SetText("");
    QSignalSpy named(&e, &SynEdit::CharsWithoutCode);
    SendText(e, QString::fromUtf8("日本\xE2\x80\x94?"));
    QTest::keyClick(&e, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(named.count(), 0);
    SendText(e, QString(QChar(0xDE00)));
    QCoreApplication::processEvents();
    EXPECT_EQ(e.Text(), Sjis("日本―?\r\n?"));
    ASSERT_EQ(named.count(), 1);
    EXPECT_EQ(named.at(0).at(0).value<std::vector<char32_t>>(), std::vector<char32_t>{0xFFFD});
}

// Every byte survives cut, copy and paste inside the program, NUL included; other
// programs read the duplicates as their characters and other odd bytes as U+FFFD.
TEST(SynEditClipboard, OwnCopiesKeepEveryByteOthersReadUnicode) {
    const std::string odd = std::string("a\0b\x80\xED\x40\xFA\x4A\x87\x90\xEE\xF9\xFA\x54\x83", 15);
    SynEdit e;
    e.SetText(odd);
    e.SelectAllText();
    e.CopyToClipboard();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    EXPECT_EQ(mime->text(), QString::fromUtf8("a") + QChar(0) +
                                QString::fromUtf8("b\xEF\xBF\xBD纊Ⅰ≒￢￢\xEF\xBF\xBD"));
    e.SetSelStart(static_cast<long long>(odd.size()));
    e.PasteFromClipboard();
    EXPECT_EQ(e.Text(), odd + odd);
    EXPECT_EQ(e.SelStart(), static_cast<long long>(2 * odd.size()));
    e.SetSelStart(0);
    e.SetSelLength(static_cast<long long>(odd.size()));
    e.CutToClipboard();
    EXPECT_EQ(e.Text(), odd);
    e.Undo();
    EXPECT_EQ(e.Text(), odd + odd);  // the cut was one step
    e.SetSelStart(1);
    QTest::keyClick(&e, Qt::Key_Insert, Qt::ShiftModifier);  // the editor's own paste key
    EXPECT_EQ(e.Text(), odd.substr(0, 1) + odd + odd.substr(1) + odd);
}

TEST(SynEditKeys, ReservedKeysNeverReachTheEditor) {
    SynEdit e;
    e.SetText("line one\r\nline two");
    e.SetReservedKeys({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::Key_D)});
    e.SetSelStart(3);
    QTest::keyClick(&e, Qt::Key_Y, Qt::ControlModifier);  // Scintilla's delete-line key
    QTest::keyClick(&e, Qt::Key_D, Qt::ControlModifier);  // Scintilla's duplicate-line key
    EXPECT_EQ(e.Text(), "line one\r\nline two");
    QTest::keyClick(&e, Qt::Key_L, Qt::ControlModifier);  // not reserved: deletes the line
    EXPECT_EQ(e.Text(), "line two");
}

TEST(SynEditKeys, TabTypesATabEvenOverSeveralLines) {
    SynEdit e;
    e.SetText("one\r\ntwo\r\nthree");
    e.SetSelStart(1);
    e.SetSelLength(7);  // "ne\r\ntwo": two lines
    QTest::keyClick(&e, Qt::Key_Tab);
    EXPECT_EQ(e.Text(), "o\t\r\nthree");
    e.SetSelStart(0);
    QTest::keyClick(&e, Qt::Key_Tab);
    EXPECT_EQ(e.Text(), "\to\t\r\nthree");
    e.Undo();
    e.Undo();
    EXPECT_EQ(e.Text(), "one\r\ntwo\r\nthree");
}

TEST(SynEditKeys, InsertKeyIsReportedAndTogglesTheMode) {
    SynEdit e;
    QSignalSpy insert(&e, &SynEdit::InsertKeyDown);
    EXPECT_TRUE(e.InsertMode());
    QTest::keyClick(&e, Qt::Key_Insert);
    EXPECT_EQ(insert.count(), 1);
    EXPECT_FALSE(e.InsertMode());
}

// A synthetic drop never reaches a widget without a drag in progress, so the handler is
// called as the drag machinery would call it.
struct DropTarget : SynEdit {
    using SynEdit::dropEvent;
};

TEST(SynEditDrop, DroppedFilesAreReportedInOrderAndTextIsNotInserted) {
    DropTarget e;
    e.SetText("kept");
    QSignalSpy dropped(&e, &SynEdit::FilesDropped);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/tmp/one.txt"), QUrl::fromLocalFile("/tmp/two.txt")});
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    e.dropEvent(&drop);
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped.at(0).at(0).toStringList(), (QStringList{"/tmp/one.txt", "/tmp/two.txt"}));
    EXPECT_EQ(e.Text(), "kept");
}

TEST(SynEditUri, ClickOpensTheUriUnderIt) {
    SynEdit e;
    e.resize(600, 200);
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    e.SetText("see www.example.com and mail a@example.jp");
    QSignalSpy opened(&e, &SynEdit::UriActivated);
    auto pointOf = [&](long long offset) {
        long pos = e.PositionOfOffset(offset);
        int x = static_cast<int>(e.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos));
        int y = static_cast<int>(e.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos));
        return QPoint(x + 3, y + 5);
    };
    QTest::mouseClick(e.viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(8));
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), "http://www.example.com");
    QTest::mouseClick(e.viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(32));
    ASSERT_EQ(opened.count(), 2);
    EXPECT_EQ(opened.at(1).at(0).toString(), "mailto:a@example.jp");
    EXPECT_EQ(e.VisitedUris().count("www.example.com"), 1u);
    QTest::mouseClick(e.viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(1));  // plain text
    EXPECT_EQ(opened.count(), 2);
}

// A shown editor over a long text of plain lines with a URI after the first half.
struct FarUriTest : ::testing::Test {
    void SetUp() override {
        e.resize(600, 300);
        e.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
        while (filler.size() < 1500000) filler += "plain words on a line\r\n";
    }
    // The style at a byte offset once the editor has done what it was asked.
    long StyleAt(long long offset) {
        QApplication::processEvents();
        return e.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, e.PositionOfOffset(offset));
    }
    SynEdit e;
    std::string filler;
    const std::string uri = "see www.example.com here\r\n";
};

// After a jump to the end of a long text only the end is searched for URIs at once; the
// text before it is searched when it is shown.
TEST_F(FarUriTest, FarTextIsStyledWhenShown) {
    e.SetText(filler + uri + filler + uri);
    const long long middle = static_cast<long long>(filler.size()) + 6;
    const long long end = static_cast<long long>(2 * filler.size() + uri.size()) + 6;
    e.SetSelStart(end);
    EXPECT_EQ(StyleAt(end), SynEdit::kStyleUri);
    e.SetSelStart(middle);
    EXPECT_EQ(StyleAt(middle), SynEdit::kStyleUri);
    e.SetSelStart(4);
    EXPECT_EQ(StyleAt(4), SynEdit::kStyleText);
}

// Text styled once it was shown keeps its styles when an edit above it and a later jump
// pass it: a line's styles depend on that line alone, so its URI is still one, and the
// jump styles nothing between.
TEST_F(FarUriTest, AJumpOverTextShownBeforeKeepsItsStyles) {
    const std::string text = filler + uri + filler;
    e.SetText(text);
    const long long middle = static_cast<long long>(filler.size()) + 6;
    e.SetSelStart(middle);
    ASSERT_EQ(StyleAt(middle), SynEdit::kStyleUri);
    e.SetSelStart(0);
    SendText(e, QStringLiteral("x"));  // styling starts again from the top
    const long long end = static_cast<long long>(text.size()) + 1;
    e.SetSelStart(end);
    EXPECT_EQ(StyleAt(end - 1), SynEdit::kStyleText);
    EXPECT_EQ(StyleAt(middle + 1), SynEdit::kStyleUri);
    EXPECT_LT(e.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED), static_cast<long>(middle))
        << "the jump styled the text it passed";
    e.SetSelStart(middle + 1);
    EXPECT_EQ(StyleAt(middle + 1), SynEdit::kStyleUri);
}

}  // namespace
