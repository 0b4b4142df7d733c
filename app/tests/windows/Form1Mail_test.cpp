// The address book (F6) and the simple mail sender (F5) from the main window: the flows,
// every message, a scripted server for the replies, and real Debian servers that receive
// the memo.
#include <gtest/gtest.h>

#include <QComboBox>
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

class Form1MailTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        form = Start(folder);
        form->Now = [] { return QDateTime(QDate(2004, 12, 27), QTime(9, 5, 30), QTimeZone(9 * 3600)); };
        form->MailSending->Timeouts = mail::MailTimeouts::AllOf(2000);
        form->MailSending->HostName = [] { return std::string("pc1"); };
        form->Settings.MailName = Sjis("山田 太郎");
        form->Settings.MailAddr = "taro@example.jp";
        form->Settings.Host = "127.0.0.1";
        filetest::Spit(folder / "Addr.dat", "\"Hanako\",\"hanako@example.com\",\"\",\r\n" +
                                                  Sjis("\"花子\",\"h2@example.com\",\"友人\",\r\n"));
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Presses "送信" in the send dialog once it shows, after choosing.
    void SendFromDialog(int recipient = 0, const QString* subject = nullptr) {
        WhenShown(form->SendMailDlg, [=, this] {
            shownSubject = form->SendMailDlg->LabeledEdit1->text();
            form->SendMailDlg->ComboBox1->setCurrentIndex(recipient);
            if (subject) form->SendMailDlg->LabeledEdit1->setText(*subject);
            form->SendMailDlg->Button1->click();
        });
    }
    void UseSmtp(const ScriptedServer& server) { form->Settings.SMTPPort = server.Port(); }
    std::vector<QString> Texts() const {
        std::vector<QString> texts;
        for (const auto& m : dialogs.messages) texts.push_back(m.text);
        return texts;
    }

    ProgramFolder folder;
    FakeDialogs dialogs;
    std::unique_ptr<TForm1> form;
    QString shownSubject;
};

TEST_F(Form1MailTest, CommandsAreOnAndInTheirMenus) {
    EXPECT_TRUE(form->SendMail->isEnabled());
    EXPECT_TRUE(form->AddrList->isEnabled());
    EXPECT_EQ(form->SendMail->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(form->AddrList->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_TRUE(form->PopupMenu1->actions().contains(form->SendMail));
    EXPECT_TRUE(form->PopupMenu1->actions().contains(form->AddrList));
    EXPECT_EQ(form->Form3->parent(), form.get());
    EXPECT_EQ(form->SendMailDlg->parent(), form.get());
}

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
        {"book with a missing field", "a@b", "h", "\"a\",\"b\",\r\n",
         QStringLiteral("リストのインデックスが範囲を超えています (2)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        form->Settings.MailAddr = c.mailAddr;
        form->Settings.Host = c.host;
        filetest::Spit(folder / "Addr.dat", c.book);
        bool dialogShown = false;
        WhenShown(form->SendMailDlg, [&] { dialogShown = true; form->SendMailDlg->reject(); }, 300);
        form->SendMail->trigger();
        QTest::qWait(350);
        EXPECT_FALSE(dialogShown);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, c.message);
        EXPECT_EQ(dialogs.messages[0].caption,
                  std::string(c.what) == "book with a missing field" ? QString() : QStringLiteral("エラー"));
    }
}

TEST_F(Form1MailTest, DialogIsPreparedAnewEachTime) {
    Type(*form, "line one");
    form->SynEdit1->SetSelStart(0);
    form->SynEdit1->SetSelLength(4);
    bool selectionChosen = false, selectionOffered = false;
    QStringList names;
    WhenShown(form->SendMailDlg, [&] {
        selectionChosen = form->SendMailDlg->RadioButton2->isChecked();
        for (int i = 0; i < form->SendMailDlg->ComboBox1->count(); ++i)
            names << form->SendMailDlg->ComboBox1->itemText(i);
        shownSubject = form->SendMailDlg->LabeledEdit1->text();
        form->SendMailDlg->LabeledEdit1->setText("changed");
        form->SendMailDlg->Button2->click();
    });
    form->SendMail->trigger();
    EXPECT_TRUE(selectionChosen);
    EXPECT_EQ(names, (QStringList{"Hanako", QStringLiteral("花子")}));
    EXPECT_EQ(shownSubject, QStringLiteral("Quillora (2004/12/27 9:05:30)"));
    EXPECT_TRUE(dialogs.messages.empty());  // cancelled: no message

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
    form->SynEdit1->SetText(Sjis("本文です\r\n.dot\r\n"));
    SendFromDialog(1);
    form->SendMail->trigger();
    ASSERT_EQ(Texts(), std::vector<QString>{QStringLiteral("メールを送信しました")});
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("完了"));
    EXPECT_EQ(server.commands[2], "MAIL FROM:<taro@example.jp>");
    EXPECT_EQ(server.commands[3], "RCPT TO:<h2@example.com>");
    const QByteArray expected =
        "From: =?ISO-2022-JP?B?GyRCOzNFRBsoQiAbJEJCQE86GyhC?= <taro@example.jp>\r\n"
        "Subject: Quillora (2004/12/27 9:05:30)\r\n"
        "To: =?ISO-2022-JP?B?GyRCMlY7UhsoQg==?= <h2@example.com>\r\n"
        "Date: Mon, 27 Dec 2004 09:05:30 +0900\r\n"
        "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\n"
        "Content-Transfer-Encoding: 7bit\r\n\r\n"
        "\x1b$BK\\J8$G$9\x1b(B\r\n..dot\r\n";
    EXPECT_EQ(server.data, expected);
    EXPECT_EQ(form->SynEdit1->Text(), Sjis("本文です\r\n.dot\r\n"));  // the memo is untouched

    // The selection only, to the first entry, with an empty subject.
    ScriptedServer second;
    UseSmtp(second);
    dialogs.messages.clear();
    form->SynEdit1->SetSelStart(Sjis("本文").size());
    form->SynEdit1->SetSelLength(Sjis("です").size());
    const QString empty;
    SendFromDialog(0, &empty);
    form->SendMail->trigger();
    ASSERT_EQ(Texts(), std::vector<QString>{QStringLiteral("メールを送信しました")});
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
        server.replies = {{"RCPT", {"550 no such user\r\n"}}};
        UseSmtp(server);
        SendFromDialog();
        form->SendMail->trigger();
        EXPECT_EQ(Texts(), std::vector<QString>{kSendFailed});
        EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("エラー"));
    }
    {  // POP before SMTP refused: nothing reaches the SMTP server
        dialogs.messages.clear();
        ScriptedServer smtp;
        ScriptedServer pop(ScriptedServer::Kind::Pop3);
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
        EXPECT_EQ(pop.commands,
                  (std::vector<QByteArray>{"APOP mrose c4c9334bac560ecc979e58001b3e22fb", "QUIT"}));
        EXPECT_EQ(smtp.connections, 1);
    }
}

TEST_F(Form1MailTest, ProgressWindowNamesTheStepAndCancels) {
    ScriptedServer server;
    server.replies = {{"RCPT", {""}}};  // silence at the recipient
    UseSmtp(server);
    form->MailSending->Timeouts = mail::MailTimeouts();  // minutes
    QString step;
    bool modal = false;
    SendFromDialog();
    WhenShown(form->MailProgressDlg, [&] {
        mailtest::WaitFor([&] { return server.commands.size() >= 4; }, 5000);
        QTest::qWait(50);
        step = form->MailProgressDlg->StepLabel->text();
        modal = form->MailProgressDlg->isModal();
        form->MailProgressDlg->CancelBtn->click();
    });
    QElapsedTimer clock;
    clock.start();
    form->SendMail->trigger();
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
    bool closedAtOnce = true;
    SendFromDialog();
    WhenShown(form->MailProgressDlg, [&] { QTimer::singleShot(100, form.get(), [&] { closedAtOnce = form->close(); }); });
    QElapsedTimer clock;
    clock.start();
    form->SendMail->trigger();
    EXPECT_FALSE(closedAtOnce);  // the send ended first
    EXPECT_LT(clock.elapsed(), 5000);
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
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    QEventLoop later;
    QTimer::singleShot(10, &later, &QEventLoop::quit);
    later.exec();
    EXPECT_TRUE(ran);
}

// ---- the address book ---------------------------------------------------------------------

TEST_F(Form1MailTest, AddressBookWritesOnOkOnly) {
    const std::string before = filetest::Slurp(folder / "Addr.dat");
    WhenShown(form->Form3, [&] {
        EXPECT_EQ(form->Form3->ListView1->topLevelItemCount(), 2);
        form->Form3->ListView1->setCurrentItem(form->Form3->ListView1->topLevelItem(0));
        dialogs.answers = {Dialogs::Answer::Yes};
        form->Form3->DelBtn->click();
        form->Form3->CancelBtn->click();
    });
    form->AddrList->trigger();
    EXPECT_EQ(filetest::Slurp(folder / "Addr.dat"), before);

    WhenShown(form->Form3, [&] {
        EXPECT_EQ(form->Form3->ListView1->topLevelItemCount(), 2);  // read again
        WhenShown(form->AddrCustomDlg, [&] {
            form->AddrCustomDlg->LabeledEdit1->setText(QStringLiteral("次郎 \"J\""));
            form->AddrCustomDlg->LabeledEdit2->setText("jiro@example.jp");
            form->AddrCustomDlg->OKBtn->click();
        });
        form->Form3->AddBtn->click();
        form->Form3->ListView1->setCurrentItem(form->Form3->ListView1->topLevelItem(0));
        dialogs.answers = {Dialogs::Answer::Yes};
        form->Form3->DelBtn->click();
        form->Form3->OKBtn->click();
    });
    form->AddrList->trigger();
    EXPECT_EQ(filetest::Slurp(folder / "Addr.dat"),
              Sjis("\"花子\",\"h2@example.com\",\"友人\",\r\n\"次郎 \"\"J\"\"\",\"jiro@example.jp\",\"\",\r\n"));
}

TEST_F(Form1MailTest, AddressBookFileFailures) {
    // Empty: an empty list, and OK writes 0 bytes.
    filetest::Spit(folder / "Addr.dat", "");
    int rows = -1;
    WhenShown(form->Form3, [&] { rows = form->Form3->ListView1->topLevelItemCount(); form->Form3->accept(); });
    form->AddrList->trigger();
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(filetest::Slurp(folder / "Addr.dat"), "");

    // A trailing empty line counts one line too many: the window does not open.
    filetest::Spit(folder / "Addr.dat", "\"a\",\"b\",\"c\",\r\n\r\n");
    bool opened = false;
    WhenShown(form->Form3, [&] { opened = true; form->Form3->reject(); }, 300);
    form->AddrList->trigger();
    QTest::qWait(350);
    EXPECT_FALSE(opened);
    ASSERT_EQ(Texts(), std::vector<QString>{QStringLiteral("リストのインデックスが範囲を超えています (3)")});

    // Deleted after start-up.
    dialogs.messages.clear();
    ::unlink((folder / "Addr.dat").c_str());
    form->AddrList->trigger();
    ASSERT_EQ(Texts(), std::vector<QString>{QStringLiteral("ファイル %1 は開けません")
                                                .arg(QString::fromStdString(folder / "Addr.dat"))});

    // A file that cannot be written when the window closes with OK.
    dialogs.messages.clear();
    form->Settings.AddrFile = folder / "no/such/folder/Addr.dat";
    filetest::Spit(folder / "Addr.dat", "");
    ::mkdir((folder / "no").c_str(), 0755);
    ::mkdir((folder / "no/such").c_str(), 0755);
    ::mkdir((folder / "no/such/folder").c_str(), 0755);
    filetest::Spit(form->Settings.AddrFile, "");
    WhenShown(form->Form3, [&] {
        ::unlink(form->Settings.AddrFile.c_str());
        ::rmdir((folder / "no/such/folder").c_str());
        form->Form3->accept();
    });
    form->AddrList->trigger();
    ASSERT_EQ(Texts(), std::vector<QString>{QStringLiteral("ファイル %1 を作成できません")
                                                .arg(QString::fromStdString(form->Settings.AddrFile))});
}

// ---- real servers ------------------------------------------------------------------------------

class Form1RealMailTest : public Form1MailTest {
protected:
    void SetUp() override {
        Form1MailTest::SetUp();
        bool missing = false;
        const QString why = sink.Start(&missing);
        if (missing) GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        form->Settings.SMTPPort = sink.Port();
        form->MailSending->Timeouts = mail::MailTimeouts::AllOf(10000);
    }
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
    QString Name(const QJsonArray& list) const { return list.at(0).toObject().value("name").toString(); }
    QString Addr(const QJsonArray& list) const { return list.at(0).toObject().value("addr").toString(); }

    mailtest::SmtpSink sink;
    mailtest::DovecotPop3 pop;
};

// The memo as a strict reader gets it: names, subject and text exactly, no defects.
TEST_F(Form1RealMailTest, AiosmtpdReceivesTheMemo) {
    filetest::Spit(folder / "Addr.dat",
                   Sjis("\"山田, 花子 (経理)\",\"hanako@example.com\",\"\",\r\n") +
                       "\"Yamada, Taro <boss>\",\"boss@example.com\",\"\",\r\n");
    std::string longLine;
    for (int i = 0; i < 800; ++i) longLine += Sjis("長");
    const std::string memo = Sjis("こんにちは、世界。\r\n.から始まる行\r\n") +
                             "\xc3\xde\xbd\xd4\xcf\xc0\xde (half-width)\r\n\r\n" + longLine + "\r\nlast line";
    form->SynEdit1->SetText(memo);
    form->Settings.KanaConvType = 1;
    form->ApplySettings();
    const QString subject = QStringLiteral("件名のテスト: とても長い件名がどのように折り返されて届くかを確かめるための件名です");
    SendFromDialog(0, &subject);
    form->SendMail->trigger();
    ASSERT_EQ(Texts(), std::vector<QString>{QStringLiteral("メールを送信しました")});
    SendFromDialog(1);
    form->SendMail->trigger();

    const QStringList messages = sink.Messages(2);
    ASSERT_EQ(messages.size(), 2);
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
    // The encoded subject starts on a line of its own; Python keeps the blank that begins
    // that line, other readers drop it.
    EXPECT_EQ(first.subject.toString(), " " + subject);
    EXPECT_EQ(first.contentType, "text/plain");
    EXPECT_EQ(first.charset, "iso-2022-jp");
    QString longText;
    for (int i = 0; i < 800; ++i) longText += QStringLiteral("長");
    const QString body = first.body;
    // The long line arrives whole but for the breaks that keep lines within 998 bytes.
    QString unbroken = body;
    unbroken.replace(QRegularExpression(QStringLiteral("(?<=長)\n(?=長)")), QString());
    EXPECT_EQ(unbroken, QStringLiteral("こんにちは、世界。\n.から始まる行\nデスヤマダ (half-width)\n\n") +
                            longText + "\nlast line\n");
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
    std::string memo;
    while (memo.size() < 4'000'000) memo += line;
    form->SynEdit1->SetText(memo);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    SendFromDialog();
    QElapsedTimer clock;
    clock.start();
    form->SendMail->trigger();
    const qint64 ms = clock.elapsed();
    ASSERT_EQ(Texts(), std::vector<QString>{QStringLiteral("メールを送信しました")});
    EXPECT_GT(ticks, ms / 20 / 4) << ms << " ms";
    const QStringList messages = sink.Messages(1);
    ASSERT_EQ(messages.size(), 1);
    mailtest::ReadBack back = sink.Read(messages[0]);
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    std::string expected = cp932::decode(memo);
    expected.erase(std::remove(expected.begin(), expected.end(), '\r'), expected.end());
    EXPECT_TRUE(back.body.toStdString() == expected);  // not printed: megabytes
}

TEST_F(Form1RealMailTest, DovecotPopBeforeSmtpPlain) {
    StartPop(pop, false, "s3cret");
    SendFromDialog();
    form->SendMail->trigger();
    EXPECT_EQ(Texts(), std::vector<QString>{QStringLiteral("メールを送信しました")}) << pop.Log().toStdString();
    EXPECT_EQ(sink.Messages(1).size(), 1);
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
    EXPECT_TRUE(sink.Messages(1, 1000).isEmpty());
}

}  // namespace
