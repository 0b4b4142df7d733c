// The settings dialog: what it shows, what OK takes over and what leaving it without OK keeps.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <cmath>

#include "platform/logic/Cp932.h"
#include "platform/windows/Colors.h"
#include "settings_dialog/tests/windows/SettingDlgTestSupport.h"
#include "settings_dialog/windows/ColorBox.h"
#include "platform/windows/SpinField.h"
#include "shell/logic/WebSearchServices.h"

using namespace settingtest;

namespace {

// Settings keeps its texts as CP932 bytes, so expected names and passwords go through
// cp932::encode before comparing; plain ASCII values such as host names compare as they are.
std::string Sjis(const char* utf8) { return cp932::encode(utf8); }

// One fresh main window, fake choosers and dialog per test or case, so nothing a control kept from
// an earlier opening leaks across. The dialog is declared last: it is built after the window it
// takes as parent and destroyed before it.
struct Fixture {
    QWidget mainWindow;
    FakeChoosers choosers;
    TSettingDlg dialog{&mainWindow};
};

// Brings windowOpacity (0.0 to 1.0) back to AlphaBlend's 0 to 255 scale. Rounding rather than
// truncating turns 200 / 255.0 back into 200 even when the stored double comes back a little under
// it.
int Opacity(const QWidget& w) { return static_cast<int>(std::lround(w.windowOpacity() * 255)); }

// Every setting of the dialog off its default; colours and list indexes that no entry shows.
::Settings OffDefaults() {
    ::Settings s;
    s.AutoBackUp = true;
    s.Interval = 90;
    s.Extension = true;
    s.BackupType = 1;
    s.BackupGeneration = 3;
    s.GutterVisible = false;
    s.GutterWidth = 40;
    s.ShowLineNumbers = true;
    s.ShowRightEdge = false;
    s.RightEdge = 2000;
    s.AutoIndent = false;
    s.ColumnSelect = true;
    s.TabWidth = 8;
    s.UndoBuffer = 32767;
    s.Font_Color = 0x00123456;
    // Built from an unsigned pattern so a value with the top bit set survives as a negative
    // int32_t, the form in which OK must hand it back unchanged.
    s.BackColor = static_cast<int32_t>(0x80000019u);
    s.Font_Charset = 0;
    // A negative height stored next to Font_Size; OK without opening the font chooser must keep it
    // as stored rather than work it out again from the size.
    s.Font_Height = -17;
    s.Font_Name = Sjis("ＭＳ 明朝");
    s.Font_Pitch = 1;
    s.Font_Size = 13;
    s.LineFontColor = kColorNone;
    s.LineBackColor = 0x00ABCDEF;
    s.LineFontBold = s.LineFontUnderLine = true;
    s.URIFontColor = 0;
    s.URIBackColor = 0x00FFFFFF;
    s.URIFontItalic = true;
    s.URIFontUnderLine = false;
    s.RightEdgeColor = 0x00FEDCBA;
    s.ThisSideView = true;
    s.CursorLineColor = 0x00C0DCC0;
    s.AlphaBlend = 77;
    s.ExtraLineSpacing = 9;
    s.MailName = Sjis("山田 太郎");
    s.MailAddr = "taro@example.jp";
    s.Host = "smtp.example.jp";
    s.SMTPPort = 587;
    s.CountMultiByte = false;
    // Neither -1 here nor the -1 of SelSearchList names a combo entry, so the box shows no
    // selection and OK must still give back -1.
    s.KanaConvType = -1;
    s.POPPort = 995;
    s.POPbeforeSMTP = true;
    s.POPHost = "pop.example.jp";
    s.POPUsername = "taro";
    s.POPPassword = "pa ss" + Sjis("あ") + "\xfd";  // a byte Shift_JIS leaves undefined
    s.APOP = true;
    s.URIVisitedFontColor = static_cast<int32_t>(0x8000001Eu);
    s.URIVisitedBackColor = 0x00010203;
    s.URIVisitedFontBold = s.URIVisitedFontItalic = true;
    s.URIVisitedFontUnderline = false;
    s.SelSearchList = -1;
    s.SMTPSecurity = 1;
    s.SMTPAuth = true;
    s.SMTPUsername = Sjis("山田@example.jp");
    s.SMTPPassword = "smtp " + Sjis("秘") + "\xfd";
    s.POPSecurity = -1;  // no entry chosen
    return s;
}

// Compares the whole Settings with operator==, so any field that OK rewrites, even to an
// equal-looking converted value, fails the case. Visiting each page matters because some pages
// refresh their controls when shown.
TEST(SettingDlg, OkWithoutAChangeKeepsEverySetting) {
    // The defaults and the all-off-default set: a control that only writes back its own default
    // would pass the first case but not the second.
    const ::Settings cases[] = {::Settings{}, OffDefaults()};
    for (const ::Settings& stored : cases) {
        // A new fixture per case, so the second case does not start from controls the first one
        // filled.
        Fixture f;
        ::Settings s = stored;
        // Twice: the second opening starts from what the first left in the controls.
        for (int round = 0; round < 2; ++round) {
            // Every page shown once, as a user looking around would.
            ASSERT_TRUE(RunDialog(f.dialog, s, TSettingDlg::TabSheet1, [&] {
                // Pages 0 to 5, the six tabs CaptionsPagesAndFrame checks.
                for (int page = 0; page < 6; ++page) f.dialog.PageControl1->setCurrentIndex(page);
            }));
            EXPECT_EQ(s, stored) << "round " << round;
        }
    }
}

// Shown as near as the controls allow; OK without touching them keeps each value.
TEST(SettingDlg, ValuesNoControlCanShow) {
    // Each value lies outside what its control can show: the kana combo has three entries, the
    // slider stops at 255, the spin field at 1440, and 35 is past the web-search entry 34 shown in
    // WebSearchListNamesEveryServiceInOrder.
    Fixture f;
    ::Settings s;
    s.KanaConvType = 5;
    s.AlphaBlend = 300;
    s.SelSearchList = 35;
    s.Interval = 5000;
    ASSERT_TRUE(RunDialog(f.dialog, s, TSettingDlg::TabSheet1, [&] {
        EXPECT_EQ(f.dialog.ComboBox1->currentIndex(), -1);
        EXPECT_EQ(f.dialog.ComboBox2->currentIndex(), -1);
        // 300 is clamped to the slider's maximum for display only.
        EXPECT_EQ(f.dialog.ScrollBar1->value(), 255);
        // 5000 is shown as the field's top, 1440, written with the thousands separator.
        EXPECT_EQ(f.dialog.UpDown1->text(), "1,440");
    }));
    // Were the clamped controls read back on OK, these would come back as -1, 255, -1 and 1440
    // instead.
    EXPECT_EQ(s.KanaConvType, 5);
    EXPECT_EQ(s.AlphaBlend, 300);
    EXPECT_EQ(s.SelSearchList, 35);
    EXPECT_EQ(s.Interval, 5000);
}

// Each box is flipped alone starting from defaults, and the whole Settings must equal the defaults
// with just that one flag inverted, which shows that no box writes into another field.
TEST(SettingDlg, EachCheckBoxReachesItsSetting) {
    // Caption as the user sees it, accelerator marker included, paired with a pointer to the bool
    // member it must fill.
    const std::pair<const char*, bool ::Settings::*> boxes[] = {
        {"オートインデント(&I)", &::Settings::AutoIndent},
        {"矩形選択モード(&C)", &::Settings::ColumnSelect},
        {"範囲選択した時、全角文字を2文字（2byte)として数える(&B)", &::Settings::CountMultiByte},
        {"自動バックアップを有効にする(&B)", &::Settings::AutoBackUp},
        {"元の拡張子を保存", &::Settings::Extension},  // disabled while backups are off
        {"左余白の表示(&L)", &::Settings::GutterVisible},
        {"行番号の表示(&N)", &::Settings::ShowLineNumbers},
        {"右マージンの表示(&R)", &::Settings::ShowRightEdge},
        {"常に手前に表示(&T)", &::Settings::ThisSideView},
        {"POP before SMTPを有効にする", &::Settings::POPbeforeSMTP},
        {"SMTP認証(&A)", &::Settings::SMTPAuth},
    };
    for (const auto& [caption, setting] : boxes) {
        Fixture f;
        ::Settings s;
        ASSERT_TRUE(RunDialog(f.dialog, s, TSettingDlg::TabSheet1, [&] {
            auto* box = ByCaption<QCheckBox>(f.dialog, QString::fromUtf8(caption));
            ASSERT_NE(box, nullptr) << caption;
            // setChecked acts on a disabled box too, so the extension box is flipped while backups
            // are off and still has to reach its setting.
            box->setChecked(!box->isChecked());
        }));
        ::Settings expected;
        // The expectation is built the same way, by inverting the default through the member
        // pointer.
        expected.*setting = !(expected.*setting);
        EXPECT_EQ(s, expected) << caption;
    }
}

TEST(SettingDlg, TypedNumbersAndTextsReachTheirSettings) {
    // A label caption, the page index its field sits on, and the text typed into that field.
    struct Typed {
        const char* label;
        int page;
        const char* text;
    };
    const Typed typed[] = {
        {"取り消しバッファの深さ(&L)", 0, "2,048"}, {"保存する世代数(1～99)", 0, "42"},
        {"バックアップの間隔(&M)", 0, "1440"},     {"タブ幅(&T)", 1, "6"},
        {"行間(&S)", 1, "3"},                      {"左余白の幅（ピクセル）", 1, "60"},
        {"右マージンの位置(&X)", 1, "4096"},       {"SMTPポート(&S)", 3, "0"},  // no port: refused
        {"POPポート(&S)", 3, "65535"},             {"名前(&N)", 3, "山田"},
        {"メールアドレス(&M)", 3, "a@b.jp"},       {"SMTPサーバ(&H)", 3, "smtp.b.jp"},
        {"POPサーバ(&P)", 3, "pop.b.jp"},          {"ユーザID(&I)", 3, "yamada"},
        {"パスワード(&W)", 3, "秘密 1"},
        {"SMTPユーザID(&U)", 3, "taro@b.jp"},     {"SMTPパスワード(&D)", 3, "smtp 秘密"},
    };
    // Backups, numbered backup type 2, POP before SMTP and SMTP login are switched on first, so
    // the generations, POP and SMTP-login fields are enabled and take the keys typed into them.
    Fixture f;
    ::Settings s;
    s.AutoBackUp = true;
    s.BackupType = 2;
    s.POPbeforeSMTP = true;
    s.SMTPAuth = true;
    ASSERT_TRUE(RunDialog(f.dialog, s, TSettingDlg::TabSheet1, [&] {
        for (const Typed& t : typed) {
            // The page is made current first, since only a label whose buddy is visible counts
            // below.
            f.dialog.PageControl1->setCurrentIndex(t.page);
            QWidget* field = nullptr;
            // Only a label shown in the dialog whose buddy is visible is taken, so a label with
            // the same caption elsewhere is passed over; if several match, the last one found
            // wins.
            for (QLabel* label : f.dialog.findChildren<QLabel*>())
                if (label->text() == QString::fromUtf8(t.label) && label->isVisibleTo(&f.dialog) &&
                    label->buddy()->isVisible())
                    field = label->buddy();
            ASSERT_NE(field, nullptr) << t.label;
            // Focus first, so the Tab click at the end moves focus away from this field.
            field->setFocus();
            // Ctrl+A selects what the field already holds, so the typed text replaces it instead
            // of being appended.
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            TypeText(field, QString::fromUtf8(t.text));
            QTest::keyClick(field, Qt::Key_Tab);  // leaving the field takes what was typed
        }
    }));
    // The typed "2,048" is read with its separator as 2048.
    EXPECT_EQ(s.UndoBuffer, 2048);
    EXPECT_EQ(s.BackupGeneration, 42);
    EXPECT_EQ(s.Interval, 1440);
    EXPECT_EQ(s.TabWidth, 6);
    EXPECT_EQ(s.ExtraLineSpacing, 3);
    EXPECT_EQ(s.GutterWidth, 60);
    EXPECT_EQ(s.RightEdge, 4096);
    EXPECT_EQ(s.SMTPPort, 25);  // kept: a port is 1 to 65535
    EXPECT_EQ(s.POPPort, 65535);
    // The name typed as Unicode comes back in Settings as CP932 bytes.
    EXPECT_EQ(s.MailName, Sjis("山田"));
    EXPECT_EQ(s.MailAddr, "a@b.jp");
    EXPECT_EQ(s.Host, "smtp.b.jp");
    EXPECT_EQ(s.POPHost, "pop.b.jp");
    EXPECT_EQ(s.POPUsername, "yamada");
    EXPECT_EQ(s.POPPassword, Sjis("秘密 1"));
    EXPECT_EQ(s.SMTPUsername, "taro@b.jp");
    EXPECT_EQ(s.SMTPPassword, Sjis("smtp 秘密"));
}

TEST(SettingDlg, ChoicesReachTheirSettings) {
    Fixture f;
    ::Settings s;
    ASSERT_TRUE(RunDialog(f.dialog, s, TSettingDlg::TabSheet1, [&] {
        // Choosing by caption: this radio button gives BackupType 2, the "APOP" button sets APOP.
        ByCaption<QRadioButton>(f.dialog, QStringLiteral("拡張子を連番(b00～b98)に変更する"))->setChecked(true);
        ByCaption<QRadioButton>(f.dialog, QStringLiteral("APOP"))->setChecked(true);
        // Combo indexes go straight into the settings: kana entry 2 gives KanaConvType 2,
        // web-search entry 20 gives SelSearchList 20.
        f.dialog.ComboBox1->setCurrentIndex(2);
        f.dialog.ComboBox2->setCurrentIndex(20);
        // The two encryption combos differ only by their accelerator; the expectations below show
        // that "(&E)" fills SMTPSecurity and "(&R)" fills POPSecurity.
        ByCaption<QComboBox>(f.dialog, QStringLiteral("暗号化(&E)"))->setCurrentIndex(2);
        ByCaption<QComboBox>(f.dialog, QStringLiteral("暗号化(&R)"))->setCurrentIndex(1);
    }));
    EXPECT_EQ(s.BackupType, 2);
    EXPECT_TRUE(s.APOP);
    EXPECT_EQ(s.KanaConvType, 2);
    EXPECT_EQ(s.SelSearchList, 20);
    EXPECT_EQ(s.SMTPSecurity, 2);
    EXPECT_EQ(s.POPSecurity, 1);
}

TEST(SettingDlg, DisabledControlsAreStillRead) {
    Fixture f;
    ::Settings s;  // backups and POP before SMTP off: their fields are disabled
    ASSERT_TRUE(RunDialog(f.dialog, s, TSettingDlg::TabSheet1, [&] {
        // Checks the starting state, so that the reads below really come from disabled controls.
        ASSERT_FALSE(f.dialog.UpDown1->isEnabled());
        ASSERT_FALSE(f.dialog.LabeledEdit5->isEnabled());
        // LabeledEdit10 is off here because SMTP login is off by default.
        ASSERT_FALSE(f.dialog.LabeledEdit10->isEnabled());
        // Set directly: a disabled widget ignores keys but accepts calls like these.
        f.dialog.UpDown1->setValue(30);
        f.dialog.LabeledEdit5->setText(QStringLiteral("pop.example.jp"));
        f.dialog.LabeledEdit10->setText(QStringLiteral("taro"));
    }));
    EXPECT_EQ(s.Interval, 30);
    EXPECT_EQ(s.POPHost, "pop.example.jp");
    EXPECT_EQ(s.SMTPUsername, "taro");
}

// Cancel, Escape and the close box are each tried with a fresh fixture, so one way of leaving
// cannot affect the next.
TEST(SettingDlg, LeavingWithoutOkTakesNothing) {
    for (Close close : {Close::Cancel, Close::Escape, Close::CloseBox}) {
        Fixture f;
        ::Settings s;
        // An earlier opening closed with OK does not make a later one count.
        ASSERT_TRUE(RunDialog(f.dialog, s, TSettingDlg::TabSheet1));
        // The edits change a check box, a spin field and a text field; none may reach s.
        EXPECT_FALSE(RunDialog(
            f.dialog, s, TSettingDlg::TabSheet1,
            [&] {
                f.dialog.CheckBox6->setChecked(false);
                f.dialog.UpDown5->setValue(5);
                f.dialog.LabeledEdit1->setText(QStringLiteral("x"));
            },
            close));
        // Accepted is false again even though the earlier opening in this case ended with OK, so
        // it is reset on each opening.
        EXPECT_FALSE(f.dialog.Accepted);
        // The cast lets the failing Close value be printed with the message.
        EXPECT_EQ(s, ::Settings{}) << static_cast<int>(close);
    }
}

TEST(SettingDlg, SpinFieldsKeepTheirValueWhenTypingIsOutOfRange) {
    Fixture f;
    // A reference, so the lambda below and the key clicks act on the dialog's own field.
    SpinField& interval = *f.dialog.UpDown1;  // 1 to 1440
    // Shown so that setFocus and the key clicks reach a visible widget.
    f.dialog.show();
    // Enabled by hand: Qt ignores key events sent to a disabled widget.
    interval.setEnabled(true);
    interval.setValue(15);
    // Selects everything, types the text, commits explicitly instead of with a Tab, and returns
    // the value the field then holds.
    auto type = [&](const QString& text) {
        interval.setFocus();
        QTest::keyClick(&interval, Qt::Key_A, Qt::ControlModifier);
        TypeText(&interval, text);
        interval.Commit();
        return interval.value();
    };
    EXPECT_EQ(type(QStringLiteral("5000")), 15);  // not the 500 typed on the way
    // Below the minimum of 1, then not a number at all, then negative: each leaves 15.
    EXPECT_EQ(type(QStringLiteral("0")), 15);
    EXPECT_EQ(type(QStringLiteral("abc")), 15);
    EXPECT_EQ(type(QStringLiteral("-3")), 15);
    EXPECT_EQ(interval.text(), "15");  // the field shows the value kept
    // The separator is accepted in what is typed and written back in what is shown.
    EXPECT_EQ(type(QStringLiteral("1,200")), 1200);
    EXPECT_EQ(interval.text(), "1,200");
    EXPECT_EQ(type(QStringLiteral("1439")), 1439);
    // Arrow keys step by one and stop at the ends.
    QTest::keyClick(&interval, Qt::Key_Up);
    // From 1439 the first Up gives 1440 and the second stays at 1440.
    QTest::keyClick(&interval, Qt::Key_Up);
    EXPECT_EQ(interval.value(), 1440);
    interval.setValue(1);
    // At the minimum of 1 a Down key leaves 1.
    QTest::keyClick(&interval, Qt::Key_Down);
    EXPECT_EQ(interval.value(), 1);
    // The separator from four digits on.
    f.dialog.UpDown5->setValue(1024);
    // 1024 has four digits, so it is shown as "1,024"; 999 below has none.
    EXPECT_EQ(f.dialog.UpDown5->text(), "1,024");
    f.dialog.UpDown5->setValue(999);
    EXPECT_EQ(f.dialog.UpDown5->text(), "999");
    f.dialog.hide();
}

TEST(SettingDlg, BackupGroupEnableRule) {
    Fixture f;
    ::Settings s;
    TSettingDlg& d = f.dialog;
    // The controls that follow the backup check box alone, whatever backup type is chosen.
    const std::vector<QWidget*> typeControls = {d.Label1, d.UpDown1, d.Label2, d.RadioButton3,
                                                d.RadioButton4, d.RadioButton5};
    // Closed with Cancel, so the clicks made here leave nothing in s.
    RunDialog(d, s, TSettingDlg::TabSheet1, [&] {
        // Off: all of it disabled and the example hidden.
        for (QWidget* w : typeControls) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_FALSE(d.CheckBox14->isEnabled());
        EXPECT_FALSE(d.UpDown9->isEnabled());
        EXPECT_FALSE(d.LabelGenerations->isEnabled());
        // With backups off both the caption and the example of the file name are hidden.
        EXPECT_FALSE(d.Label3->isVisible());
        EXPECT_FALSE(d.Label4->isVisible());

        // Clicking CheckBox1 turns the whole type group on and shows the example.
        d.CheckBox1->click();
        for (QWidget* w : typeControls) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(d.Label4->isVisible());
        EXPECT_EQ(d.Label3->text(), "ファイル名（参考） : ");
        struct Step {
            QAbstractButton* click;
            bool extension, generations;
            const char* example;
        };
        // The steps build on each other: CheckBox14 is only enabled once RadioButton4 is chosen,
        // so its click adds ".txt" to the ".bak" example, and RadioButton3 then disables it again
        // and shows the date-time name.
        const Step steps[] = {
            {d.RadioButton5, false, true, "[ファイル名].b00(～b98)"},
            {d.RadioButton4, true, false, "[ファイル名].bak"},
            {d.CheckBox14, true, false, "[ファイル名].txt.bak"},
            {d.RadioButton3, false, false, "[日付時刻].txt"},
        };
        for (const Step& step : steps) {
            // click() is used instead of setChecked so the same signals as a user's click run the
            // enable rules.
            step.click->click();
            EXPECT_EQ(d.CheckBox14->isEnabled(), step.extension) << step.example;
            EXPECT_EQ(d.UpDown9->isEnabled(), step.generations) << step.example;
            EXPECT_EQ(d.LabelGenerations->isEnabled(), step.generations) << step.example;
            EXPECT_EQ(d.Label4->text(), QString::fromUtf8(step.example));
        }
    }, Close::Cancel);
}

// Nothing is clicked before the first checks: the enable state must already follow the values
// filled in.
TEST(SettingDlg, EnableRulesHoldRightAfterFilling) {
    Fixture f;
    ::Settings s;
    s.AutoBackUp = true;
    s.BackupType = 2;
    s.GutterVisible = false;
    s.ShowRightEdge = false;
    s.POPbeforeSMTP = true;
    TSettingDlg& d = f.dialog;
    RunDialog(d, s, TSettingDlg::TabSheet1, [&] {
        // BackupType 2 enables the generation count and disables the extension box, as
        // RadioButton5 did in BackupGroupEnableRule.
        EXPECT_TRUE(d.UpDown9->isEnabled());
        EXPECT_FALSE(d.CheckBox14->isEnabled());
        EXPECT_EQ(d.Label4->text(), "[ファイル名].b00(～b98)");
        // With GutterVisible and ShowRightEdge off these five are disabled; the clicks on
        // CheckBox3 and CheckBox4 below turn them on.
        for (QWidget* w : {static_cast<QWidget*>(d.Label5), static_cast<QWidget*>(d.UpDown2),
                           static_cast<QWidget*>(d.CheckBox5), static_cast<QWidget*>(d.Label6),
                           static_cast<QWidget*>(d.UpDown3)})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        // POP before SMTP is on, so its server, port, user, password and login-type controls start
        // enabled; the click on CheckBox13 below turns them off.
        for (QWidget* w : {static_cast<QWidget*>(d.LabeledEdit5), static_cast<QWidget*>(d.UpDown8),
                           static_cast<QWidget*>(d.LabeledEdit7), static_cast<QWidget*>(d.LabeledEdit8),
                           static_cast<QWidget*>(d.RadioButton1), static_cast<QWidget*>(d.RadioButton2)})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

        d.CheckBox3->click();
        d.CheckBox4->click();
        d.CheckBox13->click();
        for (QWidget* w : {static_cast<QWidget*>(d.Label5), static_cast<QWidget*>(d.UpDown2),
                           static_cast<QWidget*>(d.CheckBox5), static_cast<QWidget*>(d.Label6),
                           static_cast<QWidget*>(d.UpDown3)})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        for (QWidget* w : {static_cast<QWidget*>(d.LabeledEdit5), static_cast<QWidget*>(d.UpDown8),
                           static_cast<QWidget*>(d.LabeledEdit7), static_cast<QWidget*>(d.LabeledEdit8),
                           static_cast<QWidget*>(d.RadioButton1), static_cast<QWidget*>(d.RadioButton2)})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(d.Label16->isEnabled());  // "認証方式(&C)" stays
    }, Close::Cancel);
}

// The SMTP login follows its box; the POP3 protection follows POP before SMTP, with
// the labels that name the fields.
TEST(SettingDlg, SmtpLoginAndPopProtectionEnableRules) {
    Fixture f;
    ::Settings s;
    s.SMTPAuth = true;
    TSettingDlg& d = f.dialog;
    // Finds the label whose buddy is the given field; nullptr if none, which the caller asserts
    // against before using it.
    auto labelOf = [&](QWidget* field) -> QLabel* {
        for (QLabel* label : d.findChildren<QLabel*>())
            if (label->buddy() == field) return label;
        return nullptr;
    };
    // Checks each field and its label together, so a label left enabled next to a disabled field
    // fails too.
    auto expectEnabled = [&](std::initializer_list<QWidget*> fields, bool on) {
        for (QWidget* field : fields) {
            EXPECT_EQ(field->isEnabled(), on) << field->objectName().toStdString();
            ASSERT_NE(labelOf(field), nullptr) << field->objectName().toStdString();
            EXPECT_EQ(labelOf(field)->isEnabled(), on) << field->objectName().toStdString();
        }
    };
    // Opened straight on the mail page.
    RunDialog(d, s, TSettingDlg::TabSheet4, [&] {
        // SMTPAuth is on, so the SMTP user and password start enabled; ComboBox4 is off because
        // POP before SMTP is off by default.
        expectEnabled({d.LabeledEdit10, d.LabeledEdit11}, true);
        expectEnabled({d.ComboBox4}, false);
        expectEnabled({d.ComboBox3}, true);  // always: mail may go over TLS without a login
        // CheckBox15 turns SMTP login off and CheckBox13 turns POP before SMTP on, swapping which
        // fields are enabled.
        d.CheckBox15->click();
        d.CheckBox13->click();
        expectEnabled({d.LabeledEdit10, d.LabeledEdit11}, false);
        expectEnabled({d.ComboBox4}, true);
        expectEnabled({d.ComboBox3}, true);
    }, Close::Cancel);
}

// ---- the colour page -------------------------------------------------------------------

void SelectElement(TSettingDlg& d, const char* entry) {
    // Exact match and exactly one hit, so an element name that is a prefix of another cannot pick
    // the wrong entry.
    const auto items = d.ListBox1->findItems(QString::fromUtf8(entry), Qt::MatchExactly);
    // An ASSERT inside a void helper only leaves the helper; the calling test carries on.
    ASSERT_EQ(items.size(), 1) << entry;
    d.ListBox1->setCurrentItem(items.first());
}

// What a user's choice in the list does: select the entry and announce it.
void ChooseColor(ColorBox& box, int32_t color) {
    // Starts at 1 because entry 0 is the custom entry that opens the colour chooser (see
    // CustomColours).
    for (int i = 1; i < box.count(); ++i)
        if (box.itemData(i).toInt() == color) {
            box.setCurrentIndex(i);
            // setCurrentIndex alone does not emit activated, which Qt sends only for a user's
            // choice, so it is emitted by hand for the dialog to react.
            emit box.activated(i);
            return;
        }
    // No entry holds this colour; the helper fails instead of picking something else.
    FAIL() << "no entry for " << color;
}

void ChooseCustomEntry(ColorBox& box) {
    // Entry 0 opens the colour chooser; CustomColours counts each such opening in offeredColors.
    box.setCurrentIndex(0);
    emit box.activated(0);
}

TEST(SettingDlg, ElementListShowsAndGreysByElement) {
    Fixture f;
    ::Settings s;
    s.URIFontColor = 0x0000FF;
    s.URIBackColor = 0x00FFFF;
    s.URIFontBold = true;
    TSettingDlg& d = f.dialog;
    RunDialog(d, s, TSettingDlg::TabSheet3, [&] {
        // Six elements, with the text element selected first and shown in the colour boxes.
        EXPECT_EQ(d.ListBox1->count(), 6);
        EXPECT_EQ(d.ListBox1->currentRow(), 0);  // "テキスト" first
        EXPECT_EQ(d.ColorBox1->Selected(), s.Font_Color);
        // The style boxes are disabled for the text element.
        EXPECT_FALSE(d.CheckBox8->isEnabled());

        // For the right margin the background box is greyed: disabled and painted with
        // kColorInactiveBorder and grey text.
        SelectElement(d, "右マージン");
        EXPECT_TRUE(d.ColorBox2->IsGreyed());
        EXPECT_FALSE(d.ColorBox2->isEnabled());
        EXPECT_EQ(d.ColorBox2->palette().color(QPalette::Button),
                  ToQColor(kColorInactiveBorder, QPalette()));
        EXPECT_EQ(d.ColorBox2->palette().color(QPalette::ButtonText), QColor(Qt::gray));
        // The foreground box now shows the right-margin colour instead of the text colour.
        EXPECT_EQ(d.ColorBox1->Selected(), s.RightEdgeColor);
        // The style boxes are cleared as well as disabled, so a style left from the previous
        // element does not show.
        for (QCheckBox* box : {d.CheckBox8, d.CheckBox9, d.CheckBox10}) {
            EXPECT_FALSE(box->isChecked());
            EXPECT_FALSE(box->isEnabled());
        }

        SelectElement(d, "URI");
        EXPECT_FALSE(d.ColorBox2->IsGreyed());
        EXPECT_TRUE(d.ColorBox1->isEnabled());
        EXPECT_TRUE(d.ColorBox2->isEnabled());
        // Leaving a greyed element puts back the default button palette.
        EXPECT_EQ(d.ColorBox2->palette().color(QPalette::Button), QPalette().color(QPalette::Button));
        EXPECT_EQ(d.ColorBox1->Selected(), 0x0000FF);
        EXPECT_EQ(d.ColorBox2->Selected(), 0x00FFFF);
        // Bold comes from URIFontBold set above; CheckBox10 is checked by the underline default,
        // which OffDefaults turns off to move it off default.
        EXPECT_TRUE(d.CheckBox8->isChecked() && d.CheckBox8->isEnabled());
        EXPECT_FALSE(d.CheckBox9->isChecked());
        EXPECT_TRUE(d.CheckBox10->isChecked());

        SelectElement(d, "カーソル行");
        EXPECT_TRUE(d.ColorBox1->IsGreyed());
        EXPECT_FALSE(d.ColorBox2->IsGreyed());
        // The default cursor-line colour is shown as kColorNone in the background box.
        EXPECT_EQ(d.ColorBox2->Selected(), kColorNone);
    }, Close::Cancel);
}

TEST(SettingDlg, ElementChangesTakenOnOkOnly) {
    Fixture f;
    ::Settings s;
    TSettingDlg& d = f.dialog;
    // Changes the URI colour, then switches to another element, so the change must survive the
    // switch to be taken at all.
    auto changeUri = [&] {
        SelectElement(d, "URI");
        ChooseColor(*d.ColorBox1, 0x0000FF);
        SelectElement(d, "テキスト");
    };
    // Cancelled: the change to the URI colour must not reach s.
    EXPECT_FALSE(RunDialog(d, s, TSettingDlg::TabSheet3, changeUri, Close::Cancel));
    EXPECT_EQ(s, ::Settings{});
    // Reopening fills the element controls from s again, so the cancelled change is gone.
    RunDialog(d, s, TSettingDlg::TabSheet3, [&] {
        SelectElement(d, "URI");  // shows the stored colour again
        EXPECT_EQ(d.ColorBox1->Selected(), ::Settings{}.URIFontColor);
    }, Close::Cancel);

    ASSERT_TRUE(RunDialog(d, s, TSettingDlg::TabSheet3, [&] {
        changeUri();
        SelectElement(d, "行番号");
        ChooseColor(*d.ColorBox2, kColorNone);
        // CheckBox9 on the line-number element sets LineFontItalic.
        d.CheckBox9->click();
        SelectElement(d, "右マージン");
        d.CheckBox8->click();  // disabled: a click does nothing
        // Right-margin colours go into RightEdgeColor through the foreground box.
        ChooseColor(*d.ColorBox1, 0x00FFFF);
    }));
    ::Settings expected;
    expected.URIFontColor = 0x0000FF;
    expected.LineBackColor = kColorNone;
    expected.LineFontItalic = true;
    expected.RightEdgeColor = 0x00FFFF;
    EXPECT_EQ(s, expected);
}

TEST(SettingDlg, CustomColours) {
    Fixture f;
    ::Settings s;
    s.BackColor = 0x00123456;  // no entry names it
    TSettingDlg& d = f.dialog;
    ASSERT_TRUE(RunDialog(d, s, TSettingDlg::TabSheet3, [&] {
        // A colour with no entry is shown on the custom entry 0, with Selected() still giving the
        // exact value.
        EXPECT_EQ(d.ColorBox2->currentIndex(), 0);
        EXPECT_EQ(d.ColorBox2->currentText(), "カスタム...");
        EXPECT_EQ(d.ColorBox2->Selected(), 0x00123456);
        // A cancelled colour dialog leaves the colour shown before.
        ChooseColor(*d.ColorBox1, 0x0000FF);
        ChooseCustomEntry(*d.ColorBox1);
        // The chooser was offered once; with no colour queued in the fakes it counts as cancelled.
        EXPECT_EQ(f.choosers.offeredColors.size(), 1u);
        EXPECT_EQ(d.ColorBox1->Selected(), 0x0000FF);
        // A chosen one becomes the element's colour.
        f.choosers.colors.push_back(QColor(0x11, 0x22, 0x33));
        ChooseCustomEntry(*d.ColorBox1);
        // QColor(0x11, 0x22, 0x33) is stored red in the low byte: 0x00332211.
        EXPECT_EQ(d.ColorBox1->Selected(), 0x00332211);
    }));
    EXPECT_EQ(s.Font_Color, 0x00332211);
    // The background was never touched, so its custom value goes back unchanged.
    EXPECT_EQ(s.BackColor, 0x00123456);
}

TEST(SettingDlg, FontChooserKeepsFaceSizeAndCharsetButNoStyle) {
    Fixture f;
    ::Settings s;
    // A charset off the default, to show that the chooser's result does not replace it.
    s.Font_Charset = 128;
    TSettingDlg& d = f.dialog;
    QFont chosen(QStringLiteral("IPAGothic"));
    chosen.setPointSize(14);
    chosen.setBold(true);
    chosen.setItalic(true);
    // Answers for the first two openings: cancelled, then the bold italic IPAGothic.
    f.choosers.fonts = {std::nullopt, chosen};
    ASSERT_TRUE(RunDialog(d, s, TSettingDlg::TabSheet3, [&] {
        d.Button1->click();  // cancelled: nothing changes
        // After the cancel the dialog's font name is still the default one.
        EXPECT_EQ(d.FontDialog1.Name, ::Settings{}.Font_Name);
        d.Button1->click();
        d.Button1->click();  // offered what was chosen, without its style
    }));
    ASSERT_EQ(f.choosers.offeredFonts.size(), 3u);
    // The first opening is offered the default face and size from the settings.
    const QFont& offered = f.choosers.offeredFonts[0];
    EXPECT_EQ(offered.family(), "ＭＳ ゴシック");
    EXPECT_EQ(offered.pointSize(), 10);
    // The third opening is offered the face chosen in the second, with bold and italic dropped.
    EXPECT_EQ(f.choosers.offeredFonts[2].family(), "IPAGothic");
    EXPECT_FALSE(f.choosers.offeredFonts[2].bold());
    EXPECT_FALSE(f.choosers.offeredFonts[2].italic());
    EXPECT_EQ(s.Font_Name, "IPAGothic");
    EXPECT_EQ(s.Font_Size, 14);
    // The height follows from the size and the dialog's DPI: 14 pt at 96 dpi is 14 × 96 / 72 ≈
    // 18.67, rounded to 19, stored as -19.
    EXPECT_EQ(s.Font_Height, -static_cast<int>(std::lround(14 * d.logicalDpiY() / 72.0)));
    EXPECT_EQ(s.Font_Charset, 128);
}

// ---- opacity ------------------------------------------------------------------------------

TEST(SettingDlg, OpacitySliderActsAtOnceAndCancelRestores) {
    Fixture f;
    ::Settings s;
    s.AlphaBlend = 200;
    // The window starts at the stored 200, as it would after the setting was applied.
    f.mainWindow.setWindowOpacity(200 / 255.0);
    EXPECT_FALSE(RunDialog(f.dialog, s, TSettingDlg::TabSheet2, [&] {
        // Each slider move changes the main window's opacity straight away, before OK.
        f.dialog.ScrollBar1->setValue(60);
        EXPECT_EQ(Opacity(f.mainWindow), 60);
        f.dialog.ScrollBar1->setValue(255);
        EXPECT_EQ(Opacity(f.mainWindow), 255);
    }, Close::Cancel));
    // Cancel puts back the opacity the window had when the dialog opened.
    EXPECT_EQ(Opacity(f.mainWindow), 200);
    EXPECT_EQ(s.AlphaBlend, 200);

    // With OK the last slider value is both stored and left on the window.
    EXPECT_TRUE(RunDialog(f.dialog, s, TSettingDlg::TabSheet2, [&] { f.dialog.ScrollBar1->setValue(90); }));
    EXPECT_EQ(s.AlphaBlend, 90);
    EXPECT_EQ(Opacity(f.mainWindow), 90);
}

TEST(SettingDlg, CancelWithAnAlphaBlendOutOfRangeKeepsTheWindowsOpacity) {
    Fixture f;
    ::Settings s;
    s.AlphaBlend = 300;  // applying it left the window as it was
    // The window's opacity differs from AlphaBlend, so the test can tell which one a cancel
    // restores.
    f.mainWindow.setWindowOpacity(150 / 255.0);
    RunDialog(f.dialog, s, TSettingDlg::TabSheet2, [&] {
        EXPECT_EQ(Opacity(f.mainWindow), 255);  // the slider at 255 acts at once
    }, Close::CloseBox);
    // Restored from the window's opacity at opening, not derived from the stored setting.
    EXPECT_EQ(Opacity(f.mainWindow), 150);  // not 300's low byte, 44
    EXPECT_EQ(s.AlphaBlend, 300);
}

// ---- the window itself ------------------------------------------------------------------

TEST(SettingDlg, CaptionsPagesAndFrame) {
    Fixture f;
    TSettingDlg& d = f.dialog;
    // The title and the six tab captions, in order.
    EXPECT_EQ(d.windowTitle(), "設定");
    const char* pages[] = {"一般", "表示", "フォント/カラー", "メール送信", "起動設定", "Web検索"};
    ASSERT_EQ(d.PageControl1->count(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(d.PageControl1->tabText(i), QString::fromUtf8(pages[i]));
    EXPECT_EQ(d.OKBtn->text(), "OK");
    // OK is the default button, so Enter in a field accepts the dialog.
    EXPECT_TRUE(d.OKBtn->isDefault());
    EXPECT_EQ(d.CancelBtn->text(), "キャンセル");
    // Only a close box: no minimize, maximize or help button.
    const Qt::WindowFlags flags = d.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
    // Equal minimum and maximum sizes keep the dialog from being resized.
    EXPECT_EQ(d.minimumSize(), d.maximumSize());  // fixed border
    EXPECT_GE(d.width(), 412);
    EXPECT_GE(d.height(), 377);
    EXPECT_EQ(d.font().pixelSize(), 12);
    EXPECT_EQ(d.ListBox1->font().pixelSize(), 13);
    // The slider covers 0 to 255, the AlphaBlend scale that Opacity also uses.
    EXPECT_EQ(d.ScrollBar1->width(), 200);
    EXPECT_EQ(d.ScrollBar1->minimum(), 0);
    EXPECT_EQ(d.ScrollBar1->maximum(), 255);
    // The password shows a "*" per character.
    EXPECT_EQ(d.LabeledEdit8->echoMode(), QLineEdit::Password);
    // styleHint returns the password character as an int, compared here with '*'.
    EXPECT_EQ(d.LabeledEdit8->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                 d.LabeledEdit8),
              '*');
    EXPECT_EQ(d.LabeledEdit11->echoMode(), QLineEdit::Password);  // the SMTP password likewise
    EXPECT_EQ(d.LabeledEdit11->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                  d.LabeledEdit11),
              '*');
    const char* kana[] = {"無し", "濁点を含む全角文字に変換する", "濁点を含まず別々に全角文字に変換する"};
    const char* smtpSecurity[] = {"無し", "STARTTLS", "SSL/TLS"};
    const char* popSecurity[] = {"無し", "STLS", "SSL/TLS"};
    ::Settings s;
    // The combo entries and layout are checked while the mail page is shown.
    RunDialog(d, s, TSettingDlg::TabSheet4, [&] {
        ASSERT_EQ(d.ComboBox1->count(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(d.ComboBox1->itemText(i), QString::fromUtf8(kana[i]));
        ASSERT_EQ(d.ComboBox3->count(), 3);
        ASSERT_EQ(d.ComboBox4->count(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(d.ComboBox3->itemText(i), QString::fromUtf8(smtpSecurity[i]));
            EXPECT_EQ(d.ComboBox4->itemText(i), QString::fromUtf8(popSecurity[i]));
        }
        // Every control of the mail page has the room it asks for: nothing is cut off.
        for (QWidget* w : d.TabSheets[TSettingDlg::TabSheet4]->findChildren<QWidget*>()) {
            // Controls hidden by the enable rules and Qt's internal child widgets are skipped.
            if (!w->isVisibleTo(&d) || w->objectName().startsWith("qt_")) continue;  // Qt's own parts
            EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
            EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->objectName().toStdString();
            // Each control's rectangle mapped into page coordinates must lie inside the page.
            const QRect inPage(w->mapTo(d.TabSheets[TSettingDlg::TabSheet4], QPoint(0, 0)), w->size());
            EXPECT_TRUE(d.TabSheets[TSettingDlg::TabSheet4]->rect().contains(inPage))
                << w->objectName().toStdString();
        }
    }, Close::Cancel);
}

TEST(SettingDlg, WebSearchListNamesEveryServiceInOrder) {
    Fixture f;
    TSettingDlg& d = f.dialog;
    // One entry per service in WebSearchServices, in the same order as that list.
    ASSERT_EQ(d.ComboBox2->count(), kWebSearchServiceCount);
    for (int i = 0; i < kWebSearchServiceCount; ++i)
        EXPECT_EQ(d.ComboBox2->itemText(i).toStdString(), WebSearchServices[i].name) << i;
    // As many visible items as services, so the open list shows all of them.
    EXPECT_EQ(d.ComboBox2->maxVisibleItems(), kWebSearchServiceCount);
    // Built with entry 0 selected before any settings are filled in.
    EXPECT_EQ(d.ComboBox2->currentIndex(), 0);  // before the first opening
    ::Settings s;
    s.SelSearchList = 34;
    // Opened straight on the Web search page, with the page control following the requested tab.
    RunDialog(d, s, TSettingDlg::TabSheet6, [&] {
        EXPECT_EQ(d.PageControl1->currentIndex(), TSettingDlg::TabSheet6);
        EXPECT_EQ(d.ComboBox2->currentText(), "Yahoo! 株価検索");
    }, Close::Cancel);
}

}  // namespace

namespace {

TEST(SettingChoosers, TheFontDialogOffersNoEffects) {
    // The real choosers, so a real Qt font dialog opens modally.
    QtSettingChoosers real;
    QWidget parent;
    bool seen = false;
    // Runs once the modal dialog's event loop is going; if no modal widget is found, seen stays
    // false and the test fails below.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        seen = true;
        // No check box may be visible in the font dialog.
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
            EXPECT_FALSE(box->isVisibleTo(dialog)) << box->text().toStdString();
        // The sample keeps room for its text.
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
            if (edit->text() == "AaBbYyZz") EXPECT_GE(edit->height(), edit->sizeHint().height());
        // Rejecting closes the dialog, so ChooseFont returns with nothing chosen.
        static_cast<QDialog*>(dialog)->reject();
    });
    // After five seconds any dialog still open is rejected, so the test cannot hang waiting for
    // input.
    QTimer::singleShot(5000, [] {
        if (QWidget* open = QApplication::activeModalWidget()) static_cast<QDialog*>(open)->reject();
    });
    // The rejected dialog gives no font.
    EXPECT_FALSE(real.ChooseFont(&parent, QFont(QStringLiteral("IPAGothic"))));
    EXPECT_TRUE(seen);
}

}  // namespace
