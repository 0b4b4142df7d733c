// Automatic backup on the timer.
#include <QStatusBar>

#include "app/logic/Backup.h"
#include "app/logic/PathParts.h"
#include "app/windows/Unit1.h"

void TForm1::AutoBackUpTimerTimer() { MakeBackup(); }

void TForm1::MakeBackup() {
    const QDateTime now = Now();
    const BackupClock clock{now.date().year(), now.date().month(), now.date().day(),
                            now.time().hour(), now.time().minute()};
    DiskBackupFileOps files(MemoFilePath, MemoFileStream.Identity());
    std::optional<std::string> target = PrepareBackupTarget(MemoFilePath, Settings, clock, files);
    if (!target) return;
    const QString previous = StatusPanels[4]->text();
    StatusPanels[4]->setText(QStringLiteral("自動バックアップ中"));
    statusBar()->repaint();
    // A backup that cannot be written must neither end the program nor bury the user
    // in boxes: the first failure of a target is shown, repeats only after a success.
    // Date-and-time names change every minute, so their failures are told apart by the
    // folder, not the name.
    bool written = WriteMemoCopy(*target);
    const std::string key = Settings.BackupType == 0 ? FolderOf(*target) : *target;
    if (backupNotice_.ShouldReport(key, written)) ShowWriteFailure(*target);
    StatusPanels[4]->setText(previous);
    statusBar()->repaint();
}
