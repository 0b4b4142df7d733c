// Looking back through the memo's backups: the command that opens the window, and the
// restore it asks of the editor.
#include <QAction>

#include "app/logic/NormalForm.h"
#include "app/windows/BackupHistoryDlg.h"
#include "app/windows/Form1Recovery.h"
#include "app/windows/Unit1.h"
#include "platform/windows/SynEdit.h"

void TForm1::RestoreBackupExecute() {
    WaitForBackup();  // a copy being written is listed whole
    TBackupHistoryDlg::Request request;
    request.memoPath = MemoFilePath;
    request.recoveryFolder = Recovery->Folder();
    request.heldMemo = MemoFileStream.Identity();
    // One copy of the editor's buffer on this thread, into storage kept from the copies
    // of the backups and the recovery copy when there is some; the memo's bytes are made
    // on the worker.
    request.copyDocument = [this](std::string& into) { SynEdit1->CopyDocumentInto(into); };
    request.documentBytes = static_cast<std::size_t>(SynEdit1->length()) + 1;
    request.storage = Snapshots.Take();
    request.makeText = &TForm1::MemoBytesOf;
    request.font = SynEdit1->TextLook().font;
    request.tabWidth = Settings.TabWidth;
    request.restore = [this](const std::string& bytes) { return RestoreBackupText(bytes); };
    BackupHistoryDlg->Run(std::move(request));
}

bool TForm1::RestoreBackupText(const std::string& bytes) {
    // The text as opening the backup as a memo would give it: its lines, each ended.
    const std::string text = NormalForm(bytes);
    const uint64_t before = SynEdit1->ChangeCounter();
    // One edit over the whole text, as a recovered copy goes in: undo brings back the
    // text of before, and the memo file is left alone until the memo is next written.
    SynEdit1->ReplaceRanges({{0, SynEdit1->TextLength()}}, text);
    if (SynEdit1->ChangeCounter() == before) return false;  // refused: the user was told
    SynEdit1->SetSelStart(0);
    return true;
}
