// The selection count of the status bar.
//
// With CountMultiByte on, the count is the number of bytes; off, it is half the byte
// length of the full-width mapping of the selection (ToFullWidth), so a character the
// mapping makes two bytes wide counts 1 and a byte it leaves alone (tab, lone CR) counts
// one half. Either way every CR LF pair is left out first.
//
// The refresh runs at every idle moment, so the count never builds the mapped text: one
// pass over the bytes, fed whole or in pieces (a caller that converts the selection in
// chunks can count as it goes).
#pragma once

#include <string>
#include <string_view>

namespace editing {

class SelectionCounter {
public:
    explicit SelectionCounter(bool countMultiByte) : countMultiByte_(countMultiByte) {}

    // Bytes of the selection, in order; pieces may split characters anywhere.
    void Feed(std::string_view piece);
    long long Count() const;
    // The count before it is halved: bytes with CountMultiByte on, half characters off.
    // Unlike the count, units add up over the pieces of a selection.
    long long Units() const;

private:
    void FeedWidths(std::string_view piece);

    bool countMultiByte_;
    long long bytes_ = 0;
    long long crlfPairs_ = 0;
    long long fullWidthBytes_ = 0;  // without a lead byte still waiting for its partner
    bool lastWasCr_ = false;
    bool pendingLead_ = false;
    unsigned char lastKana_ = 0;  // a half-width katakana a following mark may join
};

long long CountSelection(std::string_view selText, bool countMultiByte);

// What a stretch of text adds to the count of a selection it joins at one end, in units
// (SelectionCounter::Units), so a selection grown or shrunk by a little is counted again
// from the difference alone.
// `before` is the selection's character just before the stretch, `after` the one just
// after it (empty where the stretch is at the selection's edge). One character is enough:
// a character counts apart from or together with its neighbour (CR LF, a half-width
// katakana and its sound mark) and nothing further, as long as every lead byte in the
// text has its second byte.
long long StretchUnits(std::string_view before, std::string_view stretch, std::string_view after,
                       bool countMultiByte);
long long CountOfUnits(long long units, bool countMultiByte);

// Panel 4 as shown (UTF-8): "選択文字数 ： " + count with CountMultiByte on,
// "選択文字数 : " + count with it off.
std::string SelectionCountText(long long count, bool countMultiByte);

}  // namespace editing
