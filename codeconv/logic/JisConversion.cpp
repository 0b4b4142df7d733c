// Shift_JIS <-> ISO-2022-JP.
#include <cstring>

#include "codeconv/logic/AsciiRun.h"
#include "codeconv/logic/ByteSink.h"
#include "codeconv/logic/CodecCores.h"
#include "codeconv/logic/KanaWidening.h"

using namespace pzconv;

namespace {

constexpr u8 kEsc = 0x1B;

// ESC $ B at most once per run of two-byte characters, the ending escape once after it.
class JisModeWriter {
public:
    explicit JisModeWriter(TJisByteCodeType type) : endFinal_(type == btRoman ? 'J' : 'B') {}

    void toTwoByte(u8*& w) {
        if (twoByte_) return;
        w[0] = kEsc; w[1] = '$'; w[2] = 'B';
        w += 3;
        twoByte_ = true;
    }
    void toOneByte(u8*& w) {
        if (!twoByte_) return;
        w[0] = kEsc; w[1] = '('; w[2] = endFinal_;
        w += 3;
        twoByte_ = false;
    }

private:
    u8 endFinal_;
    bool twoByte_ = false;
};

inline void putJis(u8*& w, u8 s1, u8 s2) {
    const BytePair p = sjisToJis(s1, s2);
    w[0] = p.first;
    w[1] = p.second;
    w += 2;
}

}  // namespace

// Worst case per input byte: a widened half-width katakana after ASCII, 1 byte giving
// ESC $ B and a pair.
std::string TPzConv::SJisToJis(std::string_view text) const {
    const u8* s = bytesOf(text);
    const std::size_t n = text.size();
    const TJisKanaConvType kt = JisKanaConvType;
    ByteSink sink(n, firstBlockRoom(n, 5));
    u8* w = sink.begin();
    JisModeWriter mode(JisByteCodeType);
    std::size_t i = 0;
    while (i < n) {
        const std::size_t stop = std::min(n, i + kBlock);
        w = sink.room(w, 5 * (stop - i) + kSlack, i);
        while (i < stop) {
            u8 c = s[i];
            const ByteClass cls = kByteClass[c];
            if (cls == kAscii) {
                mode.toOneByte(w);
                i = copyAscii(s, i, stop, n, w);
            } else if (cls == kLead) {
                mode.toTwoByte(w);
                do {
                    putJis(w, c, byteAt(s, i + 1, n));
                    i += 2;
                } while (i < stop && isLead(c = s[i]));
            } else if (cls == kHalfKana && widensKana(kt)) {
                mode.toTwoByte(w);
                BytePair p;
                i += widenKana(kt, s, i, n, p);
                putJis(w, p.first, p.second);
            } else {
                mode.toOneByte(w);
                *w++ = c;
                ++i;
            }
        }
    }
    w = sink.room(w, 3, n);
    mode.toOneByte(w);
    return sink.finish(w);
}

u8* pzconv::jisToSjisInto(const u8* s, std::size_t n, u8* w) {
    bool twoByte = false;
    std::size_t i = 0;
    while (i < n) {
        if (s[i] == kEsc && i + 2 < n) {
            if (s[i + 1] == '$' && s[i + 2] == 'B') {
                twoByte = true;
                i += 3;
                continue;
            }
            if (s[i + 1] == '(' && (s[i + 2] == 'B' || s[i + 2] == 'J')) {
                twoByte = false;
                i += 3;
                continue;
            }
        }
        if (twoByte) {
            // Pairs up to the next ESC. A pair whose first byte is outside 0x21..0x7E (a CR
            // LF, say) gives nothing; a single last byte is dropped.
            do {
                if (i + 1 >= n) return w;
                const BytePair p = jisToSjis(s[i], s[i + 1]);
                w[0] = p.first;
                w[1] = p.second;
                w += p.first != 0 ? 2 : 0;
                i += 2;
            } while (i < n && s[i] != kEsc);
            continue;
        }
        // One-byte mode: everything up to the next ESC passes unchanged; an ESC that
        // starts no known sequence is data too.
        const void* esc = std::memchr(s + i + 1, kEsc, n - i - 1);
        const std::size_t end = esc ? static_cast<std::size_t>(static_cast<const u8*>(esc) - s) : n;
        std::memcpy(w, s + i, end - i);
        w += end - i;
        i = end;
    }
    return w;
}

std::string TPzConv::JisToSJis(std::string_view text) {
    ByteSink sink(text.size(), text.size());
    u8* w = sink.begin();
    w = jisToSjisInto(bytesOf(text), text.size(), w);
    return sink.finish(w);
}
