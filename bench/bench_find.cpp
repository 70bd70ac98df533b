// The Find field's search, one call per keystroke: the target is a millisecond for any query
// over the shipped names, designations, figures and bodies.
#include "data/catalogue.h"
#include "data/designations.h"
#include "sky/find_index.h"

#include <benchmark/benchmark.h>

using namespace caelora;

namespace {

const FindIndex& index() {
    static const Catalogue cat = loadEmbeddedCatalogue();
    static const std::vector<StarDesignation> desig = embeddedDesignations(cat.starCount);
    static const FindIndex idx(cat, desig);
    return idx;
}

void BM_Find(benchmark::State& st, const char* query) {
    const FindIndex& idx = index();
    for (auto _ : st) benchmark::DoNotOptimize(idx.search(query));
}

} // namespace

// One letter matches nearly every key: the worst case for ranking.
BENCHMARK_CAPTURE(BM_Find, one_letter_a, "a")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Find, greek_alpha, "α")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Find, name_prefix_arc, "arc")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Find, designation_alpha_lyr, "alpha Lyr")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Find, no_match, "zzqx")->Unit(benchmark::kMicrosecond);

static void BM_BuildFindIndex(benchmark::State& st) {
    const Catalogue cat = loadEmbeddedCatalogue();
    const std::vector<StarDesignation> desig = embeddedDesignations(cat.starCount);
    for (auto _ : st) benchmark::DoNotOptimize(FindIndex(cat, desig));
}
BENCHMARK(BM_BuildFindIndex)->Unit(benchmark::kMillisecond)->Iterations(3);
