// The main window's recovery copy: what the window does so that a killed program or a
// lost session costs no more than a few seconds of typing.
//
// Every edit makes a copy due (RecoverySchedule). When it is due, the text is copied at
// the next idle moment, cheaply, on the window's thread; turning it into the memo's bytes
// and writing it happen on the writer's thread. Writing the memo itself removes the copy.
// Opening a memo that has a copy which differs from the file offers to restore it.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/logic/RecoveryFile.h"
#include "app/logic/RecoverySchedule.h"
#include "app/logic/RecoveryWriter.h"

class TForm1;
class QDateTime;

// A local date and time as file names carry it.
recovery::Stamp StampOf(const QDateTime& time);

class MemoRecovery : public QObject {
public:
    // The copies live in the user's state folder (recovery::DefaultFolder).
    explicit MemoRecovery(TForm1& form);
    ~MemoRecovery() override;

    // The text of the open memo changed (an edit or a dropped file).
    void TextChanged();
    // The open memo was written: its copy is no longer needed.
    void MemoWritten();
    // A memo was just opened: its copy, if it has one, is offered or put aside.
    void OfferAfterLoad();
    // The memo opened at start-up: the offer waits until the main window is on the
    // screen, so that the question shows over it.
    void OfferOnceShown();
    // The memo's new bytes are about to be written over the file in place: they go into
    // the copy first, flushed to disk, so that a kill halfway through the write leaves a
    // copy the next start offers. Waits for any copy under way.
    void SecureInPlaceWrite(const std::string& bytes);

    const std::string& Folder() const { return folder_; }
    // Milliseconds of a monotonic clock; tests put their own in place.
    std::function<int64_t()> Clock;
    // The timer's work: once the copy is due it is taken at the next idle moment.
    void Tick();
    // Waits for the write under way, if any, and takes its result.
    void WaitForWrite();
    const RecoverySchedule& Schedule() const { return schedule_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnIdle();
    void TakeSnapshot();
    void OnWriteFinished();
    // Tells the user once when copies stop being written, and once when they work again.
    void NoteOutcome(bool ok);
    std::optional<RecoveryWriter::Result> TakeResult();
    void Arm();
    void Forget();
    void PutAside();
    void PutAsideUnusable();
    void Restore(const std::string& text);
    recovery::Stamp StampNow() const;

    TForm1& form_;
    std::string folder_;
    RecoverySchedule schedule_;
    QTimer timer_;
    bool due_ = false;
    // Bumped whenever the copies written so far stop mattering (memo written, another
    // memo opened): a write finishing later is then ignored.
    uint64_t epoch_ = 1;
    // A copy the user declined could not be moved aside yet: it must go before a new
    // copy may take its name.
    bool asidePending_ = false;
    bool failing_ = false;
    std::unique_ptr<RecoveryWriter> writer_;
};
