// The address book (F6) and the simple mail sender (F5) from the main window: the flows,
// every message, a scripted server for the replies, and real Debian servers that receive
// the memo.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeZone>
#include <QTreeWidget>

#include "app/tests/windows/FormTestSupport.h"
#include "mail/tests/windows/MailTestSupport.h"
#include "mail/tests/windows/RealMailServers.h"
#include "mail/windows/MailProgressDlg.h"
#include "mail/windows/MailSender.h"
#include "mail/windows/Unit3.h"
#include "mail/windows/Unit4.h"
#include "mail/windows/Unit5.h"

using namespace formtest;
using mailtest::Reply;
using mailtest::ScriptedServer;
using mailtest::WhenShown;

namespace {

const QString kSendFailed = QStringLiteral("メール送信に失敗しました。\n処理を中断します。");
const QString kPopFailed =
    QStringLiteral("POP before SMTPに失敗しました。\n設定を確認して下さい。\n処理を中断します。");

// Each test starts from a fresh program folder, message boxes caught by FakeDialogs, and a form
// with a fixed clock, a fixed host name, a sender and a two-entry address book. Tests change only
// what they need on top of this.
class Form1MailTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The Japanese locale makes the message texts and date formats match the expected strings.
        // TearDown puts the C locale back so tests outside this fixture are not affected.
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        form = Start(folder);
        // The fixed clock is 2004-12-27 09:05:30 at +09:00. This gives the default subject
        // "Quillora (2004/12/27 9:05:30)" and the header "Date: Mon, 27 Dec 2004 09:05:30 +0900"
        // that the tests compare exactly.
        form->Now = [] { return QDateTime(QDate(2004, 12, 27), QTime(9, 5, 30), QTimeZone(9 * 3600)); };
        // Every step is limited to 2000 ms, so a scripted server that stays silent ends the send
        // within seconds. Tests that must see a send still running set the default timeouts again.
        form->MailSending->Timeouts = mail::MailTimeouts::AllOf(2000);
        // The host name is fixed, so nothing the sender builds from it depends on the machine
        // running the tests.
        form->MailSending->HostName = [] { return std::string("pc1"); };
        // The sender's name is kept in the bytes Sjis makes, and the From header is encoded from
        // them.
        form->Settings.MailName = Sjis("山田 太郎");
        form->Settings.MailAddr = "taro@example.jp";
        // The scripted servers listen on the IPv4 loopback, so only the port changes per test (see
        // UseSmtp).
        form->Settings.Host = "127.0.0.1";
        filetest::Spit(folder / "Addr.dat", "\"Hanako\",\"hanako@example.com\",\"\",\r\n" +
                                                  Sjis("\"花子\",\"h2@example.com\",\"友人\",\r\n"));
    }
    // Restores the C locale set aside in SetUp.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Presses "送信" in the send dialog once it shows, after choosing.
    void SendFromDialog(int recipient = 0, const QString* subject = nullptr) {
        // The handler must be registered before the command is triggered, because trigger() blocks
        // in the dialog's modal loop. It records the subject as first shown, before any change,
        // then picks the recipient, sets the subject if one is given, and clicks Button1 to send.
        WhenShown(form->SendMailDlg, [=, this] {
            shownSubject = form->SendMailDlg->LabeledEdit1->text();
            form->SendMailDlg->ComboBox1->setCurrentIndex(recipient);
            if (subject) form->SendMailDlg->LabeledEdit1->setText(*subject);
            form->SendMailDlg->Button1->click();
        });
    }
    // Only the SMTP port is set; the host stays the loopback from SetUp.
    void UseSmtp(const ScriptedServer& server) { form->Settings.SMTPPort = server.Port(); }
    // Collects the text of every message box shown so far, in order. Comparing the whole list also
    // catches an unexpected extra message.
    std::vector<QString> Texts() const {
        std::vector<QString> texts;
        for (const auto& m : dialogs.messages) texts.push_back(m.text);
        return texts;
    }

    // The program folder under test; Addr.dat and the memo file live in it.
    ProgramFolder folder;
    // Records every message box (text and caption) and supplies queued answers to questions, such
    // as the Yes for a delete.
    FakeDialogs dialogs;
    std::unique_ptr<TForm1> form;
    // The subject field as it was when the send dialog first showed, before a handler changed it.
    QString shownSubject;
};

TEST_F(Form1MailTest, CommandsAreOnAndInTheirMenus) {
    EXPECT_TRUE(form->SendMail->isEnabled());
    EXPECT_TRUE(form->AddrList->isEnabled());
    EXPECT_EQ(form->SendMail->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(form->AddrList->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_TRUE(form->PopupMenu1->actions().contains(form->SendMail));
    EXPECT_TRUE(form->PopupMenu1->actions().contains(form->AddrList));
    // Both dialogs are children of the main window.
    EXPECT_EQ(form->Form3->parent(), form.get());
    EXPECT_EQ(form->SendMailDlg->parent(), form.get());
}

// Each case is a precondition that must stop the send before the dialog opens. The cases run in
// the order the checks are expected: sender address, SMTP server, then a non-empty book.
TEST_F(Form1MailTest, MissingSettingsAndEmptyBook) {
    const struct {
        const char* what;
        std::string mailAddr, host, book;
        QString message;
    } cases[] = {
        {"no sender", "", "h", "x", QStringLiteral("メールアドレスが設定されていません")},
        {"no server", "a@b", "", "x", QStringLiteral("SMTPサーバが設定されていません")},
        {"empty book", "a@b", "h", "",
         QStringLiteral("送信先アドレスが登録されていません。\nアドレス帳で編集して下さい。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages build up across cases, so each case starts with an empty list.
        dialogs.messages.clear();
        form->Settings.MailAddr = c.mailAddr;
        form->Settings.Host = c.host;
        filetest::Spit(folder / "Addr.dat", c.book);
        bool dialogShown = false;
        // The 300 ms limit keeps the handler from waiting forever when no dialog should show. If
        // the dialog did show, reject() closes it so the test can go on and then fail.
        WhenShown(form->SendMailDlg, [&] { dialogShown = true; form->SendMailDlg->reject(); }, 300);
        form->SendMail->trigger();
        // The wait outlasts the 300 ms handler limit, so a late dialog would still be seen.
        QTest::qWait(350);
        EXPECT_FALSE(dialogShown);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, c.message);
        EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("エラー"));
    }
}

TEST_F(Form1MailTest, DialogIsPreparedAnewEachTime) {
    // Typing "line one" and selecting its first four characters offers the selection as the thing
    // to send.
    Type(*form, "line one");
    form->SynEdit1->SetSelStart(0);
    form->SynEdit1->SetSelLength(4);
    bool selectionChosen = false, selectionOffered = false;
    QStringList names;
    WhenShown(form->SendMailDlg, [&] {
        // With a selection present, RadioButton2 (the selection) is the one checked when the
        // dialog opens.
        selectionChosen = form->SendMailDlg->RadioButton2->isChecked();
        for (int i = 0; i < form->SendMailDlg->ComboBox1->count(); ++i)
            names << form->SendMailDlg->ComboBox1->itemText(i);
        shownSubject = form->SendMailDlg->LabeledEdit1->text();
        // The subject is changed and the dialog cancelled with Button2. The next opening must show
        // the default subject again, which proves an edit is not carried over.
        form->SendMailDlg->LabeledEdit1->setText("changed");
        form->SendMailDlg->Button2->click();
    });
    form->SendMail->trigger();
    EXPECT_TRUE(selectionChosen);
    EXPECT_EQ(names, (QStringList{"Hanako", QStringLiteral("花子")}));
    EXPECT_EQ(shownSubject, QStringLiteral("Quillora (2004/12/27 9:05:30)"));
    EXPECT_TRUE(dialogs.messages.empty());  // cancelled: no message

    // Setting only the start clears the selection. RadioButton2 is then disabled and RadioButton1
    // (the whole memo) is chosen.
    form->SynEdit1->SetSelStart(0);  // no selection now
    WhenShown(form->SendMailDlg, [&] {
        selectionOffered = form->SendMailDlg->RadioButton2->isEnabled();
        selectionChosen = form->SendMailDlg->RadioButton2->isChecked();
        shownSubject = form->SendMailDlg->LabeledEdit1->text();
        form->SendMailDlg->reject();
    });
    form->SendMail->trigger();
    EXPECT_FALSE(selectionOffered);
    EXPECT_FALSE(selectionChosen);
    EXPECT_TRUE(form->SendMailDlg->RadioButton1->isChecked());
    EXPECT_EQ(shownSubject, QStringLiteral("Quillora (2004/12/27 9:05:30)"));
}

TEST_F(Form1MailTest, SendsTheWholeMemoOrTheSelection) {
    ScriptedServer server;
    UseSmtp(server);
    // The second memo line starts with a dot, so it must be dot-stuffed when sent.
    form->SynEdit1->SetText(Sjis("本文です\r\n.dot\r\n"));
    SendFromDialog(1);
    form->SendMail->trigger();
    ASSERT_EQ(Texts(), std::vector<QString>{QStringLiteral("メールを送信しました")});
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("完了"));
    // Two commands come before MAIL FROM in the recorded list, so the envelope sender is at index
    // 2 and the recipient at index 3.
    EXPECT_EQ(server.commands[2], "MAIL FROM:<taro@example.jp>");
    EXPECT_EQ(server.commands[3], "RCPT TO:<h2@example.com>");
    // Header order is From, Subject, To, Date and then the MIME fields. The body is ISO-2022-JP,
    // with ESC $ B switching into JIS and ESC ( B back. The scripted server records the DATA as it
    // came, so the stuffed "..dot" shows up.
    const QByteArray expected =
        "From: =?ISO-2022-JP?B?GyRCOzNFRBsoQiAbJEJCQE86GyhC?= <taro@example.jp>\r\n"
        "Subject: Quillora (2004/12/27 9:05:30)\r\n"
        "To: =?ISO-2022-JP?B?GyRCMlY7UhsoQg==?= <h2@example.com>\r\n"
        "Date: Mon, 27 Dec 2004 09:05:30 +0900\r\n"
        "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\n"
        "Content-Transfer-Encoding: 7bit\r\n\r\n"
        "\x1b$BK\\J8$G$9\x1b(B\r\n..dot\r\n";
    EXPECT_EQ(server.data, expected);
    // Sending converts a copy; the editor's text keeps its Sjis bytes and CRLFs.
    EXPECT_EQ(form->SynEdit1->Text(), Sjis("本文です\r\n.dot\r\n"));  // the memo is untouched

    // The selection only, to the first entry, with an empty subject.
    ScriptedServer second;
    UseSmtp(second);
    dialogs.messages.clear();
    // Offsets are in bytes: Sjis("本文") is 4 bytes, so the selection starts after it and spans the
    // 4 bytes of "です".
    form->SynEdit1->SetSelStart(Sjis("本文").size());
    form->SynEdit1->SetSelLength(Sjis("です").size());
    // An empty subject drops the Subject header altogether; the second expected message has none.
    const QString empty;
    SendFromDialog(0, &empty);
    form->SendMail->trigger();
    ASSERT_EQ(Texts(), std::vector<QString>{QStringLiteral("メールを送信しました")});
    // An ASCII display name goes out as a quoted string rather than an encoded word.
    EXPECT_EQ(second.data, "From: =?ISO-2022-JP?B?GyRCOzNFRBsoQiAbJEJCQE86GyhC?= <taro@example.jp>\r\n"
                           "To: \"Hanako\" <hanako@example.com>\r\n"
                           "Date: Mon, 27 Dec 2004 09:05:30 +0900\r\n"
                           "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\n"
                           "Content-Transfer-Encoding: 7bit\r\n\r\n"
                           "\x1b$B$G$9\x1b(B\r\n");
}

TEST_F(Form1MailTest, FailuresShowTheirMessage) {
    {
        ScriptedServer server;
        // Replies are keyed by command prefix. Here RCPT gets a permanent 550 while the other
        // commands get the server's defaults.
        server.replies = {{"RCPT", {"550 no such user\r\n"}}};
        UseSmtp(server);
        SendFromDialog();
        form->SendMail->trigger();
        // A failure with a server reply shows the base text, then a reason for the reply class,
        // then the server's own words.
        EXPECT_EQ(Texts(), std::vector<QString>{kSendFailed + QStringLiteral(
                                                    "\n送信先のメールアドレスをサーバが受け付けませんでした。"
                                                    "\nサーバの応答: 550 no such user")});
        EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("エラー"));
    }
    {  // POP before SMTP refused: nothing reaches the SMTP server
        dialogs.messages.clear();
        ScriptedServer smtp;
        ScriptedServer pop(ScriptedServer::Kind::Pop3);
        // The POP server refuses the password. QUIT is still expected after the failure, and SMTP
        // is never contacted.
        pop.replies = {{"PASS", {"-ERR wrong password\r\n"}}};
        UseSmtp(smtp);
        form->Settings.POPbeforeSMTP = true;
        form->Settings.POPHost = "127.0.0.1";
        form->Settings.POPPort = pop.Port();
        form->Settings.POPUsername = "alice";
        form->Settings.POPPassword = "bad";
        SendFromDialog();
        form->SendMail->trigger();
        EXPECT_EQ(Texts(), std::vector<QString>{kPopFailed});
        EXPECT_EQ(smtp.connections, 0);
        EXPECT_EQ(pop.commands, (std::vector<QByteArray>{"USER alice", "PASS bad", "QUIT"}));
    }
    {  // APOP against a greeting without a time stamp
        dialogs.messages.clear();
        ScriptedServer smtp;
        ScriptedServer pop(ScriptedServer::Kind::Pop3);
        // This greeting has no stamp in angle brackets for APOP to hash. The login cannot go
        // ahead, and the send stops before SMTP.
        pop.greeting = {"+OK ready\r\n"};
        UseSmtp(smtp);
        form->Settings.POPPort = pop.Port();
        form->Settings.APOP = true;
        SendFromDialog();
        form->SendMail->trigger();
        EXPECT_EQ(Texts(), std::vector<QString>{kPopFailed});
        EXPECT_EQ(smtp.connections, 0);
    }
    {  // POP login, then the SMTP server says nothing
        dialogs.messages.clear();
        ScriptedServer smtp;
        // An empty greeting means the SMTP server says nothing. The 2000 ms timeout ends the send,
        // and with no reply to quote only the base text is shown.
        smtp.greeting = {""};
        ScriptedServer pop(ScriptedServer::Kind::Pop3);
        UseSmtp(smtp);
        form->Settings.POPPort = pop.Port();
        form->Settings.APOP = true;
        form->Settings.POPPassword = "tanstaaf";
        form->Settings.POPUsername = "mrose";
        SendFromDialog();
        form->SendMail->trigger();
        EXPECT_EQ(Texts(), std::vector<QString>{kSendFailed});
        // APOP sends one command with a digest in place of USER and PASS. The expected digest ties
        // it to this password and the scripted greeting's stamp. QUIT closes the POP session
        // before SMTP starts.
        EXPECT_EQ(pop.commands,
                  (std::vector<QByteArray>{"APOP mrose c4c9334bac560ecc979e58001b3e22fb", "QUIT"}));
        // The SMTP server was reached once, so the failure came after a successful POP login.
        EXPECT_EQ(smtp.connections, 1);
    }
}

TEST_F(Form1MailTest, ProgressWindowNamesTheStepAndCancels) {
    ScriptedServer server;
    // Silence after RCPT, together with the long default timeouts, means only Cancel can end this
    // send within the 5 s limit.
    server.replies = {{"RCPT", {""}}};  // silence at the recipient
    UseSmtp(server);
    form->MailSending->Timeouts = mail::MailTimeouts();  // minutes
    QString step;
    bool modal = false;
    SendFromDialog();
    WhenShown(form->MailProgressDlg, [&] {
        // Four recorded commands means RCPT (index 3) has been sent. The 50 ms wait lets the
        // progress label catch up before it is read.
        mailtest::WaitFor([&] { return server.commands.size() >= 4; }, 5000);
        QTest::qWait(50);
        step = form->MailProgressDlg->StepLabel->text();
        modal = form->MailProgressDlg->isModal();
        // Cancelling reports the plain send failure, with no server reply added.
        form->MailProgressDlg->CancelBtn->click();
    });
    QElapsedTimer clock;
    clock.start();
    form->SendMail->trigger();
    // Finishing well under 5 s shows that Cancel ended the send, not a timeout.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(step, QStringLiteral("送信先を伝えています"));
    EXPECT_TRUE(modal);
    EXPECT_EQ(form->MailProgressDlg->windowTitle(), QStringLiteral("簡易メール送信"));
    EXPECT_FALSE(form->MailProgressDlg->isVisible());
    EXPECT_EQ(Texts(), std::vector<QString>{kSendFailed});
}

TEST_F(Form1MailTest, ClosingTheWindowDuringASendCancelsItFirst) {
    ScriptedServer server;
    server.greeting = {""};
    UseSmtp(server);
    form->MailSending->Timeouts = mail::MailTimeouts();
    Type(*form, "kept text");
    // This starts as true so the test also fails if close() is never called.
    bool closedAtOnce = true;
    SendFromDialog();
    // close() is called 100 ms into a send that would otherwise hang on the silent greeting. It
    // must return false: the window refuses to close while the send is cancelled.
    WhenShown(form->MailProgressDlg, [&] { QTimer::singleShot(100, form.get(), [&] { closedAtOnce = form->close(); }); });
    QElapsedTimer clock;
    clock.start();
    form->SendMail->trigger();
    EXPECT_FALSE(closedAtOnce);  // the send ended first
    EXPECT_LT(clock.elapsed(), 5000);
    // A send cancelled by closing the window shows no failure message.
    EXPECT_TRUE(dialogs.messages.empty());
    // Then the window closes as asked, writing the memo.
    EXPECT_TRUE(mailtest::WaitFor([&] { return filetest::Slurp(folder.Memo()) == "kept text\r\n"; }, 5000));
}

TEST_F(Form1MailTest, EndingAtOnceDuringASendShowsNothing) {
    ScriptedServer server;
    server.greeting = {""};
    UseSmtp(server);
    form->MailSending->Timeouts = mail::MailTimeouts();
    SendFromDialog();
    // An end request during the send cancels it and leaves no message and no busy sender behind.
    WhenShown(form->MailProgressDlg, [&] { QTimer::singleShot(100, form.get(), [&] { form->RequestEnd(); }); });
    QElapsedTimer clock;
    clock.start();
    form->SendMail->trigger();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(form->EndRequested());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(form->MailSending->Busy());
    // An exit leaves every later loop returning at once until the application's own loop
    // has run and ended, as it does in the program: run it once for the tests after this.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    // The timer at 0 ms must fire inside a local loop that runs for 10 ms. That shows event loops
    // work again after the application loop has run once.
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    QEventLoop later;
    QTimer::singleShot(10, &later, &QEventLoop::quit);
    later.exec();
    EXPECT_TRUE(ran);
}

// ---- the address book ---------------------------------------------------------------------

TEST_F(Form1MailTest, AddressBookWritesOnOkOnly) {
    // The book's bytes before the window opens, to show that Cancel writes nothing.
    const std::string before = filetest::Slurp(folder / "Addr.dat");
    WhenShown(form->Form3, [&] {
        EXPECT_EQ(form->Form3->ListView1->topLevelItemCount(), 2);
        form->Form3->ListView1->setCurrentItem(form->Form3->ListView1->topLevelItem(0));
        // The queued Yes answers the delete confirmation. The first entry is removed in the window
        // only.
        dialogs.answers = {Dialogs::Answer::Yes};
        form->Form3->DelBtn->click();
        // Cancel throws away the deletion.
        form->Form3->CancelBtn->click();
    });
    form->AddrList->trigger();
    EXPECT_EQ(filetest::Slurp(folder / "Addr.dat"), before);

    WhenShown(form->Form3, [&] {
        // Two rows again: the window reads the file anew on each opening and does not keep the
        // cancelled list.
        EXPECT_EQ(form->Form3->ListView1->topLevelItemCount(), 2);  // read again
        WhenShown(form->AddrCustomDlg, [&] {
            // Quotes inside a field are written doubled, as CSV does: the name becomes "次郎 ""J"""
            // in the file.
            form->AddrCustomDlg->LabeledEdit1->setText(QStringLiteral("次郎 \"J\""));
            form->AddrCustomDlg->LabeledEdit2->setText("jiro@example.jp");
            form->AddrCustomDlg->OKBtn->click();
        });
        // AddBtn opens the entry dialog, which the nested handler fills and confirms. The new
        // entry is appended after the existing ones.
        form->Form3->AddBtn->click();
        form->Form3->ListView1->setCurrentItem(form->Form3->ListView1->topLevelItem(0));
        dialogs.answers = {Dialogs::Answer::Yes};
        form->Form3->DelBtn->click();
        form->Form3->OKBtn->click();
    });
    form->AddrList->trigger();
    // After deleting Hanako and adding 次郎, the file holds 花子 then 次郎, each in the same three-field
    // form.
    EXPECT_EQ(filetest::Slurp(folder / "Addr.dat"),
              Sjis("\"花子\",\"h2@example.com\",\"友人\",\r\n\"次郎 \"\"J\"\"\",\"jiro@example.jp\",\"\",\r\n"));
}

TEST_F(Form1MailTest, AddressBookFileFailures) {
    // Empty: an empty list, and OK writes 0 bytes.
    filetest::Spit(folder / "Addr.dat", "");
    int rows = -1;
    // The window opens with no rows, and accepting it writes an empty file.
    WhenShown(form->Form3, [&] { rows = form->Form3->ListView1->topLevelItemCount(); form->Form3->accept(); });
    form->AddrList->trigger();
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(filetest::Slurp(folder / "Addr.dat"), "");

    // Mended: a trailing empty line is passed over, and the window opens without a word.
    filetest::Spit(folder / "Addr.dat", "\"a\",\"b\",\"c\",\r\n\r\n");
    rows = -1;
    WhenShown(form->Form3, [&] { rows = form->Form3->ListView1->topLevelItemCount(); form->Form3->reject(); });
    form->AddrList->trigger();
    EXPECT_EQ(rows, 1);
    ASSERT_EQ(Texts(), std::vector<QString>{});

    // Deleted after start-up.
    dialogs.messages.clear();
    ::unlink((folder / "Addr.dat").c_str());
    // The file is missing when the command runs, so the "cannot open" message names the path
    // instead of the window showing.
    form->AddrList->trigger();
    ASSERT_EQ(Texts(), std::vector<QString>{QStringLiteral("ファイル %1 は開けません")
                                                .arg(QString::fromStdString(folder / "Addr.dat"))});

    // A file that cannot be written when the window closes with OK.
    dialogs.messages.clear();
    // The book is pointed at a nested path. The folders and the file are created first so that
    // opening the window reads it without error.
    form->Settings.AddrFile = folder / "no/such/folder/Addr.dat";
    filetest::Spit(folder / "Addr.dat", "");
    ::mkdir((folder / "no").c_str(), 0755);
    ::mkdir((folder / "no/such").c_str(), 0755);
    ::mkdir((folder / "no/such/folder").c_str(), 0755);
    filetest::Spit(form->Settings.AddrFile, "");
    // Inside the open window, the file and its last folder are removed. Writing on OK then fails
    // and reports "cannot create" with the full path.
    WhenShown(form->Form3, [&] {
        ::unlink(form->Settings.AddrFile.c_str());
        ::rmdir((folder / "no/such/folder").c_str());
        form->Form3->accept();
    });
    form->AddrList->trigger();
    ASSERT_EQ(Texts(), std::vector<QString>{QStringLiteral("ファイル %1 を作成できません")
                                                .arg(QString::fromStdString(form->Settings.AddrFile))});
}

// The status bar's clock keeps running, second by second, while the address
// book, a modal window, is open; its loop waits for events as every modal loop does.
TEST_F(Form1MailTest, TheClockKeepsRunningWhileTheAddressBookIsOpen) {
    // The main window is shown and exposed so its status bar clock runs as it does for a user.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    std::vector<qint64> read;  // the seconds the clock panel was made for
    // Each clock update records the second it was made for, so gaps can be found later.
    form->Now = [&read] {
        const QDateTime t = QDateTime::currentDateTime();
        read.push_back(t.toSecsSinceEpoch());
        return t;
    };
    qint64 first = 0, last = 0;
    WhenShown(form->Form3, [&] {
        // Updates from before the window opened are dropped, so only those during the modal window
        // count.
        read.clear();
        first = QDateTime::currentSecsSinceEpoch();
        // A nested loop keeps the address book open for 3.5 s while events keep flowing.
        QEventLoop open;
        QTimer::singleShot(3500, &open, &QEventLoop::quit);
        open.exec();
        last = QDateTime::currentSecsSinceEpoch();
        form->Form3->reject();
    });
    form->AddrList->trigger();
    // At least three whole seconds must have passed for the check to mean anything.
    ASSERT_GE(last - first, 3);
    // Every full second strictly between the two ends must have had a clock update. The partial
    // seconds at the ends are left out.
    for (qint64 second = first + 1; second < last; ++second)
        EXPECT_NE(std::find(read.begin(), read.end(), second), read.end()) << "no clock at +" << second - first << " s";
}

// A line break pasted into the entry dialog becomes a blank, as in the other
// single-line fields; the file keeps one line per entry and reads back whole.
TEST_F(Form1MailTest, PastedLineBreaksBecomeBlanks) {
    WhenShown(form->Form3, [&] {
        WhenShown(form->AddrCustomDlg, [&] {
            QApplication::clipboard()->setText(QStringLiteral("Inj\r\nBcc: evil@x.test"));
            form->AddrCustomDlg->LabeledEdit1->setFocus();
            form->AddrCustomDlg->LabeledEdit1->paste();
            QApplication::clipboard()->setText(QStringLiteral("jiro@example.jp\n"));
            form->AddrCustomDlg->LabeledEdit2->paste();
            // A lone CR set directly, not pasted, is replaced too, giving "a b".
            form->AddrCustomDlg->LabeledEdit3->setText(QStringLiteral("a\rb"));
            form->AddrCustomDlg->OKBtn->click();
        });
        form->Form3->AddBtn->click();
        form->Form3->OKBtn->click();
    });
    form->AddrList->trigger();
    const std::string file = filetest::Slurp(folder / "Addr.dat");
    EXPECT_EQ(file, "\"Hanako\",\"hanako@example.com\",\"\",\r\n" + Sjis("\"花子\",\"h2@example.com\",\"友人\",\r\n") +
                        "\"Inj  Bcc: evil@x.test\",\"jiro@example.jp \",\"a b\",\r\n");
    // Both commands read the book as before.
    int rows = -1;
    WhenShown(form->Form3, [&] { rows = form->Form3->ListView1->topLevelItemCount(); form->Form3->reject(); });
    form->AddrList->trigger();
    // The file reads back with three rows in the window and three names in the send dialog, and no
    // warning is raised.
    EXPECT_EQ(rows, 3);
    int names = -1;
    WhenShown(form->SendMailDlg, [&] { names = form->SendMailDlg->ComboBox1->count(); form->SendMailDlg->reject(); });
    form->SendMail->trigger();
    EXPECT_EQ(names, 3);
    EXPECT_EQ(Texts(), std::vector<QString>{});
}

// A record broken anyway (here the one an old entry dialog wrote) no longer locks
// the user out: F6 and F5 show what can be read and say which lines are wrong.
TEST_F(Form1MailTest, ABrokenRecordDoesNotLockTheBook) {
    filetest::Spit(folder / "Addr.dat", "\"x\",\"x@example.jp\",\"\",\r\n"
                                        "\"Inj\r\nBcc: evil@x.test\",\"a@example.jp\",\"\",\r\n"
                                        "\"Hanako\",\"hanako@example.com\",\"\",\r\n");
    // The warning names the file and lists each unreadable line with its number and text. It also
    // says those lines are dropped when the book is closed with OK.
    const QString warning =
        QStringLiteral("アドレス帳のファイル %1 に読めない行があります。\n"
                       "2行目: \"Inj\n3行目: Bcc: evil@x.test\",\"a@example.jp\",\"\",\n"
                       "読めた行だけを表示します。読めない行は、アドレス帳をOKで閉じるとファイルから除かれます。")
            .arg(QString::fromStdString(folder / "Addr.dat"));
    QStringList rows;
    WhenShown(form->Form3, [&] {
        for (int i = 0; i < form->Form3->ListView1->topLevelItemCount(); ++i)
            rows << form->Form3->ListView1->topLevelItem(i)->text(0);
        form->Form3->reject();
    });
    form->AddrList->trigger();
    EXPECT_EQ(rows, (QStringList{"x", "Hanako"}));
    ASSERT_EQ(Texts(), std::vector<QString>{warning});
    // A broken book is only a warning, not an error; the window still opens.
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("警告"));

    // F5: the same warning, then the dialog with the entries that read; the mail goes out.
    dialogs.messages.clear();
    ScriptedServer server;
    UseSmtp(server);
    QStringList names;
    WhenShown(form->SendMailDlg, [&] {
        for (int i = 0; i < form->SendMailDlg->ComboBox1->count(); ++i) names << form->SendMailDlg->ComboBox1->itemText(i);
        // With the broken record left out, index 1 is Hanako.
        form->SendMailDlg->ComboBox1->setCurrentIndex(1);
        form->SendMailDlg->Button1->click();
    });
    form->SendMail->trigger();
    EXPECT_EQ(names, (QStringList{"x", "Hanako"}));
    // F5 shows the same warning first, then the success message once the mail is sent.
    EXPECT_EQ(Texts(), (std::vector<QString>{warning, QStringLiteral("メールを送信しました")}));
    ASSERT_GE(server.commands.size(), 4u);
    EXPECT_EQ(server.commands[3], "RCPT TO:<hanako@example.com>");

    // OK writes the entries that read, and the warning is gone.
    dialogs.messages.clear();
    WhenShown(form->Form3, [&] { form->Form3->accept(); });
    form->AddrList->trigger();
    // OK rewrites the file with only the two records that could be read.
    EXPECT_EQ(filetest::Slurp(folder / "Addr.dat"), "\"x\",\"x@example.jp\",\"\",\r\n\"Hanako\",\"hanako@example.com\",\"\",\r\n");
    WhenShown(form->Form3, [&] { form->Form3->reject(); });
    form->AddrList->trigger();
    // The one expected warning comes from the opening that was accepted, since the file was still
    // broken when it was read. The reopening after the rewrite adds none.
    EXPECT_EQ(Texts(), std::vector<QString>{warning});
}

// An address that is not one mailbox of printable ASCII never reaches a server:
// the user is told which address and why, before anything connects.
TEST_F(Form1MailTest, AddressesAreCheckedBeforeConnecting) {
    // POP before SMTP is turned on, so that both counters can show neither server was contacted.
    ScriptedServer smtp;
    ScriptedServer pop(ScriptedServer::Kind::Pop3);
    UseSmtp(smtp);
    form->Settings.POPbeforeSMTP = true;
    form->Settings.POPHost = "127.0.0.1";
    form->Settings.POPPort = pop.Port();
    form->Settings.POPUsername = "alice";
    form->Settings.POPPassword = "s3cret";
    const struct {
        const char* what;
        std::string sender, recipient;
        QString message;
        // Sender addresses are checked before the dialog opens. A recipient is checked only after
        // it is chosen and Send is pressed, so only recipient cases expect the dialog.
        bool dialog;
    } cases[] = {
        {"a Japanese sender", Sjis("テスト@example.test"), "hanako@example.com",
         QStringLiteral("送信者のメールアドレス「テスト@example.test」は使えません。\n"
                        "半角の英数字と記号のほかの文字（全角文字など）が含まれています。\n"
                        "設定の「メール送信」ページで直して下さい。"),
         false},
        {"a Japanese recipient", "taro@example.jp", Sjis("テスト@example.test"),
         QStringLiteral("送信先「Hanako」のメールアドレス「テスト@example.test」は使えません。\n"
                        "半角の英数字と記号のほかの文字（全角文字など）が含まれています。\nアドレス帳で直して下さい。"),
         true},
        {"an SMTP parameter after the address", "taro@example.jp", "p@example.test> NOTIFY=NEVER",
         QStringLiteral("送信先「Hanako」のメールアドレス「p@example.test> NOTIFY=NEVER」は使えません。\n"
                        "空白が含まれています。\nアドレス帳で直して下さい。"),
         true},
        {"two addresses", "taro@example.jp", "a@example.jp,b@example.jp",
         QStringLiteral("送信先「Hanako」のメールアドレス「a@example.jp,b@example.jp」は使えません。\n"
                        "「@」が二つ以上あります。メールアドレスは一つだけ書いて下さい。\nアドレス帳で直して下さい。"),
         true},
        {"no address", "taro@example.jp", "",
         QStringLiteral("送信先「Hanako」のメールアドレス「」は使えません。\nメールアドレスが空です。\nアドレス帳で直して下さい。"),
         true},
        {"the sender's address with a bracket", "taro@example.jp>", "hanako@example.com",
         QStringLiteral("送信者のメールアドレス「taro@example.jp>」は使えません。\n「<」と「>」は使えません。\n"
                        "設定の「メール送信」ページで直して下さい。"),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        form->Settings.MailAddr = c.sender;
        // The recipient under test becomes the book's only entry.
        filetest::Spit(folder / "Addr.dat", "\"Hanako\",\"" + c.recipient + "\",\"\",\r\n");
        bool shown = false;
        WhenShown(form->SendMailDlg, [&] {
            shown = true;
            form->SendMailDlg->Button1->click();
        }, c.dialog ? 5000 : 300);
        form->SendMail->trigger();
        if (!c.dialog) QTest::qWait(350);
        EXPECT_EQ(shown, c.dialog);
        ASSERT_EQ(Texts(), std::vector<QString>{c.message});
        EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("エラー"));
    }
    // Across all six cases, no address that failed the check led to any connection.
    EXPECT_EQ(pop.connections, 0);
    EXPECT_EQ(smtp.connections, 0);
}

// ---- real servers ------------------------------------------------------------------------------

class Form1RealMailTest : public Form1MailTest {
protected:
    // The real SMTP sink is started for every test. If its tool is not installed the test is
    // skipped; any other start error fails it. The timeouts are raised to 10 s for real servers.
    void SetUp() override {
        Form1MailTest::SetUp();
        bool missing = false;
        const QString why = sink.Start(&missing);
        if (missing) GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        form->Settings.SMTPPort = sink.Port();
        form->MailSending->Timeouts = mail::MailTimeouts::AllOf(10000);
    }
    // The server always has the account alice/s3cret. Passing another password makes the login
    // fail. The settings are pointed at this server with the chosen method.
    void StartPop(mailtest::DovecotPop3& server, bool apop, const std::string& password) {
        bool missing = false;
        const QString why = server.Start({{"alice", "s3cret"}}, &missing);
        if (missing) GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        form->Settings.POPbeforeSMTP = true;
        form->Settings.POPHost = "127.0.0.1";
        form->Settings.POPPort = server.Port();
        form->Settings.POPUsername = "alice";
        form->Settings.POPPassword = password;
        form->Settings.APOP = apop;
    }
    // The reader returns each address list as JSON objects with "name" and "addr"; these take the
    // first entry's fields.
    QString Name(const QJsonArray& list) const { return list.at(0).toObject().value("name").toString(); }
    QString Addr(const QJsonArray& list) const { return list.at(0).toObject().value("addr").toString(); }

    // The real SMTP server that stores what it receives, read back with Messages and Read.
    mailtest::SmtpSink sink;
    mailtest::DovecotPop3 pop;
};

// The memo as a strict reader gets it: names, subject and text exactly, no defects.
TEST_F(Form1RealMailTest, AiosmtpdReceivesTheMemo) {
    // The names contain a comma, parentheses and angle brackets. They must still arrive as one
    // address each, with the name unchanged.
    filetest::Spit(folder / "Addr.dat",
                   Sjis("\"山田, 花子 (経理)\",\"hanako@example.com\",\"\",\r\n") +
                       "\"Yamada, Taro <boss>\",\"boss@example.com\",\"\",\r\n");
    std::string longLine;
    // 800 two-byte characters are 1,600 bytes or more as ISO-2022-JP, past the 998-byte line
    // limit. The sender must break this line.
    for (int i = 0; i < 800; ++i) longLine += Sjis("長");
    const std::string memo = Sjis("こんにちは、世界。\r\n.から始まる行\r\n") +
                             "\xc3\xde\xbd\xd4\xcf\xc0\xde (half-width)\r\n\r\n" + longLine + "\r\nlast line";
    form->SynEdit1->SetText(memo);
    // KanaConvType 1, applied through ApplySettings, converts the memo's half-width kana before
    // sending. The expected body shows the converted text.
    form->Settings.KanaConvType = 1;
    form->ApplySettings();
    // The long subject needs several encoded words over folded header lines. It must still decode
    // to exactly this text.
    const QString subject = QStringLiteral("件名のテスト: とても長い件名がどのように折り返されて届くかを確かめるための件名です");
    SendFromDialog(0, &subject);
    form->SendMail->trigger();
    ASSERT_EQ(Texts(), std::vector<QString>{QStringLiteral("メールを送信しました")});
    SendFromDialog(1);
    form->SendMail->trigger();

    // Waits for both messages, then reads them in the order they arrived.
    const QStringList messages = sink.Messages(2);
    ASSERT_EQ(messages.size(), 2);
    // The envelope holds the sender and the recipient, one per line.
    EXPECT_EQ(sink.Envelope(messages[0]), "taro@example.jp\nhanako@example.com\n");
    mailtest::ReadBack first = sink.Read(messages[0]);
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_EQ(first.defects, QStringList());
    EXPECT_EQ(first.from.size(), 1);
    EXPECT_EQ(Name(first.from), QStringLiteral("山田 太郎"));
    EXPECT_EQ(Addr(first.from), "taro@example.jp");
    EXPECT_EQ(first.to.size(), 1);  // the comma stays inside the one name
    EXPECT_EQ(Name(first.to), QStringLiteral("山田, 花子 (経理)"));
    EXPECT_EQ(Addr(first.to), "hanako@example.com");
    // The encoded words fill the "Subject:" line too: the text arrives exactly, with no
    // blank in front.
    EXPECT_EQ(first.subject.toString(), subject);
    EXPECT_EQ(first.contentType, "text/plain");
    EXPECT_EQ(first.charset, "iso-2022-jp");
    QString longText;
    for (int i = 0; i < 800; ++i) longText += QStringLiteral("長");
    const QString body = first.body;
    // The long line arrives whole but for the breaks that keep lines within 998 bytes.
    QString unbroken = body;
    // Only newlines between two 長 are removed. This undoes the breaks inserted into the long line
    // and leaves the memo's own line ends.
    unbroken.replace(QRegularExpression(QStringLiteral("(?<=長)\n(?=長)")), QString());
    EXPECT_EQ(unbroken, QStringLiteral("こんにちは、世界。\n.から始まる行\nデスヤマダ (half-width)\n\n") +
                            longText + "\nlast line\n");
    // At least one break was really inserted in the long line.
    EXPECT_GT(body.count('\n'), unbroken.count('\n')) << body.toStdString();

    mailtest::ReadBack second = sink.Read(messages[1]);
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    EXPECT_EQ(second.defects, QStringList());
    EXPECT_EQ(second.to.size(), 1);
    EXPECT_EQ(Name(second.to), "Yamada, Taro <boss>");
    EXPECT_EQ(Addr(second.to), "boss@example.com");
    EXPECT_EQ(second.subject.toString(), "Quillora (2004/12/27 9:05:30)");
}

// A large memo goes out while the window's timers keep running, and arrives whole.
TEST_F(Form1RealMailTest, ALargeMemoArrivesWhole) {
    const std::string line = Sjis("大きなメモの一行です。ASCII も混ぜて 0123456789\r\n");
    // The line is repeated until the memo passes 4,000,000 bytes.
    std::string memo;
    while (memo.size() < 4'000'000) memo += line;
    form->SynEdit1->SetText(memo);
    int ticks = 0;
    QTimer ticker;
    // The 20 ms ticker stands in for the window's timers and counts how often it fires during the
    // send.
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    SendFromDialog();
    QElapsedTimer clock;
    clock.start();
    form->SendMail->trigger();
    const qint64 ms = clock.elapsed();
    ASSERT_EQ(Texts(), std::vector<QString>{QStringLiteral("メールを送信しました")});
    // Needs more than a quarter of the ticks the elapsed time allows. For example, an 8,000 ms
    // send expects 400 ticks and passes above 100.
    EXPECT_GT(ticks, ms / 20 / 4) << ms << " ms";
    const QStringList messages = sink.Messages(1);
    ASSERT_EQ(messages.size(), 1);
    mailtest::ReadBack back = sink.Read(messages[0]);
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    std::string expected = cp932::decode(memo);
    // The reader gives LF line ends, so the CRs are removed from the expected text.
    expected.erase(std::remove(expected.begin(), expected.end(), '\r'), expected.end());
    EXPECT_TRUE(back.body.toStdString() == expected);  // not printed: megabytes
}

TEST_F(Form1RealMailTest, DovecotPopBeforeSmtpPlain) {
    StartPop(pop, false, "s3cret");
    SendFromDialog();
    form->SendMail->trigger();
    EXPECT_EQ(Texts(), std::vector<QString>{QStringLiteral("メールを送信しました")}) << pop.Log().toStdString();
    EXPECT_EQ(sink.Messages(1).size(), 1);
    // Dovecot's log shows which login method was actually used.
    EXPECT_TRUE(pop.Log().contains("user=<alice>, method=PLAIN")) << pop.Log().toStdString();
}

TEST_F(Form1RealMailTest, DovecotPopBeforeSmtpApop) {
    StartPop(pop, true, "s3cret");
    SendFromDialog();
    form->SendMail->trigger();
    EXPECT_EQ(Texts(), std::vector<QString>{QStringLiteral("メールを送信しました")}) << pop.Log().toStdString();
    EXPECT_EQ(sink.Messages(1).size(), 1);
    EXPECT_TRUE(pop.Log().contains("user=<alice>, method=APOP")) << pop.Log().toStdString();
}

TEST_F(Form1RealMailTest, DovecotWrongPasswordSendsNothing) {
    // USER/PASS and APOP are each tried with a wrong password.
    for (bool apop : {false, true}) {
        SCOPED_TRACE(apop ? "APOP" : "USER/PASS");
        // A server of its own each time: dovecot makes a second failure from the same
        // address wait.
        mailtest::DovecotPop3 server;
        StartPop(server, apop, "wrong");
        dialogs.messages.clear();
        SendFromDialog();
        form->SendMail->trigger();
        EXPECT_EQ(Texts(), std::vector<QString>{kPopFailed});
        EXPECT_TRUE(mailtest::WaitFor([&] { return server.Log().contains("auth failed"); }, 5000))
            << server.Log().toStdString();
    }
    // After both failed logins, nothing reaches the sink within one second.
    EXPECT_TRUE(sink.Messages(1, 1000).isEmpty());
}

// The header lines of a delivered message as they came over the wire.
QList<QByteArray> HeaderLinesOf(const QString& message) {
    // Reads the stored message as raw bytes and keeps everything before the first empty line.
    // Split at LF, each header line keeps its CR.
    QFile f(message);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    return bytes.left(bytes.indexOf("\r\n\r\n")).split('\n');
}

// Header words far too long for a line (a long URL subject and a long name, and a
// word of 5,000 characters) arrive whole, every header line within 78 characters, at a
// server that refuses lines over 998 bytes (aiosmtpd answers "500 Line too long"); in an
// ISO-2022-JP message and in a UTF-8 one.
TEST_F(Form1RealMailTest, OverlongHeaderWordsArriveWhole) {
    // The URL is 21 + 1100 = 1,121 characters with no blank, far past any header line limit.
    const std::string url = "https://example.test/" + std::string(1100, 'a');
    const std::string word5000(5000, 'w');
    const struct {
        const char* what;
        std::string memo, name, subject, recipient;
        const char* charset;
    } cases[] = {
        {"a long URL subject and a long name", Sjis("本文"), std::string(1200, 'X'), url, "Hanako", "iso-2022-jp"},
        {"a 5,000-character word in both", Sjis("本文"), word5000, word5000, Sjis("花子") + word5000, "iso-2022-jp"},
        {"the same in a UTF-8 message", Sjis("本文") + "\x87\x40", Sjis("山田") + word5000,
         "\x87\x40" + word5000 + " " + url, word5000, "utf-8"},
    };
    int count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        form->Settings.MailName = c.name;
        filetest::Spit(folder / "Addr.dat", "\"" + c.recipient + "\",\"hanako@example.com\",\"\",\r\n");
        form->SynEdit1->SetText(c.memo);
        // The dialog takes the subject as text, so the Sjis bytes are decoded first.
        const QString subject = QString::fromStdString(cp932::decode(c.subject));
        SendFromDialog(0, &subject);
        form->SendMail->trigger();
        ASSERT_EQ(Texts(), std::vector<QString>{QStringLiteral("メールを送信しました")});
        // Waits until the sink holds count messages; the newest is last.
        const QStringList messages = sink.Messages(++count);
        ASSERT_EQ(messages.size(), count);
        // 79 is the 78-character limit plus the CR each split line keeps.
        for (const QByteArray& line : HeaderLinesOf(messages.back())) EXPECT_LE(line.size(), 79) << line.constData();
        const mailtest::ReadBack back = sink.Read(messages.back());
        ASSERT_TRUE(back.ok) << back.error.toStdString();
        EXPECT_EQ(back.defects, QStringList());
        EXPECT_EQ(back.charset, c.charset);
        EXPECT_EQ(back.subject.toString().toStdString(), cp932::decodeForOthers(c.subject));
        // Python's email puts a blank between two encoded words of a display name, against
        // RFC 2047 section 6.2 (mu below does not): these names have no blank of their own.
        EXPECT_EQ(Name(back.from).remove(' ').toStdString(), cp932::decodeForOthers(c.name));
        EXPECT_EQ(Addr(back.from), "taro@example.jp");
        EXPECT_EQ(Name(back.to).remove(' ').toStdString(), cp932::decodeForOthers(c.recipient));
        EXPECT_EQ(back.body.toStdString(), cp932::decodeForOthers(c.memo) + "\n");
        const mailtest::MuView mu = mailtest::ViewWithMu(messages.back());
        // Without mu, only its checks are skipped for this case; the loop goes on.
        if (mu.missing) continue;
        ASSERT_TRUE(mu.error.isEmpty()) << mu.error.toStdString();
        EXPECT_EQ(mu.subject.toStdString(), cp932::decodeForOthers(c.subject));
        EXPECT_EQ(mu.from.toStdString(), cp932::decodeForOthers(c.name) + " <taro@example.jp>");
        EXPECT_EQ(mu.to.toStdString(), cp932::decodeForOthers(c.recipient) + " <hanako@example.com>");
    }
}

// The characters the memo shows: NEC row 13, IBM extensions in both code ranges,
// user-defined, half-width katakana kept (KanaConvType 0) and JIS X 0208 beside them.
const std::string kBeyondJis = "\x87\x40\x87\x8a\x87\x82\xfb\xfc\xfa\xb1\xed\x40\xfa\x40\xf0\x40\xb6\xde\xc5";

// A memo with characters outside JIS X 0208 goes as UTF-8, and a strict reader
// (Python's email) and a real mail reader (mu, on GMime) both get exactly the characters
// the memo shows, in the text, the subject and both names.
TEST_F(Form1RealMailTest, CharactersBeyondJisX0208ArriveExactly) {
    // KanaConvType 0 keeps half-width katakana as they are, so they must arrive unchanged.
    form->Settings.KanaConvType = 0;
    form->ApplySettings();
    form->Settings.MailName = Sjis("髙﨑") + "\xfb\xfc\xfa\xb1";
    filetest::Spit(folder / "Addr.dat", "\"" + Sjis("山﨑 ㈱ ") + "\xb6\xc5\",\"hanako@example.com\",\"\",\r\n");
    std::string longLine;
    // Every tenth position is a two-byte character and the rest are 'a'. That is 70 × 2 + 630 =
    // 770 bytes, sent as UTF-8 and expected to arrive without a break.
    for (int i = 0; i < 700; ++i) longLine += i % 10 ? "a" : "\x87\x40";
    const std::string memo = Sjis("こんにちは、") + kBeyondJis + "\r\nFrom here\r\n.dot\r\n" + longLine +
                             "\r\n" + Sjis("～全角チルダ") + "\r\nlast";
    form->SynEdit1->SetText(memo);
    const std::string subject = Sjis("件名 ") + kBeyondJis;
    const QString shownSubject = QString::fromStdString(cp932::decode(subject));
    SendFromDialog(0, &shownSubject);
    form->SendMail->trigger();
    ASSERT_EQ(Texts(), std::vector<QString>{QStringLiteral("メールを送信しました")});
    const QStringList messages = sink.Messages(1);
    ASSERT_EQ(messages.size(), 1);

    std::string expectedBody = cp932::decodeForOthers(memo) + "\n";
    expectedBody.erase(std::remove(expectedBody.begin(), expectedBody.end(), '\r'), expectedBody.end());
    // U+FFFD in UTF-8 would mean a memo character had no mapping. The expected text must have
    // none.
    EXPECT_EQ(expectedBody.find("\xef\xbf\xbd"), std::string::npos);  // every character has its own
    const mailtest::ReadBack back = sink.Read(messages[0]);
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    EXPECT_EQ(back.defects, QStringList());
    EXPECT_EQ(back.contentType, "text/plain");
    EXPECT_EQ(back.charset, "utf-8");
    EXPECT_EQ(back.body.toStdString(), expectedBody);  // the long line whole, no break in it
    EXPECT_EQ(back.subject.toString().toStdString(), cp932::decodeForOthers(subject));
    EXPECT_EQ(Name(back.from).toStdString(), cp932::decodeForOthers(form->Settings.MailName));
    EXPECT_EQ(Name(back.to).toStdString(), cp932::decodeForOthers(Sjis("山﨑 ㈱ ") + "\xb6\xc5"));

    const mailtest::MuView mu = mailtest::ViewWithMu(messages[0]);
    // The strict reader's checks have passed; only mu's are skipped when it is not installed.
    if (mu.missing) GTEST_SKIP() << mu.error.toStdString();
    ASSERT_TRUE(mu.error.isEmpty()) << mu.error.toStdString();
    EXPECT_EQ(mu.subject.toStdString(), cp932::decodeForOthers(subject));
    EXPECT_EQ(mu.from.toStdString(), cp932::decodeForOthers(form->Settings.MailName) + " <taro@example.jp>");
    EXPECT_EQ(mu.to.toStdString(), cp932::decodeForOthers(Sjis("山﨑 ㈱ ") + "\xb6\xc5") + " <hanako@example.com>");
    EXPECT_EQ(mu.body.toStdString(), expectedBody);
}

// A memo of JIS X 0208 and ASCII goes as before, ISO-2022-JP, and mu reads it exactly too
// (the JIS X 0208 wave dash as U+301C WAVE DASH, which is what that code is).
TEST_F(Form1RealMailTest, AJisMemoGoesAsIso2022JpAndMuReadsIt) {
    const std::string memo = Sjis("日本語のメモ、ＡＢＣ≒∵\r\n二行目 ～\r\n");
    form->SynEdit1->SetText(memo);
    const QString subject = QStringLiteral("件名のテスト");
    SendFromDialog(1, &subject);
    form->SendMail->trigger();
    ASSERT_EQ(Texts(), std::vector<QString>{QStringLiteral("メールを送信しました")});
    const QStringList messages = sink.Messages(1);
    ASSERT_EQ(messages.size(), 1);
    // In the expected text, the Sjis full-width tilde at the end of the second line appears as
    // U+301C.
    const QString expected = QStringLiteral("日本語のメモ、ＡＢＣ≒∵\n二行目 \u301c\n");
    const mailtest::ReadBack back = sink.Read(messages[0]);
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    EXPECT_EQ(back.charset, "iso-2022-jp");
    EXPECT_EQ(back.body, expected);
    const mailtest::MuView mu = mailtest::ViewWithMu(messages[0]);
    if (mu.missing) GTEST_SKIP() << mu.error.toStdString();
    ASSERT_TRUE(mu.error.isEmpty()) << mu.error.toStdString();
    EXPECT_EQ(mu.subject, subject);
    EXPECT_EQ(mu.from, QStringLiteral("山田 太郎 <taro@example.jp>"));
    EXPECT_EQ(mu.to, QStringLiteral("花子 <h2@example.com>"));
    EXPECT_EQ(mu.body, expected);
}

// A 4xx reply to RCPT: the send fails, the user is told to try later with the server's
// words, and nothing is delivered.
TEST_F(Form1RealMailTest, ATemporaryRefusalOfTheRecipient) {
    // The sink is expected to answer this address with a temporary 450.
    filetest::Spit(folder / "Addr.dat", "\"Busy\",\"busy@example.com\",\"\",\r\n");
    SendFromDialog();
    form->SendMail->trigger();
    EXPECT_EQ(Texts(), std::vector<QString>{kSendFailed + QStringLiteral(
                                                "\nサーバが今は受け付けられないと答えました。しばらくしてから送り直して下さい。"
                                                "\nサーバの応答: 450 4.2.1 Mailbox busy, try again later")});
    // The refused recipient leaves nothing in the sink within one second.
    EXPECT_TRUE(sink.Messages(1, 1000).isEmpty());
}

// The IPv6 loopback address as the server name, for SMTP and for POP before SMTP.
TEST_F(Form1RealMailTest, IPv6Loopback) {
    mailtest::SmtpSink sink6;
    bool missing = false;
    // An SMTP sink bound to ::1 takes the place of the fixture's IPv4 sink for this test.
    QString why = sink6.Start(&missing, QStringLiteral("::1"));
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    mailtest::DovecotPop3 pop6;
    // The POP server is bound to ::1 before it starts.
    pop6.address = QStringLiteral("::1");
    why = pop6.Start({{"alice", "s3cret"}}, &missing);
    if (missing) GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    // Both server names are the literal "::1", so the sender must connect to an IPv6 address given
    // as the host.
    form->Settings.Host = "::1";
    form->Settings.SMTPPort = sink6.Port();
    form->Settings.POPbeforeSMTP = true;
    form->Settings.POPHost = "::1";
    form->Settings.POPPort = pop6.Port();
    form->Settings.POPUsername = "alice";
    form->Settings.POPPassword = "s3cret";
    form->Settings.APOP = true;
    SendFromDialog();
    form->SendMail->trigger();
    ASSERT_EQ(Texts(), std::vector<QString>{QStringLiteral("メールを送信しました")}) << pop6.Log().toStdString();
    EXPECT_EQ(sink6.Messages(1).size(), 1);
    EXPECT_TRUE(pop6.Log().contains("user=<alice>, method=APOP")) << pop6.Log().toStdString();
}


}  // namespace
