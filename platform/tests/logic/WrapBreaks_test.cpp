// Where a wrapped row may end: between Japanese characters, never before a closing mark
// or after an opening one, and between ASCII characters only at a blank.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "platform/logic/WrapBreaks.h"

namespace {

// The runs as text, so the cases read as the rows could be cut.
std::vector<std::string> Runs(const std::string& utf8) {
    std::vector<std::string> runs;
    std::size_t at = 0;
    for (std::size_t length : WrapRuns(utf8)) {
        runs.push_back(utf8.substr(at, length));
        at += length;
    }
    return runs;
}

struct RunCase {
    const char* name;
    std::string text;
    std::vector<std::string> runs;
};

TEST(WrapRuns, BreakPointsOfJapaneseAndAsciiText) {
    const RunCase cases[] = {
        {"empty line", "", {}},
        {"ASCII words break only at blanks, which Scintilla handles", "abc def, ghi.",
         {"abc def, ghi."}},
        {"between any two kanji or kana", "日本語かな", {"日", "本", "語", "か", "な"}},
        {"a blank keeps its break to itself", "メモ: 日本", {"メ", "モ: 日", "本"}},
        {"where ASCII and Japanese meet", "Qtの表示", {"Qt", "の", "表", "示"}},
        {"not before a full stop or comma", "本。です、ね", {"本。", "で", "す、", "ね"}},
        {"not after an opening bracket, not before a closing one", "「括弧」と",
         {"「括", "弧」", "と"}},
        {"not before small kana or the long sound mark", "ちょっとケーキ",
         {"ちょっ", "と", "ケー", "キ"}},
        {"not before ASCII closing marks", "日本(語), 英", {"日", "本", "(語), 英"}},
        {"half-width katakana break, their sound marks stay", "ﾃｽﾄｶﾞ｡",
         {"ﾃ", "ｽ", "ﾄ", "ｶﾞ｡"}},
        {"ideographs beyond the Basic Multilingual Plane", "𠮷野家", {"𠮷", "野", "家"}},
        {"an ideographic space is a blank", "日\u3000本", {"日\u3000本"}},
        {"a malformed byte is an ordinary character", "日\xFF本", {"日", "\xFF", "本"}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Runs(c.text), c.runs);
    }
}

TEST(WrapRuns, RunsCoverTheWholeLine) {
    const std::string line = "メモ: 長い日本語の文章と English words、「括弧」。\r\n";
    std::vector<std::size_t> runs = WrapRuns(line);
    EXPECT_EQ(std::accumulate(runs.begin(), runs.end(), std::size_t{0}), line.size());
    EXPECT_EQ(std::count(runs.begin(), runs.end(), std::size_t{0}), 0);
}

}  // namespace

namespace {

// Each line is styled by its runs afresh from the first style, its line end taking the
// last run's style: a line gets the same bytes among others as alone.
TEST(AppendLineRunStyles, EachLineByItsRunsAfresh) {
    std::string styles;
    AppendLineRunStyles("a\xE3\x81\x82\xE3\x80\x82" "b\r\n\xE6\xBC\xA2\xE5\xAD\x97", 'A', 'B', styles);
    // a | あ。 | b, then CR LF; 漢 | 字 without a line end.
    EXPECT_EQ(styles, "ABBBBBBAAA" "AAABBB");

    const std::vector<std::string> lines = {
        "日本語の文章、「括弧」と small kana ちょっと。\r\n", "\r\n",
        "The quick brown fox\r\n", "ﾃｽﾄ abc 123\n", "末尾の行"};
    std::string together, alone;
    std::string all;
    for (const std::string& l : lines) all += l;
    AppendLineRunStyles(all, 'A', 'B', together);
    for (const std::string& l : lines) {
        std::size_t text = l.size();
        while (text > 0 && (l[text - 1] == '\n' || l[text - 1] == '\r')) --text;
        AppendRunStyles(std::string_view(l).substr(0, text), l.size(), 'A', 'B', alone);
    }
    EXPECT_EQ(together, alone);
    ASSERT_EQ(together.size(), all.size());
}

TEST(AppendRunStyles, AnEmptyLineAndALineEndAlone) {
    std::string styles = "x";
    AppendRunStyles("", 2, 'A', 'B', styles);
    EXPECT_EQ(styles, "xAA");
    styles.clear();
    AppendRunStyles("ab cd", 3, 'A', 'B', styles);  // only the first bytes asked for
    EXPECT_EQ(styles, "AAA");
}

}  // namespace
