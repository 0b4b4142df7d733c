// Looking back through the memo's backups: the command that opens the window, and the
// restore it asks of the editor.
#include <QAction>

#include "app/logic/ChangedLines.h"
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
    request.restore = [this](const std::string& bytes, const std::string& memo) {
        return RestoreBackupText(bytes, memo);
    };
    backupHistoryOpenedAt_ = SynEdit1->ChangeCounter();
    BackupHistoryDlg->Run(std::move(request));
}

bool TForm1::RestoreBackupText(const std::string& bytes, const std::string& memo) {
    // The text as opening the backup as a memo would give it: its lines, each ended.
    const std::string text = NormalForm(bytes);
    // One edit over the lines that differ, as a recovered copy goes in: undo brings back
    // the text of before, the memo file is left alone until the memo is next written, and
    // a backup that differs in a few lines costs no more than those. That needs the
    // editor to hold exactly the bytes compared: unchanged since, and with its last line
    // ended (the memo's form adds that end, which the editor may lack).
    SynEdit::Range range{0, SynEdit1->TextLength()};
    std::string_view replacement = text;
    if (SynEdit1->ChangeCounter() == backupHistoryOpenedAt_ &&
        static_cast<std::size_t>(range.length) == memo.size()) {
        memo::ChangedStretch changed = memo::ChangedLines(memo, text);
        // The same text: its last line for itself, so that the restore is still an edit.
        if (changed.oldLength == 0 && changed.newLength == 0 && !text.empty()) {
            const std::size_t lastLine = text.rfind('\n', text.size() - 2);
            changed.from = lastLine == std::string::npos ? 0 : lastLine + 1;
            changed.oldLength = changed.newLength = text.size() - changed.from;
        }
        range = {static_cast<long long>(changed.from), static_cast<long long>(changed.oldLength)};
        replacement = replacement.substr(changed.from, changed.newLength);
    }
    if (range.length == 0 && replacement.empty()) return true;  // both empty
    const uint64_t before = SynEdit1->ChangeCounter();
    SynEdit1->ReplaceRanges({range}, replacement);
    if (SynEdit1->ChangeCounter() == before) return false;  // refused: the user was told
    SynEdit1->SetSelStart(0);
    return true;
}
