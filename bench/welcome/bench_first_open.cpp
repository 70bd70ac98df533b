// The first opening of each part built when first needed, in the whole program at 1440 × 900
// (target 50 ms each): a panel section opened and painted, the Bible reader until its chapter
// is shown, the Guide, and the Wheel's first picture. Each iteration is a new program, settled
// before the clock runs.
#include "bench/bench_qt.h"

#include "app/feature_links.h"
#include "app/main_window.h"
#include "app/section.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/sky_view.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "host/features.h"
#include "panels/guide/welcome.h"
#include "panels/reader/bible_reader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace caelora;

namespace {

const Catalogue& fullCatalogue() {
    static const Catalogue cat = loadEmbeddedCatalogue();
    return cat;
}

struct FullProgram {
    QTemporaryDir dir;
    std::unique_ptr<SkyApp> app;
    FullProgram() {
        // The full page, not the calm first visit.
        QFile f(dir.filePath("velmora.json"));
        if (f.open(QIODevice::WriteOnly)) f.write(R"({"velmora.calm":"0"})");
        f.close();
        app = std::make_unique<SkyApp>(fullCatalogue(), AppOptions{dir.path(), true});
        installFeatures(*app, programFeatures());
        app->start();
        app->window().resize(1440, 900);
        app->window().show();
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
    }
};

// Runs `open` on a new program each iteration and times it with its layout and painting.
template <class Open>
void firstOpening(benchmark::State& st, Open open) {
    for (auto _ : st) {
        st.PauseTiming();
        auto p = std::make_unique<FullProgram>();
        st.ResumeTiming();
        open(*p->app);
        QApplication::processEvents();  // laid out and painted
        st.PauseTiming();
        p.reset();
        QApplication::processEvents();
        st.ResumeTiming();
    }
}

void BM_FirstOpenSection(benchmark::State& st, const char* id) {
    firstOpening(st, [id](SkyApp& app) { app.panel().section(id)->setOpen(true); });
}
BENCHMARK_CAPTURE(BM_FirstOpenSection, timecodesec, "timecodesec")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_FirstOpenSection, storysec, "storysec")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_FirstOpenSection, timessec, "timessec")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_FirstOpenSection, jumpsec, "jumpsec")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_FirstOpenSection, placesec, "placesec")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_FirstOpenSection, datesec, "datesec")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_FirstOpenSection, waysec, "waysec")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_FirstOpenSection, showsec, "showsec")->Unit(benchmark::kMillisecond)->Iterations(3);

// The reader unpacks its translation on a thread the first time: timed until the page is in.
void BM_FirstOpenReader(benchmark::State& st) {
    firstOpening(st, [](SkyApp& app) {
        auto* reader = app.services().find<BibleReader>();
        app.services().find<VerseLinks>()->open("Genesis 1:14");
        QElapsedTimer t;
        t.start();
        bool loaded = false;
        const auto c = QObject::connect(&reader->loader(), &BibleLoader::loaded, [&loaded] { loaded = true; });
        while (!loaded && t.elapsed() < 10000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QObject::disconnect(c);
    });
}
BENCHMARK(BM_FirstOpenReader)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirstOpenGuide(benchmark::State& st) {
    firstOpening(st, [](SkyApp& app) { app.services().find<Welcome>()->guideOpen(); });
}
BENCHMARK(BM_FirstOpenGuide)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirstWheel(benchmark::State& st) {
    firstOpening(st, [](SkyApp& app) {
        app.vm().setProj(Proj::wheel);
        app.sky().draw();
    });
}
BENCHMARK(BM_FirstWheel)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
