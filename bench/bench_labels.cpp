// Placing the sky's names, once a picture: the target is half a millisecond for 400 names
// over a full-HD view with the compass tape kept clear.
#include "view/label_place.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace caelora;

namespace {

void BM_PlaceLabels(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> x(0, 1920), y(0, 1080), w(30, 140), rank(-2, 6);
    std::vector<LabelAsk> asks;
    for (int i = 0; i < n; ++i) {
        LabelAsk a;
        a.px = x(rng);
        a.py = y(rng);
        a.w = w(rng);
        a.h = 16;
        a.dx = 8;
        a.dy = -18;
        a.rank = rank(rng);
        asks.push_back(a);
    }
    LabelField field;
    field.width = 1920;
    field.height = 1080;
    field.keepClear.push_back({0, 0, 1920, 32});
    LabelPlacer placer;
    for (auto _ : st) benchmark::DoNotOptimize(placer.place(asks, field).data());
}
BENCHMARK(BM_PlaceLabels)->Arg(400)->Unit(benchmark::kMicrosecond);

} // namespace
