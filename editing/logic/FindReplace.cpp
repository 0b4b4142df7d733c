#include "editing/logic/FindReplace.h"

#include <algorithm>
#include <cstring>

#include "editing/logic/ShiftJis.h"

namespace editing {
namespace {

bool IsLead(std::string_view text, std::size_t i) {
    return sjis::IsLeadByte(static_cast<unsigned char>(text[i]));
}

// Character starts for offsets that only grow, without reading from the beginning each
// time: `known_` is an offset where a character is known to start, and every question
// only reads the lead bytes between it and the offset asked about, then moves it up.
class ForwardBoundaries {
public:
    ForwardBoundaries(std::string_view text, std::size_t known) : text_(text), known_(known) {}

    // Offsets below the known start are second bytes (the only such offset ever asked
    // about is the byte right after a replacement that ended in a lead byte).
    bool IsStart(std::size_t p) {
        if (p < known_) return false;
        if (p >= text_.size() || text_[p] == '\0') return Settle(p, true);
        std::size_t run = p;
        while (run > known_ && IsLead(text_, run - 1)) --run;
        return Settle(p, (p - run) % 2 == 0);
    }

private:
    bool Settle(std::size_t p, bool start) {
        known_ = start ? p : p - 1;
        return start;
    }

    std::string_view text_;
    std::size_t known_;
};

// Occurrences of the find text at any offset, in order. memmem is quickest while most
// occurrences are matches, but it prepares itself afresh on every call; when the find
// text keeps turning up at second bytes (a long find text over periodic text) that
// preparation would be paid per occurrence, so after enough rejected occurrences the
// finder steps from one first byte to the next and compares there instead.
class Finder {
public:
    Finder(std::string_view text, std::string_view find) : text_(text), find_(find) {}

    std::optional<std::size_t> Next(std::size_t pos) const {
        const std::size_t n = text_.size(), m = find_.size();
        if (m == 0 || pos > n || n - pos < m) return std::nullopt;
        if (rejected_ < kRejectedBeforeStepping) {
            const void* hit = memmem(text_.data() + pos, n - pos, find_.data(), m);
            if (hit == nullptr) return std::nullopt;
            return static_cast<const char*>(hit) - text_.data();
        }
        for (const char* p = text_.data() + pos; p <= text_.data() + (n - m); ++p) {
            p = static_cast<const char*>(std::memchr(p, find_[0], text_.data() + (n - m) - p + 1));
            if (p == nullptr) return std::nullopt;
            if (std::memcmp(p, find_.data(), m) == 0) return p - text_.data();
        }
        return std::nullopt;
    }

    void Rejected() { ++rejected_; }

private:
    static constexpr int kRejectedBeforeStepping = 64;
    std::string_view text_, find_;
    int rejected_ = 0;
};

std::optional<std::size_t> FindFrom(std::size_t from, Finder& finder,
                                    ForwardBoundaries& bounds) {
    for (std::size_t pos = from;;) {
        const std::optional<std::size_t> p = finder.Next(pos);
        if (!p || bounds.IsStart(*p)) return p;
        finder.Rejected();
        pos = *p + 1;
    }
}

// Character starts for offsets that only shrink: the run of lead bytes before an offset
// decides, and the last run read is remembered so no byte is read twice.
class BackwardBoundaries {
public:
    explicit BackwardBoundaries(std::string_view text) : text_(text) {}

    bool IsStart(std::size_t p) {
        if (p == 0 || text_[p] == '\0') return true;
        if (!(p - 1 >= runStart_ && p - 1 < runEnd_)) {
            runStart_ = sjis::LeadRunStart(text_, p);
            runEnd_ = p;
        }
        return (p - runStart_) % 2 == 0;
    }

private:
    std::string_view text_;
    std::size_t runStart_ = 0, runEnd_ = 0;  // text_[runStart_, runEnd_) are lead bytes
};

// True when a text read from a character start ends in a lead byte that still waits for
// its second byte; after inserting it, the byte that follows pairs with that lead byte.
bool EndsInOpenLead(std::string_view text) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < text.size(); i += sjis::CharLengthAt(text, i)) last = i;
    return !text.empty() && last == text.size() - 1 && IsLead(text, last);
}

}  // namespace

std::optional<std::size_t> SearchForward(std::string_view text, std::size_t from,
                                         std::string_view find) {
    if (from > text.size()) return std::nullopt;
    ForwardBoundaries bounds(text, sjis::LeadRunStart(text, from));
    Finder finder(text, find);
    return FindFrom(from, finder, bounds);
}

std::optional<std::size_t> SearchBackward(std::string_view text, std::size_t upTo,
                                          std::string_view find) {
    upTo = std::min(upTo, text.size());
    const std::size_t m = find.size();
    if (m == 0 || m > upTo) return std::nullopt;
    BackwardBoundaries bounds(text);
    const auto first = static_cast<unsigned char>(find[0]);
    for (std::size_t limit = upTo - m + 1; limit > 0;) {  // candidates lie below limit
        const void* hit = memrchr(text.data(), first, limit);
        if (hit == nullptr) return std::nullopt;
        const std::size_t p = static_cast<const char*>(hit) - text.data();
        if (std::memcmp(text.data() + p, find.data(), m) == 0 && bounds.IsStart(p)) return p;
        limit = p;
    }
    return std::nullopt;
}

std::optional<std::size_t> SearchText(std::string_view text, std::size_t selStart,
                                      std::size_t selLength, std::string_view find,
                                      SearchDirection direction) {
    if (direction == SearchDirection::Up) return SearchBackward(text, selStart, find);
    return SearchForward(text, selStart + selLength, find);
}

std::string NotFoundMessage(std::string_view find) {
    return std::string(find) + "は見つかりません";
}

ReplaceAllPlan PlanReplaceAll(std::string_view text, std::size_t selStart,
                              std::size_t selLength, std::string_view find,
                              std::string_view replacement) {
    const std::size_t n = text.size(), m = find.size(), r = replacement.size();
    selStart = std::min(selStart, n);
    selLength = std::min(selLength, n - selStart);
    ReplaceAllPlan plan;
    plan.caret = selStart;

    const std::size_t from = selStart + selLength;
    ForwardBoundaries bounds(text, sjis::LeadRunStart(text, from));
    Finder finder(text, find);
    std::optional<std::size_t> match = FindFrom(from, finder, bounds);
    if (!match) {
        if (selLength > 0) {
            plan.replacements.push_back({selStart, selLength, selStart});
            plan.caret = selStart + r;
        }
        return plan;
    }

    const bool openLead = EndsInOpenLead(replacement);
    while (match) {
        const std::size_t k = plan.replacements.size();
        const std::size_t at = *match - k * m + k * r;
        plan.replacements.push_back({*match, m, at});
        plan.caret = at + r;
        // The caret follows the replacement. Everything before it was read from a
        // character start, so the next character starts right there, unless the
        // replacement ended in a lead byte that takes the next byte as its partner.
        const std::size_t resume = *match + m;
        if (resume >= n) break;
        const bool paired = openLead && text[resume] != '\0';
        bounds = ForwardBoundaries(text, paired ? resume + 1 : resume);
        match = FindFrom(resume, finder, bounds);
    }
    return plan;
}

std::string ApplyReplaceAll(std::string_view text, const ReplaceAllPlan& plan,
                            std::string_view replacement) {
    std::size_t removed = 0;
    for (const Replacement& rep : plan.replacements) removed += rep.length;
    std::string out;
    out.reserve(text.size() - removed + plan.replacements.size() * replacement.size());
    std::size_t copied = 0;
    for (const Replacement& rep : plan.replacements) {
        out.append(text.substr(copied, rep.offset - copied));
        out.append(replacement);
        copied = rep.offset + rep.length;
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace editing
