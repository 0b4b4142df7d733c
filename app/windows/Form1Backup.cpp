// Automatic backup on the timer.
#include <QStatusBar>

#include "app/logic/Backup.h"
#include "app/logic/PathParts.h"
#include "app/windows/BackupHistoryDlg.h"
#include "app/windows/Unit1.h"
#include "platform/windows/SynEdit.h"

void TForm1::AutoBackUpTimerTimer() { MakeBackup(); }

void TForm1::MakeBackup() {
    // A copy still being written goes to disk first: every tick's copy is made, in order,
    // and the names the rotation moves are never being written.
    WaitForBackup();
    const QDateTime now = Now();
    const BackupClock clock{now.date().year(), now.date().month(), now.date().day(),
                            now.time().hour(), now.time().minute()};
    DiskBackupFileOps files(MemoFilePath, MemoFileStream.Identity());
    std::optional<std::string> target = PrepareBackupTarget(MemoFilePath, Settings, clock, files);
    if (!target) return;
    panelBeforeBackup_ = StatusPanels[4]->text();
    selectionPanelDue_ = false;
    backupUnderWay_ = true;
    StatusPanels[4]->setText(QStringLiteral("自動バックアップ中"));
    statusBar()->repaint();
    // The text as it is at the tick; the only work on this thread is one copy of the
    // editor's buffer, into kept storage.
    BackupWriter::Job job{*target, Snapshots.Take(), &TForm1::MemoBytesOf};
    SynEdit1->CopyDocumentInto(job.snapshot);
    backupWriter_->Start(std::move(job));
}

void TForm1::WaitForBackup() {
    if (std::optional<BackupWriter::Result> result = backupWriter_->Wait())
        BackupWritten(std::move(*result));
}

void TForm1::BackupWritten(BackupWriter::Result result) {
    KeepSnapshotStorage(std::move(result.snapshot));
    backupUnderWay_ = false;
    // A backup that cannot be written must neither end the program nor bury the user
    // in boxes: the first failure of a target is shown, repeats only after a success.
    // Date-and-time names change every minute, so their failures are told apart by the
    // folder, not the name.
    const std::string key = Settings.BackupType == 0 ? FolderOf(result.target) : result.target;
    if (backupNotice_.ShouldReport(key, result.ok)) ShowWriteFailure(result.target);
    // The selection may have changed while the copy was written; then its count is due.
    StatusPanels[4]->setText(selectionPanelDue_ ? SelectionPanel() : panelBeforeBackup_);
    statusBar()->repaint();
    // A tick while the backups are being looked through: the new copy joins the list.
    if (result.ok && BackupHistoryDlg && BackupHistoryDlg->isVisible()) BackupHistoryDlg->Relist();
}
