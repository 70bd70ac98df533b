// The interface shell: gazetteer search over the compiled-in gazetteer (target: the worst
// query within 1 ms) and the one-off building of its normalised keys.
#include "data/catalogue.h"
#include "sky/city_search.h"

#include <benchmark/benchmark.h>

namespace {

const caelora::Catalogue& catalogue() {
    static const caelora::Catalogue cat = caelora::loadEmbeddedCatalogue();
    return cat;
}

const caelora::CitySearch& search() {
    static const caelora::CitySearch s(catalogue().cities);
    return s;
}

// "zzqx wvy": no prefix match, so both passes walk every row; "lo": stops after 8 rows;
// "san jose costa": multi-word with sparse matches; "york": both passes with hits.
void BM_SearchCities(benchmark::State& st, const char* query) {
    const caelora::CitySearch& s = search();
    for (auto _ : st) benchmark::DoNotOptimize(s.search(query));
}
BENCHMARK_CAPTURE(BM_SearchCities, worst_no_match, "zzqx wvy")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchCities, prefix_lo, "lo")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchCities, san_jose_costa, "san jose costa")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchCities, york, "York")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchCities, rare_word, "ville des")->Unit(benchmark::kMicrosecond);
// Many candidates that the further word turns down: every row checked in both passes.
BENCHMARK_CAPTURE(BM_SearchCities, common_then_none, "san qqq")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchCities, letter_then_none, "a qqq")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchCities, ville_then_none, "ville qqq")->Unit(benchmark::kMicrosecond);

void BM_BuildCityKeys(benchmark::State& st) {
    const caelora::Gazetteer& g = catalogue().cities;
    for (auto _ : st) benchmark::DoNotOptimize(caelora::CitySearch(g));
}
BENCHMARK(BM_BuildCityKeys)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
