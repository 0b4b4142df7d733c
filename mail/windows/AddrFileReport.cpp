#include "mail/windows/AddrFileReport.h"

#include "mail/windows/MailText.h"
#include "platform/windows/Dialogs.h"

namespace {

QString PathText(const std::string& path) { return QString::fromLocal8Bit(path.c_str()); }

// These failures have no caption of their own: the box carries the program's title.
void Show(QWidget* parent, const QString& text) {
    Dialogs::Current().Message(parent, text, QString(), Dialogs::Buttons::Ok);
}

}  // namespace

void ShowAddrReadFailure(QWidget* parent, const mail::AddrReadResult& result,
                         const std::string& path) {
    switch (result.status) {
        case mail::AddrReadResult::Status::Ok: break;
        case mail::AddrReadResult::Status::CannotOpen:
            Show(parent, MailText::kCannotOpenFile.arg(PathText(path)));
            break;
        case mail::AddrReadResult::Status::MissingField:
            Show(parent, MailText::kListIndex.arg(result.missingField));
            break;
    }
}

std::optional<std::vector<mail::AddrEntry>> ReadAddrFileShowingErrors(QWidget* parent,
                                                                      const std::string& path) {
    mail::AddrReadResult result = mail::ReadAddrFile(path);
    if (result.status == mail::AddrReadResult::Status::Ok) return std::move(result.entries);
    ShowAddrReadFailure(parent, result, path);
    return std::nullopt;
}

bool WriteAddrFileShowingErrors(QWidget* parent, const std::string& path,
                                const std::vector<mail::AddrEntry>& entries) {
    std::string error;
    if (mail::WriteAddrFile(path, entries, &error)) return true;
    Show(parent, MailText::kCannotCreateFile.arg(PathText(path)));
    return false;
}
