// The page layout alone: one pass over a large memo with and without wrapping, and the
// rows of one page worked out again from its start.
#include <benchmark/benchmark.h>

#include "bench/SjisCorpus.h"
#include "printing/logic/PageLayout.h"

namespace {

const std::string& Memo() {
    static const std::string memo = makeCorpus(CorpusKind::plain, std::size_t{50} << 20);
    return memo;
}

double Width(std::string_view ch) { return ch.size() == 2 ? 20.0 : 10.0; }

printing::LayoutParams Params(bool wrap) {
    printing::LayoutParams p;
    p.width = 800;  // some 80 one-byte characters a row
    p.rowsPerPage = 60;
    p.wrap = wrap;
    p.tabWidth = 4;
    return p;
}

void BM_LayoutWholeMemo(benchmark::State& state) {
    const bool wrap = state.range(0) != 0;
    int pages = 0;
    for (auto _ : state) {
        printing::PageLayout layout(Memo(), Params(wrap), Width);
        pages = layout.PageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Memo().size()));
}
BENCHMARK(BM_LayoutWholeMemo)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_RowsOfOnePage(benchmark::State& state) {
    printing::PageLayout layout(Memo(), Params(true), Width);
    int page = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(layout.RowsOfPage(page));
        page = page % layout.PageCount() + 1;
    }
}
BENCHMARK(BM_RowsOfOnePage)->Unit(benchmark::kMicrosecond);

}  // namespace
