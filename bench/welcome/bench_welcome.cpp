// The welcome features in the assembled window (1440 × 900, offscreen): opening the Today card
// with its blurred backdrop (targets: 50 ms at dpr 1, 120 ms at dpr 2), showing and placing a
// tour step (5 ms), opening the Guide (30 ms). A program of its own, run once at each device
// pixel ratio (QT_SCALE_FACTOR).
#include "bench/bench_qt.h"
#include "app/sky_app.h"
#include "app/main_window.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "panels/guide/welcome.h"
#include "panels/holds/holds_feature.h"
#include "panels/skies/skies_panel.h"
#include "panels/today/today_card.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace caelora;

namespace {

const Catalogue& catalogue() {
    static const Catalogue cat = loadEmbeddedCatalogue();
    return cat;
}

// One program per benchmark (the tag), as each leaves its own state behind.
template <int Tag>
struct Program {
    QTemporaryDir dir;
    SkyApp app{catalogue(), AppOptions{dir.path(), true}};
    Program() {
        installFeatures(app, {{"skies", installTravel, connectTravel},
                              {"holds", installHolds, connectHolds},
                              {"today", installToday, connectToday},
                              {"guide", installWelcome, connectWelcome}});
        app.start();
        app.window().resize(1440, 900);
        app.window().show();
        QApplication::processEvents();
    }
};

void BM_OpenToday(benchmark::State& st) {
    auto& p = benchObject<Program<0>>();
    auto* today = p.app.services().find<TodayCard>();
    for (auto _ : st) {
        today->todayOpen(true);
        QApplication::processEvents();  // laid out and painted once
        st.PauseTiming();
        today->todayOpen(false);
        QApplication::processEvents();
        st.ResumeTiming();
    }
    st.counters["dpr"] = p.app.window().devicePixelRatioF();
}
BENCHMARK(BM_OpenToday)->Unit(benchmark::kMillisecond);

void BM_TourShowAndPlace(benchmark::State& st) {
    auto& p = benchObject<Program<1>>();
    auto* w = p.app.services().find<Welcome>();
    w->tourStart();
    int i = 1;
    for (auto _ : st) {
        w->tourShow(i);  // runs the step's action, fills the card and places it
        i = i == 1 ? 2 : 1;
    }
    w->tourEnd(false);
}
BENCHMARK(BM_TourShowAndPlace)->Unit(benchmark::kMillisecond);

void BM_OpenGuide(benchmark::State& st) {
    auto& p = benchObject<Program<2>>();
    auto* w = p.app.services().find<Welcome>();
    for (auto _ : st) {
        w->guideOpen();
        QApplication::processEvents();
        st.PauseTiming();
        w->guideSet(false);
        QApplication::processEvents();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_OpenGuide)->Unit(benchmark::kMillisecond);

} // namespace
