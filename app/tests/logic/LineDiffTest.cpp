// The line differences of two texts against the real `diff`: the same hunks, byte for
// byte, on a table of pairs, and the same (smallest) number of changed lines on random
// pairs full of repeated lines.
#include "app/logic/LineDiff.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/logic/DiffHunks.h"
#include "app/logic/NormalForm.h"
#include "platform/tests/logic/FileTestSupport.h"

namespace {

using linediff::Comparison;

// What a command writes to its standard output (argument vector, no shell).
std::string Output(const std::vector<std::string>& args) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    pid_t pid = ::fork();
    // In the child, fd 1 becomes the pipe's write end. Both original ends are closed, so that end
    // stays open only through stdout.
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        // argv must end with nullptr for execvp, which searches PATH. If execvp returns, the child
        // leaves with _exit(127) and runs none of the parent's exit handlers.
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    // The parent closed its write end above; otherwise read would never return 0 and the loop
    // would not end. Reading stops at end of file or on error.
    std::string out;
    char buf[65536];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    // The child is reaped, but its status is not checked, so diff's exit code of 1 for differing
    // files does not matter.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return out;
}

// The program reads a last line without its end as a whole line (as the memo does), so
// `diff` is given the files with that end completed; the line ends themselves, CR LF or
// LF, it is told to ignore.
std::string DiffOfFiles(const std::string& oldBytes, const std::string& newBytes,
                        bool minimal = false) {
    filetest::TempFolder folder;
    auto complete = [](std::string s) {
        // An empty text stays empty, and a text with an unended last line gets CR LF added:
        // "a\r\nb" becomes "a\r\nb\r\n".
        if (!s.empty() && s.back() != '\n') s += "\r\n";
        return s;
    };
    filetest::Spit(folder / "old", complete(oldBytes));
    filetest::Spit(folder / "new", complete(newBytes));
    // --text makes diff compare NUL and high bytes as text, and --strip-trailing-cr drops the CR
    // before each LF so CR LF and LF lines compare equal.
    std::vector<std::string> args = {"diff", "-u", "--text", "--strip-trailing-cr"};
    if (minimal) args.push_back("--minimal");
    args.push_back(folder / "old");
    args.push_back(folder / "new");
    std::string out = Output(args);
    // Without the two lines that name the files.
    for (int i = 0; i < 2 && !out.empty(); ++i) out.erase(0, out.find('\n') + 1);
    return out;
}

// Runs the program's own path from bytes to unified text: split into lines, compare, group the
// changes into hunks, lay out their rows and render them.
std::string OursOf(const std::string& oldBytes, const std::string& newBytes) {
    const auto oldLines = SplitLines(oldBytes), newLines = SplitLines(newBytes);
    const Comparison c = linediff::Compare(oldLines, newLines);
    const auto hunks = linediff::HunksOf(c.changes, oldLines.size(), newLines.size());
    return linediff::UnifiedText(hunks, linediff::RowsOf(hunks, c.changes), oldLines, newLines);
}

// Lines joined with CR LF, each ended.
std::string Crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

std::string Numbered(int from, int to, const std::string& prefix = "line ") {
    std::string s;
    for (int i = from; i <= to; ++i) s += prefix + std::to_string(i) + "\r\n";
    return s;
}

struct Pair {
    const char* name;
    std::string oldBytes, newBytes;
};

// Shift_JIS: 表 and ソ end in 0x5C (a backslash on its own), 能 in 0x5C too; あ, い.
const std::string kHyou = "\x95\x5C", kSo = "\x83\x5C", kNou = "\x94\x5C", kA = "\x82\xA0", kI = "\x82\xA2";

std::vector<Pair> Pairs() {
    std::string long1 = Numbered(1, 40), long2 = long1;
    long2.replace(long2.find("line 5\r\n"), 8, "line five\r\n");
    long2.replace(long2.find("line 30\r\n"), 9, "");
    std::string near = Numbered(1, 30);
    near.replace(near.find("line 10\r\n"), 9, "ten\r\n");
    near.replace(near.find("line 17\r\n"), 9, "seventeen\r\n");  // 6 common lines between
    std::string apart = Numbered(1, 30);
    apart.replace(apart.find("line 10\r\n"), 9, "ten\r\n");
    apart.replace(apart.find("line 18\r\n"), 9, "eighteen\r\n");  // 7 common lines between
    return {
        {"BothEmpty", "", ""},
        {"OldEmpty", "", Crlf({"a", "b"})},
        {"NewEmpty", Crlf({"a", "b", "c"}), ""},
        {"Identical", Numbered(1, 20), Numbered(1, 20)},
        {"AllChanged", Crlf({"x", "y", "z"}), Crlf({"p", "q"})},
        {"CrLfAgainstLfOnlySame", "one\ntwo\nthree\n", Crlf({"one", "two", "three"})},
        {"CrLfAgainstLfOnlyChanged", "one\ntwo\nthree\nfour\n", Crlf({"one", "2", "three", "four", "five"})},
        {"TwoByteCharacters",
         Crlf({kHyou + "示", kSo + kA, kNou + "力", kA + kI + kA, "end"}),
         Crlf({kHyou + "示", kSo + kI, kNou + "力", kA + kI + kA + kA, "end"})},
        {"ASecondByteAlone", Crlf({"x" + kHyou, "y"}), Crlf({"x" + std::string("\x95\x5D"), "y"})},
        {"FinalLineWithoutLineEnd", "a\r\nb\r\nc", Crlf({"a", "b", "c", "d"})},
        {"BothWithoutFinalLineEnd", "a\r\nold", "a\r\nnew"},
        {"ChangesFarApart", long1, long2},
        {"SixCommonLinesJoinHunks", Numbered(1, 30), near},
        {"SevenCommonLinesSplitHunks", Numbered(1, 30), apart},
        {"InsertedCopyOfALine", Crlf({"a", "b", "c"}), Crlf({"a", "b", "b", "c"})},
        {"RemovedBlankLine", Crlf({"a", "", "", "b"}), Crlf({"a", "", "b"})},
        {"AtBothEnds", Numbered(1, 10), "new first\r\n" + Numbered(2, 9) + "new last\r\n"},
        {"NulAndEscapes", std::string("a\0b\r\n\x80\xFF\r\nc\r\n", 12), std::string("a\0c\r\n\x80\xFF\r\nc\r\n", 12)},
    };
}

class LineDiffAgainstDiff : public ::testing::TestWithParam<Pair> {};

// Each pair must give the same unified text as diff, byte for byte, once diff's header lines are
// removed.
TEST_P(LineDiffAgainstDiff, ShowsTheHunksDiffShows) {
    const Pair& p = GetParam();
    EXPECT_EQ(OursOf(p.oldBytes, p.newBytes), DiffOfFiles(p.oldBytes, p.newBytes));
}

INSTANTIATE_TEST_SUITE_P(Pairs, LineDiffAgainstDiff, ::testing::ValuesIn(Pairs()),
                         [](const auto& info) { return std::string(info.param.name); });

// Applying the changes to the old lines gives the new ones.
std::vector<std::string_view> Apply(const Comparison& c, const std::vector<std::string_view>& oldLines,
                                    const std::vector<std::string_view>& newLines) {
    // Walks the changes in order. It copies the old lines before each change, skips the change's
    // oldCount old lines and appends its new lines. For example, old {a, b, c} with one change
    // {oldStart 1, oldCount 1, newStart 1, newCount 2} gives a, new[1], new[2], c. The changes
    // must be in oldStart order and must not overlap.
    std::vector<std::string_view> out;
    std::size_t o = 0;
    for (const linediff::Change& ch : c.changes) {
        while (o < ch.oldStart) out.push_back(oldLines[o++]);
        o += ch.oldCount;
        for (std::size_t n = ch.newStart; n < ch.newStart + ch.newCount; ++n) out.push_back(newLines[n]);
    }
    while (o < oldLines.size()) out.push_back(oldLines[o++]);
    return out;
}

// Steps from line start to line start and counts the lines beginning with '-' or '+'. The text
// must have its header lines removed and end with a line end, as DiffOfFiles returns it.
std::size_t ChangedLinesOf(const std::string& unified) {
    std::size_t n = 0;
    for (std::size_t at = 0; at < unified.size(); at = unified.find('\n', at) + 1)
        if (unified[at] == '-' || unified[at] == '+') ++n;
    return n;
}

// Changed lines per file of `diff -r -u --minimal` over two folders of numbered files.
std::map<std::string, std::size_t> MinimalCountsOf(const std::string& oldDir, const std::string& newDir) {
    // diff -r writes a "diff ..." line before each file that differs. Its last path component is
    // the file name (the round number), and the following +/- lines are counted for that file.
    const std::string out = Output({"diff", "-r", "-u", "--minimal", "--text", "--strip-trailing-cr", oldDir, newDir});
    std::map<std::string, std::size_t> counts;
    std::string file;
    for (std::size_t at = 0; at < out.size(); at = out.find('\n', at) + 1) {
        const std::string_view line(out.data() + at, out.find('\n', at) - at);
        if (line.starts_with("diff ")) file = std::string(line.substr(line.rfind('/') + 1));
        else if (!line.starts_with("---") && !line.starts_with("+++") && (line[0] == '-' || line[0] == '+'))
            ++counts[file];
    }
    return counts;
}

TEST(LineDiff, FindsAsFewChangedLinesAsDiffOnRandomPairs) {
    // A fixed seed makes the same hundred pairs each run.
    std::mt19937 rng(27);
    // A small vocabulary that includes an empty line and a two-byte character repeats lines often,
    // so several equally short differences exist. For that reason only counts are compared here,
    // not hunks.
    const std::vector<std::string> words = {"a", "b", "c", "", kHyou, "d"};
    filetest::TempFolder folder;
    std::filesystem::create_directory(folder / "old");
    std::filesystem::create_directory(folder / "new");
    std::map<std::string, std::size_t> ours;
    for (int round = 0; round < 100; ++round) {
        std::vector<std::string> oldWords, newWords;
        const int n = 1 + static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i) oldWords.push_back(words[rng() % words.size()]);
        newWords = oldWords;
        for (int edits = static_cast<int>(rng() % 8); edits > 0; --edits) {
            const std::size_t at = rng() % (newWords.size() + 1);
            // Removes a line only when at points inside the list; at == size always inserts, which
            // appends.
            if (rng() % 2 && at < newWords.size()) newWords.erase(newWords.begin() + static_cast<long>(at));
            else newWords.insert(newWords.begin() + static_cast<long>(at), words[rng() % words.size()]);
        }
        const std::string oldBytes = Crlf(oldWords), newBytes = Crlf(newWords);
        const auto oldLines = SplitLines(oldBytes), newLines = SplitLines(newBytes);
        const Comparison c = linediff::Compare(oldLines, newLines);
        // With no budget the search must always finish with the fewest changes.
        ASSERT_TRUE(c.smallest);
        EXPECT_EQ(Apply(c, oldLines, newLines), newLines) << "round " << round;
        const std::string name = std::to_string(round);
        filetest::Spit(folder / ("old/" + name), oldBytes);
        filetest::Spit(folder / ("new/" + name), newBytes);
        // Only rounds with changes are recorded, because diff -r lists only files that differ.
        if (c.removed + c.added != 0) ours[name] = c.removed + c.added;
    }
    EXPECT_EQ(ours, MinimalCountsOf(folder / "old", folder / "new"));
}

TEST(LineDiff, TextsSharingNothingAreAllChangedWithoutASearch) {
    std::string oldBytes, newBytes;
    for (int i = 0; i < 50000; ++i) {
        oldBytes += "old " + std::to_string(i) + "\r\n";
        newBytes += "new " + std::to_string(i) + "\r\n";
    }
    const auto oldLines = SplitLines(oldBytes), newLines = SplitLines(newBytes);
    // A budget that no search over 100,000 lines could live on.
    const Comparison c = linediff::Compare(oldLines, newLines, linediff::Control{nullptr, 1000});
    EXPECT_TRUE(c.smallest);
    EXPECT_EQ(c.removed, 50000u);
    EXPECT_EQ(c.added, 50000u);
    // A single change covers everything: all 50,000 old lines removed and all 50,000 new lines
    // added.
    ASSERT_EQ(c.changes.size(), 1u);
}

TEST(LineDiff, OutOfBudgetGivesATrueDifferenceAndSaysItMayNotBeTheSmallest) {
    // Two lines only, in random orders: every line of one text is in the other.
    std::mt19937 rng(5);
    std::string oldBytes, newBytes;
    for (int i = 0; i < 3000; ++i) {
        oldBytes += (rng() % 2 ? "x\r\n" : "y\r\n");
        newBytes += (rng() % 2 ? "x\r\n" : "y\r\n");
    }
    const auto oldLines = SplitLines(oldBytes), newLines = SplitLines(newBytes);
    // With a budget of 5000 the search runs out. The result must still turn the old lines into the
    // new ones, and it may have more changes than the full search finds, never fewer.
    const Comparison bounded = linediff::Compare(oldLines, newLines, linediff::Control{nullptr, 5000});
    const Comparison full = linediff::Compare(oldLines, newLines);
    EXPECT_FALSE(bounded.smallest);
    EXPECT_TRUE(full.smallest);
    EXPECT_EQ(Apply(bounded, oldLines, newLines), newLines);
    EXPECT_GE(bounded.removed + bounded.added, full.removed + full.added);
    // diff --minimal gives the reference count for the unbounded result.
    EXPECT_EQ(full.removed + full.added, ChangedLinesOf(DiffOfFiles(oldBytes, newBytes, true)));
}

TEST(LineDiff, StopsWhenCancelled) {
    // The same lines in the opposite order: nothing to set aside, the search must run.
    const std::string oldBytes = Numbered(1, 50);
    std::vector<std::string> reversed;
    for (int i = 50; i >= 1; --i) reversed.push_back("line " + std::to_string(i));
    const std::string newBytes = Crlf(reversed);
    const auto oldLines = SplitLines(oldBytes), newLines = SplitLines(newBytes);
    // The flag is set before the call, so Compare stops and reports it was cancelled. Once
    // cleared, the same comparison runs to the end.
    std::atomic<bool> cancel{true};
    EXPECT_TRUE(linediff::Compare(oldLines, newLines, linediff::Control{&cancel}).cancelled);
    cancel = false;
    const Comparison c = linediff::Compare(oldLines, newLines, linediff::Control{&cancel});
    EXPECT_FALSE(c.cancelled);
    // Fifty distinct lines in reverse order share only one line in order, so 49 are removed (and
    // 49 added).
    EXPECT_EQ(c.removed, 49u);  // one line stays common
}

}  // namespace
