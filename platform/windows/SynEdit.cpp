// The editor's byte model: construction, reading the text and offsets, and writing
// Shift_JIS bytes into the UTF-8 document.
#include "platform/windows/SynEdit.h"

#include <algorithm>
#include <cstring>

#include "platform/logic/Cp932.h"
#include "platform/logic/DisplaySplice.h"
#include "platform/logic/OffsetWalk.h"
#include "platform/windows/SynEditBatch.h"

namespace {

constexpr int kCrLfMode = QsciScintillaBase::SC_EOL_CRLF;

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

