// Start-up cost of the catalogue: Brotli, JSON and every lookup (target: 60 ms in all);
// then the texts: unpacking a Bible, reading references, finding star names.
#include "data/bible_text.h"
#include "data/catalogue.h"

#include <benchmark/benchmark.h>

#include <brotli/decode.h>

namespace {

void BM_CatalogueLoad(benchmark::State& state) {
    for (auto _ : state) {
        caelora::Catalogue c = caelora::loadEmbeddedCatalogue();
        benchmark::DoNotOptimize(c.starCount);
    }
}
BENCHMARK(BM_CatalogueLoad)->Unit(benchmark::kMillisecond);

// The decompression alone, to tell its share from the parse.
void BM_CatalogueBrotli(benchmark::State& state) {
    const auto in = caelora::embeddedCatalogue();
    std::vector<uint8_t> out(64u << 20);
    for (auto _ : state) {
        size_t size = out.size();
        BrotliDecoderDecompress(in.size(), reinterpret_cast<const uint8_t*>(in.data()), &size, out.data());
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(BM_CatalogueBrotli)->Unit(benchmark::kMillisecond);

// JSON and lookups alone, from the decompressed text.
void BM_CatalogueParse(benchmark::State& state) {
    const auto in = caelora::embeddedCatalogue();
    std::string text(64u << 20, '\0');
    size_t size = text.size();
    BrotliDecoderDecompress(in.size(), reinterpret_cast<const uint8_t*>(in.data()), &size,
                            reinterpret_cast<uint8_t*>(text.data()));
    text.resize(size);
    for (auto _ : state) {
        caelora::Catalogue c = caelora::parseCatalogue(text);
        benchmark::DoNotOptimize(c.starCount);
    }
}
BENCHMARK(BM_CatalogueParse)->Unit(benchmark::kMillisecond);

} // namespace

// ---- Texts ----------------------------------------------------------------------------

namespace {

const caelora::Catalogue& embedded() {
    static const caelora::Catalogue c = caelora::loadEmbeddedCatalogue();
    return c;
}

// One packed translation to its verse tree (target: 120 ms; runs off the GUI thread).
void BM_BibleUnpack(benchmark::State& state) {
    const auto t = state.range(0) == 0 ? caelora::Translation::Kjv : caelora::Translation::Bsb;
    const caelora::BibleIndex& bible = embedded().bible;
    state.SetLabel(std::string(caelora::translationKey(t)));
    for (auto _ : state) {
        caelora::BibleText text = caelora::unpackBible(bible, t);
        benchmark::DoNotOptimize(text.totalVerses());
    }
}
BENCHMARK(BM_BibleUnpack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// parseRef over every reference the texts hold, one per iteration (target: 2 us).
void BM_ParseRef(benchmark::State& state) {
    const caelora::Catalogue& c = embedded();
    std::vector<std::string> refs;
    for (const auto& v : c.versesAll) refs.push_back(v.verse.ref);
    for (const auto& v : c.todayOpeners) refs.push_back(v.ref);
    for (const auto& f : c.feastVerses)
        for (const auto& v : f.verses) refs.push_back(v.verse.ref);
    refs.push_back("2 Kings 25:8\u20139; Jeremiah 52:12\u201313");
    refs.push_back("Song of Solomon 2:1");
    std::size_t i = 0;
    for (auto _ : state) {
        auto r = c.bible.parseRef(refs[i]);
        benchmark::DoNotOptimize(r);
        if (++i == refs.size()) i = 0;
    }
}
BENCHMARK(BM_ParseRef)->Unit(benchmark::kNanosecond);

// Every paragraph, verse line and footnote of the longest commentary chapter, the texts
// that linkStars runs over when the commentary drawer opens.
std::vector<std::string_view> longestChapter() {
    std::vector<std::string_view> best;
    std::size_t bestSize = 0;
    for (const auto& ch : embedded().corwent) {
        std::vector<std::string_view> texts;
        std::size_t size = 0;
        for (const auto& s : ch.sections) {
            for (const auto& item : s.items) texts.push_back(item.text);
            for (const auto& note : s.notes) texts.push_back(note.text);
        }
        for (auto t : texts) size += t.size();
        if (size > bestSize) best = std::move(texts), bestSize = size;
    }
    return best;
}

// Star names in the longest chapter through the first-letter index (target: 3 ms).
void BM_StarNamesLongestChapter(benchmark::State& state) {
    const auto texts = longestChapter();
    const caelora::StarNameIndex& index = embedded().starIndex;
    std::vector<caelora::StarMatch> found;
    for (auto _ : state) {
        found.clear();
        for (std::string_view t : texts) index.find(t, found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["names"] = static_cast<double>(found.size());
}
BENCHMARK(BM_StarNamesLongestChapter)->Unit(benchmark::kMicrosecond);

// The same with the star lexicon's scan over every name, for comparison.
void BM_StarLexLongestChapter(benchmark::State& state) {
    const auto texts = longestChapter();
    const caelora::StarLexicon& lex = embedded().starLexicon;
    for (auto _ : state) {
        std::size_t n = 0;
        for (std::string_view t : texts) n += lex.matches(t).size();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_StarLexLongestChapter)->Unit(benchmark::kMicrosecond);

} // namespace
