// The input method's composition in the editor, fed the events an input method sends:
// what commands see while it is shown, how its segments are drawn, and a composition
// started over a selection.
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <QTextCharFormat>
#include <functional>
#include <gtest/gtest.h>

#include "platform/logic/Cp932.h"
#include "platform/tests/windows/IdleSteps.h"
#include "platform/windows/SynEdit.h"

namespace {

std::string Sjis(const char* utf8) { return cp932::encode(utf8); }

// What the user sees: the whole document, the composition included.
std::string Shown(const SynEdit& e) {
    return cp932::encode(std::string(e.text().toUtf8().constData()));
}

// What the memo holds: what a backup or a recovery copy takes.
std::string Held(const SynEdit& e) {
    std::string copy;
    e.CopyDocumentInto(copy);
    return SynEdit::TextOf(copy);
}

const QColor kFocusBack(0xd1, 0xea, 0xff);
const QColor kFocusFore(Qt::black);

// A composition of segments as a converting input method sends it: every segment
// underlined, the focused one also in colours of its own, the caret at its start.
QInputMethodEvent Converting(const QStringList& segments, int focused) {
    QList<QInputMethodEvent::Attribute> attributes;
    int start = 0, caret = 0;
    for (int i = 0; i < segments.size(); ++i) {
        QTextCharFormat format;
        format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        if (i == focused) {
            format.setBackground(kFocusBack);
            format.setForeground(kFocusFore);
            caret = start;
        }
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, start,
                                                    static_cast<int>(segments[i].size()), format);
        start += static_cast<int>(segments[i].size());
    }
    attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, caret, 1, QVariant());
    return QInputMethodEvent(segments.join(QString()), attributes);
}

void Send(SynEdit& e, QInputMethodEvent&& event) { QApplication::sendEvent(&e, &event); }

void Compose(SynEdit& e, const QString& preedit) { Send(e, QInputMethodEvent(preedit, {})); }

void CommitText(SynEdit& e, const QString& text) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(&e, &commit);
}

void GiveUp(SynEdit& e) { Send(e, QInputMethodEvent()); }

TEST(SynEditComposition, ACommandFirstCommitsWhatIsShown) {
    struct Case {
        const char* name;
        std::function<void(SynEdit&)> command;
        const char* after;
    };
    const Case cases[] = {
        // Undo takes back the composition the user saw, and nothing before it.
        {"undo", [](SynEdit& e) { e.Undo(); }, "a"},
        {"redo", [](SynEdit& e) { e.Redo(); }, "aかんじ"},
        {"a window command's key", [](SynEdit& e) {
             QKeyEvent key(QEvent::ShortcutOverride, Qt::Key_F, Qt::ControlModifier);
             QApplication::sendEvent(&e, &key);
         }, "aかんじ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SynEdit e;
        e.SetText("");
        e.SetReservedKeys({QKeySequence(Qt::CTRL | Qt::Key_F)});
        QTest::keyClick(&e, Qt::Key_A);
        Compose(e, QStringLiteral("かんじ"));
        ASSERT_EQ(Held(e), "a");
        c.command(e);
        EXPECT_EQ(Shown(e), Sjis(c.after));
        EXPECT_EQ(Held(e), Sjis(c.after));
        EXPECT_EQ(e.Text(), Sjis(c.after));
    }
    // Redone, the composition comes back as the text it was committed as.
    SynEdit e;
    e.SetText("");
    QTest::keyClick(&e, Qt::Key_A);
    Compose(e, QStringLiteral("かんじ"));
    e.Undo();
    e.Redo();
    EXPECT_EQ(Held(e), Sjis("aかんじ"));
    e.Undo();
    EXPECT_EQ(Held(e), "a");
}

TEST(SynEditComposition, OverASelection) {
    struct Case {
        const char* name;
        long long anchor, caret;  // the selection, either way round
        std::function<void(SynEdit&)> end;
        const char* after;
        bool selectedAfter;
    };
    const Case cases[] = {
        {"given up", 2, 10, GiveUp, "前の文字列の後", true},
        {"given up, selected backwards", 10, 2, GiveUp, "前の文字列の後", true},
        {"committed", 2, 10, [](SynEdit& e) { CommitText(e, QStringLiteral("漢字")); }, "前漢字の後", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SynEdit e;
        e.SetText(Sjis("前の文字列の後"));
        e.SetSelStart(c.anchor);
        e.SendScintilla(SynEdit::SCI_SETSEL, e.PositionOfOffset(c.anchor), e.PositionOfOffset(c.caret));
        const SelectionExtent before = e.Extent();
        Compose(e, QStringLiteral("か"));
        Send(e, Converting({QStringLiteral("漢字")}, 0));
        EXPECT_EQ(Shown(e), Sjis("前漢字の後"));
        EXPECT_EQ(Held(e), Sjis("前の文字列の後"));  // nothing replaced until committed
        c.end(e);
        EXPECT_EQ(Shown(e), Sjis(c.after));
        EXPECT_EQ(Held(e), Sjis(c.after));
        if (c.selectedAfter) {
            EXPECT_EQ(e.Extent().anchor, before.anchor);
            EXPECT_EQ(e.Extent().caret, before.caret);
            EXPECT_FALSE(e.CanUndo());
        } else {
            e.Undo();  // one step back to the text and its selection
            EXPECT_EQ(e.Text(), Sjis("前の文字列の後"));
            EXPECT_FALSE(e.CanUndo());
        }
    }
}

// The looks as drawn: only the focused segment shows the input method's background.
TEST(SynEditComposition, TheFocusedSegmentIsDrawnInItsOwnColours) {
    SynEdit e;
    e.resize(400, 120);
    e.SetText("");
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    const QStringList segments = {QStringLiteral("漢字"), QStringLiteral("変換"), QStringLiteral("です")};
    for (int focused : {1, 2}) {
        SCOPED_TRACE(focused);
        Send(e, Converting(segments, focused));
        const QImage shot = e.viewport()->grab().toImage();
        long pos = 0;
        for (int i = 0; i < segments.size(); ++i) {
            const long end = pos + static_cast<long>(segments[i].toUtf8().size());
            const int x0 = static_cast<int>(e.SendScintilla(SynEdit::SCI_POINTXFROMPOSITION, 0UL, pos));
            const int x1 = static_cast<int>(e.SendScintilla(SynEdit::SCI_POINTXFROMPOSITION, 0UL, end));
            const int y0 = static_cast<int>(e.SendScintilla(SynEdit::SCI_POINTYFROMPOSITION, 0UL, pos));
            const int h = static_cast<int>(e.SendScintilla(SynEdit::SCI_TEXTHEIGHT, 0UL));
            int back = 0;
            for (int y = y0; y < y0 + h; ++y)
                for (int x = x0; x < x1; ++x)
                    if (shot.pixelColor(x, y) == kFocusBack) ++back;
            if (i == focused)
                EXPECT_GT(back, (x1 - x0) * h / 4) << "segment " << i;
            else
                EXPECT_EQ(back, 0) << "segment " << i;
            pos = end;
        }
    }
    GiveUp(e);
    EXPECT_EQ(e.Text(), "");
}

// Each step of a composition draws it, which must not make Scintilla lay out every line
// of a large wrapped memo again: only the line composed in is laid out.
TEST(SynEditComposition, ComposingInALargeWrappedMemoLaysOutOnlyItsLine) {
    SynEdit e;
    e.SetWordWrap(true);
    e.resize(400, 300);
    e.show();
    QApplication::processEvents();
    e.SendScintilla(QsciScintillaBase::SCI_SETPOSITIONCACHE, 0L);  // a layout of seconds
    std::string line;
    for (int word = 0; word < 8; ++word) line += "折り返す言葉 ";
    std::string text;
    for (int i = 0; i < 8000; ++i) text += line + "\r\n";
    e.SetText(Sjis(text.c_str()));
    StepCounter counter(e.viewport());
    WaitForIdleLayout(counter);
    ASSERT_GT(counter.steps, 20) << "the layout took steps of its own";
    const int stepsBefore = counter.steps;
    for (const char* preedit : {"か", "かん", "かんじ", "漢字"}) {
        Compose(e, QString::fromUtf8(preedit));
        QApplication::processEvents();
    }
    CommitText(e, QString::fromUtf8("漢字"));
    WaitForIdleLayout(counter);
    EXPECT_LE(counter.steps - stepsBefore, 10);
}

}  // namespace
