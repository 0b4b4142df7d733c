// Throughput of the CP932 codec on the generated 50 MB Japanese corpus (kanji, kana,
// ASCII words, CR LF lines), in bytes of Shift_JIS per second. Arg 1 is the corpus with
// half-width katakana, whose UTF-8 form grows most (1 byte -> 3).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "SjisCorpus.h"
#include "platform/logic/Cp932.h"

namespace {

constexpr std::size_t kMemoBytes = 50'000'000;

// Each corpus is built once, on first use, and shared by every benchmark. Any kind other than 0
// selects the half-width corpus.
const std::string& memo(std::int64_t kind) {
    static const std::string plain = makeCorpus(CorpusKind::plain, kMemoBytes);
    static const std::string halfWidth = makeCorpus(CorpusKind::halfWidthKana, kMemoBytes);
    return kind == 0 ? plain : halfWidth;
}

void countBytes(benchmark::State& state, const std::string& sjis) {
    // The rate always counts Shift_JIS bytes, even for encoding from UTF-8. Because of this,
    // decode and encode figures for the same corpus compare directly.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(sjis.size()));
}

void BM_Cp932Decode(benchmark::State& state) {
    const std::string& sjis = memo(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(cp932::decode(sjis));
    countBytes(state, sjis);
}

void BM_Cp932Encode(benchmark::State& state) {
    const std::string& sjis = memo(state.range(0));
    const std::string utf8 = cp932::decode(sjis);
    // The round trip is checked once before timing. A corpus that does not encode back to its
    // exact bytes fails the run instead of being timed.
    if (cp932::encode(utf8) != sjis) state.SkipWithError("round trip broken");
    for (auto _ : state) benchmark::DoNotOptimize(cp932::encode(utf8));
    countBytes(state, sjis);
}

void BM_Cp932EncodeExternal(benchmark::State& state) {
    const std::string& sjis = memo(state.range(0));
    const std::string utf8 = cp932::decode(sjis);
    // Unlike `BM_Cp932Encode`, this runs with no round-trip check.
    for (auto _ : state) benchmark::DoNotOptimize(cp932::encodeExternal(utf8));
    countBytes(state, sjis);
}

void BM_Cp932EncodedLength(benchmark::State& state) {
    const std::string& sjis = memo(state.range(0));
    const std::string utf8 = cp932::decode(sjis);
    // `DoNotOptimize` keeps the unused result from being optimised away, as in the other loops.
    for (auto _ : state) benchmark::DoNotOptimize(cp932::encodedLength(utf8));
    countBytes(state, sjis);
}

}  // namespace

BENCHMARK(BM_Cp932Decode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cp932Encode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cp932EncodeExternal)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cp932EncodedLength)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
