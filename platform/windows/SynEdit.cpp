// The editor's byte model: construction, reading the text and offsets, and writing
// Shift_JIS bytes into the UTF-8 document.
#include "platform/windows/SynEdit.h"

#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QInputMethod>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <future>
#include <thread>
#include <utility>
#include <vector>

#include "platform/logic/Cp932.h"
#include "platform/logic/DisplayBreaks.h"
#include "platform/logic/DisplaySplice.h"
#include "platform/logic/LineSplit.h"
#include "platform/logic/OffsetWalk.h"
#include "platform/windows/IdleTickBatch.h"
#include "platform/windows/SynEditBatch.h"

namespace {

constexpr int kCrLfMode = QsciScintillaBase::SC_EOL_CRLF;

// Where a piece of at least `size` bytes that starts at `from` ends: after a line end,
// which never belongs to a two-byte character, so the pieces decode as the whole would.
std::size_t PieceEnd(std::string_view sjis, std::size_t from, std::size_t size = 2 << 20) {
    if (sjis.size() - from <= size) return sjis.size();
    const std::size_t lf = sjis.find('\n', from + size);
    return lf == std::string_view::npos ? sjis.size() : lf + 1;
}

// The UTF-8 length of a large text, counted in parts on threads of their own: the parts
// end after line ends, like the pieces, so they count as the whole would.
std::size_t DecodedLength(std::string_view sjis) {
    constexpr std::size_t kSmallest = 16 << 20;
    const std::size_t threads = std::max(2u, std::thread::hardware_concurrency());
    if (sjis.size() <= kSmallest) return cp932::decodedLength(sjis);
    const std::size_t part = std::max(kSmallest, sjis.size() / threads + 1);
    std::vector<std::future<std::size_t>> parts;
    for (std::size_t from = 0; from < sjis.size();) {
        const std::size_t to = PieceEnd(sjis, from, part);
        parts.push_back(std::async(std::launch::async, [part = sjis.substr(from, to - from)] {
            return cp932::decodedLength(part);
        }));
        from = to;
    }
    std::size_t length = 0;
    for (auto& part : parts) length += part.get();
    return length;
}

// Calls take(end, utf8) for each piece of the text in order. Past the first, each piece
// is decoded on a thread of its own while the caller takes in the one before.
template <typename Take>
void ForEachDecodedPiece(std::string_view sjis, Take take) {
    using Piece = std::pair<std::size_t, std::string>;
    auto decodeFrom = [sjis](std::size_t from) {
        const std::size_t to = PieceEnd(sjis, from);
        return Piece{to, cp932::decode(sjis.substr(from, to - from))};
    };
    if (sjis.empty()) return;
    std::future<Piece> next;
    for (Piece piece = decodeFrom(0);; piece = next.get()) {
        if (piece.first < sjis.size()) next = std::async(std::launch::async, decodeFrom, piece.first);
        take(piece.first, piece.second);
        if (piece.first == sjis.size()) return;
    }
}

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

// QScintilla's accessible for an editor counts the characters from the document's start
// at every caret move and every change it hears of, which a large memo cannot afford at
// each keystroke. The memo editor is described as a plain editable text widget instead:
// Qt asks the factories for the most derived class first, so this one is found before
// QScintilla's own.
QAccessibleInterface* PlainAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("SynEdit") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
    return nullptr;
}

}  // namespace

SynEdit::SynEdit(QWidget* parent)
    : QsciScintilla(parent),
      index_([this](std::size_t pos, std::size_t length) {
                 return RangeView(static_cast<long>(pos), static_cast<long>(pos + length));
             },
             [this] { return static_cast<std::size_t>(DocLength()); }) {
    static const bool accessibleInstalled = (QAccessible::installFactory(PlainAccessible), true);
    (void)accessibleInstalled;
    setUtf8(true);
    // Notices before each change only: QScintilla answers the notices of made changes by
    // counting the characters from the document's start (for accessibility), which made a
    // keystroke near the end of a large memo cost the whole text.
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<long>(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE));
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
    // Wrapped text is measured a wrap run at a time (WrapStyling.h, SynEditLayoutStyles.cpp),
    // and Japanese runs are mostly one character: a memo uses a few thousand of them in two
    // styles, more than the default 1024 places.
    SendScintilla(SCI_SETPOSITIONCACHE, 65536L);
    SendScintilla(SCI_SETUSETABS, 1);
    setAcceptDrops(true);
    setWrapVisualFlags(QsciScintilla::WrapFlagNone);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &SynEdit::OnModified);
    connect(this, &QsciScintillaBase::SCN_STYLENEEDED, this, &SynEdit::OnStyleNeeded);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        ScanVisibleLines();
        CheckGaps(updated & SC_UPDATE_SELECTION);
        if (updated & (SC_UPDATE_V_SCROLL | SC_UPDATE_H_SCROLL)) emit Scrolled();
    });
    InstallGapMover();
    SetPreeditIndicatorLooks();  // set while the text is empty: setting them lays out every line
    SetGutter(true, 25, false);
    ApplyScrollBars();
    // The wrapped layout of a large memo runs in idle time for seconds; its steps are
    // batched so the view is repainted a few dozen times a second, not after every step,
    // in slices short enough that a key coming during one shows within 50 ms.
    constexpr int kIdleSliceMs = 12;
    IdleTickBatch::Install(kIdleSliceMs);
}

// ---- reading the document ----------------------------------------------------------------

const char* SynEdit::Buffer() const {
    const auto* buffer = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    CheckGaps(false);  // the text's gap is at the end now
    return buffer;
}

long SynEdit::DocLength() const { return SendScintilla(SCI_GETLENGTH); }

std::string_view SynEdit::RangeView(long start, long end) const {
    if (end <= start) return {};
    NoteLongRead(end - start);
    auto p = reinterpret_cast<const char*>(
        SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    return std::string_view(p, static_cast<std::size_t>(end - start));
}

std::string SynEdit::RangeUtf8(long start, long end) const {
    return std::string(RangeView(start, end));
}

std::string SynEdit::Text() const {
    if (preeditLength_ > 0) {  // the text as committed (CopyDocumentInto)
        std::string copy;
        CopyDocumentInto(copy);
        return TextOf(std::move(copy));
    }
    std::string text = cp932::encode(std::string_view(Buffer(), static_cast<std::size_t>(DocLength())));
    if (HasBreaks()) display::StripBreaks(text, '\0');
    return text;
}

void SynEdit::CopyDocumentInto(std::string& into) const {
    // SCI_GETTEXTRANGE copies the two parts around the gap of Scintilla's buffer with
    // memcpy; SCI_GETTEXT copies character by character, and the character pointer would
    // first move the gap to the end. Storage that is already there, with room to grow,
    // spares the page faults of a fresh allocation, the larger part of the cost for a
    // large text.
    const long length = DocLength();
    const std::string& replaced = replaced_.utf8;
    const std::size_t needed = static_cast<std::size_t>(length) + replaced.size() + 1;
    if (into.capacity() < needed) into.reserve(needed + needed / 8);
    into.resize(needed);
    // An uncommitted composition is no part of the text; the selection it was started
    // over still is.
    const long cut = std::min(preeditFrom_, length);
    const long resume = preeditLength_ > 0 ? std::min(cut + preeditLength_, length) : cut;
    SendScintilla(SCI_GETTEXTRANGE, 0L, cut, into.data());
    std::memcpy(into.data() + cut, replaced.data(), replaced.size());
    const long back = cut + static_cast<long>(replaced.size());
    SendScintilla(SCI_GETTEXTRANGE, resume, length, into.data() + back);
    into.resize(static_cast<std::size_t>(back + length - resume));
}

std::string SynEdit::TextOf(std::string documentCopy) {
    cp932::encodeInPlace(documentCopy);
    display::StripBreaks(documentCopy, '\0');
    return documentCopy;
}

long long SynEdit::TextLength() const { return OffsetOfPosition(DocLength()); }

std::string SynEdit::TextBetween(long long from, long long to, long long* start) const {
    const cp932::Place a = index_.Before(static_cast<std::size_t>(std::max(0LL, from)));
    const cp932::Place b = index_.After(static_cast<std::size_t>(std::max(from, to)));
    *start = static_cast<long long>(a.offset);
    std::string text = cp932::encode(RangeView(static_cast<long>(a.pos), static_cast<long>(b.pos)));
    if (HasBreaks())
        display::StripBreaks(text, a.pos > 0 ? RangeView(static_cast<long>(a.pos) - 1, static_cast<long>(a.pos)).front() : '\0');
    return text;
}

int SynEdit::LineCount() const {
    SettleBreaks();
    return static_cast<int>(SendScintilla(SCI_GETLINECOUNT) - static_cast<long>(breaks_.size()));
}

long long SynEdit::OffsetAfterLastCrLf() const {
    // Scintilla's lines also end at a lone CR or LF: walk up to one that ends in CR LF.
    for (long line = SendScintilla(SCI_GETLINECOUNT) - 1; line > 0; --line) {
        const long start = static_cast<long>(SendScintilla(SCI_POSITIONFROMLINE, line));
        if (start >= 2 && RangeView(start - 2, start) == "\r\n") return OffsetOfPosition(start);
    }
    return 0;
}

long long SynEdit::OffsetOfPosition(long position) const {
    position = std::clamp(position, 0L, DocLength());
    return static_cast<long long>(index_.OffsetOf(static_cast<std::size_t>(position)));
}

bool SynEdit::InsideLineBreak(long position) const {
    return position > 0 && position < DocLength() && RangeView(position - 1, position + 1) == "\r\n";
}

long SynEdit::PositionOfOffset(long long offset) const {
    long pos = static_cast<long>(index_.Before(static_cast<std::size_t>(std::max(0LL, offset))).pos);
    return InsideLineBreak(pos) ? pos - 1 : pos;  // the caret never stands between CR and LF
}

// Plans byte edits on the part of the document around them (reading all of it would
// move Scintilla's gap across the whole text): the window grows when a lead byte's new
// partner lies beyond it.
std::vector<cp932::DisplayEdit> SynEdit::PlanNear(std::vector<cp932::ByteEdit> edits) const {
    if (edits.empty()) return {};
    const std::size_t length = static_cast<std::size_t>(DocLength());
    const std::size_t start = edits.front().from - std::min<std::size_t>(edits.front().from, 4);
    std::size_t margin = 256;
    for (cp932::ByteEdit& e : edits) e.from -= start, e.to -= start;
    for (;;) {
        const std::size_t end = std::min(length, start + edits.back().to + margin);
        auto plan = cp932::PlanDisplayEdits(RangeView(static_cast<long>(start), static_cast<long>(end)), edits);
        if (end < length && !plan.empty() && start + plan.back().to >= end) {
            margin *= 16;
            continue;
        }
        for (cp932::DisplayEdit& d : plan) d.from += start, d.to += start;
        return plan;
    }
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
    // A large memo is held once: no normalised copy when its line ends are all CR LF,
    // and never whole in UTF-8 outside the editor (it goes in a few megabytes at a time).
    std::string normalised;
    if (!linesplit::HasOnlyCrLfLineEnds(sjis)) sjis = normalised = NormaliseLineEnds(sjis);
    mayHoldLoneLeads_ = false;
    if (preeditLength_ > 0) QGuiApplication::inputMethod()->reset();  // it goes with the text
    preeditLength_ = 0;
    replaced_ = {};
    seams_.clear();
    unscanned_.clear();
    plain_.clear();
    breaks_.clear();
    settingText_ = true;
    // Scintilla wraps every line of an insertion at once when wrapping is on (seconds
    // for a large memo); switched on afterwards, it wraps only what is shown and does
    // the rest when idle.
    SendScintilla(SCI_SETWRAPMODE, SC_WRAP_NONE);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    SendScintilla(SCI_CLEARALL);
    // Sized once, with room for typing: Scintilla grows a full buffer by a sixth, which
    // for a large memo costs the first keystroke a tenth of a second and 60 MB for good.
    const std::size_t length = DecodedLength(sjis);
    const std::size_t typingRoom = std::min<std::size_t>(length / 16, 1 << 20);
    SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(length + 1 + typingRoom));
    index_.Reset();
    std::size_t docLength = 0;
    display::Piecer piecer;
    std::string pieced;
    ForEachDecodedPiece(sjis, [&](std::size_t to, const std::string& utf8) {
        RegisterEscapes(utf8);
        pieced.clear();
        piecer.Append(utf8, pieced);
        SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(pieced.size()), pieced.data());
        docLength += pieced.size();
        // Each piece ends at a character start whose offset is known now: the length of
        // the text, and offsets far down, are then found without reading from the start.
        index_.Learn({docLength, to});
    });
    plain_ = {{0, DocLength()}};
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
        std::size_t dCaret = d.caret;
        const std::string utf8 = Pieced(static_cast<long>(d.from) + shift, d.utf8, &dCaret);
        if (stepEach) SendScintilla(SCI_BEGINUNDOACTION);
        InsertUtf8Replacing(static_cast<long>(d.from) + shift, static_cast<long>(d.to) + shift, utf8);
        if (stepEach) SendScintilla(SCI_ENDUNDOACTION);
        if (i == caretOf) caret = static_cast<long>(d.from + dCaret) + shift;
        shift += static_cast<long>(utf8.size()) - static_cast<long>(d.to - d.from);
    }
    splicing_ = false;
    return InsideLineBreak(caret) ? caret + 1 : caret;
}

bool SynEdit::Refuses(long long removed, long long added) {
    if (MaxTextLength <= 0 || added <= removed) return false;
    // The document's UTF-8 is never shorter than the Shift_JIS text: far from the bound
    // (every keystroke) the exact length is not needed.
    if (DocLength() + added <= MaxTextLength || TextLength() - removed + added <= MaxTextLength)
        return false;
    emit TextRefused(added);
    return true;
}

void SynEdit::SetSelTextExternal(std::string_view given) {
    const std::string normal = display::CrLfLineEnds(given);
    const std::string_view sjis = normal;
    if (Refuses(SelLength(), static_cast<long long>(sjis.size()))) return;
    Batch batch(*this, false);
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
    const auto plan = PlanNear(std::move(edits));
    SendScintilla(SCI_BEGINUNDOACTION);
    const long caret = ApplyDisplayEdits(plan, false, std::min(caretOf, plan.size() - 1));
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_GOTOPOS, caret);
}

// However many ranges there are, the document changes once: the lines they lie in are
// replaced by their new text, decoded whole, as one undo step. A change per range cost
// an undo record, a planned edit and a decoded copy each, all held until the last one.
// Whole lines because no character pairs across a line break: the new lines decode the
// same alone as in the text.
void SynEdit::ReplaceRanges(const std::vector<Range>& ranges, std::string_view given) {
    if (ranges.empty()) return;
    const std::string normal = display::CrLfLineEnds(given);
    const std::string_view replacement = normal;
    long long removed = 0;
    for (const Range& r : ranges) removed += r.length;
    if (Refuses(removed, static_cast<long long>(ranges.size()) * static_cast<long long>(replacement.size())))
        return;
    Batch batch(*this, false);
    const auto firstPos = static_cast<long>(index_.Before(static_cast<std::size_t>(ranges.front().start)).pos);
    const Range& back = ranges.back();
    const auto lastPos = static_cast<long>(index_.After(static_cast<std::size_t>(back.start + back.length)).pos);
    const long from = SendScintilla(SCI_POSITIONFROMLINE, SendScintilla(SCI_LINEFROMPOSITION, firstPos));
    const long to = std::max(lastPos, SendScintilla(SCI_GETLINEENDPOSITION,
                                                    SendScintilla(SCI_LINEFROMPOSITION, lastPos)));
    const std::size_t origin = index_.OffsetOf(static_cast<std::size_t>(from));
    std::size_t afterLast = 0;
    cp932::DisplayEdit edit{static_cast<std::size_t>(from), static_cast<std::size_t>(to), {}, 0};
    if (ranges.size() == 1 && from == 0 && to == DocLength() && ranges[0].start == 0 &&
        ranges[0].length >= TextLength()) {
        // The whole text (a restored copy, another program's version): nothing of the
        // old text is kept, so it is neither read nor spliced.
        edit.utf8 = cp932::decode(replacement);
        edit.caret = edit.utf8.size();
    } else {
        std::string old = cp932::encode(RangeView(from, to));
        if (HasBreaks()) display::StripBreaks(old, from > 0 ? RangeView(from - 1, from).front() : '\0');
        std::vector<cp932::ByteRange> byteRanges;
        byteRanges.reserve(ranges.size());
        const std::size_t end = origin + old.size();  // ranges beyond the text end with it
        for (const Range& r : ranges)
            byteRanges.push_back({std::min(static_cast<std::size_t>(r.start), end),
                                  std::min(static_cast<std::size_t>(r.start + r.length), end)});
        edit.utf8 = cp932::decode(cp932::ReplaceInStretch(old, origin, byteRanges, replacement, &afterLast));
        // After the last replacement; after the whole character when its last byte paired.
        edit.caret = cp932::OffsetWalk(edit.utf8).After(afterLast).pos;
    }
    std::vector<cp932::DisplayEdit> plan;
    plan.push_back(std::move(edit));
    SendScintilla(SCI_BEGINUNDOACTION);
    const long caret = ApplyDisplayEdits(plan, false, 0);
    SendScintilla(SCI_ENDUNDOACTION);
    ResumeWrapping();  // the caret is shown in the wrapped layout
    GoToPosition(caret);
}

