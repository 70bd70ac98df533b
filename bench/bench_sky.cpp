// The sky view's per-picture costs: one moment's sky, and one painted picture of the camera
// and the dome at 1440 x 900 (night, default layers: stars, lines and names), on the pool
// thread as the program paints it; and the camera zoomed to a 1° field on Jupiter, its disc
// drawn, with the Sun's path and the grid crossing the view.
#include "bench/bench_qt.h"
#include "data/catalogue.h"
#include "view/fonts.h"
#include "sky/frame.h"
#include "sky/framing.h"
#include "view/sky_painter.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <memory>

using namespace caelora;

namespace {

void ensureApp() { ensureBenchApp(); }

Catalogue* catalogue() {
    static std::unique_ptr<Catalogue> cat = [] {
        try {
            return std::make_unique<Catalogue>(loadEmbeddedCatalogue());
        } catch (const std::exception&) {
            return std::unique_ptr<Catalogue>();
        }
    }();
    return cat.get();
}

// 2026 January 15, 04:00 UT over Orlando: 23:00 local, Orion high in the south.
constexpr double kNightJd = 2461055.5 + 4.0 / 24;

void BM_ComputeFrame(benchmark::State& st) {
    Catalogue* cat = catalogue();
    if (!cat) return st.SkipWithError("no catalogue");
    FrameBuffers buffers(static_cast<std::size_t>(cat->starCount));
    double jd = kNightJd;
    for (auto _ : st) {
        SkyFrame fr = computeFrame(cat->starSet, jd, 28.54, -81.38, buffers.vDate, buffers.hor);
        benchmark::DoNotOptimize(fr);
        jd += 1e-4;  // time running: every call moves every star
    }
    st.counters["stars"] = cat->starCount;
}
BENCHMARK(BM_ComputeFrame)->Unit(benchmark::kMillisecond);

void paintBench(benchmark::State& st, Proj view, double dpr, double zoomFov = 0) {
    ensureApp();
    Catalogue* cat = catalogue();
    if (!cat) return st.SkipWithError("no catalogue");
    ViewState state;
    state.jdUT = kNightJd;
    state.proj = view;
    ViewWide wide;
    wide.width = 1440;
    wide.height = 900;
    wide.dpr = dpr;
    lookTowardEquator(state, wide);
    if (view == Proj::dome) state.fov = 170;
    LayerSet layers = DEFAULT_LAYERS;
    FrameBuffers buffers(static_cast<std::size_t>(cat->starCount));
    const SkyFrame fr = computeFrame(state, cat->starSet, buffers);
    if (zoomFov > 0) {
        const BodyRec& jupiter = fr.bodies[sky::Body::Jupiter];
        state.az = jupiter.az;
        state.alt = jupiter.alt;
        state.fov = zoomFov;
        layers.ecl = layers.grid = true;
    }
    ViewBox vb;
    updateViewBox(vb, wide.width, wide.height);
    const Projection proj = makeProjection(state, vb);
    SkyPainter painter;
    painter.render({state, layers, wide, *cat, fr, buffers.hor, proj, 0, {}});  // labels cached, as after the first picture
    for (auto _ : st) {
        PaintResult r = painter.render({state, layers, wide, *cat, fr, buffers.hor, proj, 0, {}});
        benchmark::DoNotOptimize(r);
    }
}

void BM_PaintCamera(benchmark::State& st) { paintBench(st, Proj::camera, 1); }
void BM_PaintDome(benchmark::State& st) { paintBench(st, Proj::dome, 1); }
void BM_PaintCameraDpr2(benchmark::State& st) { paintBench(st, Proj::camera, 2); }
void BM_PaintCameraField1(benchmark::State& st) { paintBench(st, Proj::camera, 1, 1.0); }
BENCHMARK(BM_PaintCamera)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintCameraField1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintDome)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintCameraDpr2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
