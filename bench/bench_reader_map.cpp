// The chapter window's rendering (targets: Psalm 119 within 25 ms, an ordinary chapter within
// 8 ms: layout, rich text and the laid-out document) and the sky map of a painted frame
// (target 1.5 ms at dpr 1, 3 ms at dpr 2: the figures' ecliptic coordinates and the picture,
// painted on the pool thread as the program paints it).
#include "bench/bench_qt.h"
#include "data/bible_text.h"
#include "data/catalogue.h"
#include "panels/map/map_painter.h"
#include "panels/reader/chapter_html.h"
#include "sky/frame.h"
#include "sky/projection.h"
#include "view/fonts.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QSemaphore>
#include <QTextDocument>
#include <QThreadPool>
#include <benchmark/benchmark.h>

#include <memory>

using namespace caelora;

namespace {

void ensureReaderApp() { ensureBenchApp(); }

const Catalogue* catalogue() {
    // The catalogue loads once. If the load throws, the pointer stays null, so each benchmark
    // skips with "no catalogue" and the rest of the run continues.
    static std::unique_ptr<Catalogue> cat = [] {
        try {
            return std::make_unique<Catalogue>(loadEmbeddedCatalogue());
        } catch (const std::exception&) {
            return std::unique_ptr<Catalogue>();
        }
    }();
    return cat.get();
}

const BibleText& bsb() {
    // Unpacked on first use, so the unpack cost stays out of the chapter timings; chapterBench
    // calls this only after it has checked the catalogue.
    static const BibleText t = unpackBible(catalogue()->bible, Translation::Bsb);
    return t;
}

// Parses the reference once, outside the timing. Each iteration then builds the chapter's HTML
// page, puts it in a fresh QTextDocument 680 wide and asks for its size, which forces the whole
// layout into the timed work.
void chapterBench(benchmark::State& st, const char* ref) {
    ensureReaderApp();
    const Catalogue* cat = catalogue();
    if (!cat) return st.SkipWithError("no catalogue");
    const auto r = cat->bible.parseRef(ref);
    if (!r) return st.SkipWithError("no chapter");
    const BibleText& text = bsb();
    for (auto _ : st) {
        const auto page = chapterPage(cat->bible, text, Translation::Bsb, {r->book, r->chapter, r->firstVerse, r->lastVerse});
        QTextDocument doc;
        doc.setHtml(page->body);
        doc.setTextWidth(680);
        benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
    }
}
void BM_ChapterPsalm119(benchmark::State& st) { chapterBench(st, "Psalm 119:105"); }
void BM_ChapterOrdinary(benchmark::State& st) { chapterBench(st, "John 3:16"); }
BENCHMARK(BM_ChapterPsalm119)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChapterOrdinary)->Unit(benchmark::kMillisecond);

// The scale is the device pixel ratio. The image is 316 x 158 logical pixels, so it is 632 x 316
// real pixels at scale 2.
void mapBench(benchmark::State& st, double scale) {
    ensureReaderApp();
    const Catalogue* cat = catalogue();
    if (!cat) return st.SkipWithError("no catalogue");
    FrameBuffers buffers(static_cast<std::size_t>(cat->starCount));
    double jd = 2461055.5 + 4.0 / 24;
    SkyFrame fr = computeFrame(cat->starSet, jd, 28.54, -81.38, buffers.vDate, buffers.hor);
    const ViewBox vb{720, 450, 1440, 900, 0};
    const Projection proj = Projection::camera(156, 55, 100, vb);
    EclTable ecl;
    MapPainter painter;
    const double w = 316, h = 158;
    QImage img(static_cast<int>(w * scale), static_cast<int>(h * scale), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(scale);
    for (auto _ : st) {
        // Time running: the Sun, the Moon and the shading move; the figures stay cached.
        st.PauseTiming();
        // Each iteration steps 0.002 day, about 2.9 minutes. The new frame is computed with the
        // timer paused, so only the ecliptic update and the painting are timed.
        jd += 2e-3;
        fr = computeFrame(cat->starSet, jd, 28.54, -81.38, buffers.vDate, buffers.hor);
        st.ResumeTiming();
        updateEcl(ecl, *cat, buffers.vDate, fr);
        const MapScene scene{*cat, ecl, fr, &proj, Proj::camera, 156, 55, {}, w, h, scale};
        QSemaphore done;
        QThreadPool::globalInstance()->start([&] {
            {
                QPainter p(&img);
                benchmark::DoNotOptimize(painter.paint(p, scene));
            }
            done.release();
        });
        // Blocks until the pool thread has painted.
        done.acquire();
    }
}
void BM_SkyMap(benchmark::State& st) { mapBench(st, 1); }
void BM_SkyMapDpr2(benchmark::State& st) { mapBench(st, 2); }
// Real time is used because the painting runs on a pool thread, which the benchmark thread's CPU
// time would not count.
BENCHMARK(BM_SkyMap)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SkyMapDpr2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
