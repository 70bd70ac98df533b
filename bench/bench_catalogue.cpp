// Start-up cost of the catalogue: Brotli, JSON and every lookup (target: 60 ms in all).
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
