// Calendar searches: new Moon, cold sunsets, first crescent, observed biblical years with cold
// caches (AD 2024 and 1446 BC at Jerusalem), the warm calendar-year list and year report.
//
// The caches key places on two decimals, so a benchmark that must miss them asks each
// iteration for a place never used before (a step of 0.01 degree) or for a new day. The
// sunset cache is emptied whole once it passes 5000 entries; that clear is part of what a
// long run of cold sunsets costs and is left inside the timing.
#include "skylib/biblical.h"
#include "skylib/calendar.h"
#include "skylib/crescent.h"
#include "skylib/events.h"
#include "skylib/festivals.h"
#include "skylib/year_report.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr double kJerusalemLat = 31.78, kJerusalemLon = 35.23;

// A fresh place per call: 0.01-degree steps in latitude, then in longitude, never repeating.
struct FreshPlaces {
    long long i = 0;
    double lat() const { return kJerusalemLat + 0.01 * static_cast<double>(i % 1000); }
    double lon() const { return kJerusalemLon + 0.01 * static_cast<double>(i / 1000); }
};
FreshPlaces g_places;  // shared so no benchmark reuses another's place

void BM_NewMoonAfter(benchmark::State& state) {
    double jd = sky::jdFromCal(2024, 1, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sky::newMoonAfter(jd));
        jd += 1.37;
    }
}
BENCHMARK(BM_NewMoonAfter)->Unit(benchmark::kMicrosecond);

void BM_NewMoonAfter1446BC(benchmark::State& state) {
    double jd = sky::jdFromCal(-1445, 1, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sky::newMoonAfter(jd));
        jd += 1.37;
    }
}
BENCHMARK(BM_NewMoonAfter1446BC)->Unit(benchmark::kMicrosecond);

void BM_SunsetOnDayCold(benchmark::State& state) {
    int n = static_cast<int>(sky::jdFromCal(1000, 1, 1, 12));  // days no other benchmark asks for
    for (auto _ : state) benchmark::DoNotOptimize(sky::sunsetOnDay(n++, kJerusalemLat, kJerusalemLon));
}
BENCHMARK(BM_SunsetOnDayCold)->Unit(benchmark::kMicrosecond);

void BM_SunsetOnDayWarm(benchmark::State& state) {
    const int n = static_cast<int>(sky::jdFromCal(2024, 3, 20, 12));
    sky::sunsetOnDay(n, kJerusalemLat, kJerusalemLon);
    for (auto _ : state) benchmark::DoNotOptimize(sky::sunsetOnDay(n, kJerusalemLat, kJerusalemLon));
}
BENCHMARK(BM_SunsetOnDayWarm)->Unit(benchmark::kMicrosecond);

// One month start with cold sunsets, over the lunations of 2024.
void BM_FirstCrescentCold(benchmark::State& state) {
    std::vector<double> conj{sky::newMoonAfter(sky::jdFromCal(2024, 1, 1))};
    while (conj.size() < 13) conj.push_back(sky::newMoonAfter(conj.back() + 20));
    std::size_t k = 0;
    for (auto _ : state) {
        ++g_places.i;
        benchmark::DoNotOptimize(sky::firstCrescent(conj[k++ % conj.size()], g_places.lat(), g_places.lon()));
    }
}
BENCHMARK(BM_FirstCrescentCold)->Unit(benchmark::kMicrosecond);

void observedYearCold(benchmark::State& state, int Y) {
    for (auto _ : state) {
        ++g_places.i;
        const sky::YearRecord yr = sky::biblicalYear(sky::MonthRule::Observed, Y, g_places.lat(), g_places.lon());
        benchmark::DoNotOptimize(yr.months[13].start);
    }
}
void BM_BiblicalYearObservedCold2024(benchmark::State& state) { observedYearCold(state, 2024); }
void BM_BiblicalYearObservedCold1446BC(benchmark::State& state) { observedYearCold(state, -1445); }
BENCHMARK(BM_BiblicalYearObservedCold2024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BiblicalYearObservedCold1446BC)->Unit(benchmark::kMillisecond);

// The panel's request on every redraw: everything comes from the year and sunset caches.
void BM_YearListWarm(benchmark::State& state) {
    const double jd = sky::jdFromCal(2024, 6, 1, 12);
    constexpr auto kRule = sky::MonthRule::Observed;
    sky::yearList(kRule, jd, kJerusalemLat, kJerusalemLon, "sunday");
    for (auto _ : state) benchmark::DoNotOptimize(sky::yearList(kRule, jd, kJerusalemLat, kJerusalemLon, "sunday"));
}
BENCHMARK(BM_YearListWarm)->Unit(benchmark::kMicrosecond);

// The calendar's whole year (months, feasts and their moments, Church days) from warm caches.
void BM_YearReportWarm(benchmark::State& state) {
    sky::yearReport(sky::MonthRule::Observed, 2024, kJerusalemLat, kJerusalemLon, "sunday");
    for (auto _ : state)
        benchmark::DoNotOptimize(sky::yearReport(sky::MonthRule::Observed, 2024, kJerusalemLat, kJerusalemLon, "sunday"));
}
BENCHMARK(BM_YearReportWarm)->Unit(benchmark::kMicrosecond);

void BM_HebrewDateWarm(benchmark::State& state) {
    const double jd = sky::jdFromCal(2024, 6, 1, 12);
    constexpr auto kRule = sky::MonthRule::Observed;
    sky::hebrewDate(kRule, jd, kJerusalemLat, kJerusalemLon);
    for (auto _ : state) benchmark::DoNotOptimize(sky::hebrewDate(kRule, jd, kJerusalemLat, kJerusalemLon));
}
BENCHMARK(BM_HebrewDateWarm)->Unit(benchmark::kMicrosecond);

} // namespace
