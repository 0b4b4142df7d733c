/*
 * Sends a document's text to one entry of the address book by SMTP, optionally after a POP3 login.
 * Execute checks the settings and reads the book, lets the send dialog choose the recipient,
 * subject and selection, then runs PopLogin and Send. Each of those builds a SocketLineChannel
 * with TlsConfiguration and an exchange, and drives it through the modal progress window. The book
 * is read again after the dialog and the login, so the chosen index is checked against the file as
 * it stands at send time. busy_ blocks a second Execute, and quiet_, set by CancelForClose,
 * silences the closing reports.
 */
#include "mail/windows/MailSender.h"

#include <QCryptographicHash>
#include <QHostInfo>

#include "mail/logic/AddrFile.h"
#include "mail/logic/MailAddress.h"
#include "mail/logic/MailExchange.h"
#include "mail/windows/AddrFileReport.h"
#include "mail/windows/MailProgressDlg.h"
#include "mail/windows/MailText.h"
#include "mail/windows/MailWindowLook.h"
#include "mail/windows/SocketLineChannel.h"
#include "mail/windows/Unit5.h"
#include "platform/logic/Cp932.h"
#include "platform/windows/Dialogs.h"

namespace {

std::string LocalHostName() {
    const std::string name = QHostInfo::localHostName().toStdString();
    // An empty host name is replaced by "localhost", so the SMTP job never gets an empty client
    // name.
    return name.empty() ? "localhost" : name;
}

// A text from the settings or the book as a message shows it: not endlessly long.
QString Shown(const std::string& sjis) {
    QString text = mailwin::FromSjis(sjis);
    // Cut to 80 characters plus an ellipsis.
    if (text.size() > 80) text = text.left(80) + QStringLiteral("…");
    return text;
}

}  // namespace

// Lowercase hex of the MD5 digest; it is passed to the POP3 exchange.
std::string Md5Hex(std::string_view text) {
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString();
}

mail::LocalTime LocalTimeOf(const QDateTime& t) {
    // Qt numbers weekdays 1 for Monday through 7 for Sunday, so % 7 turns Sunday into 0 and leaves
    // the rest as they are. The offset is in seconds.
    return {t.date().year(), t.date().month(), t.date().day(), t.date().dayOfWeek() % 7,
            t.time().hour(), t.time().minute(), t.time().second(), t.offsetFromUtc()};
}

MailSender::MailSender(QWidget* owner, TSendMailDlg& dialog, TMailProgressDlg& progress)
    : HostName(LocalHostName), owner_(owner), dialog_(dialog), progress_(progress) {}

void MailSender::Report(const QString& text, const QString& caption) {
    // The progress window is hidden first so the message does not appear alongside it.
    progress_.hide();
    Dialogs::Current().Message(owner_, text, caption, Dialogs::Buttons::Ok);
}

void MailSender::CancelForClose() {
    // quiet_ is set before the cancel, so the failure the cancel causes is not reported while the
    // window closes.
    quiet_ = true;
    progress_.CancelRun();
}

void MailSender::Execute(const MailSettings& settings, const TPzConv& conv, const MailSource& source,
                         const QString& defaultSubject, const std::function<QDateTime()>& now) {
    // The progress window runs its own event loop, so Execute can be reached again while a send is
    // running.
    if (busy_) return;
    // 1.-2.
    if (settings.MailAddr.empty()) return Report(MailText::kNoMailAddr, MailText::kCaptionError);
    if (settings.Host.empty()) return Report(MailText::kNoHost, MailText::kCaptionError);
    // What would go into MAIL FROM and the From line: one mailbox, nothing more.
    if (const mail::AddressCheck check = mail::CheckMailAddress(settings.MailAddr); !check.ok())
        return Report(MailText::kBadSender.arg(Shown(settings.MailAddr), MailText::AddressFaultText(check)),
                      MailText::kCaptionError);
    // The password never goes out where anyone on the way could read it.
    if (settings.SMTPAuth && mail::SecurityOf(settings.SMTPSecurity) == mail::ConnectionSecurity::None)
        return Report(MailText::kAuthNeedsTls, MailText::kCaptionError);
    // 3.
    std::optional<std::vector<mail::AddrEntry>> entries = ReadAddrFileShowingErrors(owner_, settings.AddrFile);
    // No entries means the failure has already been shown.
    if (!entries) return;
    if (entries->empty()) return Report(MailText::kNoRecipient, MailText::kCaptionError);
    std::vector<std::string> names;
    for (const mail::AddrEntry& entry : *entries) names.push_back(entry.Name);
    dialog_.Prepare(source.hasSelection, names, defaultSubject);
    // 4.
    if (dialog_.exec() != QDialog::Accepted) return;
    // The recipient's address is checked before anything connects.
    const int chosen = dialog_.Recipient();
    // An index out of range is not checked here; the check after the re-read reports it.
    if (chosen >= 0 && chosen < static_cast<int>(entries->size()) &&
        !RecipientUsable((*entries)[static_cast<std::size_t>(chosen)]))
        return;

    // From here on, Done's destructor hides the progress window and clears busy_ on every return.
    busy_ = true;
    quiet_ = false;
    struct Done {
        MailSender& s;
        ~Done() {
            s.progress_.hide();
            s.busy_ = false;
        }
    } done{*this};
    // 5.
    mail::MailFailure why = mail::MailFailure::None;
    if (settings.POPbeforeSMTP && !PopLogin(settings, why)) {
        // A failure is reported only when the run was neither silenced for closing nor cut short
        // by the program ending.
        if (!quiet_ && !progress_.CutShort()) ReportFailure(MailText::kPopFailed, why, true);
        return;
    }
    // 6.
    mail::AddrReadResult again = mail::ReadAddrFile(settings.AddrFile);
    // The file is read again because it may have changed while the dialog or the login was open.
    if (again.status != mail::AddrReadResult::Status::Ok) {
        progress_.hide();
        return ShowAddrReadFailure(owner_, again, settings.AddrFile);
    }
    const int index = dialog_.Recipient();
    // For example, if the fifth entry (index 4) was chosen and the file now holds 3 entries,
    // kListIndex is shown with 4 and no caption.
    if (index < 0 || index >= static_cast<int>(again.entries.size()))  // the file has shrunk
        return Report(MailText::kListIndex.arg(index), QString());
    const mail::AddrEntry& to = again.entries[static_cast<std::size_t>(index)];
    if (!RecipientUsable(to)) return;  // the file changed meanwhile
    const std::string text = dialog_.SendSelection() ? source.selectedText() : source.wholeText();
    const mail::MailContent content{{settings.MailName, settings.MailAddr},
                                    {to.Name, to.MailAddr},
                                    dialog_.Subject(),
                                    text,
                                    LocalTimeOf(now()),
                                    conv.JisKanaConvType};
    // 7.-8.
    std::string reply;
    // The message lines are turned into the DATA section before anything connects.
    const bool sent = Send(settings, to.MailAddr, mail::DataSection(mail::MessageLines(content)), why, reply);
    if (quiet_ || progress_.CutShort()) return;  // the window is closing, or the program ending
    if (sent) Report(MailText::kSent, MailText::kCaptionDone);
    else ReportFailure(MailText::kSendFailed, why, false, reply);
}

bool MailSender::RecipientUsable(const mail::AddrEntry& entry) {
    const mail::AddressCheck check = mail::CheckMailAddress(entry.MailAddr);
    if (check.ok()) return true;
    Report(MailText::kBadRecipient.arg(Shown(entry.Name), Shown(entry.MailAddr), MailText::AddressFaultText(check)),
           MailText::kCaptionError);
    return false;
}

void MailSender::ReportFailure(const QString& text, mail::MailFailure why, bool pop, const std::string& reply) {
    QString shown = text;
    const QString reason = MailText::FailureReason(why, pop);
    // The reason goes on its own line, only when FailureReason gives one.
    if (!reason.isEmpty()) shown += "\n" + reason;
    if (!reply.empty()) {
        // The server's own words, as far as they are printable ASCII, and not endless.
        QString said;
        for (char c : reply.substr(0, 200)) said += (c >= 0x20 && c <= 0x7E) ? QChar(c) : QChar('?');
        shown += "\n" + MailText::kServerReply.arg(said);
    }
    Report(shown, MailText::kCaptionError);
}

bool MailSender::PopLogin(const MailSettings& settings, mail::MailFailure& why) {
    SocketLineChannel channel;
    // Both exchanges use the same TlsConfiguration, so an authority added there applies to POP3
    // and SMTP alike.
    channel.SetTlsConfiguration(TlsConfiguration);
    mail::Pop3Exchange pop(channel,
                           {settings.POPHost, settings.POPPort, settings.POPUsername,
                            settings.POPPassword, settings.APOP, mail::SecurityOf(settings.POPSecurity)},
                           Timeouts, Md5Hex);
    // Run blocks in its own loop until the exchange ends or is cut short.
    const bool ok = progress_.Run(pop, channel, mailwin::FromSjis(settings.POPHost));
    why = pop.Failure();
    return ok;
}

bool MailSender::Send(const MailSettings& settings, const std::string& recipientAddress,
                      const std::string& data, mail::MailFailure& why, std::string& reply) {
    SocketLineChannel channel;
    channel.SetTlsConfiguration(TlsConfiguration);
    // login stays empty unless SMTPAuth is set.
    mail::SmtpJob job{settings.Host, settings.SMTPPort, HostName(), settings.MailAddr,
                      recipientAddress, data, mail::SecurityOf(settings.SMTPSecurity), std::nullopt};
    // AUTH speaks UTF-8 (RFC 4616); the settings hold Shift_JIS.
    if (settings.SMTPAuth)
        job.login = mail::SmtpLogin{cp932::decode(settings.SMTPUsername), cp932::decode(settings.SMTPPassword)};
    mail::SmtpExchange smtp(channel, std::move(job), Timeouts);
    const bool ok = progress_.Run(smtp, channel, mailwin::FromSjis(settings.Host));
    why = smtp.Failure();
    // The server's failing reply is returned alongside the failure kind for ReportFailure.
    reply = smtp.FailedReply();
    return ok;
}
