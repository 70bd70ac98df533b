// Numbered Days and the date block (targets: twoCounts 1 µs; the seam epoch's first search
// 20 ms, then cached; the date block's two HUD lines 0.1 ms warm; the whole chain after a
// painted frame, every section open, time running at 1 day/s, 1 ms).
#include "bench/bench_qt.h"
#include "app/sky_app.h"
#include "app/section.h"
#include "app/side_panel.h"
#include "app/main_window.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "panels/days/days_install.h"
#include "panels/days/days_panel.h"
#include "panels/days/hud_lines.h"
#include "panels/skies/skies_panel.h"
#include "sky/frame.h"
#include "sky/numbered_days.h"
#include "skylib/calendar.h"
#include "view/fonts.h"
#include "view/seams.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace caelora;

namespace {

const Catalogue& daysCatalogue() {
    static const Catalogue cat = loadEmbeddedCatalogue();
    return cat;
}

bool ensureWidgetsApp() {
    ensureBenchApp();
    return true;
}

void BM_TwoCounts(benchmark::State& st) {
    NumberedDays nd(daysCatalogue());
    double jd = 2460462.0;
    for (auto _ : st) {
        benchmark::DoNotOptimize(nd.twoCounts(jd, "creation", "venus-jupiter-2bc"));
        jd += 1e-3;
    }
}
BENCHMARK(BM_TwoCounts);

void BM_SeamEpochFirstCall(benchmark::State& st) {
    for (auto _ : st) {
        NumberedDays nd(daysCatalogue());
        benchmark::DoNotOptimize(nd.seamEpoch());
    }
}
BENCHMARK(BM_SeamEpochFirstCall)->Unit(benchmark::kMillisecond);

void BM_SeamEpochCached(benchmark::State& st) {
    NumberedDays nd(daysCatalogue());
    nd.seamEpoch();
    for (auto _ : st) benchmark::DoNotOptimize(nd.tcEpoch("seam"));
}
BENCHMARK(BM_SeamEpochCached);

struct DaysProgram {
    QTemporaryDir dir;
    std::unique_ptr<SkyApp> app;
    DaysProgram() {
        app = std::make_unique<SkyApp>(daysCatalogue(), AppOptions{dir.path(), true});
        installFeatures(*app, {{"skies", installTravel, connectTravel}, {"days", installDays, connectDays}});
        app->start();
        app->window().show();
        for (Section* s : app->panel().sections()) s->setOpen(true);
        app->vm().setPlaceKeepUT(31.78, 35.23, 3, std::string("Asia/Jerusalem"), TzMode::clock);
        app->vm().setJd(sky::jdFromCal(2024, 6, 1, 12));
    }
};

void BM_HudLinesWarm(benchmark::State& st) {
    if (!ensureWidgetsApp()) {
        st.SkipWithError("needs a QApplication");
        return;
    }
    DaysProgram p;
    const ViewState& s = p.app->vm().state();
    const SkyFrame fr = computeBodies(s);
    for (auto _ : st) benchmark::DoNotOptimize(hudHtml(hudInput(s, fr)));
}
BENCHMARK(BM_HudLinesWarm)->Unit(benchmark::kMicrosecond);

// One painted frame at 60 frames a second with time at 1 day/s: the date block, the counts,
// the hands, the dials and My Days, as the drawing pass calls them.
void BM_DateBlockChain(benchmark::State& st) {
    if (!ensureWidgetsApp()) {
        st.SkipWithError("needs a QApplication");
        return;
    }
    DaysProgram p;
    ViewModel& vm = p.app->vm();
    const double start = vm.state().jdUT;
    constexpr int FRAMES = 600;
    std::vector<SkyFrame> frames;
    frames.reserve(FRAMES);
    for (int i = 0; i < FRAMES; ++i) {
        vm.setJd(start + i / 60.0);
        frames.push_back(computeBodies(vm.state()));
    }
    vm.setJd(start);
    updateHud(frames[0]);  // warm: the seam, Leo's stars, the labels laid out once
    int i = 0;
    for (auto _ : st) {
        st.PauseTiming();
        const SkyFrame& fr = frames[static_cast<std::size_t>(i)];
        vm.setJd(fr.jdUT);
        i = (i + 1) % FRAMES;
        st.ResumeTiming();
        updateHud(fr);
    }
}
BENCHMARK(BM_DateBlockChain)->Unit(benchmark::kMicrosecond);

} // namespace
