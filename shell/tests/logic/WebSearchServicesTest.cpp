/*
 * Pins the web-search table row by row, then tests the URL builder and the encoder over it. A
 * local copy of each row's path and tail is compared in index order, because WebSearchServiceAt
 * finds a service only by its row number. Hosts are not pinned as literals; instead, rules on
 * which rows share a host check them. Every row is combined with a fixed set of Shift_JIS
 * selections, and the encoder is run over all 256 byte values and decoded back.
 */
#include "shell/logic/WebSearchServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

// The table as the program documents it: display name, path and query before the text,
// and what follows the text. Hosts are checked separately.
struct Row {
    const char* name;
    const char* path;
    const char* tail;
};

// Indexed like WebSearchServices, so entry i must describe table row i. The null name in entry 9
// skips the name comparison for that row, and MetaSearchRowHasANameOfItsOwn checks it instead.
const Row kRows[kWebSearchServiceCount] = {
    {"Google 日本語", "/search?num=50&lr=lang_ja&ie=Shift_JIS&oe=Shift_JIS&q=", ""},
    {"Google Web全体", "/search?num=50&hl=ja&ie=Shift_JIS&oe=Shift_JIS&q=", ""},
    {"Google イメージ", "/images?hl=ja&ie=sjis&oe=sjis&q=", ""},
    {"Yahoo! JAPAN", "/bin/search?p=", ""},
    {"goo", "/web.jsp?DC=50&IE=sjis&MT=", ""},
    {"infoseek", "/ITitles?sv=JP&lk=noframes&rt=JG&svx=460100&nh=10&rf=11&ud4=&wd=&nc=1&col=WW&qt=", ""},
    {"フレッシュアイ", "/?rt=&ord=&kw=", ""},
    {"NAVER", "/search.naver?where=web&query=", ""},
    {"Excite", "/search.gw?search=", "&target=combined&c=web&lk=excite_jp&lang=jp"},
    {nullptr, "/search.cgi?q=",
     "&dm=&speed=s&max=1000&view=d&comment=v&tw=t&aaacafe=1&alltheweb=1&altavista=1&goo=1"
     "&infoseek=1&naver=1&tocc=1&yahoo=1&excite=1&fresheye=1&openfind=1"},
    {"goo 国語辞典", "/search.php?MT=", "&kind=jn"},
    {"goo 英和辞典", "/search.php?MT=", "&kind=ej"},
    {"goo 和英辞典", "/search.php?MT=", "&kind=je"},
    {"infoseek カタカナ語辞典", "/Katakana?qt=", "&sm=1&pg=result_kn.html&col=KN&sv=DC"},
    {"infoseek 漢字辞典", "/Katakana?qt=", "&sm=1&pg=result_kn.html&col=KJ&sv=DC"},
    {"IT用語辞典 e-Words", "/?w=", ""},
    {"ITmedia IT用語辞典", "/index.cgi?whence=0&result=normal&query=", "&idxname=dict2&sort=score&max=30"},
    {"Excite テキスト和訳", "/world/text/?wb_lp=ENJA&before=", ""},
    {"Excite テキスト英訳", "/world/text/?wb_lp=JAEN&before=", ""},
    {"Excite 翻訳", "/search.gw?look=excite_jp&target=translation&search=", ""},
    {"@niftyURL日英翻訳", "/amiweb/browser.jsp?url=", "&display=2&langpair=2%2C1&toolbar=no&lang=JA&c_id=nifty"},
    {"@niftyURL英日翻訳", "/amiweb/browser.jsp?url=", "&display=2&langpair=1%2C2&toolbar=no&lang=JA&c_id=nifty"},
    {"mapfan 住所", "/keywordsrch.cgi?SRCHKIND=SRCH_ADR&PARAM=", ""},
    {"mapfan 郵便番号", "/keywordsrch.cgi?SRCHKIND=SRCH_ZIP&PARAM=", ""},
    {"mapfan 駅名", "/keywordsrch.cgi?SRCHKIND=SRCH_STATION&PARAM=", ""},
    {"mapfan スポット", "/keywordsrch.cgi?SRCHKIND=SRCH_NAME&PARAM=", ""},
    {"Google ニュース", "/news?num=50&hl=ja&lr=&ie=sjis&oe=sjis&c2coff=1&tab=wn&q=", ""},
    {"Yahoo! ニュース", "/bin/search?p=", ""},
    {"infoseek ニュース", "/search/results.html?query=", ""},
    {"amazon", "/exec/obidos/search-handle-url/index=blended&field-keywords=", ""},
    {"オークション統計(開催中)", "/search?o=t1&q=", ""},
    {"オークション統計(落札品)", "/search?o=t1&q=", "&t=-1"},
    {"Internet Archive(URL)", "/web/*/", ""},
    {"Yahoo! 天気予報", "/bin/search?pref=all&p=", ""},
    {"Yahoo! 株価検索", "/q?s=", "&d=1y"},
};

const std::string kScheme = "https://";

std::string HostOf(const WebSearchService& s) {
    std::string_view f = s.front;
    if (f.substr(0, kScheme.size()) != kScheme) return {};
    f.remove_prefix(kScheme.size());
    return std::string(f.substr(0, f.find('/')));
}

std::string PathOf(const WebSearchService& s) {
    std::string_view f = s.front;
    f.remove_prefix(std::min(f.size(), kScheme.size()));
    const auto slash = f.find('/');
    return slash == std::string_view::npos ? std::string() : std::string(f.substr(slash));
}

}  // namespace

TEST(WebSearchServicesTest, RowsCarryTheirNamesPathsAndTailsInOrder) {
    for (int i = 0; i < kWebSearchServiceCount; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const WebSearchService& s = WebSearchServices[i];
        if (kRows[i].name) EXPECT_EQ(s.name, kRows[i].name);
        EXPECT_EQ(s.front.substr(0, kScheme.size()), kScheme);
        EXPECT_FALSE(HostOf(s).empty());
        // The path runs up to the searched text, so a changed query parameter in any front fails
        // here.
        EXPECT_EQ(PathOf(s), kRows[i].path);
        EXPECT_EQ(s.tail, kRows[i].tail);
    }
}

TEST(WebSearchServicesTest, MetaSearchRowHasANameOfItsOwn) {
    // Row 9's name is not pinned. It only has to be non-empty and differ from every other row's
    // name, so it stays distinct in the list of display names.
    const std::string name(WebSearchServices[9].name);
    EXPECT_FALSE(name.empty());
    for (int i = 0; i < kWebSearchServiceCount; ++i)
        if (i != 9) EXPECT_NE(name, WebSearchServices[i].name);
}

TEST(WebSearchServicesTest, RowsOfOneServiceShareAHostAndOthersDoNot) {
    auto host = [](int i) { return HostOf(WebSearchServices[i]); };
    // Each inner list holds rows that must share one host, and its first entry stands for the
    // group.
    const std::vector<std::vector<int>> shared = {
        {0, 1}, {8, 17, 18, 19}, {10, 11, 12}, {13, 14}, {20, 21}, {22, 23, 24, 25}, {30, 31}};
    for (const auto& group : shared)
        for (int i : group) EXPECT_EQ(host(i), host(group.front())) << "row " << i;

    // One representative per group plus every row of its own: all hosts differ.
    std::set<std::string> seen;
    // Collects every group member but the first, so the loop below sees one host per group. For
    // example, rows 17, 18 and 19 are skipped and row 8 represents them.
    std::set<int> notFirst;
    for (const auto& group : shared)
        for (std::size_t k = 1; k < group.size(); ++k) notFirst.insert(group[k]);
    for (int i = 0; i < kWebSearchServiceCount; ++i) {
        if (notFirst.count(i)) continue;
        // insert's .second is false when the host was already seen, which means two rows outside
        // any one group share a host.
        EXPECT_TRUE(seen.insert(host(i)).second) << "row " << i << " reuses " << host(i);
    }
    // Same company, different hosts.
    for (int i : {3, 27, 33, 34}) EXPECT_NE(host(i).find("yahoo.co.jp"), std::string::npos);
    // These rows use different hosts of one domain family, so only a substring of each host is
    // required.
    for (int i : {2, 26}) EXPECT_NE(host(i).find("google."), std::string::npos);
    for (int i : {5, 13, 28}) EXPECT_NE(host(i).find("infoseek."), std::string::npos);
    for (int i : {4, 10}) EXPECT_NE(host(i).find("goo.ne.jp"), std::string::npos);
}

// Covers both ends of the int range and the first index past the table. Indices 0 and 34 must give
// the table's own elements.
TEST(WebSearchServicesTest, IndexOutsideTheTableNamesNoRow) {
    for (int index : {-1, 35, 36, -2147483647 - 1, 2147483647})
        EXPECT_EQ(WebSearchServiceAt(index), nullptr) << index;
    EXPECT_EQ(WebSearchServiceAt(0), &WebSearchServices[0]);
    EXPECT_EQ(WebSearchServiceAt(34), &WebSearchServices[34]);
}

namespace {

// Selections as Shift_JIS bytes and what they become inside the URL.
struct Selection {
    const char* what;
    std::string bytes;
    std::string inUrl;
};

// Worked case for a lone '%': in "50% %4 %G1 %", "% " becomes %25%20, "%4" has one hex digit and
// becomes %254, "%G1" becomes %25G1, and the final '%' becomes %25.
const std::vector<Selection> kSelections = {
    {"ascii", "abc", "abc"},
    // 日本語: the second byte of 本 is '{' and stays as it is.
    {"japanese", "\x93\xFA\x96\x7B\x8C\xEA", "%93%FA%96{%8C%EA"},
    // 表示: the second byte of 表 is a backslash.
    {"backslash trail byte", "\x95\x5C\x8E\xA6", "%95\\%8E%A6"},
    {"half-width kana", "\xB1\xB2", "%B1%B2"},
    {"ampersand", "a&b=c", "a&b=c"},
    {"number sign", "C#", "C#"},
    {"blank", "New York", "New%20York"},
    {"two lines", "ab\r\ncd\r\n", "ab%0D%0Acd%0D%0A"},
    {"tab and controls", "a\tb\x7F\x01", "a%09b%7F%01"},
    {"zero byte", std::string("a\0b", 3), "a%00b"},
    {"printable punctuation", "?/:=+;,'()*!$@~", "?/:=+;,'()*!$@~"},
    {"escapes stay escapes", "%41%e3%2B", "%41%e3%2B"},
    {"lone percent signs", "50% %4 %G1 %", "50%25%20%254%20%25G1%20%25"},
};

}  // namespace

// Builds the expected URL from scheme, host, pinned path, encoded selection and pinned tail. This
// checks front + text + tail for all 35 rows against 13 selections.
TEST(WebSearchServicesTest, UrlIsFrontThenSelectedBytesThenTailForEveryRow) {
    for (int i = 0; i < kWebSearchServiceCount; ++i) {
        const WebSearchService& s = WebSearchServices[i];
        const std::string hostPart = kScheme + HostOf(s);
        for (const Selection& sel : kSelections) {
            SCOPED_TRACE("row " + std::to_string(i) + ", " + sel.what);
            EXPECT_EQ(WebSearchUrl(s, sel.bytes),
                      hostPart + kRows[i].path + sel.inUrl + kRows[i].tail);
        }
    }
}

TEST(WebSearchServicesTest, EncodingKeepsEveryByteAndUsesUpperCaseHex) {
    // All 256 bytes in order: '%' (0x25) is followed by '&', so it is a lone one.
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string enc = WebSearchEncodeText(all);

    std::string back;
    for (std::size_t k = 0; k < enc.size(); ++k) {
        // An escape is '%' followed by two hex digits. The test k + 2 < size keeps both reads in
        // range.
        const bool escape = enc[k] == '%' && k + 2 < enc.size() &&
                            std::isxdigit(static_cast<unsigned char>(enc[k + 1])) &&
                            std::isxdigit(static_cast<unsigned char>(enc[k + 2]));
        if (!escape) {
            back += enc[k];
            continue;
        }
        for (char h : enc.substr(k + 1, 2))
            EXPECT_FALSE(std::islower(static_cast<unsigned char>(h))) << enc.substr(k, 3);
        back += static_cast<char>(std::stoi(enc.substr(k + 1, 2), nullptr, 16));
        k += 2;
    }
    // The round trip must give back the 256 input bytes in order. The length is then 94 printable
    // bytes minus '%', so 93 characters, plus 3 × 163 = 489, giving 582.
    EXPECT_EQ(back, all);
    // 0x21..0x7E but '%' stay, everything else takes three characters.
    EXPECT_EQ(enc.size(), 93u + 3u * (256u - 93u));
}
