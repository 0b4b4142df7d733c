// Shift_JIS <-> EUC-JP.
#include "codeconv/logic/AsciiRun.h"
#include "codeconv/logic/ByteSink.h"
#include "codeconv/logic/KanaWidening.h"

using namespace pzconv;

namespace {

constexpr u8 kSingleShift2 = 0x8E;  // EUC-JP prefix of a half-width katakana

// Goes through JIS and sets the high bit of both bytes: JIS 0x30 0x21 becomes EUC 0xB0 0xA1.
inline void putEuc(u8*& w, u8 s1, u8 s2) {
    const BytePair p = sjisToJis(s1, s2);
    w[0] = static_cast<u8>(p.first + 0x80);
    w[1] = static_cast<u8>(p.second + 0x80);
    w += 2;
}

}  // namespace

// Every step writes at most twice what it reads.
std::string TPzConv::SJisToEuc(std::string_view text) const {
    const u8* s = bytesOf(text);
    const std::size_t n = text.size();
    const TJisKanaConvType kt = JisKanaConvType;
    ByteSink sink(n, firstBlockRoom(n, 2));
    u8* w = sink.begin();
    std::size_t i = 0;
    while (i < n) {
        const std::size_t stop = std::min(n, i + kBlock);
        // Room is asked once per block; kSlack absorbs a pair that starts before stop and ends
        // past it, and copyAscii's 8-byte writes.
        w = sink.room(w, 2 * (stop - i) + kSlack, i);
        while (i < stop) {
            u8 c = s[i];
            switch (kByteClass[c]) {
            case kAscii:
                i = copyAscii(s, i, stop, n, w);
                break;
            case kLead:
                // Stays in a run of lead bytes without going back through the switch; each step
                // takes two input bytes whatever the second one is.
                do {
                    putEuc(w, c, byteAt(s, i + 1, n));
                    i += 2;
                } while (i < stop && isLead(c = s[i]));
                break;
            case kHalfKana:
                if (widensKana(kt)) {
                    BytePair p;
                    // widenKana reports how many input bytes it consumed and hands back the
                    // full-width Shift_JIS pair, which is then written as EUC.
                    i += widenKana(kt, s, i, n, p);
                    putEuc(w, p.first, p.second);
                } else {
                    // Kept half-width: EUC-JP writes it as the single-shift prefix followed by the
                    // same byte.
                    w[0] = kSingleShift2;
                    w[1] = c;
                    w += 2;
                    ++i;
                }
                break;
            default:
                *w++ = c;
                ++i;
            }
        }
    }
    return sink.finish(w);
}

// Output is at most one byte longer than the input (a code byte at the very end pairs
// with the 0 read past it), so one allocation does.
std::string TPzConv::EucToSJis(std::string_view text) {
    const u8* s = bytesOf(text);
    const std::size_t n = text.size();
    ByteSink sink(n, n + kSlack);
    u8* w = sink.begin();
    std::size_t i = 0;
    while (i < n) {
        const u8 c = s[i];
        if (c < 0x80) {
            // stop is n here because the one allocation already covers the whole output.
            i = copyAscii(s, i, n, n, w);
        } else if (IsEuc(c)) {
            // Subtracting 0x80 from both bytes gives the JIS pair.
            const BytePair p = jisToSjis(static_cast<u8>(c - 0x80),
                                         static_cast<u8>(byteAt(s, i + 1, n) - 0x80));
            w[0] = p.first;
            w[1] = p.second;
            w += 2;
            i += 2;
        } else if (c == kSingleShift2 && IsHanKana(byteAt(s, i + 1, n))) {
            *w++ = s[i + 1];
            i += 2;
        } else {
            *w++ = c;
            ++i;
        }
    }
    return sink.finish(w);
}
