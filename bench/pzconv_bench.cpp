// Throughput of every string operation of TPzConv on generated Japanese text, at 1 MB and
// at 50 MB so that a cost that is not linear in the input shows. bench/run_pzconv_bench.sh
// runs this beside iconv and nkf on the same corpus.
//
//   pzconv_bench [Google Benchmark flags]
//   pzconv_bench --write-corpus plain|kana BYTES FILE     write the corpus the benchmarks use
//   pzconv_bench --convert jis|euc|jis-none|euc-none IN OUT   convert a file (to compare with peers)
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

#include "SjisCorpus.h"
#include "codeconv/logic/PzConv.h"

namespace {

// Registers Google Benchmark cases for each TPzConv operation, each at two input sizes, plus a
// memcpy baseline, and also offers two tool modes that write the corpus or convert a file. input()
// builds each kind of input at each size once and caches it; the jis, euc, web, b64 and mime kinds
// are made by converting the sjis corpus of the same size. run() times one operation over a cached
// input. main hands the two tool flags to toolMode before benchmark::Initialize sees the
// arguments.
constexpr std::int64_t kSmall = 1'000'000;
constexpr std::int64_t kLarge = 50'000'000;

// Only the kana conversion type differs between converters; registerAll uses ktZenWithDaku, ktNone
// and ktZenSepaDaku.
TPzConv converter(TJisKanaConvType kana) {
    TPzConv conv;
    conv.JisKanaConvType = kana;
    return conv;
}

// A header-like text of encoded words, one per corpus line, folded with CR LF and a blank.
std::string encodedWords(const std::string& corpus) {
    const TPzConv conv;
    std::string out;
    // Each piece between CR LF pairs becomes one encoded word, followed by CR LF and a blank as a
    // folded header line.
    for (std::size_t start = 0; start < corpus.size();) {
        std::size_t end = corpus.find("\r\n", start);
        out += conv.MIMEHeaderEncode(std::string_view(corpus).substr(start, end - start)) + "\r\n ";
        start = end + 2;
    }
    return out;
}

using Input = std::function<std::string(std::size_t)>;

// Inputs are built once per kind and size, then shared by every benchmark that needs them.
const std::string& input(const std::string& kind, std::size_t bytes) {
    // std::map nodes never move on insert, so the returned reference stays valid while later
    // inputs are added.
    static std::map<std::pair<std::string, std::size_t>, std::string> cache;
    // Derived makers call input("sjis", n) recursively, so the sjis entry of that size is cached
    // first and reused.
    static const std::map<std::string, Input> makers = {
        {"sjis", [](std::size_t n) { return makeCorpus(CorpusKind::plain, n); }},
        {"sjis-kana", [](std::size_t n) { return makeCorpus(CorpusKind::halfWidthKana, n); }},
        {"jis", [](std::size_t n) { return TPzConv().SJisToJis(input("sjis", n)); }},
        {"euc", [](std::size_t n) { return TPzConv().SJisToEuc(input("sjis", n)); }},
        {"web", [](std::size_t n) { return TPzConv::WebEncode(input("sjis", n)); }},
        {"b64", [](std::size_t n) { return TPzConv::B64Encode(input("sjis", n)); }},
        {"mime", [](std::size_t n) { return encodedWords(input("sjis", n)); }},
        {"openings", [](std::size_t n) {
             std::string s;
             while (s.size() + 16 <= n) s += "=?ISO-2022-JP?B?";
             return s;
         }},
        {"escapes", [](std::size_t n) {
             std::string s;
             while (s.size() + 6 <= n) s += "\x1B$B\x1B(B";
             return s;
         }},
    };
    auto key = std::make_pair(kind, bytes);
    auto it = cache.find(key);
    // An unknown kind makes makers.at throw std::out_of_range.
    if (it == cache.end()) it = cache.emplace(key, makers.at(kind)(bytes)).first;
    return it->second;
}

void run(benchmark::State& state, const std::string& kind, const std::function<std::string(std::string_view)>& op) {
    const std::string& in = input(kind, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string out = op(in);
        // Keeps the output's construction from being optimized away; the string is freed on each
        // turn, so its allocation is part of the time.
        benchmark::DoNotOptimize(out.data());
    }
    // The throughput counts input bytes, not output bytes, so every operation is compared per byte
    // read.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(in.size()));
}

void Memcpy(benchmark::State& state) {
    const std::string& in = input("sjis", static_cast<std::size_t>(state.range(0)));
    // The destination is allocated once, outside the timed loop, so only the copy itself is
    // measured.
    std::string out(in.size(), '\0');
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), in.size());
        // Forces the copied bytes to count as written, so the memcpy cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(in.size()));
}

void registerAll() {
    // Each lambda below captures these converters by value, so they outlive registerAll.
    const TPzConv joined = converter(ktZenWithDaku), none = converter(ktNone), separate = converter(ktZenSepaDaku);
    struct Bench {
        const char* name;
        const char* input;
        std::function<std::string(std::string_view)> op;
    };
    const Bench benches[] = {
        {"SJisToJis", "sjis", [=](std::string_view s) { return joined.SJisToJis(s); }},
        {"SJisToEuc", "sjis", [=](std::string_view s) { return joined.SJisToEuc(s); }},
        {"SJisToJis/kana", "sjis-kana", [=](std::string_view s) { return joined.SJisToJis(s); }},
        {"SJisToEuc/kana", "sjis-kana", [=](std::string_view s) { return joined.SJisToEuc(s); }},
        {"SJisToJis/kana/ktNone", "sjis-kana", [=](std::string_view s) { return none.SJisToJis(s); }},
        {"SJisToEuc/kana/ktNone", "sjis-kana", [=](std::string_view s) { return none.SJisToEuc(s); }},
        {"SJisToJis/kana/ktZenSepaDaku", "sjis-kana", [=](std::string_view s) { return separate.SJisToJis(s); }},
        {"JisToSJis", "jis", TPzConv::JisToSJis},
        {"EucToSJis", "euc", TPzConv::EucToSJis},
        {"HanToZen", "sjis-kana", TPzConv::HanToZen},
        {"HanToZen2", "sjis-kana", TPzConv::HanToZen2},
        {"WebEncode", "sjis", TPzConv::WebEncode},
        {"WebDecode", "web", TPzConv::WebDecode},
        {"B64Encode", "sjis", TPzConv::B64Encode},
        {"B64Decode", "b64", TPzConv::B64Decode},
        {"MIMEHeaderEncode", "sjis", [=](std::string_view s) { return joined.MIMEHeaderEncode(s); }},
        {"MIMEHeaderDecode", "mime", TPzConv::MIMEHeaderDecode},
        {"MIMEHeaderDecode/openings", "openings", TPzConv::MIMEHeaderDecode},
        {"JisToSJis/escapes", "escapes", TPzConv::JisToSJis},
    };
    for (const auto& b : benches) {
        std::string kind = b.input;
        // The benches array is gone once registerAll returns; kind and op are copied into the
        // registered lambda for that reason.
        auto op = b.op;
        // Each Arg reaches run as state.range(0), the byte count of the input.
        benchmark::RegisterBenchmark(b.name, [kind, op](benchmark::State& st) { run(st, kind, op); })
            ->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("memcpy", Memcpy)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
}

std::string readFile(const char* path) {
    std::ifstream f(path, std::ios::binary);
    // A file that cannot be opened yields an empty string.
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

bool writeFile(const char* path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // False when the file could not be opened or the write failed.
    return static_cast<bool>(f);
}

int toolMode(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--write-corpus") == 0) {
        const std::string kind = argv[2];
        if (kind != "plain" && kind != "kana") return 2;
        // std::stoul throws on a BYTES argument that is not a number.
        return writeFile(argv[4], input(kind == "plain" ? "sjis" : "sjis-kana", std::stoul(argv[3]))) ? 0 : 1;
    }
    if (argc == 5 && std::strcmp(argv[1], "--convert") == 0) {
        const std::string to = argv[2];
        // A "-none" suffix selects ktNone; a target starting with "jis" gives JIS, and any other
        // target gives EUC.
        const TPzConv conv = converter(to.ends_with("-none") ? ktNone : ktZenWithDaku);
        const std::string in = readFile(argv[3]);
        const std::string out = to.starts_with("jis") ? conv.SJisToJis(in) : conv.SJisToEuc(in);
        return writeFile(argv[4], out) ? 0 : 1;
    }
    std::cerr << "usage: pzconv_bench [--write-corpus plain|kana BYTES FILE | --convert jis|euc|jis-none|euc-none IN OUT]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // A prefix match, so a longer flag also lands in toolMode, whose exact strcmp rejects it with
    // the usage line.
    if (argc > 1 && std::strncmp(argv[1], "--write-corpus", 14) == 0) return toolMode(argc, argv);
    if (argc > 1 && std::strncmp(argv[1], "--convert", 9) == 0) return toolMode(argc, argv);
    // Benchmarks must be registered before Initialize parses the flags, so that filters apply to
    // them.
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
