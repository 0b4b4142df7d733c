// Automatic backup on the timer.
#include <QStatusBar>

#include "app/logic/Backup.h"
#include "app/windows/Unit1.h"

void TForm1::AutoBackUpTimerTimer() { MakeBackup(); }

void TForm1::MakeBackup() {
    const QDateTime now = Now();
    const BackupClock clock{now.date().year(), now.date().month(), now.date().day(),
                            now.time().hour(), now.time().minute()};
    DiskBackupFileOps files;
    std::optional<std::string> target = PrepareBackupTarget(MemoFilePath, Settings, clock, files);
    if (!target) return;
    const QString previous = StatusPanels[4]->text();
    StatusPanels[4]->setText(QStringLiteral("自動バックアップ中"));
    statusBar()->repaint();
    // A backup that cannot be written must neither end the program nor bury the user
    // in boxes: the first failure of a target is shown, repeats only after a success.
    bool written = WriteMemoCopy(*target);
    if (backupNotice_.ShouldReport(*target, written)) ShowWriteFailure(*target);
    StatusPanels[4]->setText(previous);
    statusBar()->repaint();
}
