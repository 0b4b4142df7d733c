// Plain, slow walks of the converters, written step by step from the component's
// documented rules: the character class of a byte is found by counting lead-set bytes
// backwards, the kana step builds a whole widened copy first, and every escape and
// encoded-word mark is tested at every position. The real converters must give exactly
// what these give.
#pragma once

#include <cctype>
#include <string>

#include "codeconv/logic/PzConv.h"

namespace reference {

using u8 = unsigned char;

// Reads past the end as 0, so a lead byte at the end pairs with 0 and a missing hex digit reads as
// 0.
inline u8 at(const std::string& s, std::size_t i) { return i < s.size() ? u8(s[i]) : 0; }
inline bool leadSet(u8 b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

enum Kind { single, first, second };

// Counts the run of lead-set bytes just before i; an odd count means s[i] closes a pair. In 93 B6,
// B6 has one before it and is a second byte. In 81 81 E0 40, E0 has two and starts a new pair.
inline Kind kindAt(const std::string& s, std::size_t i) {
    std::size_t before = 0;
    while (before < i && leadSet(u8(s[i - 1 - before]))) ++before;
    if (before % 2 == 1) return second;
    return leadSet(u8(s[i])) ? first : single;
}

inline std::string widen(const std::string& s, bool join) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const u8 c = u8(s[i]);
        // Only a single byte in A1-DF is widened; second bytes and all other bytes are copied.
        if (kindAt(s, i) != single || c < 0xA1 || c > 0xDF) {
            out += char(c);
            continue;
        }
        u8 a = TPzConv::CODE_TABLE[c - 0xA1][0], b = TPzConv::CODE_TABLE[c - 0xA1][1];
        const u8 n = at(s, i + 1);
        if (join && n == 0xDE && TPzConv::IsDakuten(c)) {
            // A voiced mark joins by taking the next code when b lies in 4A-67 or 6E-7A, else 83
            // 45 becomes 83 94; ++i consumes the mark. An unconsumed mark is widened on the next
            // pass as a byte of its own.
            if ((b >= 0x4A && b <= 0x67) || (b >= 0x6E && b <= 0x7A)) ++b, ++i;
            else if (a == 0x83 && b == 0x45) b = 0x94, ++i;
        } else if (join && n == 0xDF && TPzConv::IsHanDakuten(c) && b >= 0x6E && b <= 0x7A) {
            b += 2, ++i;
        }
        out += char(a);
        out += char(b);
    }
    return out;
}

inline std::string kanaStep(const std::string& s, TJisKanaConvType kt) {
    return kt == ktZenWithDaku ? widen(s, true) : kt == ktZenSepaDaku ? widen(s, false) : s;
}

// Kana are widened over the whole text first and pairs are found in the widened copy, so widened
// kana fall inside a kanji run.
inline std::string sjisToJis(const std::string& s, TJisByteCodeType bt, TJisKanaConvType kt) {
    const std::string t = kanaStep(s, kt);
    const std::string ending = bt == btRoman ? "\x1B(J" : "\x1B(B";
    std::string out;
    bool two = false;
    for (std::size_t i = 0; i < t.size();) {
        if (kindAt(t, i) == first) {
            if (!two) out += "\x1B$B", two = true;
            out += TPzConv::SJis_Jis(at(t, i), at(t, i + 1));
            i += 2;
        } else {
            if (two) out += ending, two = false;
            out += t[i++];
        }
    }
    if (two) out += ending;
    return out;
}

inline std::string jisToSjis(const std::string& s) {
    std::string out;
    bool two = false;
    for (std::size_t i = 0; i < s.size();) {
        const std::string next3 = s.substr(i, 3);
        // Escapes are tested at every position, also between pairs; in two-byte mode a last single
        // byte is skipped by the i + 1 test.
        if (next3 == "\x1B$B") two = true, i += 3;
        else if (next3 == "\x1B(B" || next3 == "\x1B(J") two = false, i += 3;
        else if (two) {
            if (i + 1 < s.size()) out += TPzConv::Jis_SJis(at(s, i), at(s, i + 1));
            i += 2;
        } else out += s[i++];
    }
    return out;
}

inline std::string sjisToEuc(const std::string& s, TJisKanaConvType kt) {
    const std::string t = kanaStep(s, kt);
    std::string out;
    for (std::size_t i = 0; i < t.size();) {
        const u8 c = u8(t[i]);
        if (kindAt(t, i) == first) {
            for (char j : TPzConv::SJis_Jis(c, at(t, i + 1))) out += char(u8(j) + 0x80);
            i += 2;
        } else {
            if (c >= 0xA1 && c <= 0xDF) out += '\x8E';
            out += char(c);
            ++i;
        }
    }
    return out;
}

inline std::string eucToSjis(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const u8 c = u8(s[i]), n = at(s, i + 1);
        // An 8E not followed by a half-width kana byte is copied as itself.
        if (TPzConv::IsEuc(c)) out += TPzConv::Jis_SJis(u8(c - 0x80), u8(n - 0x80)), i += 2;
        else if (c == 0x8E && TPzConv::IsHanKana(n)) out += char(n), i += 2;
        else out += char(c), ++i;
    }
    return out;
}

inline std::string webDecode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '%' && i + 1 < s.size()) {
            // A percent sign with at least one byte after it takes the next two as digits and
            // moves three places; a final percent sign is copied.
            out += char(TPzConv::Hex2Int(at(s, i + 1)) * 16 + TPzConv::Hex2Int(at(s, i + 2)));
            i += 3;
        } else out += s[i] == '+' ? ' ' : s[i], ++i;
    }
    return out;
}

inline std::string mimeHeaderDecode(const std::string& s) {
    std::string out, buffer;
    bool inside = false;
    for (std::size_t i = 0; i < s.size();) {
        std::string next16 = s.substr(i, 16);
        for (char& ch : next16)
            if (ch >= 'a' && ch <= 'z') ch = char(ch - 32);
        if (next16 == "=?ISO-2022-JP?B?") {
            // An opening seen inside a word clears nothing, so the buffer keeps the bytes before
            // it.
            inside = true;
            i += 16;
            continue;
        }
        // A ?= is consumed wherever it stands, and the byte after it is handled in this same pass
        // without further tests.
        if (s.compare(i, 2, "?=") == 0) inside = false, i += 2;
        if (inside) {
            if (i < s.size()) buffer += s[i];
        } else {
            // A word is decoded only when a byte outside any word is reached, so a word still open
            // at the end is never written.
            if (!buffer.empty()) out += TPzConv::JisToSJis(TPzConv::B64Decode(buffer)), buffer.clear();
            if (i < s.size()) out += s[i];
        }
        ++i;
    }
    return out;
}

}  // namespace reference
