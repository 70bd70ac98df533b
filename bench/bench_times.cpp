// The appointed times on screen: the panel's list update with a cold and a warm year (the
// year list and its rows built as widgets; targets 25 ms and 8 ms), a jump to a feast with a
// cold year up to its card (40 ms, the glide excluded) and the jump to the conjunctions of
// 7 BC with their two-rule card (60 ms). A cold year is one at a place not asked before: the
// year cache keys the place with two decimals.
#include "bench/bench_qt.h"
#include "app/error_boundary.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "panels/times/calendar_jumps.h"
#include "panels/times/times_panel.h"
#include "skylib/biblical.h"
#include "skylib/calendar.h"
#include "view/fonts.h"

#include <QApplication>
#include <QEvent>
#include <benchmark/benchmark.h>

#include <memory>

using namespace caelora;

namespace {

struct TimesBench {
    Catalogue cat = loadEmbeddedCatalogue();
    ViewModel vm;
    VerseLinks links;
    ErrorBoundary boundary{vm};
    CalendarJumps jumps{vm, cat, boundary};
    TimesPanel panel{vm, cat, links, jumps};
    int cards = 0;

    TimesBench() {
        vm.applyPlace(*vm.places.find("Jerusalem"));
        vm.setJd(sky::jdFromCal(2024, 6, 1, 12));
        jumps.showCard = [this](const CalendarCard& c) { cards += !c.note.empty(); };
        panel.resize(300, 900);
        panel.setAttribute(Qt::WA_DontShowOnScreen);
        panel.show();
    }
    // As the event loop would: the update, the new rows laid out (and the list scrolled),
    // the rows it replaced deleted.
    void update() {
        panel.scheduleUpcoming();
        panel.runPendingUpdate();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TimesBench& bench() { return benchObject<TimesBench>(); }

// Places never asked before: a step of 0.01° in latitude around Jerusalem's.
double g_lat = 25.0;
double nextLat() {
    g_lat += 0.01;
    if (g_lat > 38) g_lat = 25.0;
    return g_lat;
}

void BM_TimesPanelUpdateCold(benchmark::State& st) {
    TimesBench& b = bench();
    // A new place and a new day each time: the year is built and every row with it.
    const double days[] = {sky::jdFromCal(2024, 6, 1, 12), sky::jdFromCal(2024, 6, 2, 12)};
    int k = 0;
    for (auto _ : st) {
        b.vm.setLatLon(nextLat(), 35.21);
        b.vm.setJd(days[k++ & 1]);
        b.update();
    }
    st.counters["rows"] = static_cast<double>(b.panel.rows().size());
}
BENCHMARK(BM_TimesPanelUpdateCold)->Unit(benchmark::kMillisecond);

void BM_TimesPanelUpdateWarm(benchmark::State& st) {
    TimesBench& b = bench();
    b.vm.setLatLon(31.78, 35.21);
    // The hour turning on one day: the usual update while the clock runs.
    const double hours[] = {sky::jdFromCal(2024, 6, 1, 9), sky::jdFromCal(2024, 6, 1, 10)};
    b.vm.setJd(hours[1]);
    b.update();
    int k = 0;
    for (auto _ : st) {
        b.vm.setJd(hours[k++ & 1]);
        b.update();
    }
}
BENCHMARK(BM_TimesPanelUpdateWarm)->Unit(benchmark::kMillisecond);

// A new day in a cached year, the Sabbath row unchanged: distances and marks move in place.
void BM_TimesPanelUpdateWarmNewDay(benchmark::State& st) {
    TimesBench& b = bench();
    b.vm.setLatLon(31.78, 35.21);
    const double days[] = {sky::jdFromCal(2024, 6, 3, 12), sky::jdFromCal(2024, 6, 4, 12)};
    b.vm.setJd(days[1]);
    b.update();
    int k = 0;
    for (auto _ : st) {
        b.vm.setJd(days[k++ & 1]);
        b.update();
    }
}
BENCHMARK(BM_TimesPanelUpdateWarmNewDay)->Unit(benchmark::kMillisecond);

// A new day that moves the Sabbath row (once a week): its row moves in place and the list scrolls.
void BM_TimesPanelUpdateWarmRebuild(benchmark::State& st) {
    TimesBench& b = bench();
    b.vm.setLatLon(31.78, 35.21);
    const double days[] = {sky::jdFromCal(2024, 6, 1, 12), sky::jdFromCal(2024, 6, 2, 12)};
    b.vm.setJd(days[1]);
    b.update();
    int k = 0;
    for (auto _ : st) {
        b.vm.setJd(days[k++ & 1]);
        b.update();
    }
}
BENCHMARK(BM_TimesPanelUpdateWarmRebuild)->Unit(benchmark::kMillisecond);

void BM_JumpToFestivalColdYear(benchmark::State& st) {
    TimesBench& b = bench();
    for (auto _ : st) {
        b.vm.setLatLon(nextLat(), 35.21);
        benchmark::DoNotOptimize(b.jumps.jumpToFestival("passovernight", nullptr, 2024));
    }
}
BENCHMARK(BM_JumpToFestivalColdYear)->Unit(benchmark::kMillisecond);

void BM_JumpToConjunction(benchmark::State& st) {
    TimesBench& b = bench();
    for (auto _ : st) benchmark::DoNotOptimize(b.jumps.jumpToAnchor(ANCHORS[4]));
}
BENCHMARK(BM_JumpToConjunction)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The two lines the heads-up display appends at each redraw, with the year cached (target
// 0.1 ms for both).
void BM_CalendarLinesWarm(benchmark::State& st) {
    TimesBench& b = bench();
    b.vm.setLatLon(31.78, 35.21);
    b.vm.setJd(sky::jdFromCal(2024, 6, 1, 12));
    b.panel.hebrewLine();
    for (auto _ : st) {
        benchmark::DoNotOptimize(b.panel.hebrewLine());
        benchmark::DoNotOptimize(b.panel.seasonLine());
    }
}
BENCHMARK(BM_CalendarLinesWarm)->Unit(benchmark::kMicrosecond);

} // namespace
