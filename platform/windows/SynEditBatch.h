// Internal to the editor's source files: the groups an operation's modifications are
// gathered in, and what several of the files share.
#pragma once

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
        if (e_.batchDepth_ == 1) e_.ResumeWrapping();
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

