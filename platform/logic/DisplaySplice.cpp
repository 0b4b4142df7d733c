#include "platform/logic/DisplaySplice.h"

#include <algorithm>

#include "platform/logic/Cp932.h"

namespace cp932 {
namespace {

bool IsLead(char c) { return isLeadByte(static_cast<unsigned char>(c)); }

// Length of the run of lead bytes at the end of s.
std::size_t TrailingLeads(std::string_view s) {
    std::size_t n = 0;
    while (n < s.size() && IsLead(s[s.size() - 1 - n])) ++n;
    return n;
}

// The display edits of a group of byte edits, grown character by character. The new
// bytes are kept as `done_` (final) followed by the old bytes old_[oldAt_..], so
// appending an edit or an old character costs its own length only.
class Group {
public:
    Group(std::string_view doc, std::size_t from) : doc_(doc), from_(from), to_(from) {}

    // A lead byte standing alone right before the group joins the group's first byte.
    void TakeLoneLeadBefore() {
        if (from_ < 4) return;
        const std::string_view before = doc_.substr(from_ - 4, 4);
        std::string bytes = encode(before);
        if (firstCharSize(before).utf8 != 4 || bytes.size() != 1 || !IsLead(bytes[0])) return;
        from_ -= 4;
        old_ = bytes;  // called before anything else is taken
        oldRun_ = 1;
    }

    // e starts inside the group or right at its end.
    void Take(const ByteEdit& e) {
        GrowTo(e.to);
        const std::size_t start = OldOffsetOf(e.from) + e.keepHead;
        const std::size_t end = OldOffsetOf(e.to) - e.keepTail;
        Append(std::string_view(old_).substr(oldAt_, start - oldAt_));
        Append(e.bytes);
        oldAt_ = end;
        caret_ = done_.size();
    }

    // Odd run of lead bytes at the end: the last one waits for a second byte.
    bool EndsInOpenLead() const {
        const std::size_t rest = old_.size() - oldAt_;
        const std::size_t run = std::min(oldRun_, rest) == rest ? rest + doneRun_ : oldRun_;
        return run % 2 == 1;
    }

    bool NextCanJoin() const {
        return to_ < doc_.size() && canTrail(static_cast<unsigned char>(encode(NextChar())[0]));
    }

    void TakeNextChar() { GrowTo(to_ + NextChar().size()); }

    std::size_t To() const { return to_; }

    DisplayEdit Finish() const {
        std::string bytes = done_;
        bytes.append(old_, oldAt_);
        DisplayEdit d{from_, to_, decode(bytes), 0};
        d.caret = OffsetWalk(d.utf8).After(caret_).pos;
        return d;
    }

private:
    std::string_view NextChar() const {
        return doc_.substr(to_, static_cast<std::size_t>(firstCharSize(doc_.substr(to_)).utf8));
    }

    std::size_t OldOffsetOf(std::size_t pos) const {
        return old_.size() - encodedLength(doc_.substr(pos, to_ - pos));
    }

    void GrowTo(std::size_t to) {
        if (to <= to_) return;
        const std::string more = encode(doc_.substr(to_, to - to_));
        const std::size_t run = TrailingLeads(more);
        oldRun_ = run == more.size() ? oldRun_ + run : run;
        old_ += more;
        to_ = to;
    }

    void Append(std::string_view s) {
        const std::size_t run = TrailingLeads(s);
        doneRun_ = run == s.size() ? doneRun_ + run : run;
        done_ += s;
    }

    std::string_view doc_;
    std::size_t from_, to_;
    std::string old_;          // bytes of the display text [from_, to_)
    std::size_t oldRun_ = 0;   // lead bytes at the end of old_
    std::string done_;         // new bytes up to old_[oldAt_]
    std::size_t doneRun_ = 0;  // lead bytes at the end of done_
    std::size_t oldAt_ = 0;
    std::size_t caret_ = 0;
};

}  // namespace

std::vector<DisplayEdit> PlanDisplayEdits(std::string_view utf8, const std::vector<ByteEdit>& edits) {
    std::vector<DisplayEdit> out;
    std::size_t i = 0;
    while (i < edits.size()) {
        Group g(utf8, edits[i].from);
        if (out.empty() || out.back().to < edits[i].from) g.TakeLoneLeadBefore();
        g.Take(edits[i++]);
        for (;;) {
            if (i < edits.size() &&
                (edits[i].from < g.To() || (edits[i].from == g.To() && g.EndsInOpenLead()))) {
                g.Take(edits[i++]);
            } else if (g.EndsInOpenLead() && g.NextCanJoin() &&
                       (i == edits.size() || edits[i].from > g.To())) {
                g.TakeNextChar();
            } else {
                break;
            }
        }
        out.push_back(g.Finish());
    }
    return out;
}

std::vector<ByteEdit> EditsOfRanges(std::string_view utf8, Place origin,
                                    const std::vector<ByteRange>& ranges, std::string_view bytes) {
    std::vector<ByteEdit> edits;
    edits.reserve(ranges.size());
    OffsetWalk walk(utf8, origin);
    for (const ByteRange& r : ranges) {
        // The previous range may have ended inside the character this one starts in.
        Place from = r.start < walk.Here().offset ? walk.Previous() : walk.Before(r.start);
        const Place to = walk.After(r.end);
        // Ranges reaching beyond the text end with it.
        const std::size_t head = std::min(r.start, to.offset) - from.offset;
        const std::size_t tail = to.offset - std::min(to.offset, r.end);
        edits.push_back({from.pos, to.pos, head, tail, std::string(bytes)});
    }
    return edits;
}

std::string ReplaceInStretch(std::string_view stretch, std::size_t origin,
                             const std::vector<ByteRange>& ranges, std::string_view with,
                             std::size_t* afterLast) {
    std::size_t removed = 0;
    for (const ByteRange& r : ranges) removed += r.end - r.start;
    std::string out;
    out.reserve(stretch.size() - removed + ranges.size() * with.size());
    std::size_t copied = 0;  // in the stretch
    *afterLast = 0;
    for (const ByteRange& r : ranges) {
        out.append(stretch.substr(copied, r.start - origin - copied));
        out.append(with);
        *afterLast = out.size();
        copied = r.end - origin;
    }
    out.append(stretch.substr(copied));
    return out;
}

}  // namespace cp932
