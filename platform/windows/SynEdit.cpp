#include "platform/windows/SynEdit.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <algorithm>
#include <cstring>

#include "platform/logic/Cp932.h"
#include "platform/logic/DisplaySplice.h"
#include "platform/logic/OffsetWalk.h"
#include "platform/logic/UriScanner.h"
#include "platform/windows/WrapStyling.h"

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

namespace {

constexpr int kCrLfMode = QsciScintillaBase::SC_EOL_CRLF;

// The private clipboard format: the exact Shift_JIS bytes of the program's own copy.
const QString kSjisMime = QStringLiteral("application/x-quillora-shift-jis");

// Lone CR and lone LF become CR LF; no line end is added at the end.
std::string NormaliseLineEnds(std::string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 16);
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

SynEdit::SynEdit(QWidget* parent) : QsciScintilla(parent) {
    setUtf8(true);
    setAttribute(Qt::WA_KeyCompression, false);
    SendScintilla(SCI_SETEOLMODE, kCrLfMode);
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1);
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS,
                  SCVS_RECTANGULARSELECTION | SCVS_USERACCESSIBLE);
    SendScintilla(SCI_SETMULTIPLESELECTION, 0);
    SendScintilla(SCI_SETLEXER, SCLEX_CONTAINER);
    SendScintilla(SCI_SETMARGINWIDTHN, 1, 0L);
    SendScintilla(SCI_SETMARGINWIDTHN, 2, 0L);
    SendScintilla(SCI_SETTABINDENTS, 0);
    SendScintilla(SCI_SETUSETABS, 1);
    setAcceptDrops(true);
    setWrapVisualFlags(QsciScintilla::WrapFlagNone);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &SynEdit::OnModified);
    connect(this, &QsciScintillaBase::SCN_STYLENEEDED, this, &SynEdit::OnStyleNeeded);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & (SC_UPDATE_V_SCROLL | SC_UPDATE_H_SCROLL)) emit Scrolled();
    });
    SetGutter(true, 25, false);
    ApplyScrollBars();
}

// ---- reading the document ----------------------------------------------------------------

const char* SynEdit::Buffer() const {
    return static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
}

long SynEdit::DocLength() const { return SendScintilla(SCI_GETLENGTH); }

std::string_view SynEdit::RangeView(long start, long end) const {
    if (end <= start) return {};
    auto p = reinterpret_cast<const char*>(
        SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    return std::string_view(p, static_cast<std::size_t>(end - start));
}

std::string SynEdit::RangeUtf8(long start, long end) const {
    return std::string(RangeView(start, end));
}

std::string SynEdit::Text() const {
    return cp932::encode(std::string_view(Buffer(), static_cast<std::size_t>(DocLength())));
}

void SynEdit::CopyDocumentInto(std::string& into) const {
    // SCI_GETTEXTRANGE copies the two parts around the gap of Scintilla's buffer with
    // memcpy; SCI_GETTEXT copies character by character, and the character pointer would
    // first move the gap to the end. Storage that is already there, with room to grow,
    // spares the page faults of a fresh allocation, the larger part of the cost for a
    // large text.
    const long length = DocLength();
    const std::size_t needed = static_cast<std::size_t>(length) + 1;
    if (into.capacity() < needed) into.reserve(needed + needed / 8);
    into.resize(needed);
    SendScintilla(SCI_GETTEXTRANGE, 0L, length, into.data());
    into.resize(needed - 1);
}

std::string SynEdit::TextOf(std::string_view documentCopy) { return cp932::encode(documentCopy); }

long long SynEdit::TextLength() const {
    return static_cast<long long>(
        cp932::encodedLength(std::string_view(Buffer(), static_cast<std::size_t>(DocLength()))));
}

int SynEdit::LineCount() const { return static_cast<int>(SendScintilla(SCI_GETLINECOUNT)); }

long long SynEdit::OffsetOfPosition(long position) const {
    position = std::clamp(position, 0L, DocLength());
    return static_cast<long long>(cp932::encodedLength(RangeView(0, position)));
}

bool SynEdit::InsideLineBreak(long position) const {
    return position > 0 && position < DocLength() && RangeView(position - 1, position + 1) == "\r\n";
}

long SynEdit::PositionOfOffset(long long offset) const {
    cp932::OffsetWalk walk(RangeView(0, DocLength()));
    long pos = static_cast<long>(walk.Before(static_cast<std::size_t>(std::max(0LL, offset))).pos);
    return InsideLineBreak(pos) ? pos - 1 : pos;  // the caret never stands between CR and LF
}

// ---- writing the document ----------------------------------------------------------------

void SynEdit::RegisterEscapes(std::string_view utf8) const {
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    while ((p = static_cast<const char*>(std::memchr(p, 0xF3, end - p))) != nullptr) {
        if (end - p >= 4 && (static_cast<unsigned char>(p[1]) & 0xF0) == 0xB0) {
            char32_t cp = ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) |
                          ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
            if (cp932::isLoneLeadEscape(cp)) mayHoldLoneLeads_ = true;
            if (cp932::isEscape(cp) && representations_.insert(cp).second) {
                std::string key(p, 4);
                std::string label = cp932::escapeLabel(cp);
                SendScintilla(SCI_SETREPRESENTATION, key.c_str(), label.c_str());
            }
            p += 4;
        } else {
            ++p;
        }
    }
}

void SynEdit::SetText(std::string_view sjis) {
    std::string utf8 = cp932::decode(NormaliseLineEnds(sjis));
    mayHoldLoneLeads_ = false;
    seams_.clear();
    RegisterEscapes(utf8);
    settingText_ = true;
    // Scintilla wraps every line of an insertion at once when wrapping is on (seconds
    // for a large memo); switched on afterwards, it wraps only what is shown and does
    // the rest when idle.
    SendScintilla(SCI_SETWRAPMODE, SC_WRAP_NONE);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.data());
    SendScintilla(SCI_SETWRAPMODE, wordWrap_ ? SC_WRAP_WORD : SC_WRAP_NONE);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0L);
    settingText_ = false;
    ++changeCounter_;
}

void SynEdit::InsertUtf8Replacing(long start, long end, const std::string& utf8) {
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(start), end);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()), utf8.data());
}

// Makes the planned display edits front to back, each its own undo step when stepEach;
// returns where the caret of edit number caretOf stands afterwards.
long SynEdit::ApplyDisplayEdits(const std::vector<cp932::DisplayEdit>& edits, bool stepEach,
                                std::size_t caretOf) {
    long shift = 0, caret = 0;
    splicing_ = true;  // what these edits put in is what the bytes form: no seams to mend
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const cp932::DisplayEdit& d = edits[i];
        RegisterEscapes(d.utf8);
        if (stepEach) SendScintilla(SCI_BEGINUNDOACTION);
        InsertUtf8Replacing(static_cast<long>(d.from) + shift, static_cast<long>(d.to) + shift, d.utf8);
        if (stepEach) SendScintilla(SCI_ENDUNDOACTION);
        if (i == caretOf) caret = static_cast<long>(d.from + d.caret) + shift;
        shift += static_cast<long>(d.utf8.size()) - static_cast<long>(d.to - d.from);
    }
    splicing_ = false;
    return InsideLineBreak(caret) ? caret + 1 : caret;
}

void SynEdit::SetSelTextExternal(std::string_view sjis) {
    Batch batch(*this, false);
    const std::string_view doc = RangeView(0, DocLength());
    std::vector<cp932::ByteEdit> edits;
    std::size_t caretOf = 0;
    const int n = static_cast<int>(SendScintilla(SCI_GETSELECTIONS));
    if (SendScintilla(SCI_SELECTIONISRECTANGLE) && n > 1) {
        // One row of the new text per row of the rectangle when the counts agree;
        // otherwise the whole text goes where the rectangle starts.
        std::vector<std::string_view> rows;
        std::size_t from = 0, cut;
        while ((cut = sjis.find("\r\n", from)) != std::string_view::npos) {
            rows.push_back(sjis.substr(from, cut - from));
            from = cut + 2;
        }
        rows.push_back(sjis.substr(from));
        const bool rowWise = static_cast<int>(rows.size()) == n;
        for (const auto& [start, end] : SelectionRanges()) {
            const std::size_t i = edits.size();
            const std::string_view text = rowWise ? rows[i] : (i == 0 ? sjis : std::string_view());
            edits.push_back({static_cast<std::size_t>(start), static_cast<std::size_t>(end), 0, 0,
                             std::string(text)});
        }
        caretOf = rowWise ? edits.size() - 1 : 0;
    } else {
        edits.push_back({static_cast<std::size_t>(SendScintilla(SCI_GETSELECTIONSTART)),
                         static_cast<std::size_t>(SendScintilla(SCI_GETSELECTIONEND)), 0,
                         static_cast<std::size_t>(ExactCut()), std::string(sjis)});
    }
    const auto plan = cp932::PlanDisplayEdits(doc, edits);
    SendScintilla(SCI_BEGINUNDOACTION);
    long caret;
    if (edits.size() > 1) {
        QuietEdits quiet(*this);
        caret = ApplyDisplayEdits(plan, false, caretOf);
    } else {
        caret = ApplyDisplayEdits(plan, false, 0);
    }
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_GOTOPOS, caret);
}

void SynEdit::ReplaceRanges(const std::vector<Range>& ranges, std::string_view replacement) {
    if (ranges.empty()) return;
    Batch batch(*this, false);
    std::vector<cp932::ByteRange> byteRanges;
    byteRanges.reserve(ranges.size());
    for (const Range& r : ranges)
        byteRanges.push_back({static_cast<std::size_t>(r.start), static_cast<std::size_t>(r.start + r.length)});
    const std::string_view doc = RangeView(0, DocLength());
    const auto plan =
        cp932::PlanDisplayEdits(doc, cp932::EditsOfRanges(doc, {}, byteRanges, replacement));
    QuietEdits quiet(*this);
    SendScintilla(SCI_GOTOPOS, ApplyDisplayEdits(plan, true, plan.size() - 1));
}

// ---- selection and caret ---------------------------------------------------------------

std::vector<std::pair<long, long>> SynEdit::SelectionRanges() const {
    std::vector<std::pair<long, long>> ranges;
    const int n = static_cast<int>(SendScintilla(SCI_GETSELECTIONS));
    for (int i = 0; i < n; ++i)
        ranges.emplace_back(SendScintilla(SCI_GETSELECTIONNSTART, i), SendScintilla(SCI_GETSELECTIONNEND, i));
    std::sort(ranges.begin(), ranges.end());
    return ranges;
}

bool SynEdit::IsRectangle() const {
    return SendScintilla(SCI_SELECTIONISRECTANGLE) && SendScintilla(SCI_GETSELECTIONS) > 1;
}

int SynEdit::ExactCut() const {
    const ExactEnd& x = exactEnd_;
    if (x.cut == 0 || x.change != changeCounter_ || IsRectangle() ||
        x.anchor != SendScintilla(SCI_GETANCHOR) || x.caret != SendScintilla(SCI_GETCURRENTPOS))
        return 0;
    return x.cut;
}

long long SynEdit::SelStart() const {
    return OffsetOfPosition(SelectionRanges().front().first);
}

std::string SynEdit::SelText() const {
    if (IsRectangle()) {
        std::string out;
        const auto ranges = SelectionRanges();
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            if (i > 0) out += "\r\n";
            out += cp932::encode(RangeView(ranges[i].first, ranges[i].second));
        }
        return out;
    }
    std::string text = cp932::encode(
        RangeView(SendScintilla(SCI_GETSELECTIONSTART), SendScintilla(SCI_GETSELECTIONEND)));
    text.resize(text.size() - static_cast<std::size_t>(ExactCut()));
    return text;
}

long long SynEdit::SelLength() const {
    if (IsRectangle()) {
        // From the rectangle's first character to the end of its last row; the text a
        // copy takes has line ends of its own between the rows.
        const auto ranges = SelectionRanges();
        long last = 0;
        for (const auto& r : ranges) last = std::max(last, r.second);
        return static_cast<long long>(cp932::encodedLength(RangeView(ranges.front().first, last)));
    }
    return static_cast<long long>(cp932::encodedLength(RangeView(
               SendScintilla(SCI_GETSELECTIONSTART), SendScintilla(SCI_GETSELECTIONEND)))) -
           ExactCut();
}

bool SynEdit::SelAvail() const { return SendScintilla(SCI_GETSELECTIONEMPTY) == 0; }

SelectionExtent SynEdit::Extent() const {
    if (IsRectangle())
        return {SendScintilla(SCI_GETRECTANGULARSELECTIONANCHOR),
                SendScintilla(SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE),
                SendScintilla(SCI_GETRECTANGULARSELECTIONCARET),
                SendScintilla(SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE), true, 0};
    const long main = SendScintilla(SCI_GETMAINSELECTION);
    return {SendScintilla(SCI_GETANCHOR), SendScintilla(SCI_GETSELECTIONNANCHORVIRTUALSPACE, main),
            SendScintilla(SCI_GETCURRENTPOS), SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, main),
            false, ExactCut()};
}

void SynEdit::SetSelStart(long long offset) {
    SendScintilla(SCI_GOTOPOS, PositionOfOffset(offset));
}

// The selection shows whole characters and never ends between CR and LF; an end the
// editor cannot show (inside a two-byte character, or on the CR of a line break) shows
// the whole character or line break, while SelLength, SelText and replacing the
// selection keep to the bytes asked for.
void SynEdit::SetSelLength(long long length) {
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const auto want = static_cast<std::size_t>(std::max(0LL, length));
    cp932::OffsetWalk walk(RangeView(0, DocLength()), {static_cast<std::size_t>(start), 0});
    cp932::Place end = walk.After(want);
    if (InsideLineBreak(static_cast<long>(end.pos))) end = {end.pos + 1, end.offset + 1};
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(start), static_cast<long>(end.pos));
    exactEnd_ = {SendScintilla(SCI_GETANCHOR), SendScintilla(SCI_GETCURRENTPOS), changeCounter_,
                 static_cast<int>(end.offset - std::min(end.offset, want))};
}

int SynEdit::CaretY() const {
    return static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETCURRENTPOS))) + 1;
}

int SynEdit::CaretX() const {
    long pos = SendScintilla(SCI_GETCURRENTPOS);
    long lineStart = SendScintilla(SCI_POSITIONFROMLINE, SendScintilla(SCI_LINEFROMPOSITION, pos));
    long virtualSpace = SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE,
                                      SendScintilla(SCI_GETMAINSELECTION));
    return static_cast<int>(cp932::encodedLength(RangeView(lineStart, pos)) + virtualSpace) + 1;
}

bool SynEdit::InsertMode() const { return SendScintilla(SCI_GETOVERTYPE) == 0; }
bool SynEdit::Modified() const { return SendScintilla(SCI_GETMODIFY) != 0; }
bool SynEdit::CanUndo() const { return SendScintilla(SCI_CANUNDO) != 0; }
bool SynEdit::CanRedo() const { return SendScintilla(SCI_CANREDO) != 0; }

void SynEdit::Undo() {
    Batch batch(*this, false);
    SendScintilla(SCI_UNDO);
}

void SynEdit::Redo() {
    Batch batch(*this, false);
    SendScintilla(SCI_REDO);
}

void SynEdit::ClearUndo() { SendScintilla(SCI_EMPTYUNDOBUFFER); }

// The clipboard gets the Unicode text other programs read and, for the program itself,
// the exact bytes (QScintilla's own copy would stop at a NUL byte).
QMimeData* SynEdit::MimeOf(const std::string& sjis, bool rectangular) const {
    QMimeData* mime = QsciScintilla::toMimeData(
        QByteArray::fromStdString(cp932::decodeForOthers(sjis)), rectangular);
    mime->setData(kSjisMime, QByteArray::fromStdString(sjis));
    return mime;
}

QMimeData* SynEdit::toMimeData(const QByteArray& text, bool rectangular) const {
    return MimeOf(cp932::encode(text.toStdString()), rectangular);
}

void SynEdit::CutToClipboard() {
    if (!SelAvail()) return;
    Batch batch(*this);
    CopyToClipboard();
    ClearSelection();
}

void SynEdit::CopyToClipboard() {
    if (!SelAvail()) return;
    QApplication::clipboard()->setMimeData(MimeOf(SelText(), IsRectangle()));
}

void SynEdit::PasteFromClipboard() {
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    bool rectangular = false;
    if (mime) QsciScintilla::fromMimeData(mime, rectangular);
    if (mime && mime->hasFormat(kSjisMime) && !rectangular && !IsRectangle()) {
        // Our own copy: its bytes go in exactly, as one undo step.
        SetSelTextExternal(mime->data(kSjisMime).toStdString());
        return;
    }
    Batch batch(*this);
    SendScintilla(SCI_BEGINUNDOACTION);
    paste();
    SendScintilla(SCI_ENDUNDOACTION);
}

void SynEdit::ClearSelection() {
    if (!SelAvail()) return;
    if (ExactCut() > 0) {  // the selection ends inside a character: delete just its bytes
        SetSelTextExternal({});
        return;
    }
    Batch batch(*this);
    SendScintilla(SCI_CLEAR);
}

void SynEdit::SelectAllText() { SendScintilla(SCI_SELECTALL); }

// ---- change notification ----------------------------------------------------------------

void SynEdit::OnModified(int position, int type, const char*, int length, int, int, int, int, int,
                         int) {
    if (!(type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT))) return;
    ++changeCounter_;
    if (mayHoldLoneLeads_ && !splicing_ && !(type & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO)))
        NoteSeam(type & SC_MOD_INSERTTEXT, position, length);
    if (settingText_ || composing_) return;
    if (batchDepth_ > 0) {
        pendingChange_ = true;
        return;
    }
    emit Changed();
}

// ---- lead bytes joined by the user's edits ------------------------------------------------

// Joints an edit made: both ends of an insertion, the place of a deletion. Joints noted
// earlier move with the text.
void SynEdit::NoteSeam(bool insertion, long position, long length) {
    for (long& seam : seams_) {
        if (insertion && seam >= position)
            seam += length;
        else if (!insertion && seam > position)
            seam = std::max(position, seam - length);
    }
    seams_.push_back(position);
    if (insertion) seams_.push_back(position + length);
}

// A lead byte standing alone before a joint pairs with the byte after it when that can
// be a second byte: the display is read again there so it shows what the bytes form.
void SynEdit::RepairSeams() {
    if (seams_.empty()) return;
    std::sort(seams_.begin(), seams_.end());
    seams_.erase(std::unique(seams_.begin(), seams_.end()), seams_.end());
    std::vector<cp932::ByteEdit> edits;
    for (long seam : seams_)
        if (seam > 0 && seam <= DocLength()) edits.push_back({static_cast<std::size_t>(seam), static_cast<std::size_t>(seam), 0, 0, {}});
    seams_.clear();
    const std::string_view doc = RangeView(0, DocLength());
    std::vector<cp932::DisplayEdit> plan;
    for (cp932::DisplayEdit& d : cp932::PlanDisplayEdits(doc, edits))
        if (doc.substr(d.from, d.to - d.from) != d.utf8) plan.push_back(std::move(d));
    if (plan.empty()) return;
    // The caret keeps its place in the text; inside a mended character it goes after it.
    auto moved = [&plan](long pos) {
        long shift = 0;
        for (const cp932::DisplayEdit& d : plan) {
            if (pos < static_cast<long>(d.from) || (pos == static_cast<long>(d.from) && d.to > d.from)) break;
            if (pos < static_cast<long>(d.to)) return static_cast<long>(d.from + d.utf8.size()) + shift;
            shift += static_cast<long>(d.utf8.size()) - static_cast<long>(d.to - d.from);
        }
        return pos + shift;
    };
    const long anchor = moved(SendScintilla(SCI_GETANCHOR)), caret = moved(SendScintilla(SCI_GETCURRENTPOS));
    const bool plain = !IsRectangle();
    ApplyDisplayEdits(plan, false, 0);
    if (plain) SendScintilla(SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
}

// ---- URI styling -------------------------------------------------------------------------

void SynEdit::OnStyleNeeded(int position) {
    int first = static_cast<int>(
        SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETENDSTYLED)));
    int last = static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, static_cast<long>(position)));
    for (int line = first; line <= last; ++line) StyleLine(line);
}

void SynEdit::StyleLine(int line) {
    long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    long contentEnd = SendScintilla(SCI_GETLINEENDPOSITION, line);
    long lineEnd = line + 1 < LineCount() ? SendScintilla(SCI_POSITIONFROMLINE, line + 1) : DocLength();
    std::string text = RangeUtf8(start, contentEnd);
    SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(start), 0x1fL);
    long at = 0;
    for (const uri::Match& m : uri::FindUris(text)) {
        if (static_cast<long>(m.start) > at)
            SetTextStyling(*this, std::string_view(text).substr(at), m.start - at, kStyleText,
                           kStyleTextBreak);
        bool seen = visited_.count(text.substr(m.start, m.length)) != 0;
        SendScintilla(SCI_SETSTYLING, static_cast<unsigned long>(m.length),
                      seen ? kStyleVisitedUri : kStyleUri);
        at = static_cast<long>(m.start + m.length);
    }
    if (lineEnd - start > at)
        SetTextStyling(*this, std::string_view(text).substr(at), lineEnd - start - at, kStyleText,
                       kStyleTextBreak);
}

bool SynEdit::ActivateUriAt(const QPoint& point) {
    long pos = SendScintilla(SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(point.x()),
                             static_cast<long>(point.y()));
    if (pos < 0) return false;
    long line = SendScintilla(SCI_LINEFROMPOSITION, pos);
    long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    std::string text = RangeUtf8(start, SendScintilla(SCI_GETLINEENDPOSITION, line));
    long column = pos - start;
    for (const uri::Match& m : uri::FindUris(text)) {
        if (column < static_cast<long>(m.start) || column >= static_cast<long>(m.start + m.length))
            continue;
        std::string found = text.substr(m.start, m.length);
        visited_.insert(found);
        SendScintilla(SCI_STARTSTYLING, 0UL, 0x1fL);  // restyle: every copy turns visited
        update();
        emit UriActivated(QString::fromUtf8(uri::TargetFor(found, m.kind)));
        return true;
    }
    return false;
}

// ---- looks --------------------------------------------------------------------------------

namespace {

void SetStyle(const SynEdit& e, int style, const SynEdit::Look& look, const QColor& fallbackBack) {
    QByteArray family = look.font.family().toUtf8();
    e.SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, style, family.constData());
    double points = look.font.pointSizeF() > 0 ? look.font.pointSizeF()
                                              : look.font.pixelSize() * 0.75;
    e.SendScintilla(QsciScintillaBase::SCI_STYLESETSIZEFRACTIONAL, style,
                    static_cast<long>(points * 100));
    e.SendScintilla(QsciScintillaBase::SCI_STYLESETBOLD, style, static_cast<long>(look.bold));
    e.SendScintilla(QsciScintillaBase::SCI_STYLESETITALIC, style, static_cast<long>(look.italic));
    e.SendScintilla(QsciScintillaBase::SCI_STYLESETUNDERLINE, style,
                    static_cast<long>(look.underline));
    e.SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, style, look.fore);
    e.SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, style,
                    look.back.isValid() ? look.back : fallbackBack);
}

}  // namespace

void SynEdit::SetTextLook(const Look& look) {
    SetStyle(*this, STYLE_DEFAULT, look, look.back);
    SendScintilla(SCI_STYLECLEARALL);
    SetStyle(*this, kStyleText, look, look.back);
    SendScintilla(SCI_SETCARETFORE, look.fore);
    UpdateGutterWidth();
}

void SynEdit::SetUriLook(int style, const Look& look) {
    // Scintilla keeps colours as 0x00BBGGRR.
    const long raw = SendScintilla(SCI_STYLEGETBACK, kStyleText);
    const QColor textBack(raw & 0xFF, (raw >> 8) & 0xFF, (raw >> 16) & 0xFF);
    SetStyle(*this, style, look, textBack);
    SendScintilla(SCI_STYLESETHOTSPOT, style, 0L);
}

void SynEdit::SetGutterLook(const Look& look) {
    SetStyle(*this, STYLE_LINENUMBER, look, look.back);
    SendScintilla(SCI_SETMARGINBACKN, 0, look.back.isValid() ? look.back : QColor(Qt::lightGray));
    UpdateGutterWidth();
}

void SynEdit::SetSelectionColors(const QColor& fore, const QColor& back) {
    SendScintilla(SCI_SETSELFORE, 1, fore);
    SendScintilla(SCI_SETSELBACK, 1, back);
}

void SynEdit::SetCaretLineColor(const QColor& color) {
    SendScintilla(SCI_SETCARETLINEVISIBLE, color.isValid() ? 1 : 0);
    if (color.isValid()) SendScintilla(SCI_SETCARETLINEBACK, color);
}

void SynEdit::SetRightEdgeColor(const QColor& color) { SendScintilla(SCI_SETEDGECOLOUR, color); }

void SynEdit::SetRightEdgeColumn(int column) {
    SendScintilla(SCI_SETEDGEMODE, column > 0 ? EDGE_LINE : EDGE_NONE);
    SendScintilla(SCI_SETEDGECOLUMN, std::max(column, 0));
}

void SynEdit::SetExtraLineSpacing(int pixels) {
    SendScintilla(SCI_SETEXTRAASCENT, pixels / 2);
    SendScintilla(SCI_SETEXTRADESCENT, pixels - pixels / 2);
}

void SynEdit::SetColumnSelect(bool on) { columnSelect_ = on; }

void SynEdit::SetScrollBars(ScrollBars bars) {
    scrollBars_ = bars;
    ApplyScrollBars();
}

void SynEdit::ApplyScrollBars() {
    SendScintilla(SCI_SETHSCROLLBAR, scrollBars_ == ScrollBars::Both ? 1 : 0);
    SendScintilla(SCI_SETVSCROLLBAR, scrollBars_ == ScrollBars::None ? 0 : 1);
}

void SynEdit::SetWordWrap(bool on) {
    wordWrap_ = on;
    SendScintilla(SCI_SETWRAPMODE, on ? SC_WRAP_WORD : SC_WRAP_NONE);
}

void SynEdit::SetGutter(bool visible, int width, bool lineNumbers) {
    gutterVisible_ = visible;
    if (visible) {
        gutterWidth_ = width;
        gutterLineNumbers_ = lineNumbers;
    }
    SendScintilla(SCI_SETMARGINTYPEN, 0, gutterLineNumbers_ ? SC_MARGIN_NUMBER : SC_MARGIN_COLOUR);
    UpdateGutterWidth();
}

void SynEdit::SetGutterDigitCount(int digits) {
    gutterDigits_ = std::max(1, digits);
    UpdateGutterWidth();
}

void SynEdit::UpdateGutterWidth() {
    if (!gutterVisible_) {
        SendScintilla(SCI_SETMARGINWIDTHN, 0, 0L);
        return;
    }
    long width = gutterWidth_;
    if (gutterLineNumbers_) {
        std::string digits(static_cast<std::size_t>(gutterDigits_), '9');
        long text = SendScintilla(SCI_TEXTWIDTH, STYLE_LINENUMBER, digits.c_str());
        width = std::max(width, text + 10);
    }
    SendScintilla(SCI_SETMARGINWIDTHN, 0, width);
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
        e->ignore();  // let the window's command have it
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
    if (e->key() == Qt::Key_Insert && !(e->modifiers() & ~Qt::KeypadModifier))
        emit InsertKeyDown();
    Batch batch(*this);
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
    QByteArray typed = e->text().toUtf8();
    std::string kept = typed.isEmpty() ? std::string()
                                       : cp932::decode(cp932::encodeExternal(typed.toStdString()));
    RegisterEscapes(kept);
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
    if (mods == e->modifiers() && kept == typed.toStdString()) {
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
    long lineStart = SendScintilla(SCI_POSITIONFROMLINE, SendScintilla(SCI_LINEFROMPOSITION, pos));
    std::string_view before = RangeView(lineStart, pos);
    std::string indent(before.substr(0, before.find_first_not_of(" \t")));
    SendScintilla(SCI_BEGINUNDOACTION);
    QsciScintilla::keyPressEvent(e);
    if (!indent.empty()) SendScintilla(SCI_ADDTEXT, static_cast<unsigned long>(indent.size()), indent.c_str());
    SendScintilla(SCI_ENDUNDOACTION);
}

void SynEdit::inputMethodEvent(QInputMethodEvent* e) {
    if (e->commitString().isEmpty()) {
        // Composition text is shown in the document but is not an edit yet.
        composing_ = true;
        QsciScintilla::inputMethodEvent(e);
        composing_ = false;
        return;
    }
    Batch batch(*this);
    std::string commit = cp932::decode(cp932::encodeExternal(e->commitString().toUtf8().toStdString()));
    RegisterEscapes(commit);
    QInputMethodEvent filtered(e->preeditString(), e->attributes());
    filtered.setCommitString(QString::fromStdString(commit), e->replacementStart(),
                             e->replacementLength());
    QsciScintilla::inputMethodEvent(&filtered);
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
    std::string kept = source->hasFormat(kSjisMime)
                           ? cp932::decode(source->data(kSjisMime).toStdString())
                           : cp932::decode(cp932::encodeExternal(raw.toStdString()));
    RegisterEscapes(kept);
    return QByteArray::fromStdString(kept);
}
