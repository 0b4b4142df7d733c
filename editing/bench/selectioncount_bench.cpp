// The status bar's selection count over a 20 MB selection, in both counting modes,
// against widening the selection (what a count that builds the mapped text would pay).
//
// Built as a target of bench/CMakeLists.txt; run from the build folder as bench/<name>.
// By hand, from the repository root, after building editing_logic:
//   g++ -O2 -std=c++20 -I. editing/bench/selectioncount_bench.cpp \
//       build-editlogic/libediting_logic.a build-editlogic/libplatform_logic.a \
//       -lbenchmark -lbenchmark_main -lpthread -o /tmp/selectioncount_bench
#include <benchmark/benchmark.h>

#include <string>

#include "editing/logic/CharClass.h"
#include "editing/logic/SelectionCount.h"

namespace {

// A Japanese memo line: kanji, hiragana, katakana, ASCII, half-width kana with a mark.
const std::string& Selection() {
    static const std::string text = [] {
        const std::string line =
            "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x81\x83\x82 memo text 123 \xB6\xDE\xB7\r\n";
        std::string s;
        while (s.size() < 20'000'000) s += line;
        return s;
    }();
    return text;
}

void BM_CountBytes(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(editing::CountSelection(Selection(), true));
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(Selection().size()));
}

void BM_CountCharacters(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(editing::CountSelection(Selection(), false));
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(Selection().size()));
}

void BM_WidenOnly(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(editing::ToFullWidth(Selection()).size());
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(Selection().size()));
}

}  // namespace

BENCHMARK(BM_CountBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountCharacters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WidenOnly)->Unit(benchmark::kMillisecond);
