/*
 * Holds the table of web search services and builds a search address from one of them. Each
 * service has a display name, the address part before the search words and the part after them.
 * The words' bytes are percent-encoded and placed between the two parts. WebSearchServiceAt gives
 * bounds-checked access by index. The encoder keeps printable ASCII as it is and escapes every
 * other byte. It escapes a '%' only when that '%' does not already start a two-digit hex escape.
 */
#include "shell/logic/WebSearchServices.h"

// Hosts are the services' own; https everywhere so the searched words do not cross the
// network in the clear where the service offers TLS.
const std::array<WebSearchService, kWebSearchServiceCount> WebSearchServices = {{
    {"Google 日本語", "https://www.google.co.jp/search?num=50&lr=lang_ja&ie=Shift_JIS&oe=Shift_JIS&q=", ""},
    {"Google Web全体", "https://www.google.co.jp/search?num=50&hl=ja&ie=Shift_JIS&oe=Shift_JIS&q=", ""},
    {"Google イメージ", "https://images.google.co.jp/images?hl=ja&ie=sjis&oe=sjis&q=", ""},
    {"Yahoo! JAPAN", "https://search.yahoo.co.jp/bin/search?p=", ""},
    {"goo", "https://search.goo.ne.jp/web.jsp?DC=50&IE=sjis&MT=", ""},
    {"infoseek", "https://www.infoseek.co.jp/ITitles?sv=JP&lk=noframes&rt=JG&svx=460100&nh=10&rf=11&ud4=&wd=&nc=1&col=WW&qt=", ""},
    {"フレッシュアイ", "https://search.fresheye.com/?rt=&ord=&kw=", ""},
    {"NAVER", "https://search.naver.co.jp/search.naver?where=web&query=", ""},
    {"Excite", "https://www.excite.co.jp/search.gw?search=", "&target=combined&c=web&lk=excite_jp&lang=jp"},
    {"メッチャ検索", "https://www.metcha.com/search.cgi?q=",
     "&dm=&speed=s&max=1000&view=d&comment=v&tw=t&aaacafe=1&alltheweb=1&altavista=1&goo=1&infoseek=1&naver=1&tocc=1&yahoo=1&excite=1&fresheye=1&openfind=1"},
    {"goo 国語辞典", "https://dictionary.goo.ne.jp/search.php?MT=", "&kind=jn"},
    {"goo 英和辞典", "https://dictionary.goo.ne.jp/search.php?MT=", "&kind=ej"},
    {"goo 和英辞典", "https://dictionary.goo.ne.jp/search.php?MT=", "&kind=je"},
    {"infoseek カタカナ語辞典", "https://dictionary.infoseek.co.jp/Katakana?qt=", "&sm=1&pg=result_kn.html&col=KN&sv=DC"},
    {"infoseek 漢字辞典", "https://dictionary.infoseek.co.jp/Katakana?qt=", "&sm=1&pg=result_kn.html&col=KJ&sv=DC"},
    {"IT用語辞典 e-Words", "https://e-words.jp/?w=", ""},
    {"ITmedia IT用語辞典", "https://search.itmedia.co.jp/index.cgi?whence=0&result=normal&query=", "&idxname=dict2&sort=score&max=30"},
    {"Excite テキスト和訳", "https://www.excite.co.jp/world/text/?wb_lp=ENJA&before=", ""},
    {"Excite テキスト英訳", "https://www.excite.co.jp/world/text/?wb_lp=JAEN&before=", ""},
    {"Excite 翻訳", "https://www.excite.co.jp/search.gw?look=excite_jp&target=translation&search=", ""},
    {"@niftyURL日英翻訳", "https://honyaku.nifty.com/amiweb/browser.jsp?url=", "&display=2&langpair=2%2C1&toolbar=no&lang=JA&c_id=nifty"},
    {"@niftyURL英日翻訳", "https://honyaku.nifty.com/amiweb/browser.jsp?url=", "&display=2&langpair=1%2C2&toolbar=no&lang=JA&c_id=nifty"},
    {"mapfan 住所", "https://www.mapfan.com/keywordsrch.cgi?SRCHKIND=SRCH_ADR&PARAM=", ""},
    {"mapfan 郵便番号", "https://www.mapfan.com/keywordsrch.cgi?SRCHKIND=SRCH_ZIP&PARAM=", ""},
    {"mapfan 駅名", "https://www.mapfan.com/keywordsrch.cgi?SRCHKIND=SRCH_STATION&PARAM=", ""},
    {"mapfan スポット", "https://www.mapfan.com/keywordsrch.cgi?SRCHKIND=SRCH_NAME&PARAM=", ""},
    {"Google ニュース", "https://news.google.co.jp/news?num=50&hl=ja&lr=&ie=sjis&oe=sjis&c2coff=1&tab=wn&q=", ""},
    {"Yahoo! ニュース", "https://news.search.yahoo.co.jp/bin/search?p=", ""},
    {"infoseek ニュース", "https://news.infoseek.co.jp/search/results.html?query=", ""},
    {"amazon", "https://www.amazon.co.jp/exec/obidos/search-handle-url/index=blended&field-keywords=", ""},
    {"オークション統計(開催中)", "https://aucfan.com/search?o=t1&q=", ""},
    {"オークション統計(落札品)", "https://aucfan.com/search?o=t1&q=", "&t=-1"},
    {"Internet Archive(URL)", "https://web.archive.org/web/*/", ""},
    {"Yahoo! 天気予報", "https://weather.yahoo.co.jp/bin/search?pref=all&p=", ""},
    {"Yahoo! 株価検索", "https://quote.yahoo.co.jp/q?s=", "&d=1y"},
}};

const WebSearchService* WebSearchServiceAt(int index) {
    // Negative indexes, and those at or past kWebSearchServiceCount, give nullptr rather than
    // reading outside the array.
    if (index < 0 || index >= kWebSearchServiceCount) return nullptr;
    return &WebSearchServices[static_cast<std::size_t>(index)];
}

namespace {

bool IsHexDigit(char c) {
    // Letters of either case count, so both %2f and %2F are taken as escapes.
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// A '%' that does not start an escape: left alone it would make the address malformed,
// and a URL parser would then take every '%' in it, ours included, as a plain character.
bool IsLonePercent(std::string_view text, std::size_t at) {
    // Needs two more characters after the '%'. For "%41" at position 0 of a three-character text,
    // 0 + 2 < 3 holds and both are hex, so it is no lone percent. A "%4" at the end of the text is
    // one.
    return text[at] == '%' &&
           !(at + 2 < text.size() && IsHexDigit(text[at + 1]) && IsHexDigit(text[at + 2]));
}

}  // namespace

std::string WebSearchEncodeText(std::string_view sjisText) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Three output characters per input byte is the most any byte can take, so the string never
    // reallocates.
    out.reserve(sjisText.size() * 3);
    for (std::size_t i = 0; i < sjisText.size(); ++i) {
        const char c = sjisText[i];
        const auto b = static_cast<unsigned char>(c);
        // Printable ASCII from '!' to '~' passes through. Space, control bytes, bytes of 0x7F and
        // above, and lone percents become %XX. For example, "a b" gives "a%20b", a byte 0x82 gives
        // "%82", and "%4" gives "%254".
        if (b > 0x20 && b < 0x7F && !IsLonePercent(sjisText, i)) {
            out += c;
        } else {
            out += '%';
            // The high nibble comes first, in upper-case hex.
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

std::string WebSearchUrl(const WebSearchService& service, std::string_view sjisText) {
    // The encoded words go between the two fixed parts. With an empty tail, the address simply
    // ends in the words.
    std::string url(service.front);
    url += WebSearchEncodeText(sjisText);
    url += service.tail;
    return url;
}
