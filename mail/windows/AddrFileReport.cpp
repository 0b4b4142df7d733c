/*
 * Turns the outcome of reading or writing the address file into message boxes for the user.
 * ReadAddrFileShowingErrors calls mail::ReadAddrFile; when the file cannot be read it hands the
 * result to ShowAddrReadFailure and returns nothing. When the file reads but some lines do not, it
 * shows a warning built by AddrBadLinesText and still returns the entries.
 * WriteAddrFileShowingErrors shows a single cannot-create message when mail::WriteAddrFile reports
 * failure. Paths arrive as std::string and are shown after conversion from the local 8-bit
 * encoding.
 */
#include "mail/windows/AddrFileReport.h"

#include "mail/windows/MailText.h"
#include "mail/windows/MailWindowLook.h"
#include "platform/windows/Dialogs.h"

namespace {

// The path bytes are taken to be in the local 8-bit encoding, the same one used to open the file.
QString PathText(const std::string& path) { return QString::fromLocal8Bit(path.c_str()); }

// These failures have no caption of their own: the box carries the program's title.
void Show(QWidget* parent, const QString& text) {
    Dialogs::Current().Message(parent, text, QString(), Dialogs::Buttons::Ok);
}

}  // namespace

void ShowAddrReadFailure(QWidget* parent, const mail::AddrReadResult& result,
                         const std::string& path) {
    // Only CannotOpen has a message; Ok passes silently, so calling this after a good read shows
    // nothing.
    switch (result.status) {
        case mail::AddrReadResult::Status::Ok: break;
        case mail::AddrReadResult::Status::CannotOpen:
            Show(parent, MailText::kCannotOpenFile.arg(PathText(path)));
            break;
    }
}

QString AddrBadLinesText(const mail::AddrReadResult& result, const std::string& path) {
    // At most five bad lines are named, and each text is cut to 40 characters plus an ellipsis.
    // For example, 8 bad lines give 5 listed lines and one line counting the other 3.
    constexpr std::size_t kListed = 5;
    QStringList lines;
    for (std::size_t i = 0; i < result.badLines.size() && i < kListed; ++i) {
        QString text = mailwin::FromSjis(result.badLines[i].text);
        if (text.size() > 40) text = text.left(40) + QStringLiteral("…");
        lines << MailText::kBadLine.arg(result.badLines[i].number).arg(text);
    }
    // The counting line appears only when more than five lines failed.
    if (result.badLines.size() > kListed) lines << MailText::kMoreBadLines.arg(result.badLines.size() - kListed);
    return MailText::kBadLines.arg(PathText(path), lines.join('\n'));
}

std::optional<std::vector<mail::AddrEntry>> ReadAddrFileShowingErrors(QWidget* parent,
                                                                      const std::string& path) {
    mail::AddrReadResult result = mail::ReadAddrFile(path);
    if (result.status != mail::AddrReadResult::Status::Ok) {
        ShowAddrReadFailure(parent, result, path);
        return std::nullopt;
    }
    // A broken line never locks the book: the rest is shown, and the user told which.
    if (!result.badLines.empty())
        Dialogs::Current().Message(parent, AddrBadLinesText(result, path), MailText::kCaptionWarning,
                                   Dialogs::Buttons::Ok);
    // The entries are moved out of the result, which is not used again.
    return std::move(result.entries);
}

bool WriteAddrFileShowingErrors(QWidget* parent, const std::string& path,
                                const std::vector<mail::AddrEntry>& entries) {
    std::string error;
    if (mail::WriteAddrFile(path, entries, &error)) return true;
    Show(parent, MailText::kCannotCreateFile.arg(PathText(path)));
    return false;
}
