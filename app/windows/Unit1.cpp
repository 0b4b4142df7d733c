#include "app/windows/Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QThread>
#include <stdexcept>

#include "app/logic/FileHistory.h"
#include "settings/logic/PasswordProtector.h"
#include "settings/logic/SettingsFile.h"
#include "app/logic/StartCursor.h"
#include "app/windows/BackupHistoryDlg.h"
#include "app/windows/Form1Recovery.h"
#include "app/windows/Form1Text.h"
#include "editing/windows/FindReplace.h"
#include "mail/windows/MailSender.h"
#include "platform/logic/MemoFile.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/SynEdit.h"

namespace {

int DecimalDigits(int n) {
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

TForm1::TForm1(std::string programDir, QWidget* parent)
    : QMainWindow(parent), programDir_(std::move(programDir)) {
    // 1. the window and its components
    BuildWindow();
    Recovery = std::make_unique<MemoRecovery>(*this);
    snapshotRelease_.setSingleShot(true);
    connect(&snapshotRelease_, &QTimer::timeout, this, [this] { Snapshots.Release(); });
    backupWriter_ = std::make_unique<BackupWriter>([this] {
        QMetaObject::invokeMethod(
            this, [this] { if (auto r = backupWriter_->TakeResult()) BackupWritten(std::move(*r)); },
            Qt::QueuedConnection);
    });
    // 2.-3. empty state; the settings file sits next to the program
    MemoFilePath.clear();
    IniFilePath = programDir_ + std::string(kSettingsFileName);
    // 4.-6.
    CreateSettingsFileIfMissing();
    LoadSettingsFromFile();
    ApplySettings();
    // 7.-8. the memo named by the settings; a missing one starts empty
    std::string ignored;
    MemoFile::CreateEmpty(MemoFilePath, &ignored);  // a failure shows up when opening
    // 9.
    AddToFileHistory(Settings.FileHistory, MemoFilePath);
    RefreshHistoryMenus();
    // 10.
    if (!LoadMemo()) {
        ShowOpenFailure(MemoFilePath);
        RequestEnd();
    } else {
        Recovery->OfferOnceShown();  // text a run that did not close left unwritten
    }
    // 11.-15.
    UpdateTitle();
    PlaceStartCursor();
    TurnBackExecute();
    if (SynEdit1->GutterShowsLineNumbers()) SetGutterDigitsFromLines();
    TurnBackExecute();
    // 16. the address book file; a failure here stays silent
    MemoFile::CreateEmpty(Settings.AddrFile, &ignored);
    // The about box comes after the main window's own construction.
    BuildShellCommands();
    CreateSettingDlg();
    // the windows of the mail commands
    CreateMailWindows();
    // Printing, the preview's commands and the page setup dialog.
    BuildPrintComponents();
    BackupHistoryDlg = new TBackupHistoryDlg(this);
    OutsideChangeTimer->start();
    StartClock();
}

void TForm1::KeepSnapshotStorage(std::string storage) {
    Snapshots.Give(std::move(storage));
    snapshotRelease_.start(SnapshotKeepMs);
}

TForm1::~TForm1() {
    backupWriter_.reset();  // no news from the writer's thread may reach a half-gone window
}

void TForm1::PlaceStartCursor() {
    const auto length = static_cast<std::size_t>(SynEdit1->TextLength());
    const auto lastLineStart = static_cast<std::size_t>(SynEdit1->OffsetAfterLastCrLf());
    SynEdit1->SetSelStart(
        static_cast<long long>(CaretOffsetForStartCursor(length, lastLineStart, startCursor_)));
}

void TForm1::SetGutterDigitsFromLines() {
    const bool empty = SynEdit1->length() == 0;  // runs per keystroke: no whole-text pass
    SynEdit1->SetGutterDigitCount(empty ? 1 : DecimalDigits(SynEdit1->LineCount()));
}

void TForm1::RequestEnd() {
    if (endRequested_) return;
    endRequested_ = true;
    // Stops the running message loop once the current handler returns. During
    // construction no loop runs yet: the caller looks at EndRequested(), and an exit
    // now would make every later loop return at once.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

void TForm1::menu_CloseClick() { close(); }

void TForm1::closeEvent(QCloseEvent* e) {
    if (endRequested_) {  // ending at once: nothing is written
        e->accept();
        return;
    }
    WaitForBackup();  // its failure, if any, is told before the window goes
    // A running send is cancelled first; the window closes once it has ended.
    if (CancelMailForClose()) {
        e->ignore();
        return;
    }
    // A memo that cannot be written keeps the program open with the text in the editor:
    // the user can free the file or the disk and close again.
    if (!SaveMemoTo(MemoFilePath)) {
        e->ignore();
        return;
    }
    try {
        SaveSettings();
    } catch (const std::runtime_error& error) {
        Dialogs::Current().Message(this, QString::fromUtf8(error.what()), Form1Text::kAppTitle,
                                   Dialogs::Buttons::Ok);
        e->ignore();
        return;
    }
    MemoFileStream.Close();
    e->accept();
}
