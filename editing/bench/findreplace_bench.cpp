// Replace all over a 10 MB memo with 1,000,000 occurrences, one character replaced by two:
// planning (the one-pass search) and applying the plan to a byte string.
//
// Built as a target of bench/CMakeLists.txt; run from the build folder as bench/<name>.
// By hand, from the repository root, after building editing_logic:
//   g++ -O2 -std=c++20 -I. editing/bench/findreplace_bench.cpp \
//       build-editlogic/libediting_logic.a build-editlogic/libplatform_logic.a \
//       -lbenchmark -lbenchmark_main -lpthread -o /tmp/findreplace_bench
#include <benchmark/benchmark.h>

#include <string>

#include "editing/logic/FindReplace.h"

namespace {

constexpr int kOccurrences = 1'000'000;

// Ten bytes a line, one occurrence of `find` per line.
std::string Memo(const std::string& line) {
    std::string text;
    text.reserve(line.size() * kOccurrences);
    for (int i = 0; i < kOccurrences; ++i) text += line;
    return text;
}

const std::string& JapaneseMemo() {  // あいうえ CR LF; あ -> かな
    static const std::string text = Memo("\x82\xA0\x82\xA2\x82\xA4\x82\xA6\r\n");
    return text;
}
const std::string& AsciiMemo() {  // "a bcdefg" CR LF; a -> ab
    static const std::string text = Memo("a bcdefg\r\n");
    return text;
}

void Run(benchmark::State& state, const std::string& text, const std::string& find,
         const std::string& replacement, bool apply) {
    for (auto _ : state) {
        const editing::ReplaceAllPlan plan = editing::PlanReplaceAll(text, 0, 0, find, replacement);
        if (plan.replacements.size() != kOccurrences) state.SkipWithError("wrong count");
        if (apply) {
            std::string result = editing::ApplyReplaceAll(text, plan, replacement);
            benchmark::DoNotOptimize(result.data());
        }
        benchmark::DoNotOptimize(plan.caret);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(text.size()));
}

void BM_PlanJapanese(benchmark::State& s) { Run(s, JapaneseMemo(), "\x82\xA0", "\x82\xA9\x82\xC8", false); }
void BM_PlanAndApplyJapanese(benchmark::State& s) { Run(s, JapaneseMemo(), "\x82\xA0", "\x82\xA9\x82\xC8", true); }
void BM_PlanAndApplyAscii(benchmark::State& s) { Run(s, AsciiMemo(), "a", "ab", true); }

void BM_FindLastLineDown(benchmark::State& state) {  // a find text that is only at the end
    std::string text = JapaneseMemo() + "END";
    for (auto _ : state) benchmark::DoNotOptimize(editing::SearchForward(text, 0, "END"));
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(text.size()));
}

void BM_FindFirstLineUp(benchmark::State& state) {  // only at the start, searching up
    std::string text = "TOP" + JapaneseMemo();
    for (auto _ : state)
        benchmark::DoNotOptimize(editing::SearchBackward(text, text.size(), "TOP"));
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(text.size()));
}

void BM_FindSecondBytesOnly(benchmark::State& state) {  // ア 83 41 everywhere, find "A"
    std::string text;
    for (int i = 0; i < 5'000'000; ++i) text += "\x83\x41";
    for (auto _ : state) benchmark::DoNotOptimize(editing::SearchForward(text, 0, "A"));
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(text.size()));
}

}  // namespace

BENCHMARK(BM_PlanJapanese)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanAndApplyJapanese)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanAndApplyAscii)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindLastLineDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindFirstLineUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindSecondBytesOnly)->Unit(benchmark::kMillisecond);
