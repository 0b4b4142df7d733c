#include "shell/windows/ShellCommands.h"

#include <QFile>

#include "platform/logic/Cp932.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/ShellOpen.h"
#include "platform/windows/SynEdit.h"
#include "shell/logic/ShellLaunchErrors.h"
#include "shell/logic/WebSearchServices.h"

namespace shell {

namespace {

// A selection shorter than one character warns and stops the command.
bool WarnWithoutSelection(QWidget* parent, const std::string& selected) {
    if (!selected.empty()) return false;
    Dialogs::Current().Message(parent, QStringLiteral("文字が選択されていません"),
                               QStringLiteral("警告"), Dialogs::Buttons::Ok);
    return true;
}

}  // namespace

void WebSearchExecute(QWidget* parent, const SynEdit& editor, int selSearchList) {
    const std::string selected = editor.SelText();
    if (WarnWithoutSelection(parent, selected)) return;
    const WebSearchService* service = WebSearchServiceAt(selSearchList);
    if (!service) return;
    // The address is plain ASCII: the selection's bytes are percent-encoded where a URL
    // cannot carry them.
    ShellOpener::Current().Open(QString::fromLatin1(WebSearchUrl(*service, selected)));
}

void OpenFolderExecute(QWidget* parent, const SynEdit& editor) {
    const std::string selected = editor.SelText();
    if (WarnWithoutSelection(parent, selected)) return;
    // The selection as the user reads it; a path on this desktop is Unicode text.
    const QString target = QString::fromStdString(cp932::decode(selected));
    const int code = ShellLaunchCode(ShellOpener::Current().OpenWithReason(target));
    if (const ShellLaunchError* error = ShellLaunchErrorFor(code))
        Dialogs::Current().Message(parent, QString::fromUtf8(error->message.data(),
                                                             static_cast<int>(error->message.size())),
                                   QStringLiteral("エラー"), Dialogs::Buttons::Ok);
}

void HelpExecute(const std::string& programDir) {
    const std::string path = programDir + kHelpFileName;
    ShellOpener::Current().Open(QFile::decodeName(QByteArray::fromStdString(path)));
}

}  // namespace shell
