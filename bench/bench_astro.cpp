// Engine hot paths: the bodies of one instant, the Moon series, sidereal time near and far
// from J2000, the star update over a catalogue-sized set, and the rise and set of a body.
#include "skylib/calendar.h"
#include "skylib/detail_precession.h"
#include "skylib/moon.h"
#include "skylib/planets.h"
#include "skylib/precession.h"
#include "skylib/rise_set.h"
#include "skylib/stars.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// Successive instants 0.37 day apart, so that every call misses the precession cache as in
// the sunset and crescent searches.
constexpr double kSearchStep = 0.37;

void BM_bodies(benchmark::State& state) {
    double jd = 2451545.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sky::bodies(jd));
        jd += kSearchStep;
    }
}
BENCHMARK(BM_bodies);

// Same instant every call: the frame loop's case, precession from the cache.
void BM_bodiesSameInstant(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(sky::bodies(2460000.5));
}
BENCHMARK(BM_bodiesSameInstant);

void BM_sunOfDate(benchmark::State& state) {
    double jd = 2451545.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sky::sunOfDate(jd));
        jd += kSearchStep;
    }
}
BENCHMARK(BM_sunOfDate);

void BM_moonEcliptic(benchmark::State& state) {
    double T = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sky::moonEcliptic(T));
        T += kSearchStep / 36525;
    }
}
BENCHMARK(BM_moonEcliptic);

// gmstDeg at J2000, 1446 BC and 10,000 BC: inside the equation-of-origins grid and far
// beyond it. The instants move a little each call, as a running clock does.
void BM_gmstDeg(benchmark::State& state) {
    const double start = sky::jdFromCal(static_cast<int>(state.range(0)), 1, 1);
    double jd = start;
    benchmark::DoNotOptimize(sky::gmstDeg(jd));  // build the grid and nodes outside the timing
    for (auto _ : state) {
        benchmark::DoNotOptimize(sky::gmstDeg(jd));
        jd += kSearchStep;
        if (jd > start + 3650) jd = start;
    }
}
BENCHMARK(BM_gmstDeg)->Arg(2000)->Arg(-1445)->Arg(-9999);

// For comparison: the locator integral integrated afresh in 5-year steps, as gmstDeg would
// without the cached nodes beyond the grid.
void BM_locatorIntegralLiteral(benchmark::State& state) {
    const double T = (sky::jdFromCal(static_cast<int>(state.range(0)), 1, 1) - 2451545.0) / 36525;
    for (auto _ : state) benchmark::DoNotOptimize(sky::detail::locatorIntegralReference(T));
}
BENCHMARK(BM_locatorIntegralLiteral)->Arg(-1445)->Arg(-9999)->Unit(benchmark::kMicrosecond);

// 8,872 synthetic stars (fixed seed), 504 with a radial term, as in the shipped catalogue.
sky::StarSet syntheticStars() {
    constexpr int kStars = 8872, kRadial = 504;
    std::mt19937_64 rng(20110911);
    std::uniform_real_distribution<double> ra(0, 360), sinDec(-1, 1), pm(-300, 300), rr(-1e-4, 1e-4);
    std::vector<double> vra(kStars), vdec(kStars), vpmra(kStars), vpmdec(kStars);
    for (int i = 0; i < kStars; ++i) {
        vra[i] = ra(rng);
        vdec[i] = std::asin(sinDec(rng)) * sky::R2D;
        vpmra[i] = pm(rng);
        vpmdec[i] = pm(rng);
    }
    std::vector<sky::RadialPair> rad;
    for (int i = 0; i < kRadial; ++i) rad.push_back({static_cast<int>(rng() % kStars), rr(rng)});
    return sky::prepareStars(vra, vdec, vpmra, vpmdec, rad);
}

void BM_starsOfDate(benchmark::State& state) {
    const sky::StarSet S = syntheticStars();
    std::vector<double> out(3 * static_cast<std::size_t>(S.n));
    double jd = 2451545.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sky::starsOfDate(S, jd, out).data());
        benchmark::ClobberMemory();
        jd += kSearchStep;
    }
}
BENCHMARK(BM_starsOfDate)->Unit(benchmark::kMicrosecond);

// The next rise and set of the Sun, Saturn and the Moon at Jerusalem, from instants 0.37 day
// apart (nothing here is cached).
void BM_riseSet(benchmark::State& state) {
    const auto body = static_cast<sky::Body>(state.range(0));
    double jd = sky::jdFromCal(2024, 1, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sky::riseSet(body, jd, 31.78, 35.23));
        jd += kSearchStep;
    }
    state.SetLabel(std::string(sky::BODY_NAMES[static_cast<std::size_t>(state.range(0))]));
}
BENCHMARK(BM_riseSet)
    ->Arg(static_cast<int>(sky::Body::Sun))
    ->Arg(static_cast<int>(sky::Body::Saturn))
    ->Arg(static_cast<int>(sky::Body::Moon))
    ->Unit(benchmark::kMicrosecond);

} // namespace
