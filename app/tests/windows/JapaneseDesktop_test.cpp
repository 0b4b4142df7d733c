// The program on a Japanese X desktop: titles exactly the program's own, Qt's own dialogs
// and buttons in Japanese, dialogs with a close box only, and no settings file of Qt's.
//
// Qt reads the locale from the environment once per process, and only a real display
// shows what the window system is told about titles and frames. So the parent test starts
// this test program again, under LANG=ja_JP.UTF-8 on an Xvfb display of its own with the
// X platform, and runs the JapaneseDesktopChild tests there (disabled on their own: they
// need that setting). The child sets Qt up as the program's start does.
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

#include "app/tests/windows/FormTestSupport.h"
#include "app/tests/windows/XDisplayTestSupport.h"
#include "app/windows/QuilloraApplication.h"
#include "editing/windows/FindDialog.h"
#include "editing/windows/ReplaceDialog.h"
#include "platform/windows/DialogWindow.h"
#include "platform/windows/QtDesktop.h"

QT_BEGIN_NAMESPACE
// Titles and labels read as text in a failure message.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace formtest;

namespace {

// ---- in this process: the translations on their own ----------------------------------------

TEST(QtTranslations, JapaneseLocaleGivesQtsOwnTextsInJapanese) {
    QTranslator* japanese = InstallQtTranslations(*qApp, QLocale(QLocale::Japanese, QLocale::Japan));
    ASSERT_NE(japanese, nullptr);
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("いいえ(&N)"));
    QCoreApplication::removeTranslator(japanese);
    delete japanese;

    EXPECT_EQ(InstallQtTranslations(*qApp, QLocale(QLocale::English, QLocale::UnitedStates)),
              nullptr);
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
}

// ---- the parent: a Japanese desktop for the child ------------------------------------------

const char* const kChildTests[] = {
    "TitlesAreExactlyTheProgramsOwn",
    "SearchDialogsHaveACloseBoxOnly",
    "ChangeMemoDialogSpeaksJapanese",
};

TEST(JapaneseDesktop, TheProgramOnAJapaneseXDisplay) {
    filetest::TempFolder home;
    xtest::XvfbServer x;
    ASSERT_FALSE(x.Display().isEmpty()) << "Xvfb did not start";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "QT_QPA_PLATFORMTHEME",
                             "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), x.Display());
    env.insert(QStringLiteral("HOME"), QString::fromStdString(home.path()));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(home / "config"));
    xtest::ChildRun run = xtest::RunChildTests(QStringLiteral("JapaneseDesktopChild.*"), env);

    EXPECT_EQ(run.exitCode, 0) << "the child's run:\n" << run.output.toStdString();
    for (const char* name : kChildTests) {
        EXPECT_TRUE(run.output.contains(
            QStringLiteral("[       OK ] JapaneseDesktopChild.DISABLED_") + QString::fromLatin1(name)))
            << name << " did not pass in the child";
    }
    // Qt's file dialog keeps its state for the run only: nothing in the user's folders.
    EXPECT_FALSE(std::filesystem::exists(home / "config/QtProject.conf"));
    EXPECT_FALSE(std::filesystem::exists(home / ".config/QtProject.conf"));
}

// ---- the child: run by the parent only -------------------------------------------------------

// Qt as the program's start sets it up, and a main window in a program folder of its own.
class JapaneseDesktopChild : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpQtForTheProgram(*qApp);
        form_ = std::make_unique<TForm1>(folder_.path() + "/");
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    void TearDown() override {
        if (form_) form_->close();
    }

    // Runs check on the first modal dialog of type T once it is on the display, then
    // closes it; any modal window still open after 15 s is closed so nothing hangs.
    template <class T>
    static void WhenModalShown(std::function<void(T*)> check) {
        auto* poll = new QTimer(qApp);
        QElapsedTimer waited;
        waited.start();
        QObject::connect(poll, &QTimer::timeout, [poll, waited, check] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (dialog != nullptr && dialog->windowHandle() != nullptr &&
                dialog->windowHandle()->isExposed()) {
                poll->deleteLater();
                poll->stop();
                check(dialog);
                dialog->reject();
            } else if (waited.elapsed() > 15000) {
                poll->deleteLater();
                poll->stop();
                ADD_FAILURE() << "no dialog came up";
                if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    other->reject();
            }
        });
        poll->start(20);
    }

    QtStateForTheRun qtState_;
    filetest::TempFolder folder_;
    std::unique_ptr<TForm1> form_;
};

TEST_F(JapaneseDesktopChild, DISABLED_TitlesAreExactlyTheProgramsOwn) {
    EXPECT_TRUE(form_->windowTitle().startsWith(QStringLiteral("Quillora - ")));
    EXPECT_EQ(xtest::XTitle(form_.get()), form_->windowTitle());

    struct BoxCase {
        QString caption;
        QString shown;  // the title on the display
        Dialogs::Buttons buttons;
        QString secondButton;
    };
    const BoxCase cases[] = {
        {QStringLiteral("エラー"), QStringLiteral("エラー"), Dialogs::Buttons::Ok, QString()},
        {QStringLiteral("Information"), QStringLiteral("Information"), Dialogs::Buttons::Ok,
         QString()},
        {QStringLiteral("確認"), QStringLiteral("確認"), Dialogs::Buttons::OkCancel,
         QStringLiteral("キャンセル")},
        {QString(), QStringLiteral("Quillora"), Dialogs::Buttons::Ok, QString()},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        bool seen = false;
        WhenModalShown<QMessageBox>([&](QMessageBox* box) {
            seen = true;
            EXPECT_EQ(xtest::XTitle(box), c.shown);
            EXPECT_TRUE(xtest::XMotifHints(box).CloseBoxOnly());
            // A short box is still wide enough to show its title beside a frame's buttons.
            EXPECT_GE(box->width(), TitleFrameWidth(box));
            QStringList texts;
            for (QAbstractButton* b : box->buttons()) texts << b->text();
            EXPECT_TRUE(texts.contains(QStringLiteral("OK"))) << texts.join(' ').toStdString();
            if (!c.secondButton.isEmpty())
                EXPECT_TRUE(texts.contains(c.secondButton)) << texts.join(' ').toStdString();
        });
        QtDialogs().Message(form_.get(), QStringLiteral("メッセージ"), c.caption, c.buttons);
        EXPECT_TRUE(seen);
    }
}

TEST_F(JapaneseDesktopChild, DISABLED_SearchDialogsHaveACloseBoxOnly) {
    struct SearchCase {
        QAction* action;
        QString title;
    };
    for (const SearchCase& c : {SearchCase{form_->Find, QStringLiteral("検索")},
                                SearchCase{form_->Replace, QStringLiteral("置換")}}) {
        SCOPED_TRACE(c.title.toStdString());
        c.action->trigger();
        QDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == c.title) dialog = qobject_cast<QDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_EQ(xtest::XTitle(dialog), c.title);
        EXPECT_TRUE(xtest::XMotifHints(dialog).CloseBoxOnly());
        dialog->close();
    }
}

bool HasJapanese(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x3000) return true;
    return false;
}

TEST_F(JapaneseDesktopChild, DISABLED_ChangeMemoDialogSpeaksJapanese) {
    bool seen = false;
    WhenModalShown<QFileDialog>([&](QFileDialog* dialog) {
        seen = true;
        EXPECT_EQ(xtest::XTitle(dialog), QStringLiteral("メモを替える"));
        EXPECT_TRUE(xtest::XMotifHints(dialog).CloseBoxOnly());
        QStringList buttons;
        for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
            for (QAbstractButton* b : box->buttons()) buttons << b->text();
        EXPECT_TRUE(buttons.contains(QStringLiteral("開く(&O)"))) << buttons.join(' ').toStdString();
        EXPECT_TRUE(buttons.contains(QStringLiteral("キャンセル"))) << buttons.join(' ').toStdString();
        int labels = 0;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty()) continue;
            ++labels;
            EXPECT_TRUE(HasJapanese(label->text())) << label->text().toStdString();
        }
        EXPECT_GE(labels, 3);  // folder, file name, file type
        for (QTreeView* view : dialog->findChildren<QTreeView*>()) {
            QHeaderView* header = view->header();
            for (int i = 0; i < header->count(); ++i) {
                const QString name = header->model()->headerData(i, Qt::Horizontal).toString();
                EXPECT_TRUE(HasJapanese(name)) << name.toStdString();
            }
            // The memo's row (size, file type, date) and the column names are not cut.
            const QAbstractItemView* cells = view;  // sizeHintForColumn is public here
            auto detailsFit = [&] {
                if (view->model()->rowCount(view->rootIndex()) == 0) return false;
                for (int i = 1; i < header->count(); ++i)
                    if (header->sectionSize(i) < cells->sizeHintForColumn(i) ||
                        header->sectionSize(i) < header->sectionSizeHint(i))
                        return false;
                return true;
            };
            QElapsedTimer waited;
            waited.start();
            while (!detailsFit() && waited.elapsed() < 5000) QTest::qWait(20);
            EXPECT_TRUE(detailsFit());
            // A folder's type is named in Japanese too.
            const QAbstractItemModel* model = view->model();
            QString folderType;
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
                if (model->index(row, 0, view->rootIndex()).data().toString() == QStringLiteral("資料"))
                    folderType = model->index(row, 2, view->rootIndex()).data().toString();
            EXPECT_TRUE(HasJapanese(folderType)) << folderType.toStdString();
        }
    });
    QDir(QString::fromStdString(folder_.path())).mkdir(QStringLiteral("資料"));
    form_->ChangeMemo->trigger();
    EXPECT_TRUE(seen);
}

}  // namespace
