// Eclipses: a year's list (target 3 ms); every eclipse seen from Jerusalem in a millennium, one
// after another; one search across a 1,000-year gap (300 ms): the next total solar eclipse seen
// from Jerusalem after that of 2158 BC, which comes 1,028 years later (1130 BC), by the engine's
// seen-from-here search, and by the global eclipses first with the place tried only for a
// total or hybrid one; and opening the Eclipses section at a place not asked before, its rows
// built as widgets (25 ms).
#include "bench/bench_qt.h"
#include "app/view_model.h"
#include "panels/eclipses/eclipse_card.h"
#include "panels/eclipses/eclipses_panel.h"
#include "skylib/biblical.h"
#include "skylib/calendar.h"
#include "skylib/eclipses.h"

#include <QApplication>
#include <QEvent>
#include <benchmark/benchmark.h>

#include <cmath>

using namespace caelora;

namespace {

const bool g_widgetsApp = (ensureBenchApp(), true);

void BM_EclipsesOfYear(benchmark::State& st) {
    int Y = 2000;
    for (auto _ : st) {
        benchmark::DoNotOptimize(sky::eclipsesOfYear(Y));
        Y = Y == 2099 ? 2000 : Y + 1;
    }
}
BENCHMARK(BM_EclipsesOfYear)->Unit(benchmark::kMillisecond);

void BM_SeenFromHereAcross1000Years(benchmark::State& st) {
    const double from = sky::jdFromCal(1000, 1, 1), to = sky::jdFromCal(2000, 1, 1);
    int found = 0;
    for (auto _ : st) {
        found = 0;
        for (double t = from;;) {
            const auto e = sky::eclipseSeenWithin(t, to, 31.78, 35.21);
            if (!e) break;
            ++found;
            t = e->peakUT() + 1.0 / 1440;
        }
    }
    st.counters["seen"] = found;
}
BENCHMARK(BM_SeenFromHereAcross1000Years)->Unit(benchmark::kMillisecond)->Iterations(3);

// The gap: greatest eclipse here of the total solar eclipse of 2158 BC (JD 933027.82), and the
// next total one seen from Jerusalem, in 1130 BC (JD 1308597.93).
constexpr double kJerusalemLat = 31.78, kJerusalemLon = 35.21;
constexpr double kGapFrom = 933027.82 + 1.0 / 1440, kGapEnd = 1308597.93;

void BM_NextTotalSolarSeenFromHereAcross1028Years(benchmark::State& st) {
    int searches = 0;
    double found = 0;
    for (auto _ : st) {
        searches = 0;
        for (double t = kGapFrom;;) {
            const sky::LocalSolarEclipse e = sky::localSolarEclipseAfter(t, kJerusalemLat, kJerusalemLon);
            ++searches;
            if (e.total) {
                found = e.max.jdUT;
                break;
            }
            t = e.max.jdUT + 1.0 / 1440;
        }
    }
    st.counters["seen"] = searches;
    st.counters["years"] = (found - kGapFrom) / 365.25;
    if (std::abs(found - kGapEnd) > 0.01) st.SkipWithError("not the total eclipse of 1130 BC");
}
BENCHMARK(BM_NextTotalSolarSeenFromHereAcross1028Years)->Unit(benchmark::kMillisecond)->Iterations(3);

// The cheap pre-test: only a total or hybrid eclipse can be total anywhere, so the place's
// circumstances are worked out for those alone (about one eclipse in four).
void BM_NextTotalSolarGlobalFirstAcross1028Years(benchmark::State& st) {
    int tried = 0;
    double found = 0;
    for (auto _ : st) {
        tried = 0;
        for (double t = kGapFrom;;) {
            const sky::SolarEclipseEvent g = sky::solarEclipseAfter(t);
            t = g.peakUT + 1.0 / 1440;
            if (g.kind != sky::SolarKind::Total && g.kind != sky::SolarKind::Hybrid) continue;
            ++tried;
            const auto l = sky::localSolarCircumstances(g, kJerusalemLat, kJerusalemLon);
            if (l && l->seen && l->total && l->max.jdUT > kGapFrom) {
                found = l->max.jdUT;
                break;
            }
        }
    }
    st.counters["tried"] = tried;
    st.counters["years"] = (found - kGapFrom) / 365.25;
    if (std::abs(found - kGapEnd) > 0.01) st.SkipWithError("not the total eclipse of 1130 BC");
}
BENCHMARK(BM_NextTotalSolarGlobalFirstAcross1028Years)->Unit(benchmark::kMillisecond)->Iterations(3);

struct EclipsesBench {
    ViewModel vm;
    QWidget stage;
    EclipseCard card{&stage};
    EclipsesPanel panel{vm, card, nullptr};

    EclipsesBench() {
            vm.setJd(sky::jdFromCal(2024, 6, 1, 12));
        panel.resize(300, 900);
        panel.setAttribute(Qt::WA_DontShowOnScreen);
    }
};

double g_lat = 25.0;
double nextLat() {
    g_lat += 0.01;
    if (g_lat > 38) g_lat = 25.0;
    return g_lat;
}

// Opening the section at a new place: the year's eclipses, their local circumstances, the
// biblical year built for the place, and the rows laid out.
void BM_OpenEclipsesSection(benchmark::State& st) {
    static EclipsesBench b;
    for (auto _ : st) {
        st.PauseTiming();
        b.panel.hide();
        b.vm.setLatLon(nextLat(), 35.21);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        st.ResumeTiming();
        b.panel.show();
        QCoreApplication::sendPostedEvents();
    }
    st.counters["rows"] = static_cast<double>(b.panel.rows().size());
}
BENCHMARK(BM_OpenEclipsesSection)->Unit(benchmark::kMillisecond);

} // namespace
