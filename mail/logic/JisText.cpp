/*
 * JisChars reads Shift_JIS text, which may already hold ISO-2022-JP runs, into JisChar values:
 * one-byte characters and JIS X 0208 pairs, with the old escape sequences dropped. JisBytes writes
 * them out with fresh escapes, starting and ending in the one-byte set, and JisByteCount gives
 * that length by the same switching rule, so the two must change together. JisPieces cuts the
 * characters into such strings under a byte limit, and SecondPassJis chains JisChars and JisBytes
 * for one line.
 */
#include "mail/logic/JisText.h"

#include "codeconv/logic/PzConv.h"
#include "platform/logic/Cp932.h"

namespace mail {

namespace {

using u8 = unsigned char;

constexpr char kToTwoByte[] = "\x1b$B";
constexpr char kToOneByte[] = "\x1b(B";

// Pairs with a JIS X 0208 code: rows 1 to 94, leads 0x81-0x9F and 0xE0-0xEF.
bool HasJisCode(u8 lead, u8 trail) {
    const bool leadOk = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF);
    const bool trailOk = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
    return leadOk && trailOk;
}

JisChar PairOf(u8 lead, u8 trail) {
    const std::string jis = TPzConv::SJis_Jis(lead, trail);
    return {jis[0], jis[1], true};
}

bool IsJisByte(u8 c) { return c >= 0x21 && c <= 0x7E; }

}  // namespace

std::vector<JisChar> JisChars(std::string_view s) {
    std::vector<JisChar> chars;
    chars.reserve(s.size());
    bool inJis = false;  // text already in ISO-2022-JP keeps its pairs together
    std::size_t i = 0;
    while (i < s.size()) {
        const u8 c = static_cast<u8>(s[i]);
        // A missing second or third byte reads as 0, which matches no escape, pair or trail test
        // below.
        const u8 next = i + 1 < s.size() ? static_cast<u8>(s[i + 1]) : 0;
        const u8 third = i + 2 < s.size() ? static_cast<u8>(s[i + 2]) : 0;
        // The escapes are dropped here; JisBytes writes new ones wherever the set changes.
        if (c == 0x1B && next == '$' && (third == 'B' || third == '@')) {
            inJis = true;
            i += 3;
        } else if (c == 0x1B && next == '(' && (third == 'B' || third == 'J')) {
            inJis = false;
            i += 3;
        } else if (inJis && IsJisByte(c) && IsJisByte(next)) {
            chars.push_back({static_cast<char>(c), static_cast<char>(next), true});
            i += 2;
        } else if (c < 0x80) {
            chars.push_back({static_cast<char>(c), 0, false});
            ++i;
        } else if (cp932::isHalfWidthKana(c)) {
            // HanToZen joins a following sound mark when the voiced form exists.
            const std::size_t take = (next == 0xDE || next == 0xDF) ? 2 : 1;
            const std::string wide = TPzConv::HanToZen(s.substr(i, take));
            chars.push_back(PairOf(static_cast<u8>(wide[0]), static_cast<u8>(wide[1])));
            // A joined mark gives one pair and both bytes are consumed; any other result length
            // means the mark was not joined, so only the kana is consumed, its first pair kept,
            // and the mark is read on the next round as a kana of its own.
            i += wide.size() == 2 ? take : 1;
        } else if (cp932::isLeadByte(c) && HasJisCode(c, next)) {
            chars.push_back(PairOf(c, next));
            i += 2;
        } else if (cp932::isLeadByte(c) && next >= 0x40 && next <= 0xFC && next != 0x7F) {
            i += 2;  // a character outside JIS X 0208 (user-defined, IBM extensions)
        } else {
            ++i;  // a byte that starts no character
        }
    }
    return chars;
}

std::size_t JisByteCount(const JisChar* chars, std::size_t count) {
    std::size_t n = 0;
    bool twoByte = false;
    for (std::size_t k = 0; k < count; ++k) {
        // Each switch between sets costs a three-byte escape, and a text ending in pairs needs
        // three more to close: A, two pairs, B gives 1 + 3 + 4 + 3 + 1 = 12.
        if (chars[k].twoByte != twoByte) {
            n += 3;
            twoByte = chars[k].twoByte;
        }
        n += chars[k].twoByte ? 2 : 1;
    }
    return n + (twoByte ? 3 : 0);
}

std::string JisBytes(const JisChar* chars, std::size_t count) {
    std::string out;
    out.reserve(JisByteCount(chars, count));
    // The text starts in the one-byte set, so leading one-byte characters get no escape.
    bool twoByte = false;
    for (std::size_t k = 0; k < count; ++k) {
        const JisChar& ch = chars[k];
        if (ch.twoByte != twoByte) {
            out += ch.twoByte ? kToTwoByte : kToOneByte;
            twoByte = ch.twoByte;
        }
        out += ch.first;
        if (ch.twoByte) out += ch.second;
    }
    if (twoByte) out += kToOneByte;
    return out;
}

std::vector<std::string> JisPieces(const JisChar* chars, std::size_t count, std::size_t maxBytes) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < count) {
        // Grow the piece while it and its closing escape still fit.
        std::size_t end = start, bytes = 0;
        // Every piece starts again in the one-byte set, so a piece opening with a pair gets its
        // own ESC $ B.
        bool twoByte = false;
        while (end < count) {
            const JisChar& ch = chars[end];
            const std::size_t grown = bytes + (ch.twoByte != twoByte ? 3 : 0) + (ch.twoByte ? 2 : 1);
            // The first character is always taken, so each round makes progress; a pair also needs
            // room for the closing escape. With maxBytes 8 and two pairs, the first gives 3 + 2 =
            // 5, plus 3 to close is 8 and fits; the second would need 7 + 3 = 10, so the piece
            // ends at 8 bytes.
            if (end > start && grown + (ch.twoByte ? 3 : 0) > maxBytes) break;
            bytes = grown;
            twoByte = ch.twoByte;
            ++end;
        }
        pieces.push_back(JisBytes(chars + start, end - start));
        start = end;
    }
    return pieces;
}

std::string SecondPassJis(std::string_view line) {
    const std::vector<JisChar> chars = JisChars(line);
    return JisBytes(chars.data(), chars.size());
}

}  // namespace mail
