// The address book and the simple mail sender, reached from the main window.
#include <QAction>
#include <QLocale>
#include <QTimer>

#include "app/windows/Unit1.h"
#include "editing/logic/DateTimeText.h"
#include "mail/windows/AddrFileReport.h"
#include "mail/windows/MailProgressDlg.h"
#include "mail/windows/MailSender.h"
#include "mail/windows/Unit3.h"
#include "mail/windows/Unit4.h"
#include "mail/windows/Unit5.h"
#include "platform/windows/SynEdit.h"

namespace {

// "Quillora (" short date, blank, long time ")": the time as the insert-time command
// writes it, since Qt's long time formats spell the units out in some locales.
QString DefaultSubject(const QDateTime& now) {
    // The default locale supplies the date format, the time format's shape and the AM/PM words, so
    // the subject follows the user's regional settings.
    const QLocale locale;
    const editing::ClockReading reading{now.date().year(), now.date().month(), now.date().day(),
                                        now.time().hour(), now.time().minute(), now.time().second()};
    // The shape is taken from the short time pattern and filled with the reading's numbers, giving
    // a compact time such as the insert-time command writes.
    const std::string time = editing::TimeText(
        reading, editing::ShapeOfTimeFormat(locale.timeFormat(QLocale::ShortFormat).toStdString()),
        locale.amText().toStdString(), locale.pmText().toStdString());
    return QStringLiteral("Quillora (") + locale.toString(now.date(), QLocale::ShortFormat) + " " +
           QString::fromStdString(time) + ")";
}

}  // namespace

// Order matters: Form3 is handed AddrCustomDlg, and MailSender is handed both mail dialogs, so
// each is built before its user.
void TForm1::CreateMailWindows() {
    AddrCustomDlg = new TAddrCustomDlg(this);
    Form3 = new TForm3(AddrCustomDlg, this);
    SendMailDlg = new TSendMailDlg(this);
    MailProgressDlg = new TMailProgressDlg(this);
    MailSending = std::make_unique<MailSender>(this, *SendMailDlg, *MailProgressDlg);
    connect(SendMail, &QAction::triggered, this, &TForm1::SendMailExecute);
    connect(AddrList, &QAction::triggered, this, &TForm1::AddrListExecute);
}

void TForm1::AddrListExecute() {
    // An empty result means the file could not be read; the helper has already told the user, so
    // nothing more happens.
    std::optional<std::vector<mail::AddrEntry>> entries = ReadAddrFileShowingErrors(this, Settings.AddrFile);
    if (!entries) return;
    Form3->SetEntries(*entries);
    if (Form3->exec() != QDialog::Accepted) return;  // the changes are dropped
    // The edited list replaces the file only on OK.
    WriteAddrFileShowingErrors(this, Settings.AddrFile, Form3->Entries());
}

void TForm1::SendMailExecute() {
    const MailSettings settings{Settings.MailName,     Settings.MailAddr,    Settings.Host,
                                Settings.SMTPPort,     Settings.POPbeforeSMTP, Settings.POPHost,
                                Settings.POPPort,      Settings.POPUsername, Settings.POPPassword,
                                Settings.APOP,         Settings.AddrFile,    Settings.SMTPSecurity,
                                Settings.SMTPAuth,     Settings.SMTPUsername, Settings.SMTPPassword,
                                Settings.POPSecurity};
    // The text is fetched through lambdas, so the sender reads the whole text or only the
    // selection just when it needs it.
    const MailSource source{SynEdit1->SelAvail(), [this] { return SynEdit1->Text(); },
                            [this] { return SynEdit1->SelText(); }};
    // Now is passed as a function, so the sender can read the clock again later; the default
    // subject uses one reading taken here.
    MailSending->Execute(settings, PzConv1, source, DefaultSubject(Now()), Now);
    if (closeAfterMail_) {  // a close asked for during the send goes on now
        closeAfterMail_ = false;
        // A zero-delay timer closes the window only after this handler has returned to the event
        // loop.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

// Returns false when no send is under way, so the caller may close at once; otherwise the close is
// retried by SendMailExecute after Execute returns.
bool TForm1::CancelMailForClose() {
    if (!MailSending || !MailSending->Busy()) return false;
    closeAfterMail_ = true;
    MailSending->CancelForClose();
    return true;
}
