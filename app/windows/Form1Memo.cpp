// The open memo: loading, writing, switching, the history menus and the title.
#include <QAction>
#include <QFileInfo>
#include <sys/stat.h>

#include "app/logic/FileHistory.h"
#include "app/logic/MemoLimits.h"
#include "app/logic/NormalForm.h"
#include "app/logic/PathParts.h"
#include "settings/logic/SettingsFile.h"
#include "app/windows/Form1Recovery.h"
#include "app/windows/Form1Text.h"
#include "app/windows/Unit1.h"
#include "platform/logic/AtomicFile.h"
#include "platform/logic/IniFile.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/SynEdit.h"

namespace {

QString PathText(const std::string& path) { return QString::fromLocal8Bit(path.c_str()); }

std::string PathBytes(const QString& path) { return path.toLocal8Bit().toStdString(); }

bool FileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::uint64_t FileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// The message for a file the editor does not take.
QString RefusalText(MemoFit) { return Form1Text::kTooLarge.arg(LargestMemoFor(AvailableMemory()) >> 20); }

}  // namespace

void TForm1::ShowOpenFailure(const std::string& path) {
    const QString text = memoFit_ == MemoFit::Fits ? Form1Text::kCannotOpen : RefusalText(memoFit_);
    memoFit_ = MemoFit::Fits;
    Dialogs::Current().Message(this, text + PathText(path), QString(), Dialogs::Buttons::Ok);
}

void TForm1::ShowWriteFailure(const std::string& path) {
    Dialogs::Current().Message(this, Form1Text::kCannotWrite + PathText(path), QString(),
                               Dialogs::Buttons::Ok);
}

// A memo too large for the editor is refused before it is read whole (the caller ends
// the program as for a memo that cannot be opened, so it is never written over).
bool TForm1::LoadMemo() {
    std::string bytes, error;
    if (!MemoFileStream.Open(MemoFilePath, &error)) return false;
    const std::uint64_t memory = AvailableMemory();
    memoFit_ = FitOfSize(FileSize(MemoFilePath), memory);
    if (memoFit_ == MemoFit::Fits && !MemoFileStream.ReadAll(&bytes, &error)) return false;
    if (memoFit_ == MemoFit::Fits) memoFit_ = FitOfText(bytes, memory);
    if (memoFit_ != MemoFit::Fits) {
        MemoFileStream.Close();
        return false;
    }
    // The editor holds the text; the byte copy is built again when it is first written.
    // The editor makes every line end CR LF itself (its one look at the line ends): only
    // the last line's end is added here, so the text it holds is the memo's normal form.
    if (!bytes.empty() && bytes.back() != '\r' && bytes.back() != '\n') bytes.append("\r\n", 2);
    SynEdit1->SetText(bytes);
    SynEdit1->MaxTextLength = static_cast<long long>(LargestMemoFor(memory));
    std::string().swap(MemoCopy);
    memoCopyStale_ = true;
    unsavedEdits_ = false;
    return true;
}

const std::string& TForm1::CurrentMemoCopy() {
    if (memoCopyStale_) {
        NormalFormInto(SynEdit1->Text(), MemoCopy);
        memoCopyStale_ = false;
    }
    return MemoCopy;
}

std::string TForm1::MemoBytesOf(std::string document) {
    return IntoNormalForm(SynEdit::TextOf(std::move(document)));
}

bool TForm1::WriteMemoCopy(const std::string& path) {
    std::string error;
    const std::string& bytes = CurrentMemoCopy();
    if (path != MemoFilePath || !MemoFileStream.IsOpen()) return WriteWholeFile(path, bytes, &error);
    // Written in place, a kill halfway would leave a mix of old and new bytes: the new
    // ones are in the recovery copy, on disk, before the first byte changes.
    const bool written =
        MemoFileStream.Rewrite(bytes, &error, [&] { Recovery->SecureInPlaceWrite(bytes); });
    if (written) unsavedEdits_ = false;
    return written;
}

bool TForm1::SaveMemoTo(const std::string& path) {
    if (path == MemoFilePath) {
        switch (SettleOutsideChange()) {
            case OutsideChange::Stop: return false;
            case OutsideChange::Settled: Recovery->MemoWritten(); return true;
            case OutsideChange::None: break;
        }
    }
    bool written = WriteMemoCopy(path);
    if (!written) ShowWriteFailure(path);
    if (written && path == MemoFilePath) Recovery->MemoWritten();
    return written;
}

void TForm1::WriteMemoAtExit() {
    // Unedited, the editor may not hold the memo at all (a switch whose memo could not
    // be read leaves it empty): nothing is written then, as on a refused memo.
    if (endRequested_ || !SynEdit1->Modified()) return;
    // No one can be asked now: another program's change is kept beside the memo, or,
    // when that fails, the recovery copy stays for the next start.
    if (MemoFileStream.IsOpen() && MemoFileStream.ChangedOnDisk()) {
        QString keptAt;
        if (!unsavedEdits_ || !KeepOutsideVersion(&keptAt)) return;
    }
    if (WriteMemoCopy(MemoFilePath)) Recovery->MemoWritten();
}

void TForm1::SwitchMemo(const std::string& path, bool createNew) {
    // The memo being left must be on disk before anything else happens; if it cannot
    // be written we stay on it, text and all.
    if (!SaveMemoTo(MemoFilePath)) return;
    SynEdit1->SetText({});
    MemoCopy.clear();
    memoCopyStale_ = false;
    MemoFileStream.Close();
    MemoFilePath = path;
    std::string error;
    bool opened = (!createNew || MemoFile::CreateEmpty(path, &error)) &&
                  (createNew ? MemoFileStream.Open(path, &error) : LoadMemo());
    if (!opened) {
        ShowOpenFailure(MemoFilePath);
        RequestEnd();
    } else {
        Recovery->OfferAfterLoad();
    }
    AddToFileHistory(Settings.FileHistory, MemoFilePath);
    RefreshHistoryMenus();
    WriteMemoKeysAfterSwitch();
}

void TForm1::WriteMemoKeysAfterSwitch() {
    std::string error;
    IniFile ini = LoadIniFile(IniFilePath, &error);
    SetMemoKeys(ini, MemoFilePath);
    // An existing file we cannot read must not be replaced by the two keys alone.
    if (!error.empty() || !SaveIniFile(IniFilePath, ini, &error))
        Dialogs::Current().Message(
            this, Form1Text::kCannotCreateFile.arg(PathText(IniFilePath)), Form1Text::kAppTitle,
            Dialogs::Buttons::Ok);
}

void TForm1::ChangeMemoExecute() {
    Dialogs::OpenRequest request;
    request.title = Form1Text::kChangeMemoTitle;
    request.proposedPath = PathText(MemoFilePath);
    request.filters = FiltersFromPairs(Form1Text::kOpenFilter);
    Dialogs::OpenResult chosen = Dialogs::Current().OpenFile(this, request);
    if (!chosen.accepted) {
        UpdateTitle();
        return;
    }
    std::string path = PathBytes(chosen.path);
    if (!FileExists(path)) path = CompleteNewMemoPath(path, chosen.filterIndex == 0);
    if (FileExists(path)) {
        QString question = PathText(FileNameOf(path)) + Form1Text::kExistsOpen;
        if (Dialogs::Current().Message(this, question, Form1Text::kCaptionConfirm,
                                       Dialogs::Buttons::OkCancel) != Dialogs::Answer::Ok)
            return;
        SwitchMemo(path, false);
    } else {
        SwitchMemo(path, true);
    }
    UpdateTitle();
}

void TForm1::OpenHistoryEntry(int number) {
    const std::string path = Settings.FileHistory.at(static_cast<std::size_t>(number - 1));
    if (path.empty()) return;
    if (!FileExists(path))
        Dialogs::Current().Message(this, Form1Text::kFileMissing, Form1Text::kCaptionError,
                                   Dialogs::Buttons::Ok);
    else
        SwitchMemo(path, false);
    UpdateTitle();
}

void TForm1::RefreshHistoryMenus() {
    for (int i = 5; i >= 1; --i) {
        const std::string& entry = Settings.FileHistory[static_cast<std::size_t>(i - 1)];
        QString caption = PathText(FileHistoryCaption(i, entry)).replace('&', QStringLiteral("&&"));
        for (QAction* item : {menu_FileHistory[i - 1], popup_FileHistory[i - 1]}) {
            item->setVisible(!entry.empty());
            if (!entry.empty()) item->setText(caption);
        }
    }
}

void TForm1::UpdateTitle() {
    QString title = Form1Text::kTitlePrefix + PathText(MemoFilePath);
    if (SynEdit1->Modified()) title += Form1Text::kModifiedMark;
    setWindowTitle(title);
}

void TForm1::SynEdit1Change() {
    UnDo->setEnabled(SynEdit1->CanUndo());
    ReDo->setEnabled(SynEdit1->CanRedo());
    if (SynEdit1->GutterShowsLineNumbers()) SetGutterDigitsFromLines();
    UpdateTitle();
    memoCopyStale_ = true;
    unsavedEdits_ = true;
    Recovery->TextChanged();
}

void TForm1::SynEdit1TextRefused(long long bytes) {
    Dialogs::Current().Message(
        this, Form1Text::kTextRefused.arg(bytes).arg(SynEdit1->MaxTextLength >> 20),
        Form1Text::kCaptionError, Dialogs::Buttons::Ok);
}

void TForm1::SynEdit1DropFiles(const QStringList& paths) {
    if (paths.isEmpty()) return;
    std::string bytes, error;
    const std::uint64_t memory = AvailableMemory();
    MemoFit fit = FitOfSize(FileSize(PathBytes(paths.first())), memory);
    if (fit == MemoFit::Fits && ReadWholeFile(PathBytes(paths.first()), &bytes, &error))
        fit = FitOfText(bytes, memory);
    if (fit != MemoFit::Fits) {
        Dialogs::Current().Message(this, RefusalText(fit) + paths.first(), Form1Text::kAppTitle,
                                   Dialogs::Buttons::Ok);
        return;
    }
    if (!error.empty()) {
        Dialogs::Current().Message(this, Form1Text::kCannotOpenDropped.arg(paths.first()),
                                   Form1Text::kAppTitle, Dialogs::Buttons::Ok);
        return;
    }
    std::string text = NormalForm(bytes);
    SynEdit1->SetText(text);
    MemoCopy = std::move(text);
    memoCopyStale_ = false;
    unsavedEdits_ = true;
    Recovery->TextChanged();
}
