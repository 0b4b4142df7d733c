/*
 * Widens half-width katakana in Shift_JIS text to full-width pairs and copies every other byte
 * unchanged. HanToZen joins a following sound mark into its katakana, and HanToZen2 widens the
 * mark separately. widenAll walks the input in blocks of kBlock bytes and reserves output room for
 * each block before writing it.
 */
#include "codeconv/logic/KanaWidening.h"

#include "codeconv/logic/AsciiRun.h"
#include "codeconv/logic/ByteSink.h"

namespace pzconv {
namespace {

// Two-byte characters are copied whole, so a second byte in 0xA1..0xDF is never taken for
// a half-width katakana.
std::string widenAll(std::string_view text, TJisKanaConvType kt) {
    const u8* s = bytesOf(text);
    const std::size_t n = text.size();
    ByteSink sink(n, firstBlockRoom(n, 2));
    u8* w = sink.begin();
    std::size_t i = 0;
    while (i < n) {
        const std::size_t stop = std::min(n, i + kBlock);
        // Each input byte gives at most two output bytes, so twice the block length bounds what
        // the block writes.
        w = sink.room(w, 2 * (stop - i) + kSlack, i);
        while (i < stop) {
            const u8 c = s[i];
            switch (kByteClass[c]) {
            case kAscii:
                i = copyAscii(s, i, stop, n, w);
                break;
            case kLead:
                *w++ = c;
                if (i + 1 < n) *w++ = s[i + 1];
                // This can step one past stop when a lead byte ends the block; the outer loop
                // resumes from there.
                i += 2;
                break;
            case kHalfKana: {
                BytePair p;
                // B6 then DE under ktZenWithDaku gives 83 4B and takes 2 bytes, so the mark is not
                // widened a second time.
                i += widenKana(kt, s, i, n, p);
                *w++ = p.first;
                *w++ = p.second;
                break;
            }
            default:
                *w++ = c;
                ++i;
            }
        }
    }
    return sink.finish(w);
}

}  // namespace
}  // namespace pzconv

std::string TPzConv::HanToZen(std::string_view s) { return pzconv::widenAll(s, ktZenWithDaku); }

std::string TPzConv::HanToZen2(std::string_view s) { return pzconv::widenAll(s, ktZenSepaDaku); }
