// What reaches the editor from outside: keys (reserved keys, typed text filtered to what
// Shift_JIS can hold), input methods, the mouse, drag and drop, and pasted data.
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "platform/logic/Cp932.h"
#include "platform/logic/DisplayBreaks.h"
#include "platform/windows/SynEdit.h"
#include "platform/windows/SynEditBatch.h"

#include "platform/windows/SjisMimeData.h"

namespace {
const QString& kSjisMime = SjisMimeData::kSjisType;
}

// ---- text from outside ---------------------------------------------------------------------

std::string SynEdit::FromOutside(const QString& text) const {
    // toUcs4() reads a lone surrogate as U+FFFD, which is named like any other character
    // the memo cannot hold; toUtf8() would make it a '?' that looks typed.
    const QList<uint> ucs4 = text.toUcs4();
    return FromOutsideUtf8(QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs4.constData()), ucs4.size())
                               .toStdString());
}

std::string SynEdit::FromOutsideUtf8(std::string_view utf8) const {
    std::string kept = cp932::decode(cp932::encodeExternal(utf8));
    RegisterEscapes(kept);
    const std::vector<char32_t> lost = cp932::charsWithoutCode(utf8);
    if (lost.empty()) return kept;
    const bool queued = !withoutCode_.empty();
    for (char32_t c : lost)
        if (std::find(withoutCode_.begin(), withoutCode_.end(), c) == withoutCode_.end()) withoutCode_.push_back(c);
    // Told once the text is in: a paste or drop goes through here before Scintilla
    // inserts what it returns.
    if (!queued) {
        SynEdit* self = const_cast<SynEdit*>(this);  // fromMimeData() is const
        QMetaObject::invokeMethod(self, [self] {
            std::vector<char32_t> chars = std::exchange(self->withoutCode_, {});
            if (!chars.empty()) emit self->CharsWithoutCode(chars);
        }, Qt::QueuedConnection);
    }
    return kept;
}

// ---- keys ----------------------------------------------------------------------------------

void SynEdit::SetReservedKeys(const QList<QKeySequence>& keys) {
    reserved_ = keys;
    QsciCommandSet* commands = standardCommands();
    for (const QKeySequence& seq : keys) {
        if (seq.isEmpty()) continue;
        int key = seq[0].toCombined();
        while (QsciCommand* cmd = commands->boundTo(key)) {
            const bool primary = cmd->key() == key, alternate = cmd->alternateKey() == key;
            if (!primary && !alternate) break;
            if (primary) cmd->setKey(0);
            if (alternate) cmd->setAlternateKey(0);
        }
    }
}

bool SynEdit::IsReserved(const QKeyEvent* e) const {
    if (e->key() == 0 || e->key() == Qt::Key_unknown) return false;
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool symbol = e->key() < Qt::Key_A || (e->key() > Qt::Key_Z && e->key() < 0x80);
    for (const QKeySequence& seq : reserved_) {
        if (seq.isEmpty()) continue;
        QKeyCombination want = seq[0];
        if (want.key() != e->key()) continue;
        // A symbol may need Shift on one layout and not on another.
        Qt::KeyboardModifiers have = symbol ? (mods & ~Qt::ShiftModifier) : mods;
        Qt::KeyboardModifiers need =
            symbol ? (want.keyboardModifiers() & ~Qt::ShiftModifier) : want.keyboardModifiers();
        if (have == need) return true;
    }
    return false;
}

bool SynEdit::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride && IsReserved(static_cast<QKeyEvent*>(e))) {
        FinishComposition();  // the command acts on the text the user sees
        e->ignore();          // let the window's command have it
        return false;
    }
    return QsciScintilla::event(e);
}

void SynEdit::keyPressEvent(QKeyEvent* e) {
    if (IsReserved(e)) {
        e->accept();  // a disabled command's key does nothing at all
        return;
    }
    if (ClipboardKey(e)) return;
    const Qt::KeyboardModifiers jumpMods = e->modifiers() & ~Qt::KeypadModifier;
    if (wordWrap_ && (e->key() == Qt::Key_End || e->key() == Qt::Key_Home) &&
        (jumpMods == Qt::ControlModifier || jumpMods == (Qt::ControlModifier | Qt::ShiftModifier))) {
        // A jump to either end of the text. Scintilla's own command first lays out every
        // line not laid out yet (seconds in a large memo); placing the caret and scrolling
        // to it lays out what is shown, and the idle layout of the rest goes on from where
        // it was.
        const long to = e->key() == Qt::Key_End ? DocLength() : 0;
        const long anchor = (jumpMods & Qt::ShiftModifier) ? SendScintilla(SCI_GETANCHOR) : to;
        SendScintilla(SCI_SETSEL, static_cast<unsigned long>(anchor), to);
        SendScintilla(SCI_CHOOSECARETX);
        ShowCaretAfterLayout();
        return;
    }
    if (e->key() == Qt::Key_Insert && !(e->modifiers() & ~Qt::KeypadModifier))
        emit InsertKeyDown();
    Batch batch(*this);
    StepOverBreak(e);
    Qt::KeyboardModifiers mods = e->modifiers();
    static const int kMoves[] = {Qt::Key_Left,  Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down,
                                 Qt::Key_Home,  Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown};
    if (columnSelect_ && (mods & Qt::ShiftModifier) && !(mods & Qt::AltModifier) &&
        std::find(std::begin(kMoves), std::end(kMoves), e->key()) != std::end(kMoves))
        mods |= Qt::AltModifier;  // Shift+arrows extend a rectangle in column mode
    if (e->key() == Qt::Key_Tab && !(mods & ~Qt::KeypadModifier) && SelAvail()) {
        // Tab types a tab in place of the selection; Scintilla would indent the lines
        // of a selection that spans several.
        SetSelTextExternal("\t");
        return;
    }
    const bool newLine = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
                         !(mods & (Qt::ControlModifier | Qt::AltModifier));
    if (newLine && autoIndent_) {
        NewLineKeepingIndent(e);
        return;
    }
    // A held first half goes with the text that follows it (a key without text has no
    // character for it to be half of).
    QString typed = e->text();
    const QChar held = std::exchange(highSurrogate_, QChar());
    if (!held.isNull() && !typed.isEmpty()) typed.prepend(held);
    if (!typed.isEmpty() && typed.back().isHighSurrogate()) {
        highSurrogate_ = typed.back();
        typed.chop(1);
        if (typed.isEmpty()) {
            e->accept();
            return;
        }
    }
    const std::string kept = FromOutside(typed);
    // Typing over a selection is counted as typing beside it: near the bound only.
    if (!kept.empty() && Refuses(0, static_cast<long long>(cp932::encodedLength(kept)))) {
        e->accept();
        return;
    }
    const QString keptText = QString::fromStdString(kept);
    if (keptText.size() > 1 && keptText.toUcs4().size() > 1) {
        // QScintilla throws on a key event that carries several characters (some input
        // methods send them): type them one by one, as one undoable step.
        SendScintilla(SCI_BEGINUNDOACTION);
        for (char32_t c : keptText.toUcs4()) {
            QKeyEvent one(e->type(), 0, mods, QString::fromUcs4(&c, 1), e->isAutoRepeat());
            QsciScintilla::keyPressEvent(&one);
        }
        SendScintilla(SCI_ENDUNDOACTION);
        e->accept();
        return;
    }
    // Compared as the event's own text: its UTF-8 form would show a lone surrogate as the
    // '?' it becomes here, and Scintilla would get the half itself.
    if (mods == e->modifiers() && keptText == e->text()) {
        QsciScintilla::keyPressEvent(e);
        return;
    }
    QKeyEvent replaced(e->type(), e->key(), mods, QString::fromStdString(kept), e->isAutoRepeat(),
                       static_cast<ushort>(e->count()));
    QsciScintilla::keyPressEvent(&replaced);
    e->setAccepted(replaced.isAccepted());
}

// Shift+Delete, Ctrl+Insert and Shift+Insert cut, copy and paste through the program's
// own clipboard handling, like the window's commands do.
bool SynEdit::ClipboardKey(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_Delete && mods == Qt::ShiftModifier)
        CutToClipboard();
    else if (e->key() == Qt::Key_Insert && mods == Qt::ControlModifier)
        CopyToClipboard();
    else if (e->key() == Qt::Key_Insert && mods == Qt::ShiftModifier)
        PasteFromClipboard();
    else
        return false;
    e->accept();
    return true;
}

// A new line starts with the leading blanks of the line the caret was on, byte for
// byte (tabs stay tabs), as one undoable step with the line break.
void SynEdit::NewLineKeepingIndent(QKeyEvent* e) {
    long pos = SendScintilla(SCI_GETCURRENTPOS);
    long lineStart = MemoLineStart(pos);  // the indent of the memo's line, not of a piece
    std::string_view before = RangeView(lineStart, pos);
    std::string indent(before.substr(0, before.find_first_not_of(" \t")));
    SendScintilla(SCI_BEGINUNDOACTION);
    QsciScintilla::keyPressEvent(e);
    if (!indent.empty()) SendScintilla(SCI_ADDTEXT, static_cast<unsigned long>(indent.size()), indent.c_str());
    SendScintilla(SCI_ENDUNDOACTION);
}

// ---- mouse ---------------------------------------------------------------------------------

bool SynEdit::PointInSelection(const QPoint& p) const {
    if (!SelAvail()) return false;
    long pos = SendScintilla(SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(p.x()),
                             static_cast<long>(p.y()));
    if (pos < 0) return false;
    return pos >= SendScintilla(SCI_GETSELECTIONSTART) && pos < SendScintilla(SCI_GETSELECTIONEND);
}

void SynEdit::ForwardMouse(QMouseEvent* e) {
    Qt::KeyboardModifiers mods = e->modifiers();
    bool addAlt = columnSelect_ && (e->buttons() & Qt::LeftButton || e->button() == Qt::LeftButton);
    // Scintilla under Qt starts a rectangle on Ctrl+Alt with the left button.
    if (addAlt) mods |= Qt::AltModifier | Qt::ControlModifier;
    QMouseEvent copy(e->type(), e->position(), e->scenePosition(), e->globalPosition(), e->button(),
                     e->buttons(), mods, e->pointingDevice());
    switch (e->type()) {
        case QEvent::MouseButtonPress: QsciScintilla::mousePressEvent(&copy); break;
        case QEvent::MouseMove: QsciScintilla::mouseMoveEvent(&copy); break;
        default: QsciScintilla::mouseReleaseEvent(&copy); break;
    }
    e->setAccepted(copy.isAccepted());
}

void SynEdit::mousePressEvent(QMouseEvent* e) {
    FinishComposition();  // a click moves the caret: what was composed stays where it is shown
    if (e->button() == Qt::LeftButton) {
        pressed_ = true;
        pressPoint_ = e->position().toPoint();
        pressInSelection_ = PointInSelection(pressPoint_);
    }
    Batch batch(*this);
    ForwardMouse(e);
}

void SynEdit::mouseMoveEvent(QMouseEvent* e) {
    Batch batch(*this);
    ForwardMouse(e);
}

void SynEdit::mouseReleaseEvent(QMouseEvent* e) {
    {
        Batch batch(*this);
        ForwardMouse(e);
    }
    if (e->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    QPoint d = e->position().toPoint() - pressPoint_;
    if (std::abs(d.x()) <= 4 && std::abs(d.y()) <= 4 && !pressInSelection_ &&
        e->modifiers() == Qt::NoModifier)
        ActivateUriAt(e->position().toPoint());
}

// ---- drag and drop, paste ------------------------------------------------------------------

namespace {

QStringList LocalFiles(const QMimeData* mime) {
    QStringList paths;
    if (!mime || !mime->hasUrls()) return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}

}  // namespace

void SynEdit::dragEnterEvent(QDragEnterEvent* e) {
    if (!LocalFiles(e->mimeData()).isEmpty()) {
        e->acceptProposedAction();
        return;
    }
    QsciScintilla::dragEnterEvent(e);
}

void SynEdit::dragMoveEvent(QDragMoveEvent* e) {
    if (!LocalFiles(e->mimeData()).isEmpty()) {
        e->acceptProposedAction();
        return;
    }
    QsciScintilla::dragMoveEvent(e);
}

void SynEdit::dropEvent(QDropEvent* e) {
    QStringList files = LocalFiles(e->mimeData());
    if (!files.isEmpty()) {
        e->acceptProposedAction();
        emit FilesDropped(files);
        return;
    }
    Batch batch(*this);
    QsciScintilla::dropEvent(e);
}

QByteArray SynEdit::fromMimeData(const QMimeData* source, bool& rectangular) const {
    QByteArray raw = QsciScintilla::fromMimeData(source, rectangular);
    std::string kept;
    if (source->hasFormat(kSjisMime)) {
        kept = cp932::decode(source->data(kSjisMime).toStdString());
        RegisterEscapes(kept);
    } else {
        kept = FromOutsideUtf8(raw.toStdString());
    }
    kept = display::CrLfLineEnds(kept);  // a lone LF in the document is a display break
    // A paste or a drop: past the bound, nothing goes in.
    if (const_cast<SynEdit*>(this)->Refuses(SelLength(), static_cast<long long>(cp932::encodedLength(kept))))
        return {};
    // Where it goes is not known yet: its long lines are cut afresh.
    return QByteArray::fromStdString(Pieced(0, kept));
}

