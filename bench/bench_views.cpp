// The Orbit and Ring pictures at 1440 x 900 (targets: Orbit 3 ms at dpr 1 and 6 ms at dpr 2,
// Ring 4 ms and 8 ms), painted on the pool thread as the program paints them, and the model
// each prepares on the GUI thread beforehand.
#include "data/catalogue.h"
#include "sky/frame.h"
#include "view/fonts.h"
#include "view/sky_painter.h"
#include "views/orbit_view.h"
#include "views/ring_view.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

using namespace caelora;

namespace {

void ensureViewsApp() {
    if (QCoreApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "caelora-bench";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    loadFonts();
}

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
void paintBench(benchmark::State& st, double dpr) {
    ensureViewsApp();
    Catalogue* cat = viewsCatalogue();
    if (!cat) return st.SkipWithError("no catalogue");
    View view;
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
    painter.renderWith(scene.width, scene.height, dpr, fn);  // labels cached, as after the first picture
    cpuMs = 0;
    for (auto _ : st) {
        painter.renderWith(scene.width, scene.height, dpr, fn);
        benchmark::DoNotOptimize(painter.surface().constBits());
    }
    st.counters["paint_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

template <class View>
void prepareBench(benchmark::State& st) {
    ensureViewsApp();
    Catalogue* cat = viewsCatalogue();
    if (!cat) return st.SkipWithError("no catalogue");
    View view;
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

} // namespace
