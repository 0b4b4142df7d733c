// Internal to the editor's source files: the groups an operation's modifications are
// gathered in, and what several of the files share.
#pragma once

#include <QString>

#include "platform/windows/SynEdit.h"

// Holds back the change event while one operation makes several modifications, so the
// window rebuilds its copy of the text once per edit, not once per Scintilla change.
//
// The user's own edits (userEdits) may join a lead byte standing alone with the byte
// after it; once they are done the joints are read again (RepairSeams), inside the same
// undo step as the edit when the text may hold such lead bytes at all.
class SynEdit::Batch {
public:
    explicit Batch(SynEdit& e, bool userEdits = true) : e_(e) {
        if (e_.batchDepth_++ == 0 && userEdits && e_.mayHoldLoneLeads_) {
            e_.SendScintilla(SCI_BEGINUNDOACTION);
            grouped_ = true;
        }
    }
    ~Batch() {
        if (e_.batchDepth_ == 1) e_.RepairSeams();
        if (grouped_) e_.SendScintilla(SCI_ENDUNDOACTION);
        if (--e_.batchDepth_ == 0 && e_.pendingChange_) {
            e_.pendingChange_ = false;
            emit e_.Changed();
        }
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    SynEdit& e_;
    bool grouped_ = false;
};


// QScintilla answers every modification notice by counting the characters from the start
// of the document, so many edits in a row would cost their number times the text's
// length. Edits made under a QuietEdits go unannounced and count as one change.
class SynEdit::QuietEdits {
public:
    explicit QuietEdits(SynEdit& e)
        : e_(e), mask_(e.SendScintilla(SCI_GETMODEVENTMASK)), lines_(e.LineCount()) {
        e_.SendScintilla(SCI_SETMODEVENTMASK, 0L);
    }
    ~QuietEdits() {
        e_.SendScintilla(SCI_SETMODEVENTMASK, mask_);
        ++e_.changeCounter_;
        e_.pendingChange_ = true;  // the surrounding Batch sends Changed
        emit e_.textChanged();
        if (e_.LineCount() != lines_) emit e_.linesChanged();
    }
    QuietEdits(const QuietEdits&) = delete;
    QuietEdits& operator=(const QuietEdits&) = delete;

private:
    SynEdit& e_;
    long mask_;
    int lines_;
};


namespace synedit {

// The private clipboard format: the exact Shift_JIS bytes of the program's own copy.
inline const QString kSjisMime = QStringLiteral("application/x-quillora-shift-jis");

}  // namespace synedit
