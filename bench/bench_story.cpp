// Story mode: the chapter nights of a year (target 2 ms), a step until its caption is laid
// out (30 ms), a full story picture at 1440x900 (16 ms at dpr 1, 35 ms at dpr 2), linking
// the star names of the longest commentary chapter (3 ms), the caption, verses and lexicon
// texts (15 ms) and the commentary (40 ms the first time, 15 ms from the cache).
#include "bench/bench_qt.h"
#include "panels/story/story_html.h"
#include "panels/story/story_mode.h"

#include "app/main_window.h"
#include "app/screenshot.h"
#include "app/sky_app.h"
#include "app/sky_view.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "sky/story_nights.h"
#include "view/fonts.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

using namespace caelora;

namespace {

// Loaded on the first call and kept for the rest of the run, so parsing the embedded catalogue
// never falls inside a timed loop.
const Catalogue& catalogue() {
    static const Catalogue c = loadEmbeddedCatalogue();
    return c;
}

// Builds a program with only the story feature installed, sized 1440x900, drawn once and with the
// story already started. The benchmarks then step an existing story instead of paying for startup.
// The temporary directory is declared before the app because members are built in declaration
// order, so dir.path() is valid when the app is constructed.
struct StoryProgram {
    QTemporaryDir dir;
    SkyApp app{catalogue(), AppOptions{dir.path(), true}};
    StoryMode* story = nullptr;
    StoryProgram() {
        installFeatures(app, {{"story", installStory}});
        app.start();
        app.window().resize(1440, 900);
        renderWindow(app);
        story = app.services().find<StoryMode>();
        story->storyStart();
    }
};

StoryProgram& program() { return benchObject<StoryProgram>(); }

// Collects the figure indices of each chapter's sign once, in chapter order, before the loop, so
// only computeStoryDates is timed. The year and the other arguments are passed unchanged.
void BM_StoryDates(benchmark::State& st) {
    std::vector<std::vector<int>> signs;
    for (const StoryChapter& ch : catalogue().story.chapters) signs.push_back(catalogue().figure(ch.sign)->idx);
    for (auto _ : st) benchmark::DoNotOptimize(story::computeStoryDates(catalogue().starSet, signs, 2026, 22, -5, -81.38));
}
BENCHMARK(BM_StoryDates)->Unit(benchmark::kMillisecond);

// The story stays on whichever step the previous iteration left it, so each timed storyGo is a
// real change of step.
void BM_StoryGoUntilCaption(benchmark::State& st) {
    StoryProgram& p = program();
    int step = 1;
    for (auto _ : st) {
        p.story->storyGo(step);
        // Cycles through steps 1 to 12 and wraps: 1 becomes 2, 11 becomes 12, and 12 % 12 + 1
        // gives 1 again.
        step = step % 12 + 1;
    }
}
BENCHMARK(BM_StoryGoUntilCaption)->Unit(benchmark::kMillisecond);

// Sets the device pixel ratio from the benchmark argument, 1 or 2. It is set back to 1 after the
// loop, so whatever runs next on the program sees the default size.
void BM_StoryPicture(benchmark::State& st) {
    StoryProgram& p = program();
    p.story->storyGo(6);
    const double dpr = static_cast<double>(st.range(0));
    p.app.vm().setViewSize(1440, 900, dpr);
    for (auto _ : st) {
        // Marked dirty before each draw so that every iteration is timed as a freshly drawn
        // picture.
        p.app.vm().markDirty();
        p.app.sky().draw();
    }
    p.app.vm().setViewSize(1440, 900, 1);
}
BENCHMARK(BM_StoryPicture)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Picks the chapter whose items have the most text in total, summed over every section. The strict
// comparison keeps the first chapter on a tie. Only linkStars over that chapter's items is timed.
void BM_LinkLongestCommentary(benchmark::State& st) {
    const CorwentChapter* longest = nullptr;
    std::size_t most = 0;
    for (const CorwentChapter& c : catalogue().corwent) {
        std::size_t n = 0;
        for (const CorwentSection& s : c.sections)
            for (const CorwentItem& it : s.items) n += it.text.size();
        if (n > most) most = n, longest = &c;
    }
    for (auto _ : st)
        for (const CorwentSection& s : longest->sections)
            for (const CorwentItem& it : s.items)
                benchmark::DoNotOptimize(linkStars(catalogue().starIndex, it.text));
}
BENCHMARK(BM_LinkLongestCommentary)->Unit(benchmark::kMillisecond);

// The caption with its drawers' tabs, and the one open drawer: verses or lexicon.
void BM_CaptionWithDrawer(benchmark::State& st) {
    // The drawer is opened before the loop, so only renderCaption is timed. The argument 'v' or
    // 'r' arrives as an integer and is cast back to the drawer's letter.
    StoryProgram& p = program();
    p.story->storyGo(3);
    p.story->openDrawer(static_cast<char>(st.range(0)), true);
    for (auto _ : st) p.story->renderCaption();
    p.story->openDrawer('v', false);
}
BENCHMARK(BM_CaptionWithDrawer)->Arg('v')->Arg('r')->Unit(benchmark::kMillisecond);

// Builds the HTML inside the loop, so the time includes generating it. The cached variant below
// builds it once, and the difference between the two is the cost of generation.
void BM_CommentaryFirstTime(benchmark::State& st) {
    const std::string sign = "Scorpio";
    for (auto _ : st) {
        QTextDocument doc;
        doc.setTextWidth(330);
        doc.setHtml(story::corwentHtml(catalogue(), sign));
        // Asking for the size makes the document lay itself out at the 330-pixel width, so the
        // layout is part of what is timed.
        benchmark::DoNotOptimize(doc.size());
    }
}
BENCHMARK(BM_CommentaryFirstTime)->Unit(benchmark::kMillisecond);

void BM_CommentaryCached(benchmark::State& st) {
    // Built once outside the loop, so the timed part is parsing and layout alone.
    const QString html = story::corwentHtml(catalogue(), "Scorpio");
    for (auto _ : st) {
        QTextDocument doc;
        doc.setTextWidth(330);
        doc.setHtml(html);
        benchmark::DoNotOptimize(doc.size());
    }
}
BENCHMARK(BM_CommentaryCached)->Unit(benchmark::kMillisecond);

} // namespace
