// Helpers for window tests over the editor: the message boxes answered and recorded, and
// Shift_JIS test text written in UTF-8 for reading.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "platform/logic/Cp932.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/SynEdit.h"

namespace edittest {

struct ShownMessage {
    QString text;
    QString caption;
    bool operator==(const ShownMessage&) const = default;
};

// Answers every box with OK and records what was shown; in place for its lifetime.
class RecordingDialogs : public Dialogs {
public:
    RecordingDialogs() { Dialogs::SetCurrent(this); }
    ~RecordingDialogs() override { Dialogs::SetCurrent(nullptr); }

    Answer Message(QWidget*, const QString& text, const QString& caption, Buttons) override {
        messages.push_back({text, caption});
        return Answer::Ok;
    }
    OpenResult OpenFile(QWidget*, const OpenRequest&) override { return {}; }

    std::vector<ShownMessage> messages;
};

inline std::string Sjis(const char* utf8) { return cp932::encode(utf8); }

// Selects length bytes from offset, the way the user's drag from left to right would.
inline void Select(SynEdit& e, long long offset, long long length) {
    e.SetSelStart(offset);
    e.SetSelLength(length);
}

// The texts the editor goes back through when undone step by step until it can't.
inline std::vector<std::string> UndoTrail(SynEdit& e) {
    std::vector<std::string> trail;
    while (e.CanUndo()) {
        e.Undo();
        trail.push_back(e.Text());
    }
    return trail;
}

}  // namespace edittest
