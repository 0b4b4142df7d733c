// The memo changed on disk by another program while it is open here. Our lock on the file
// is advisory: an editor or a shell may still write it. Such a change is never written
// over silently: without edits of our own the memo is read again, with them the user
// chooses, and keeping their own text first keeps the other version beside the memo.
#include <QApplication>
#include <QDateTime>

#include "app/logic/MemoLimits.h"
#include "app/logic/NormalForm.h"
#include "app/logic/OutsideVersion.h"
#include "app/windows/Form1Recovery.h"
#include "app/windows/Form1Text.h"
#include "app/windows/Unit1.h"
#include "platform/logic/AtomicFile.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/SynEdit.h"

namespace {

QString PathText(const std::string& path) { return QString::fromLocal8Bit(path.c_str()); }

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

void TForm1::CheckOutsideChange() {
    // A box of ours is open: the check comes again after it.
    if (endRequested_ || QApplication::activeModalWidget()) return;
    (void)SettleOutsideChange();
}

TForm1::OutsideChange TForm1::SettleOutsideChange() {
    if (settlingOutsideChange_ || !MemoFileStream.IsOpen() || !MemoFileStream.ChangedOnDisk())
        return OutsideChange::None;
    settlingOutsideChange_ = true;
    OutsideChange outcome = OutsideChange::Settled;
    if (!unsavedEdits_) {
        ReloadMemoKeepingCaret();
    } else if (Dialogs::Current().Message(this, Form1Text::kOutsideChanged.arg(PathText(MemoFilePath)),
                                          Form1Text::kCaptionConfirm, Dialogs::Buttons::YesNo) ==
               Dialogs::Answer::Yes) {
        QString keptAt;
        const bool kept = KeepOutsideVersion(&keptAt);
        Dialogs::Current().Message(
            this, (kept ? Form1Text::kOutsideKept : Form1Text::kOutsideKeepFailed).arg(keptAt),
            kept ? Form1Text::kCaptionDone : Form1Text::kCaptionError, Dialogs::Buttons::Ok);
        outcome = kept ? OutsideChange::None : OutsideChange::Stop;
    } else {
        TakeOutsideVersion();
        outcome = OutsideChange::Stop;
    }
    settlingOutsideChange_ = false;
    return outcome;
}

// The file as the other program left it goes to a new file beside the memo; the memo is
// then held again as it is now, so that the same change is not asked about twice.
bool TForm1::KeepOutsideVersion(QString* keptAt) {
    std::string bytes, error;
    if (!ReadWholeFile(MemoFilePath, &bytes, &error)) {
        *keptAt = PathText(MemoFilePath);
        return false;
    }
    std::string aside;
    for (int attempt = 1; attempt < 100 && (aside.empty() || Exists(aside)); ++attempt)
        aside = OutsideVersionPath(MemoFilePath, StampOf(Now()), attempt);
    *keptAt = PathText(aside);
    if (Exists(aside) || !WriteWholeFile(aside, bytes, &error)) return false;
    // Read once more so that the same bytes touched again later are seen as no change;
    // a failure shows when the memo is written.
    std::string ignored;
    if (MemoFileStream.Open(MemoFilePath, &ignored)) MemoFileStream.ReadAll(&bytes, &ignored);
    return true;
}

// The other version as one undoable edit: Ctrl+Z brings the user's own text back.
void TForm1::TakeOutsideVersion() {
    std::string bytes, error;
    if (!MemoFileStream.Open(MemoFilePath, &error) || !MemoFileStream.ReadAll(&bytes, &error) ||
        FitOfText(bytes, AvailableMemory()) != MemoFit::Fits) {
        ShowNotice(Form1Text::kOutsideReloadFailed);
        return;
    }
    const long long caret = SynEdit1->SelStart();
    SynEdit1->ReplaceRanges({{0, SynEdit1->TextLength()}}, NormalForm(bytes));
    SynEdit1->SetSelStart(std::min(caret, SynEdit1->TextLength()));
    unsavedEdits_ = false;  // the editor holds the file
    Recovery->MemoWritten();
}

void TForm1::ReloadMemoKeepingCaret() {
    const long long caret = SynEdit1->SelStart();
    if (!LoadMemo()) {
        ShowNotice(Form1Text::kOutsideReloadFailed);
        return;
    }
    SynEdit1->SetSelStart(std::min(caret, SynEdit1->TextLength()));
    UpdateTitle();
    ShowNotice(Form1Text::kOutsideReloaded);
}
