// The recovery copy of the open memo, seen from the main window.
#include "app/windows/Form1Recovery.h"

#include <QAbstractEventDispatcher>
#include <QDateTime>
#include <QEvent>
#include <QWindow>
#include <algorithm>
#include <chrono>

#include "app/logic/ChangedLines.h"
#include "app/logic/RecoveryStore.h"
#include "app/logic/RecoveryWriter.h"
#include "app/windows/Form1Text.h"
#include "app/windows/Unit1.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/SynEdit.h"

MemoRecovery::MemoRecovery(TForm1& form)
    : form_(form), folder_(recovery::DefaultFolder()) {
    Clock = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);  // a coarse timer may be late by 5 %: 0.4 s of 8
    connect(&timer_, &QTimer::timeout, this, &MemoRecovery::Tick);
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &MemoRecovery::OnIdle);
    writer_ = std::make_unique<RecoveryWriter>([this] {
        QMetaObject::invokeMethod(this, [this] { OnWriteFinished(); }, Qt::QueuedConnection);
    });
    // What a run killed in the middle of a write left behind.
    recovery::RemoveStaleTemporaries(folder_);
}

MemoRecovery::~MemoRecovery() {
    writer_.reset();  // no news from the writer's thread may reach a half-gone object
}

void MemoRecovery::TextChanged() {
    // Until a write has been timed: 25 MB a second, slow for a disk, not for a large memo.
    schedule_.ExpectWriteMs(form_.SynEdit1->length() / 25000);
    schedule_.Edited(Clock());
    Arm();
}

void MemoRecovery::Arm() {
    std::optional<int64_t> due = schedule_.DueAt();
    if (!due) return;
    const int64_t wait = std::max<int64_t>(0, *due - Clock());
    // The due time only moves later while typing goes on; an armed timer that fires too
    // early re-arms itself, so a keystroke never has to restart it.
    if (!timer_.isActive() || timer_.remainingTime() > wait) timer_.start(static_cast<int>(wait));
}

void MemoRecovery::Tick() {
    std::optional<int64_t> due = schedule_.DueAt();
    if (!due) return;
    if (Clock() < *due) {
        Arm();
        return;
    }
    due_ = true;  // taken when the events waiting now have been handled
}

void MemoRecovery::OnIdle() {
    if (!due_) return;
    due_ = false;
    TakeSnapshot();
}

void MemoRecovery::TakeSnapshot() {
    if (form_.EndRequested() || !schedule_.DueAt()) return;
    RecoveryWriter::Job job;
    job.folder = folder_;
    job.memoPath = form_.MemoFilePath;
    // The only work on this thread: one copy of the editor's buffer, into the storage of
    // the last one. The memo's bytes are made from it on the writer's thread, the way
    // every memo write makes them.
    job.snapshot = form_.Snapshots.Take();
    form_.SynEdit1->CopyDocumentInto(job.snapshot);
    job.makeText = &TForm1::MemoBytesOf;
    if (asidePending_) job.moveAsideFirst = StampNow();
    job.tag = epoch_;
    schedule_.Started(Clock());
    writer_->Submit(std::move(job));
}

std::optional<RecoveryWriter::Result> MemoRecovery::TakeResult() {
    std::optional<RecoveryWriter::Result> result = writer_->TakeResult();
    if (result) form_.KeepSnapshotStorage(std::move(result->snapshot));
    return result;
}

void MemoRecovery::OnWriteFinished() {

    std::optional<RecoveryWriter::Result> result = TakeResult();
    if (!result || result->tag != epoch_) return;
    if (result->movedAside) asidePending_ = false;
    // A failed write is tried again later; the user hears of it once, not at every try.
    NoteOutcome(result->ok);
    schedule_.Finished(result->ok, Clock());
    Arm();
}

void MemoRecovery::NoteOutcome(bool ok) {
    if (ok == !failing_) return;
    failing_ = !ok;
    if (failing_)  // stays until copies work again
        form_.ShowNotice(Form1Text::kRecoveryFailing.arg(QString::fromLocal8Bit(folder_.c_str())), 0);
    else
        form_.ShowNotice(Form1Text::kRecoveryWorksAgain);
}

void MemoRecovery::SecureInPlaceWrite(const std::string& bytes) {
    Forget();  // a copy finishing later must not take the place of this one
    std::string error;
    if (asidePending_ && recovery::CopyExists(folder_, form_.MemoFilePath) &&
        !recovery::MoveCopyAside(folder_, form_.MemoFilePath, StampNow(), nullptr, &error)) {
        NoteOutcome(false);
        return;
    }
    asidePending_ = false;
    NoteOutcome(recovery::WriteCopy(folder_, form_.MemoFilePath, bytes, &error));
}

void MemoRecovery::WaitForWrite() {
    writer_->Wait();
    OnWriteFinished();
}

void MemoRecovery::Forget() {
    writer_->Wait();
    (void)TakeResult();
    ++epoch_;
    schedule_.Clear();
    due_ = false;
    timer_.stop();
}

void MemoRecovery::MemoWritten() {
    Forget();  // whatever the writer had under way is older than the memo now on disk
    std::string error;
    if (!asidePending_)
        recovery::RemoveCopy(folder_, form_.MemoFilePath, &error);
    else if (!recovery::CopyExists(folder_, form_.MemoFilePath) ||
             recovery::MoveCopyAside(folder_, form_.MemoFilePath, StampNow(), nullptr, &error))
        asidePending_ = false;
}

void MemoRecovery::OfferAfterLoad() {
    Forget();
    asidePending_ = false;
    recovery::Record copy;
    switch (recovery::ReadCopy(folder_, form_.MemoFilePath, &copy)) {
        case recovery::Found::None: return;
        case recovery::Found::Unusable: PutAsideUnusable(); return;  // kept, never offered
        case recovery::Found::Copy: break;
    }
    std::string error;
    if (copy.text == form_.CurrentMemoCopy()) {  // nothing in it the memo lacks
        recovery::RemoveCopy(folder_, form_.MemoFilePath, &error);
        return;
    }
    const QString question =
        Form1Text::kRecoveryQuestion + '\n' + QString::fromLocal8Bit(form_.MemoFilePath.c_str());
    if (Dialogs::Current().Message(&form_, question, Form1Text::kCaptionConfirm,
                                   Dialogs::Buttons::YesNo) == Dialogs::Answer::Yes)
        Restore(copy.text);
    else
        PutAside();
}

void MemoRecovery::OfferOnceShown() { form_.installEventFilter(this); }

// The window's native side exists once it is shown; it is on the screen, placed by the
// window manager, when it is first exposed.
bool MemoRecovery::eventFilter(QObject* watched, QEvent* event) {
    QWindow* window = form_.windowHandle();
    if (watched == &form_ && event->type() == QEvent::Show && window) {
        form_.removeEventFilter(this);
        window->installEventFilter(this);
    } else if (watched == window && event->type() == QEvent::Expose && window->isExposed()) {
        window->removeEventFilter(this);
        QMetaObject::invokeMethod(this, [this] { OfferAfterLoad(); }, Qt::QueuedConnection);
    }
    return false;
}

// A copy that cannot be read may still hold the user's text: it is kept, and the user
// is told where.
void MemoRecovery::PutAsideUnusable() {
    std::string asidePath, error;
    if (!recovery::MoveCopyAside(folder_, form_.MemoFilePath, StampNow(), &asidePath, &error)) {
        asidePending_ = true;
        asidePath = folder_ + "/" + recovery::FileNameFor(form_.MemoFilePath);
    }
    Dialogs::Current().Message(&form_, Form1Text::kRecoveryAside + QString::fromLocal8Bit(asidePath.c_str()),
                               Form1Text::kCaptionWarning, Dialogs::Buttons::Ok);
}

void MemoRecovery::PutAside() {
    std::string error;
    if (!recovery::MoveCopyAside(folder_, form_.MemoFilePath, StampNow(), nullptr, &error))
        asidePending_ = true;
}

void MemoRecovery::Restore(const std::string& text) {
    // One edit over the lines that differ: undo gives back the memo as the file holds it,
    // the file itself is left alone until the memo is next written, and a few lines
    // typed into a large memo cost no more than those lines. The caret stays where
    // opening the memo put it (at start-up, where the last run left it).
    SynEdit& editor = *form_.SynEdit1;
    const long long caret = editor.SelStart();
    const memo::ChangedStretch changed = memo::ChangedLines(form_.CurrentMemoCopy(), text);
    editor.ReplaceRanges({{static_cast<long long>(changed.from), static_cast<long long>(changed.oldLength)}},
                         std::string_view(text).substr(changed.from, changed.newLength));
    editor.SetSelStart(std::min(caret, editor.TextLength()));
    // The copy on disk holds exactly this text.
    schedule_.Clear();
    timer_.stop();
}

recovery::Stamp StampOf(const QDateTime& t) {
    return {t.date().year(), t.date().month(),  t.date().day(),
            t.time().hour(), t.time().minute(), t.time().second()};
}

recovery::Stamp MemoRecovery::StampNow() const { return StampOf(form_.Now()); }
