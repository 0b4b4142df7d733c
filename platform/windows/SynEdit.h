// The memo editor: QScintilla underneath, a Shift_JIS byte model on top.
//
// A line longer than a few thousand characters is shown in pieces, each ended by a break
// that exists only on screen (DisplayBreaks.h); nothing this class offers counts them.
//
// Scintilla holds UTF-8 with CR LF line ends; everything this class offers speaks
// Shift_JIS bytes and byte offsets into the text with CR LF counting two. The CP932
// codec is a bijection, so Text() returns exactly the bytes that SetText() was given
// (line ends normalised to CR LF), whatever they were.
#pragma once

#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QFont>
#include <QKeySequence>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/windows/SelectionExtent.h"

#include "platform/logic/DisplaySplice.h"
#include "platform/logic/OffsetIndex.h"

class SynEdit : public QsciScintilla {
    Q_OBJECT

public:
    enum class ScrollBars { None, Vertical, Both };

    // Style numbers of the container lexer that marks URIs.
    static constexpr int kStyleText = 0;
    static constexpr int kStyleUri = 1;
    static constexpr int kStyleVisitedUri = 2;
    static constexpr int kStyleTextBreak = 3;  // looks like kStyleText; see WrapStyling.h

    explicit SynEdit(QWidget* parent = nullptr);

    // --- the byte model ---------------------------------------------------------------
    // Pastes, drops and replacements that would make the text longer than this (in
    // Shift_JIS bytes; 0: no bound) are refused whole, with TextRefused.
    long long MaxTextLength = 0;
    std::string Text() const;
    // The document as the editor holds it, copied into `into` (whose storage is reused)
    // without rearranging the editor's buffer: the cheapest snapshot of the text, which
    // TextOf() turns into Text() on any thread, in the copy's own storage.
    void CopyDocumentInto(std::string& into) const;
    static std::string TextOf(std::string documentCopy);
    // Replaces the whole text. Not an edit: no change event, undo emptied, not modified,
    // caret at the start.
    void SetText(std::string_view sjis);
    long long TextLength() const;  // in Shift_JIS bytes
    // The bytes of [from, to), widened to whole characters; *start receives the offset
    // they begin at. Reads only that part of the document.
    std::string TextBetween(long long from, long long to, long long* start) const;
    int LineCount() const;
    // The offset just after the last CR LF of the text (0 when it has none), found from
    // the last line up, without reading the text.
    long long OffsetAfterLastCrLf() const;

    long long SelStart() const;
    long long SelLength() const;
    std::string SelText() const;
    bool SelAvail() const;
    SelectionExtent Extent() const;
    // The change from a stream selection `from` of the same text to the current one, when
    // one end stayed and the text between the other end's two places is shorter than
    // the current selection; nullopt otherwise (then the selection is read whole).
    std::optional<SelectionStep> StepFrom(const SelectionExtent& from) const;
    // Caret at the offset, nothing selected.
    void SetSelStart(long long offset);
    // Keeps the selection's start, moves its end.
    void SetSelLength(long long length);
    // Replaces the selection (or inserts at the caret) as one undoable step; the caret
    // ends after the new text with nothing selected.
    void SetSelTextExternal(std::string_view sjis);
    // Replaces byte ranges of the current text by the same bytes, as one undoable step
    // with one change event; the caret ends after the last replacement. Offsets are in
    // the text before any of the replacements; ranges must be sorted and must not overlap.
    struct Range {
        long long start;
        long long length;
    };
    void ReplaceRanges(const std::vector<Range>& ranges, std::string_view replacement);

    // One undoable step each, with one change event.
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    void ClearSelection();
    void SelectAllText();

    int CaretX() const;  // 1-based byte column, beyond the line end too
    int CaretY() const;  // 1-based line
    bool InsertMode() const;
    bool Modified() const;
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    void ClearUndo();
    // Ends a composition under way by committing what it shows, so that a command sees,
    // and undo takes back, the text the user sees.
    void FinishComposition();
    // Bumped on every modification; lets idle-time readers cache what they computed.
    uint64_t ChangeCounter() const { return changeCounter_; }
    // Scintilla position of a Shift_JIS offset and back.
    long PositionOfOffset(long long offset) const;
    long long OffsetOfPosition(long position) const;

    // --- settings that need more than one Scintilla call ---------------------------------
    void SetColumnSelect(bool on);
    bool ColumnSelect() const { return columnSelect_; }
    void SetScrollBars(ScrollBars bars);
    ScrollBars GetScrollBars() const { return scrollBars_; }
    void SetWordWrap(bool on);
    bool WordWrap() const { return wordWrap_; }
    void SetGutter(bool visible, int width, bool lineNumbers);
    void SetGutterDigitCount(int digits);
    bool GutterShowsLineNumbers() const { return gutterVisible_ && gutterLineNumbers_; }
    int GutterDigitCount() const { return gutterDigits_; }
    void SetRightEdgeColumn(int column);  // 0: none
    void SetExtraLineSpacing(int pixels);
    void SetAutoIndent(bool on) { autoIndent_ = on; }
    bool AutoIndent() const { return autoIndent_; }

    // Look of a style: the text (kStyleText) and the two URI styles. An invalid back
    // colour means "none": the text background shows through.
    struct Look {
        QFont font;
        QColor fore;
        QColor back;
        bool bold = false, italic = false, underline = false;
    };
    void SetTextLook(const Look& look);  // also the base of every other style
    void SetUriLook(int style, const Look& look);
    void SetGutterLook(const Look& look);
    void SetSelectionColors(const QColor& fore, const QColor& back);
    void SetCaretLineColor(const QColor& color);  // invalid: no caret line
    void SetRightEdgeColor(const QColor& color);
    // The looks as last set (printing draws the text with them), and a new font for the
    // text and both URI styles with their colours and emphasis kept.
    const Look& TextLook() const { return textLook_; }
    const Look& UriLook(int style) const { return style == kStyleVisitedUri ? visitedLook_ : uriLook_; }
    void SetTextFont(const QFont& font);

    // Keys that belong to the window's commands: they never reach Scintilla, whether
    // the command is enabled or not.
    void SetReservedKeys(const QList<QKeySequence>& keys);

    // URIs opened by a click in this run (drawn with the visited style).
    const std::set<std::string>& VisitedUris() const { return visited_; }
    // Opens the URI under a point the way a plain click does; false when none is there.
    bool ActivateUriAt(const QPoint& point);

signals:
    void Changed();                          // after every edit that enters the undo history
    void FilesDropped(const QStringList& paths);
    // Text that would have made the text longer than MaxTextLength was not taken; bytes is
    // the length of what was refused, in Shift_JIS.
    void TextRefused(long long bytes);
    void UriActivated(const QString& target);  // the shell should open this
    void InsertKeyDown();
    void Scrolled();
    // Text from outside (keys, input method, paste, drop) held characters that Shift_JIS
    // has no code for: each went in as '?'. Sent once the text is in, each character once.
    void CharsWithoutCode(const std::vector<char32_t>& chars);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;

private:
    class Batch;  // groups the change events of one operation into one
    friend class Batch;

    const char* Buffer() const;
    long DocLength() const;
    std::string RangeUtf8(long start, long end) const;
    void InsertUtf8Replacing(long start, long end, const std::string& utf8);
    // Whether an edit taking removed bytes out and putting added ones in passes
    // MaxTextLength; emits TextRefused when it does not.
    bool Refuses(long long removed, long long added);
    void RegisterEscapes(std::string_view utf8) const;
    // Text from outside as it goes in: what Shift_JIS cannot hold replaced, and noted.
    std::string FromOutside(const QString& text) const;
    std::string FromOutsideUtf8(std::string_view utf8) const;
    bool IsReserved(const QKeyEvent* e) const;
    bool ClipboardKey(QKeyEvent* e);
    // The input method's composition (SynEditComposition.cpp).
    void ShowPreedit(QInputMethodEvent* e);
    void Commit(QInputMethodEvent* e);
    void RemovePreedit();
    void TakeSelectionAway();
    void PutBackSelection();
    void ReplaceUnrecorded(long start, long end, const std::string& utf8);
    void DrawPreeditLooks(const QInputMethodEvent& e);
    void SetPreeditIndicatorLooks();
    void AwaitInputMethod();
    void NoteAnswer(bool commit);
    std::string SelectionUtf8() const;
    void OnModified(int position, int type, const char* text, int length, int added, int line,
                    int foldNow, int foldPrev, int token, int annotationLines);
    void OnStyleNeeded(int position);
    void ScanVisibleLines();
    void ShowCaretAfterLayout();
    void GoToPosition(long pos);  // caret there, nothing selected, shown
    // Wrapping held off while a large change is made (SynEditChanges.cpp).
    static constexpr int kWrapAtOnce = 1 << 20;
    void HoldWrapping();
    void ResumeWrapping();
    void MoveUnscanned(bool insertion, long position, long length);
    long SkipStyled(long from, long to, bool mayHold);
    void StyleLinesForLayout(int firstLine, int lastLine);
    long LineStartAt(long position) const;
    long LineStartAfter(long position, long limit) const;
    void NotePlain(bool insertion, long position, long length);
    void RepaintRowsOf(long position);
    // Scintilla's buffer gaps, moved to the caret at rest (SynEditGaps.cpp).
    void InstallGapMover();
    void NoteGaps(bool insertion, long position, long length);
    void CheckGaps(bool caretMoved) const;
    void NoteLongRead(long length) const;
    bool CanMoveGaps() const;
    void MoveGapsToCaret();
    void StyleLine(int line);
    // Styles for the idle layout of text not shown yet (SynEditLayoutStyles.cpp).
    void StyleForLayout(long from, long to);
    std::pair<long, long> ShownStretch() const;
    static void AddStretch(std::vector<std::pair<long, long>>& stretches, long from, long to);
    static void RemoveStretch(std::vector<std::pair<long, long>>& stretches, long from, long to);
    static void MoveStretches(std::vector<std::pair<long, long>>& stretches, bool insertion,
                              long position, long length);
    int LastShownLine() const;
    void ApplyScrollBars();
    void UpdateGutterWidth();
    void ForwardMouse(QMouseEvent* e);
    void NewLineKeepingIndent(QKeyEvent* e);
    std::string_view RangeView(long start, long end) const;
    bool InsideLineBreak(long position) const;
    long ApplyDisplayEdits(const std::vector<cp932::DisplayEdit>& edits, bool stepEach,
                           std::size_t caretOf);
    std::vector<std::pair<long, long>> SelectionRanges() const;  // sorted
    std::vector<cp932::DisplayEdit> PlanNear(std::vector<cp932::ByteEdit> edits) const;
    bool IsRectangle() const;
    int ExactCut() const;
    void NoteSeam(bool insertion, long position, long length);
    void RepairSeams();  // bytes of the selection's last character that are not selected
    bool PointInSelection(const QPoint& p) const;
    // Long lines in pieces (SynEditPieces.cpp).
    void NoteBreaks(bool insertion, long position, long length);
    void SettleBreaks() const;
    bool HasBreaks() const;
    long BreaksBefore(long position) const;
    bool IsBreakAt(long position) const;
    long MemoLineStart(long position) const;
    std::string Pieced(long at, std::string_view utf8, std::size_t* caret = nullptr) const;
    void StepOverBreak(QKeyEvent* e);

    // Set by SetSelLength when the end it was given falls inside a character or line
    // break: holds while the selection stays where it was put and the text unchanged.
    struct ExactEnd {
        long anchor = -1, caret = -1;
        uint64_t change = 0;
        int cut = 0;
    } exactEnd_;
    mutable bool mayHoldLoneLeads_ = false;  // an escape of a lead byte standing alone was put in
    bool splicing_ = false;
    bool wrapHeld_ = false;
    bool changeQueued_ = false;
    mutable cp932::OffsetIndex index_;
    mutable std::vector<long> breaks_;  // positions of the display breaks, in order
    mutable std::pair<long, long> unscannedInsert_{0, 0};  // text put in, not searched yet
    std::vector<long> seams_;  // joints the user's edits made, looked at when the edit is done
    // Text in Scintilla's plain style, not styled since it came in.
    std::vector<std::pair<long, long>> plain_;
    std::vector<std::pair<long, long>> unscanned_;  // styled without a search for URIs
    bool settingText_ = false;
    long styleGap_ = 0;  // where the last edit left the gap of Scintilla's style buffer
    mutable QTimer gapTimer_;
    bool composing_ = false;
    bool preeditLooksSet_ = false;
    QColor preeditUnderline_;  // the colour the composition's underlines were set to
    // Where the input method's uncommitted text stands in the document (UTF-8 bytes):
    // shown, but no part of the memo until it is committed.
    long preeditFrom_ = 0;
    long preeditLength_ = 0;
    QString preeditText_;
    // Set while a composition is being ended for a command: what the input method
    // answered, and when (milliseconds on clock).
    struct Finishing {
        const class QElapsedTimer* clock = nullptr;
        qint64 lastAnswerMs = -1;
        bool committed = false;
    };
    std::optional<Finishing> finishing_;
    // The selection a composition was started over, out of sight until the composition
    // ends: committed text replaces it, a composition given up puts it back.
    struct Replaced {
        long anchor = -1, caret = -1;
        std::string utf8;
    } replaced_;
    // A key event that brought the first half of a surrogate pair: the character is
    // whole only with the next one.
    QChar highSurrogate_;
    mutable std::vector<char32_t> withoutCode_;  // noted, not announced yet
    int batchDepth_ = 0;
    bool pendingChange_ = false;
    uint64_t changeCounter_ = 0;
    bool columnSelect_ = false;
    bool autoIndent_ = true;
    bool wordWrap_ = false;
    ScrollBars scrollBars_ = ScrollBars::Vertical;
    bool gutterVisible_ = true;
    int gutterWidth_ = 25;
    bool gutterLineNumbers_ = false;
    int gutterDigits_ = 5;
    QList<QKeySequence> reserved_;
    QPoint pressPoint_;
    bool pressInSelection_ = false;
    bool pressed_ = false;
    std::set<std::string> visited_;
    mutable std::set<uint32_t> representations_;
    Look textLook_, uriLook_, visitedLook_, gutterLook_;
};
