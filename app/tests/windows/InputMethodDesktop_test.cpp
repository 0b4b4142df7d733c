// The program with a real input method (ibus with mozc) on an X display of its own, keys
// typed through the X server as a user types them: a composition and the window's
// commands, the looks of a conversion's segments, a composition over a selection, and
// the keyboard staying in the memo when the window is put on top.
//
// The parent test starts Xvfb, a window manager, the bus and the input method, and runs
// the InputMethodChild tests in a new process of this program as the user the input
// method runs as (disabled on their own: they need that setting).
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTextCharFormat>
#include <functional>
#include <gtest/gtest.h>

#include "app/tests/windows/FormTestSupport.h"
#include "app/tests/windows/InputMethodTestSupport.h"
#include "app/tests/windows/XDisplayTestSupport.h"
#include "app/windows/QuilloraApplication.h"
#include "platform/windows/QtDesktop.h"
#include "settings_dialog/windows/Unit2.h"

using namespace formtest;

namespace {

// ---- the parent: a desktop with an input method ---------------------------------------------

const char* const kChildTests[] = {
    "CommandsDuringACompositionLeaveNoGhostText",
    "TheFocusedSegmentShowsAndMovesWithTheArrows",
    "EscapeBringsTheSelectionBackAndACommitIsOneUndo",
    "TheKeyboardStaysInTheMemoWhenTheWindowGoesOnTop",
};

// A window manager, as on a user's desktop: it decides which window has the keyboard.
class WindowManager {
public:
    explicit WindowManager(const QProcessEnvironment& env) {
        process_.setProcessEnvironment(env);
        process_.start(QStringLiteral("openbox"), {});
        process_.waitForStarted(10000);
        QThread::msleep(500);  // it takes over the screen
    }
    ~WindowManager() {
        process_.terminate();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(5000);
    }

private:
    QProcess process_;
};

TEST(InputMethodDesktop, TheProgramWithMozcOnAnXDisplay) {
    filetest::TempFolder home;
    xtest::XvfbServer x;
    ASSERT_FALSE(x.Display().isEmpty()) << "Xvfb did not start";
    imtest::IbusSession ibus(x.Display(), home.path());
    ASSERT_TRUE(ibus.Ready()) << ibus.Log().toStdString();
    QProcessEnvironment env = ibus.Environment();
    WindowManager openbox(env);
    env.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), QString::fromStdString(home / ".local/state"));
    xtest::ChildRun run =
        xtest::RunChildTests(QStringLiteral("InputMethodChild.*"), env, 180000, imtest::AsUser());

    EXPECT_EQ(run.exitCode, 0) << "the child's run:\n" << run.output.toStdString();
    for (const char* name : kChildTests) {
        EXPECT_TRUE(run.output.contains(QStringLiteral("[       OK ] InputMethodChild.DISABLED_") +
                                        QString::fromLatin1(name)))
            << name << " did not pass in the child";
    }
}

// ---- the child: run by the parent only -------------------------------------------------------

// Keys through the X server, so that they reach the input method first.
void Keys(const QStringList& keys) {
    QProcess::execute(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                                             QStringLiteral("60")} + keys);
}

// Letters typed one key each.
QStringList Letters(const QString& word) {
    QStringList keys;
    for (QChar c : word) keys << QString(c);
    return keys;
}

bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > ms) return false;
        QTest::qWait(20);
    }
    return true;
}

// The last look the input method gave its composition, as the editor was sent it.
class LookRecorder : public QObject {
public:
    explicit LookRecorder(QWidget* editor) { editor->installEventFilter(this); }
    QList<QInputMethodEvent::Attribute> attributes;
    QString preedit;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::InputMethod) {
            auto* im = static_cast<QInputMethodEvent*>(e);
            preedit = im->preeditString();
            attributes = im->attributes();
        }
        return false;
    }
};

class InputMethodChild : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpQtForTheProgram(*qApp);
        form_ = StartShown(folder_);
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        form_->SynEdit1->setFocus();
        ASSERT_TRUE(WaitFor([this] { return form_->SynEdit1->hasFocus(); }));
        // Mozc starts in direct input.
        Keys({QStringLiteral("Hiragana_Katakana")});
        QTest::qWait(300);
    }
    void TearDown() override {
        if (form_) form_->close();
    }

    SynEdit& Editor() { return *form_->SynEdit1; }
    // The whole document as shown, any composition included.
    QString Shown() { return Editor().text(); }
    // What the memo holds, as the next write or copy takes it.
    QString Held() { return QString::fromStdString(cp932::decode(form_->CurrentMemoCopy())); }

    QtStateForTheRun qtState_;
    ProgramFolder folder_;
    std::unique_ptr<TForm1> form_;
};

// Type "kanji" and press a window command's key while it is shown: what the user sees is
// what the memo holds, then and after the next change of focus.
TEST_F(InputMethodChild, DISABLED_CommandsDuringACompositionLeaveNoGhostText) {
    Keys(Letters(QStringLiteral("aiu")) << QStringLiteral("Return"));
    ASSERT_TRUE(WaitFor([this] { return Held() == QStringLiteral("あいう\r\n"); })) << Held().toStdString();
    Keys(Letters(QStringLiteral("kanji")));
    ASSERT_TRUE(WaitFor([this] { return Shown() == QStringLiteral("あいうかんじ"); })) << Shown().toStdString();
    EXPECT_EQ(Held(), QStringLiteral("あいう\r\n"));

    Keys({QStringLiteral("ctrl+z")});
    ASSERT_TRUE(WaitFor([this] { return Shown() == QStringLiteral("あいう"); })) << Shown().toStdString();
    EXPECT_EQ(Held(), QStringLiteral("あいう\r\n"));
    // Find takes the keyboard away from the editor and gives it back when closed.
    Keys({QStringLiteral("ctrl+f")});
    QDialog* find = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        find = qobject_cast<QDialog*>(QApplication::activeWindow());
        return find != nullptr;
    }));
    find->close();
    form_->activateWindow();
    ASSERT_TRUE(WaitFor([this] { return Editor().hasFocus(); }));
    QTest::qWait(300);
    EXPECT_EQ(Shown(), QStringLiteral("あいう"));
    EXPECT_EQ(Held(), QStringLiteral("あいう\r\n"));

    // A composition that a menu interrupts is committed as shown.
    Keys(Letters(QStringLiteral("kanji")));
    ASSERT_TRUE(WaitFor([this] { return Shown() == QStringLiteral("あいうかんじ"); }));
    QMenuBar* bar = form_->menuBar();
    const QPoint title = bar->mapToGlobal(bar->actionGeometry(bar->actions().at(1)).center());
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(title.x()),
                                                  QString::number(title.y()), QStringLiteral("click"),
                                                  QStringLiteral("1")});
    ASSERT_TRUE(WaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
    EXPECT_EQ(Held(), QStringLiteral("あいうかんじ\r\n"));
    Keys({QStringLiteral("Escape")});
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    QTest::qWait(300);
    EXPECT_EQ(Shown(), QStringLiteral("あいうかんじ"));
    EXPECT_EQ(Held(), QStringLiteral("あいうかんじ\r\n"));
}

// Pixels of the colour under [from, to) of the first line.
int PixelsOf(SynEdit& e, const QImage& shot, const QColor& colour, long from, long to) {
    const int x0 = static_cast<int>(e.SendScintilla(SynEdit::SCI_POINTXFROMPOSITION, 0UL, from));
    const int x1 = static_cast<int>(e.SendScintilla(SynEdit::SCI_POINTXFROMPOSITION, 0UL, to));
    const int y0 = static_cast<int>(e.SendScintilla(SynEdit::SCI_POINTYFROMPOSITION, 0UL, from));
    const int h = static_cast<int>(e.SendScintilla(SynEdit::SCI_TEXTHEIGHT, 0UL));
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x1; ++x) n += shot.pixelColor(x, y) == colour;
    return n;
}

// The segment being converted: the stretch the input method gave a background of its
// own (document positions from the composition's start, which is the line's start here).
struct Focus {
    long from = -1, to = -1;
    QColor back;
};

Focus FocusOf(const LookRecorder& looks) {
    Focus focus;
    for (const QInputMethodEvent::Attribute& a : looks.attributes) {
        if (a.type != QInputMethodEvent::TextFormat || a.length <= 0) continue;
        const QTextCharFormat f = a.value.value<QTextFormat>().toCharFormat();
        if (!f.hasProperty(QTextFormat::BackgroundBrush)) continue;
        focus.from = static_cast<long>(looks.preedit.left(a.start).toUtf8().size());
        focus.to = focus.from + static_cast<long>(looks.preedit.mid(a.start, a.length).toUtf8().size());
        focus.back = f.background().color();
    }
    return focus;
}

// "watashihagakuseidesu" converts as 私は|学生です: the focus starts on the first segment
// and Right moves it on. Only the focused segment shows the input method's background.
TEST_F(InputMethodChild, DISABLED_TheFocusedSegmentShowsAndMovesWithTheArrows) {
    LookRecorder looks(&Editor());
    Keys(Letters(QStringLiteral("watashihagakuseidesu")) << QStringLiteral("space"));
    ASSERT_TRUE(WaitFor([&] { return FocusOf(looks).from == 0; })) << looks.preedit.toStdString();
    const long end = static_cast<long>(looks.preedit.toUtf8().size());
    long previous = -1;
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        const Focus focus = FocusOf(looks);
        ASSERT_GT(focus.from, previous);
        ASSERT_LT(focus.to, end + 1);
        QTest::qWait(200);  // painted
        const QImage shot = Editor().viewport()->grab().toImage();
        shot.save(QString::fromStdString(folder_ / ("conversion" + std::to_string(step) + ".png")));
        EXPECT_GT(PixelsOf(Editor(), shot, focus.back, focus.from, focus.to), 20);
        EXPECT_EQ(PixelsOf(Editor(), shot, focus.back, 0, focus.from), 0);
        EXPECT_EQ(PixelsOf(Editor(), shot, focus.back, focus.to, end), 0);
        previous = focus.from;
        if (step == 0) {
            Keys({QStringLiteral("Right")});
            ASSERT_TRUE(WaitFor([&] { return FocusOf(looks).from > previous; }));
        }
    }
    const QString converted = looks.preedit;
    Keys({QStringLiteral("Return")});
    EXPECT_TRUE(WaitFor([&] { return Held() == converted + QStringLiteral("\r\n"); })) << Held().toStdString();
    EXPECT_EQ(Shown(), converted);
}

TEST_F(InputMethodChild, DISABLED_EscapeBringsTheSelectionBackAndACommitIsOneUndo) {
    Editor().SetText("abcdef");
    Editor().SetSelStart(1);
    Editor().SetSelLength(3);  // "bcd"
    Keys(Letters(QStringLiteral("ka")));
    ASSERT_TRUE(WaitFor([this] { return Shown() == QStringLiteral("aかef"); })) << Shown().toStdString();
    EXPECT_EQ(Held(), QStringLiteral("abcdef\r\n"));
    Keys({QStringLiteral("Escape")});
    ASSERT_TRUE(WaitFor([this] { return Shown() == QStringLiteral("abcdef"); })) << Shown().toStdString();
    EXPECT_EQ(Editor().SelStart(), 1);
    EXPECT_EQ(Editor().SelText(), "bcd");

    Keys(Letters(QStringLiteral("ka")) << QStringLiteral("Return"));
    ASSERT_TRUE(WaitFor([this] { return Held() == QStringLiteral("aかef\r\n"); })) << Held().toStdString();
    Keys({QStringLiteral("ctrl+z")});
    ASSERT_TRUE(WaitFor([this] { return Held() == QStringLiteral("abcdef\r\n"); })) << Held().toStdString();
    EXPECT_FALSE(form_->UnDo->isEnabled());
}

// Always on top, switched in the settings dialog (F4) and taken with OK.
TEST_F(InputMethodChild, DISABLED_TheKeyboardStaysInTheMemoWhenTheWindowGoesOnTop) {
    for (bool onTop : {true, false}) {
        SCOPED_TRACE(onTop);
        // The dialog runs a loop of its own: it is answered from a timer.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<TSettingDlg*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isActiveWindow()) return;
            answer.stop();
            dialog->CheckBox11->setChecked(onTop);
            dialog->OKBtn->click();
        });
        answer.start(50);
        Keys({QStringLiteral("F4")});
        ASSERT_TRUE(WaitFor([&] { return form_->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop; }));
        QTest::qWait(500);  // the window manager has the window again
        const QString before = Shown();
        Keys(Letters(QStringLiteral("ka")) << QStringLiteral("Return"));
        EXPECT_TRUE(WaitFor([&] { return Shown() == before + QStringLiteral("か"); })) << Shown().toStdString();
    }
}

}  // namespace
