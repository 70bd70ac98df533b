// The Orbit, Ring and Wheel pictures at 1440 x 900 (targets: Orbit 3 ms at dpr 1 and 6 ms at
// dpr 2, Ring 4 ms and 8 ms, the Wheel 4 ms and 8 ms with its default rows and 8 ms and 16 ms
// with every ring on), painted on the pool thread as the program paints them, and the model
// each prepares on the GUI thread beforehand (the Wheel's 0.3 ms, also at 10,000 BC); the
// ghost menu (1 ms) and a sweep across the whole range building the Wheel each step (0.5 ms).
#include "bench/bench_qt.h"
#include "data/catalogue.h"
#include "sky/frame.h"
#include "view/fonts.h"
#include "view/sky_painter.h"
#include "views/orbit_view.h"
#include "views/ring_view.h"
#include "views/wheel_view.h"
#include "skylib/calendar.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

using namespace caelora;

namespace {

void ensureViewsApp() { ensureBenchApp(); }

Catalogue* viewsCatalogue() {
    static std::unique_ptr<Catalogue> cat = [] {
        try {
            return std::make_unique<Catalogue>(loadEmbeddedCatalogue());
        } catch (const std::exception&) {
            return std::unique_ptr<Catalogue>();
        }
    }();
    return cat.get();
}

// 2026 January 15, 04:00 UT over Orlando, facing the default heading with the wedge on.
constexpr double kJd = 2461055.5 + 4.0 / 24;

DiagramScene sceneFor(Catalogue& cat, double dpr) {
    ViewState state;
    state.jdUT = kJd;
    ViewWide wide;
    wide.width = 1440;
    wide.height = 900;
    wide.dpr = dpr;
    static FrameBuffers buffers(static_cast<std::size_t>(cat.starCount));
    const SkyFrame fr = computeFrame(state, cat.starSet, buffers);
    ViewBox vb;
    updateViewBox(vb, wide.width, wide.height);
    return {state, DEFAULT_LAYERS, wide, fr, vb, wide.width, wide.height, dpr, &cat, 0, {}, buffers.vDate};
}

template <class View>
void paintBench(benchmark::State& st, double dpr, View view = View()) {
    ensureViewsApp();
    Catalogue* cat = viewsCatalogue();
    if (!cat) return st.SkipWithError("no catalogue");
    DiagramScene scene = sceneFor(*cat, dpr);
    scene.model = view.prepare(scene);
    SkyPainter painter;
    // The painting thread's own CPU time as well: on a shared machine the wall time also counts
    // the waits for a core.
    double cpuMs = 0;
    const auto fn = [&](QPainter& p) {
        timespec a{}, b{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
        view.paint(p, scene);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
        cpuMs += (b.tv_sec - a.tv_sec) * 1e3 + (b.tv_nsec - a.tv_nsec) / 1e6;
    };
    // Labels cached as after the first pictures (the Wheel turns a few hundred new letters a picture).
    for (int warm = 0; warm < 6; ++warm) painter.renderWith(scene.width, scene.height, dpr, fn);
    cpuMs = 0;
    for (auto _ : st) {
        painter.renderWith(scene.width, scene.height, dpr, fn);
        benchmark::DoNotOptimize(painter.surface().constBits());
    }
    st.counters["paint_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

template <class View>
void prepareBench(benchmark::State& st, View view = View()) {
    ensureViewsApp();
    Catalogue* cat = viewsCatalogue();
    if (!cat) return st.SkipWithError("no catalogue");
    const DiagramScene scene = sceneFor(*cat, 1);
    for (auto _ : st) benchmark::DoNotOptimize(view.prepare(scene));
}

void BM_PaintOrbit(benchmark::State& st) { paintBench<OrbitView>(st, 1); }
void BM_PaintOrbitDpr2(benchmark::State& st) { paintBench<OrbitView>(st, 2); }
void BM_PaintRing(benchmark::State& st) { paintBench<RingView>(st, 1); }
void BM_PaintRingDpr2(benchmark::State& st) { paintBench<RingView>(st, 2); }
void BM_PrepareOrbit(benchmark::State& st) { prepareBench<OrbitView>(st); }
void BM_PrepareRing(benchmark::State& st) { prepareBench<RingView>(st); }
BENCHMARK(BM_PaintOrbit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintOrbitDpr2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintRing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintRingDpr2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrepareOrbit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrepareRing)->Unit(benchmark::kMicrosecond);

// The day counts as the days feature gives them: the creation epoch of 3761 BC and the 2 BC
// conjunction of Venus and Jupiter, counting relative.
const DayCountsLink& benchDays() {
    static const DayCountsLink link = [] {
        DayCountsLink l;
        l.epochKey = [] { return std::string("creation"); };
        l.epochJd = []() -> std::optional<double> { return sky::jdFromCal(-3760, 10, 7); };
        l.lapJdOf = [](const std::string&) -> std::optional<double> { return sky::jdFromCal(-1, 6, 17) + 0.748; };
        l.relative = [] { return true; };
        return l;
    }();
    return link;
}

const std::vector<GhostEntry>& benchMenu(const Catalogue& cat) {
    static const std::vector<GhostEntry> menu = buildGhostMenu(cat.cycles);
    return menu;
}

WheelSettings everyRing() {
    WheelSettings s;
    s.decans = s.story = s.timeRing = s.red = true;
    return s;
}

WheelView wheelWith(WheelSettings set, bool days) {
    WheelInputs in;
    in.settings = [set] { return set; };
    if (days) in.days = [] { return &benchDays(); };
    in.now = [] { return kJd + 30; };
    return WheelView(std::move(in));
}

void BM_PaintWheel(benchmark::State& st) { paintBench<WheelView>(st, 1, wheelWith({}, false)); }
void BM_PaintWheelDpr2(benchmark::State& st) { paintBench<WheelView>(st, 2, wheelWith({}, false)); }
void BM_PaintWheelEveryRing(benchmark::State& st) { paintBench<WheelView>(st, 1, wheelWith(everyRing(), true)); }
void BM_PaintWheelEveryRingDpr2(benchmark::State& st) { paintBench<WheelView>(st, 2, wheelWith(everyRing(), true)); }
BENCHMARK(BM_PaintWheel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintWheelDpr2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintWheelEveryRing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintWheelEveryRingDpr2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The Wheel's prepare alone (the frame is computed beforehand), every ring on, at the bench's
// moment and at 10,000 BC.
void wheelPrepare(benchmark::State& st, double jdUT) {
    ensureViewsApp();
    Catalogue* cat = viewsCatalogue();
    if (!cat) return st.SkipWithError("no catalogue");
    DiagramScene scene = sceneFor(*cat, 1);
    scene.state.jdUT = jdUT;
    static FrameBuffers buffers(static_cast<std::size_t>(cat->starCount));
    scene.frame = computeFrame(scene.state, cat->starSet, buffers);
    scene.vDate = buffers.vDate;
    EclTable ecl;
    const WheelSettings set = everyRing();
    for (auto _ : st)
        benchmark::DoNotOptimize(WheelView::model(scene, set, &benchDays(), &benchMenu(*cat), kJd + 30, ecl));
}
void BM_PrepareWheel(benchmark::State& st) { wheelPrepare(st, kJd); }
void BM_PrepareWheel10000BC(benchmark::State& st) { wheelPrepare(st, sky::jdFromCal(-9999, 6, 1)); }
BENCHMARK(BM_PrepareWheel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrepareWheel10000BC)->Unit(benchmark::kMicrosecond);

void BM_GhostMenu(benchmark::State& st) {
    Catalogue* cat = viewsCatalogue();
    if (!cat) return st.SkipWithError("no catalogue");
    for (auto _ : st) benchmark::DoNotOptimize(buildGhostMenu(cat->cycles));
}
BENCHMARK(BM_GhostMenu)->Unit(benchmark::kMicrosecond);

// 1,000 steps from 13,001 BC to AD 12,800, each computing the frame and the full Wheel model
// with every ring and the default ghost; time per step.
void BM_WheelSweep(benchmark::State& st) {
    ensureViewsApp();
    Catalogue* cat = viewsCatalogue();
    if (!cat) return st.SkipWithError("no catalogue");
    DiagramScene scene = sceneFor(*cat, 1);
    static FrameBuffers buffers(static_cast<std::size_t>(cat->starCount));
    EclTable ecl;
    WheelSettings set = everyRing();
    set.ghost = true;
    set.ghostId = initialGhostId(benchMenu(*cat), "");
    const double from = sky::jdFromCal(-13000, 1, 1), to = sky::jdFromCal(12800, 12, 31);
    constexpr int kSteps = 1000;
    for (auto _ : st)
        for (int i = 0; i < kSteps; ++i) {
            scene.state.jdUT = from + (to - from) * i / (kSteps - 1);
            scene.frame = computeFrame(scene.state, cat->starSet, buffers);
            scene.vDate = buffers.vDate;
            benchmark::DoNotOptimize(WheelView::model(scene, set, &benchDays(), &benchMenu(*cat), kJd, ecl));
        }
    st.SetItemsProcessed(st.iterations() * kSteps);
}
BENCHMARK(BM_WheelSweep)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
