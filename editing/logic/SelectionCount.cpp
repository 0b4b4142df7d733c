/*
 * Counts a selection for the status bar, either in bytes or in half-width units, and can be fed in
 * pieces. Feed keeps running totals: bytes, CR LF pairs (including a pair split between pieces),
 * and, in width mode, the bytes the text would take once widened. In that mode printable ASCII,
 * half-width kana and each two-byte pair count 2. A mark that joins the kana before it counts 0,
 * and any other byte counts 1. Units then drops the line breaks, and Count halves width units into
 * characters. StretchUnits measures one stretch in its context by counting with and without it.
 */
#include "editing/logic/SelectionCount.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "editing/logic/ShiftJis.h"
#include "editing/logic/WidthTables.h"

namespace editing {

namespace {

// Each byte has one class. A lead byte is tested first, then half-width kana, then printable
// ASCII.
enum ByteClass : unsigned char { kOther, kPrintable, kLead, kKana };

constexpr std::array<unsigned char, 256> kClass = [] {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const auto u = static_cast<unsigned char>(b);
        table[b] = sjis::IsLeadByte(u) ? kLead
                   : sjis::IsHalfWidthKana(u) ? kKana
                   : width::IsPrintableAscii(u) ? kPrintable
                                                : kOther;
    }
    return table;
}();

// Only LFs whose CR lies inside the same piece are counted here. An LF at the piece's start is
// left to Feed, which knows whether the previous piece ended in CR.
long long CountCrLf(std::string_view piece) {
    long long pairs = 0;
    const char* const begin = piece.data();
    const char* const end = begin + piece.size();
    for (const char* p = begin; p < end;) {
        const void* lf = std::memchr(p, '\n', end - p);
        if (lf == nullptr) break;
        const char* at = static_cast<const char*>(lf);
        pairs += at > begin && at[-1] == '\r';
        p = at + 1;
    }
    return pairs;
}

// True when all eight bytes at p lie in 0x20-0x7E (bitwise tests on all eight at once).
bool AllPrintableAscii(const unsigned char* p) {
    std::uint64_t x;
    std::memcpy(&x, p, sizeof x);
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
    // A byte below 0x20 borrows into its high bit when 0x20 is subtracted. Masking with ~x keeps
    // bytes whose high bit was already set out of this test.
    const std::uint64_t below20 = (x - kOnes * 0x20) & ~x & kHigh;
    // Adding 1 brings any byte of 0x7F or more to the high bit. OR-ing x catches bytes at 0x80 and
    // above.
    const std::uint64_t above7E = ((x + kOnes * (127 - 0x7E)) | x) & kHigh;
    return (below20 | above7E) == 0;
}

}  // namespace

void SelectionCounter::Feed(std::string_view piece) {
    if (piece.empty()) return;
    // An LF opening this piece after a CR that closed the last one adds one pair.
    crlfPairs_ += CountCrLf(piece) + (lastWasCr_ && piece.front() == '\n');
    lastWasCr_ = piece.back() == '\r';
    bytes_ += static_cast<long long>(piece.size());
    // Byte mode needs no widths, so only the byte and line-break totals are kept.
    if (!countMultiByte_) FeedWidths(piece);
}

void SelectionCounter::FeedWidths(std::string_view piece) {
    const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
    const std::size_t n = piece.size();
    std::size_t i = 0;
    // Locals keep the loop in registers; it runs over whole selections at idle time.
    long long wide = fullWidthBytes_;
    unsigned char lastKana = lastKana_;
    // The deferred lead byte is settled here. With a nonzero partner the pair counts 2 and that
    // byte is consumed. Before a NUL the lead counts 1 alone, and the NUL itself is counted in the
    // loop.
    if (pendingLead_) {  // the previous piece ended in a lead byte
        pendingLead_ = false;
        if (p[0] != 0) {
            wide += 2;
            i = 1;
        } else {
            wide += 1;
        }
    }
    while (i < n) {
        // Eight printable bytes add 2 each. They also end any kana run, so a later mark cannot
        // join across them.
        if (i + 8 <= n && AllPrintableAscii(p + i)) {  // plain text goes eight at a time
            wide += 16;
            lastKana = 0;
            i += 8;
            continue;
        }
        const unsigned char b = p[i];
        switch (kClass[b]) {
            case kLead:
                lastKana = 0;
                // A lead byte that ends the piece waits for the next piece to learn whether it
                // pairs. Units counts it as 1 meanwhile.
                if (i + 1 == n) {
                    pendingLead_ = true;
                    i += 1;
                } else {
                    // A pair stays two bytes; before a NUL the lead byte stands alone.
                    const bool pair = p[i + 1] != 0;
                    wide += pair ? 2 : 1;
                    i += pair ? 2 : 1;
                }
                continue;
            case kKana:
                if (lastKana != 0 && width::JoinedKana(lastKana, b) != 0) {
                    // Clearing lastKana keeps a second mark from joining the same katakana.
                    lastKana = 0;  // joined into the katakana already counted
                } else {
                    wide += 2;
                    lastKana = b;
                }
                break;
            case kPrintable:
                wide += 2;
                lastKana = 0;
                break;
            default:
                wide += 1;
                lastKana = 0;
        }
        ++i;
    }
    // Written back only here, after the loop, so the members hold the totals once the piece is
    // done.
    fullWidthBytes_ = wide;
    lastKana_ = lastKana;
}

long long SelectionCounter::Units() const {
    // In byte mode, bytes minus two per CR LF leaves line breaks out of the count.
    if (countMultiByte_) return bytes_ - 2 * crlfPairs_;
    const long long wide = fullWidthBytes_ + (pendingLead_ ? 1 : 0);
    // In width mode CR and LF count 1 each, so subtracting 2 per pair likewise removes the breaks.
    return wide - 2 * crlfPairs_;
}

long long SelectionCounter::Count() const { return CountOfUnits(Units(), countMultiByte_); }

long long CountOfUnits(long long units, bool countMultiByte) {
    // Width units are halved. Example: "aｱ" gives 2 + 2 = 4 units, which is a count of 2.
    return countMultiByte ? units : units / 2;
}

long long CountSelection(std::string_view selText, bool countMultiByte) {
    SelectionCounter counter(countMultiByte);
    counter.Feed(selText);
    return counter.Count();
}

long long StretchUnits(std::string_view before, std::string_view stretch, std::string_view after,
                       bool countMultiByte) {
    // The difference credits the stretch with its effect at both edges. Example in width mode:
    // before ends in CR, stretch is LF, after is empty. With the stretch the units are 1 + 1 - 2 =
    // 0; without it they are 1, so the stretch counts -1.
    SelectionCounter with(countMultiByte), without(countMultiByte);
    for (std::string_view piece : {before, stretch, after}) with.Feed(piece);
    without.Feed(before);
    without.Feed(after);
    return with.Units() - without.Units();
}

std::string SelectionCountText(long long count, bool countMultiByte) {
    // Byte mode labels the number with a full-width colon, and width mode with an ASCII one.
    return (countMultiByte ? "選択文字数 ： " : "選択文字数 : ") + std::to_string(count);
}

}  // namespace editing
