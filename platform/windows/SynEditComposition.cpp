// The input method's composition. It is shown in the text but is no part of the memo until
// it is committed; it is drawn in the looks the input method gives its segments; started
// over a selection, it takes the selection's place on the screen only, so that giving it
// up brings the selection back and committing replaces the selection in one undo step.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QTextCharFormat>
#include <QTimer>

#include "platform/logic/Cp932.h"
#include "platform/windows/SynEdit.h"
#include "platform/windows/SynEditBatch.h"

namespace {

// Scintilla keeps these indicator numbers for input methods. Two underlines take turns
// from segment to segment: one indicator over two neighbours would draw one long line.
constexpr int kUnderline = QsciScintillaBase::INDIC_IME;
constexpr int kUnderlineNext = QsciScintillaBase::INDIC_IME + 1;
constexpr int kBackground = QsciScintillaBase::INDIC_IME + 2;
constexpr int kForeground = QsciScintillaBase::INDIC_IME_MAX;

long Utf8Length(const QString& text) { return static_cast<long>(text.toUtf8().size()); }

// An indicator value that carries its own colour (Scintilla's BGR order).
long ColourValue(const QColor& c) {
    return QsciScintillaBase::SC_INDICVALUEBIT | (c.blue() << 16) | (c.green() << 8) | c.red();
}

}  // namespace

void SynEdit::inputMethodEvent(QInputMethodEvent* e) {
    NoteAnswer(!e->commitString().isEmpty());
    if (e->commitString().isEmpty())
        ShowPreedit(e);
    else
        Commit(e);
}

void SynEdit::ShowPreedit(QInputMethodEvent* e) {
    const bool wasComposing = preeditLength_ > 0;
    if (!wasComposing && !e->preeditString().isEmpty()) {
        TakeSelectionAway();
        preeditFrom_ = SendScintilla(SCI_GETSELECTIONSTART);
    }
    composing_ = true;
    QsciScintilla::inputMethodEvent(e);
    composing_ = false;
    preeditLength_ = Utf8Length(e->preeditString());
    preeditText_ = e->preeditString();
    if (preeditLength_ > 0) {
        DrawPreeditLooks(*e);
        return;
    }
    PutBackSelection();  // given up: the text is as it was
    // A composition the input method only hid (mozc does on Ctrl+Z) lives on in it, and
    // in Qt, which would commit it at the next change of focus: it is ended there too.
    if (wasComposing && !finishing_) QGuiApplication::inputMethod()->reset();
}

void SynEdit::Commit(QInputMethodEvent* e) {
    Batch batch(*this);
    const std::string commit = FromOutside(e->commitString());
    RemovePreedit();
    PutBackSelection();
    // Typing over a selection is counted as typing beside it: near the bound only.
    if (Refuses(0, static_cast<long long>(cp932::encodedLength(commit)))) return;
    // One undo step, whatever it replaces; a composition that follows starts afresh.
    QInputMethodEvent committed;
    committed.setCommitString(QString::fromStdString(commit), e->replacementStart(), e->replacementLength());
    SendScintilla(SCI_BEGINUNDOACTION);
    QsciScintilla::inputMethodEvent(&committed);
    SendScintilla(SCI_ENDUNDOACTION);
    if (e->preeditString().isEmpty()) return;
    QInputMethodEvent next(e->preeditString(), e->attributes());
    ShowPreedit(&next);
}

void SynEdit::RemovePreedit() {
    if (preeditLength_ == 0) return;
    QInputMethodEvent none;
    composing_ = true;
    QsciScintilla::inputMethodEvent(&none);
    composing_ = false;
    preeditLength_ = 0;
    preeditText_.clear();
}

// The input method is asked to end its composition, and its answer awaited: with mozc,
// ibus clears the composition and commits it itself. Qt's own commit would commit it
// once more when ibus did, and a commit made here alone would leave it alive in the
// input method, to come back at the next change of focus.
void SynEdit::FinishComposition() {
    if (preeditLength_ == 0 || finishing_.has_value()) return;
    const QString shown = preeditText_;
    finishing_ = Finishing{};
    QGuiApplication::inputMethod()->reset();
    AwaitInputMethod();
    const bool committed = finishing_->committed;
    finishing_.reset();
    if (committed) return;
    // No answer, or an input method that drops what it had: what was shown goes in.
    QInputMethodEvent commit;
    commit.setCommitString(shown);
    Commit(&commit);
}

// Waits, taking no keys or clicks meanwhile, until the input method committed or has
// been quiet for a while: longer for its first answer than for a commit that follows
// the clearing of its composition at once.
void SynEdit::AwaitInputMethod() {
    constexpr qint64 kFirstAnswerMs = 300, kFollowingMs = 100, kLongestMs = 1000;
    QElapsedTimer since;
    since.start();
    QEventLoop loop;
    QTimer tick;
    connect(&tick, &QTimer::timeout, &loop, [&] {
        const qint64 quiet = since.elapsed() - finishing_->lastAnswerMs;
        if (finishing_->committed || since.elapsed() > kLongestMs ||
            quiet > (finishing_->lastAnswerMs < 0 ? kFirstAnswerMs : kFollowingMs))
            loop.quit();
    });
    finishing_->clock = &since;
    tick.start(5);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    finishing_->clock = nullptr;
}

void SynEdit::NoteAnswer(bool commit) {
    if (!finishing_ || !finishing_->clock) return;
    finishing_->lastAnswerMs = finishing_->clock->elapsed();
    finishing_->committed = finishing_->committed || commit;
}

// ---- a composition over a selection ---------------------------------------------------------

// Out of the text without an undo record: it comes back before anything is recorded
// again, so the history stays true to the text.
void SynEdit::TakeSelectionAway() {
    if (!SelAvail() || IsRectangle()) return;
    const long start = SendScintilla(SCI_GETSELECTIONSTART), end = SendScintilla(SCI_GETSELECTIONEND);
    replaced_ = {SendScintilla(SCI_GETANCHOR), SendScintilla(SCI_GETCURRENTPOS), RangeUtf8(start, end)};
    ReplaceUnrecorded(start, end, {});
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(start), start);
}

void SynEdit::PutBackSelection() {
    if (replaced_.anchor < 0) return;
    const Replaced back = std::exchange(replaced_, {});
    const long start = std::min(back.anchor, back.caret);
    ReplaceUnrecorded(start, start, back.utf8);
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(back.anchor), back.caret);
}

void SynEdit::ReplaceUnrecorded(long start, long end, const std::string& utf8) {
    composing_ = true;  // no change of the memo's text
    splicing_ = true;   // the same characters come back: no joints to mend
    SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    InsertUtf8Replacing(start, end, utf8);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    splicing_ = false;
    composing_ = false;
}

// ---- the composition's looks ----------------------------------------------------------------

// Setting an indicator's look makes Scintilla lay out every line again (seconds in a large
// wrapped memo), so the looks are set only when they change, not at each composition step.
void SynEdit::SetPreeditIndicatorLooks() {
    const QColor text = textLook_.fore.isValid() ? textLook_.fore : palette().color(QPalette::Text);
    if (preeditLooksSet_ && preeditUnderline_ == text) return;
    preeditLooksSet_ = true;
    preeditUnderline_ = text;
    for (int indicator : {kUnderline, kUnderlineNext}) {
        SendScintilla(SCI_INDICSETSTYLE, indicator, INDIC_COMPOSITIONTHIN);
        SendScintilla(SCI_INDICSETFORE, indicator, text);
    }
    SendScintilla(SCI_INDICSETSTYLE, kBackground, INDIC_FULLBOX);
    SendScintilla(SCI_INDICSETALPHA, kBackground, 255);
    SendScintilla(SCI_INDICSETOUTLINEALPHA, kBackground, 255);
    SendScintilla(SCI_INDICSETUNDER, kBackground, 1);
    SendScintilla(SCI_INDICSETSTYLE, kForeground, INDIC_TEXTFORE);
    for (int indicator : {kBackground, kForeground})
        SendScintilla(SCI_INDICSETFLAGS, indicator, SC_INDICFLAG_VALUEBEFORE);
}

// The looks the input method gives: each segment underlined on its own, the one being
// converted in the colours it names. An input method that names none gets the whole
// composition underlined.
void SynEdit::DrawPreeditLooks(const QInputMethodEvent& e) {
    SetPreeditIndicatorLooks();
    for (int indicator = INDIC_IME; indicator <= INDIC_IME_MAX; ++indicator) {
        SendScintilla(SCI_SETINDICATORCURRENT, indicator);
        SendScintilla(SCI_INDICATORCLEARRANGE, preeditFrom_, preeditLength_);
    }
    const QString preedit = e.preeditString();
    auto fill = [this](int indicator, long value, long from, long length) {
        SendScintilla(SCI_SETINDICATORCURRENT, indicator);
        SendScintilla(SCI_SETINDICATORVALUE, value);
        SendScintilla(SCI_INDICATORFILLRANGE, from, length);
    };
    int underlined = 0;
    for (const QInputMethodEvent::Attribute& a : e.attributes()) {
        if (a.type != QInputMethodEvent::TextFormat || a.length <= 0) continue;
        const QTextCharFormat format = a.value.value<QTextFormat>().toCharFormat();
        const long from = preeditFrom_ + Utf8Length(preedit.left(a.start));
        const long length = Utf8Length(preedit.mid(a.start, a.length));
        if (format.underlineStyle() != QTextCharFormat::NoUnderline)
            fill(underlined++ % 2 ? kUnderlineNext : kUnderline, 1, from, length);
        if (format.hasProperty(QTextFormat::BackgroundBrush))
            fill(kBackground, ColourValue(format.background().color()), from, length);
        if (format.hasProperty(QTextFormat::ForegroundBrush))
            fill(kForeground, ColourValue(format.foreground().color()), from, length);
    }
    if (underlined == 0) fill(kUnderline, 1, preeditFrom_, preeditLength_);
}
