// Story mode in the program, offscreen: the steps and their bounds, exit restoring the view
// with the clock stopped, gentle and flown transitions, a settled story drawing nothing,
// the keys, a new culmination hour, the pick ring's six seconds, and the drawers (exclusive,
// scroll kept per chapter).
#include "panels/story/story_mode.h"

#include "app/calm_store.h"
#include "app/frame_loop.h"
#include "app/main_window.h"
#include "app/screenshot.h"
#include "app/sky_app.h"
#include "app/sky_view.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "view/sky_painter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <cmath>

using namespace caelora;

namespace {

// The embedded catalogue, loaded once and shared by the tests.
const Catalogue& catalogue() {
    static const Catalogue c = loadEmbeddedCatalogue();
    return c;
}

// Starts the whole application with only the story feature installed, sizes the window and renders
// once offscreen before finding StoryMode among the services.
struct StoryFixture {
    QTemporaryDir dir;
    SkyApp app{catalogue(), AppOptions{dir.path(), true}};
    StoryMode* story = nullptr;
    double clockMs = 1000;
    StoryFixture() {
        installFeatures(app, {{"story", installStory}});
        app.start();
        app.window().resize(1440, 900);
        renderWindow(app);
        story = app.services().find<StoryMode>();
        // Time comes only from tick: the story's clock reads clockMs, and tick moves that clock
        // and calls storyTick by the same amount. Time-based checks such as the six-second ring
        // therefore do not depend on the wall clock.
        story->clock = [this] { return clockMs; };
    }
    // Same lookup by object name as in the other panel tests, searching from the application
    // window.
    template <class T>
    T* named(const char* id) {
        T* w = app.window().findChild<T*>(id);
        EXPECT_NE(w, nullptr) << "no widget " << id;
        return w;
    }
    ViewModel& vm() { return app.vm(); }
    // Shown as far as the window goes (the window itself is never put on screen here).
    bool shown(QWidget* w) { return w && w->isVisibleTo(&app.window()); }
    void tick(double sec) {
        clockMs += sec * 1000;
        story->storyTick(sec);
    }
};

} // namespace

// Puts the view in a state the story must change and then restore: camera projection, a chosen
// look and a running clock.
TEST(StoryMode, StepsStopAtBothEndsAndExitRestoresTheViewWithTheClockStopped) {
    StoryFixture f;
    ViewModel& vm = f.vm();
    vm.setProj(Proj::camera);
    vm.setLook(123, 34, 80);
    vm.setPlay(true, 1);
    const double jd0 = vm.state().jdUT;

    QTest::mouseClick(f.named<QPushButton>("storybtn"), Qt::LeftButton);
    const StoryState& S = f.story->story();
    ASSERT_TRUE(S.active);
    ASSERT_EQ(S.jds.size(), 12u);
    EXPECT_EQ(S.step, 0);
    // Starting the story stops play and switches to the dome. The introduction sits 25 days before
    // the first chapter's date, since Julian days are counted in days.
    EXPECT_FALSE(vm.state().playing);
    EXPECT_EQ(vm.state().proj, Proj::dome);
    EXPECT_DOUBLE_EQ(vm.state().jdUT, S.jds[0] - 25);
    EXPECT_TRUE(f.shown(f.named<QWidget>("storybarbox")));
    EXPECT_TRUE(f.shown(f.named<QWidget>("ribbon")));
    EXPECT_TRUE(f.shown(f.named<QWidget>("caption")));
    EXPECT_FALSE(f.shown(f.named<QWidget>("storybtn")));

    // Prev at step 0 and Next at step 13 both leave the step where it is; the end sits 30 days
    // after the twelfth chapter's date.
    QTest::mouseClick(f.named<QPushButton>("sprev"), Qt::LeftButton);
    EXPECT_EQ(S.step, 0);
    f.story->storyGo(13);
    EXPECT_DOUBLE_EQ(vm.state().jdUT, S.jds[11] + 30);
    QTest::mouseClick(f.named<QPushButton>("snext"), Qt::LeftButton);
    EXPECT_EQ(S.step, 13);
    // Waiting longer than the hold at the closing card does not advance it.
    f.tick(S.hold + 1);
    EXPECT_EQ(S.step, 13) << "the closing card never advances";

    // Exit restores the date, projection and look saved at the start, but the clock stays stopped
    // although it was running before.
    QTest::mouseClick(f.named<QPushButton>("sexit"), Qt::LeftButton);
    EXPECT_FALSE(S.active);
    EXPECT_DOUBLE_EQ(vm.state().jdUT, jd0);
    EXPECT_EQ(vm.state().proj, Proj::camera);
    EXPECT_DOUBLE_EQ(vm.state().az, 123);
    EXPECT_DOUBLE_EQ(vm.state().alt, 34);
    EXPECT_DOUBLE_EQ(vm.state().fov, 80);
    EXPECT_FALSE(vm.state().playing);
    EXPECT_FALSE(f.shown(f.named<QWidget>("caption")));
    EXPECT_TRUE(f.shown(f.named<QWidget>("storybtn")));
}

// Steps are gentle by default; the next test has to clear "sreduce" to turn that off. Here storyGo
// lands on the chapter's date at once and enters the hold phase.
TEST(StoryMode, GentleStepsLandAtOnceAndASettledStoryDrawsNothing) {
    StoryFixture f;
    ViewModel& vm = f.vm();
    f.story->storyStart();
    const StoryState& S = f.story->story();
    f.story->storyGo(1);
    EXPECT_DOUBLE_EQ(vm.state().jdUT, S.jds[0]);
    EXPECT_EQ(S.phase, StoryState::Phase::hold);
    renderWindow(f.app);
    // Clears the dirty flag after a render; half a second of ticks must neither move the date nor
    // ask for a new picture.
    vm.takeDirty();
    for (int i = 0; i < 30; ++i) f.tick(1.0 / 60);
    EXPECT_DOUBLE_EQ(vm.state().jdUT, S.jds[0]) << "no drift while gentle";
    EXPECT_FALSE(vm.takeDirty()) << "a resting gentle story asks for no picture";

    // Auto-advance after the hold.
    f.tick(S.hold);
    // After a further hold's worth of time, the story advances by itself to step 2.
    EXPECT_EQ(S.step, 2);
}

// With gentle transitions off, storyGo starts a fly phase of 2.4 to 6 seconds from the current
// date.
TEST(StoryMode, WithoutGentleTransitionsTheDateFliesInWholeDaysThenDrifts) {
    StoryFixture f;
    ViewModel& vm = f.vm();
    f.named<QCheckBox>("sreduce")->setChecked(false);
    ASSERT_FALSE(f.story->gentle());
    f.story->storyStart();
    const StoryState& S = f.story->story();
    const double from = vm.state().jdUT;
    f.story->storyGo(1);
    EXPECT_EQ(S.phase, StoryState::Phase::fly);
    EXPECT_DOUBLE_EQ(vm.state().jdUT, from);
    EXPECT_GE(S.flySec, 2.4);
    EXPECT_LE(S.flySec, 6.0);
    // Every 0.1 s tick during the flight must leave the date a whole number of days from where it
    // started, keeping the time of day, until the phase changes.
    for (double t = 0; t < S.flySec + 0.1; t += 0.1) {
        f.tick(0.1);
        if (S.phase != StoryState::Phase::fly) break;
        const double d = vm.state().jdUT - from;
        EXPECT_NEAR(d, std::round(d), 1e-9);
    }
    EXPECT_EQ(S.phase, StoryState::Phase::hold);
    EXPECT_DOUBLE_EQ(vm.state().jdUT, S.jds[0]);
    f.tick(1);
    // Once in the hold the sky drifts: a one-second tick is expected to add 180 seconds, since a
    // Julian-day difference times 86400 gives seconds.
    EXPECT_NEAR((vm.state().jdUT - S.jds[0]) * 86400, 180, 1e-3) << "180 times real speed";
}

TEST(StoryMode, KeysAndANewCulminationHour) {
    StoryFixture f;
    f.story->storyStart();
    const StoryState& S = f.story->story();
    QWidget* w = &f.app.window();
    // Right steps forward; Space turns auto-advance off, shows the state label and relabels the
    // sauto button.
    QTest::keyClick(w, Qt::Key_Right);
    EXPECT_EQ(S.step, 1);
    QTest::keyClick(w, Qt::Key_Space);
    EXPECT_FALSE(S.autoAdvance);
    EXPECT_TRUE(f.shown(f.named<QWidget>("sstate")));
    EXPECT_EQ(f.named<QPushButton>("sauto")->text(), QString::fromUtf8("▶ Auto-advance"));
    const double jd = f.vm().state().jdUT;
    // Page Up and Page Down step the chapters, as in a book, instead of the day.
    QTest::keyClick(w, Qt::Key_PageUp);
    // Page Up and Page Down change the step without touching the date.
    EXPECT_EQ(S.step, 0);
    QTest::keyClick(w, Qt::Key_PageDown);
    EXPECT_EQ(S.step, 1);
    EXPECT_DOUBLE_EQ(f.vm().state().jdUT, jd);

    auto* hour = f.named<QComboBox>("shour");
    const double before = S.jds[0];
    // Choosing hour 0 recomputes the chapter dates, keeps the step and moves the view to the new
    // date.
    hour->setCurrentIndex(hour->findData(0));
    EXPECT_EQ(S.hour, 0);
    EXPECT_EQ(S.step, 1);
    EXPECT_NE(S.jds[0], before);
    EXPECT_DOUBLE_EQ(f.vm().state().jdUT, S.jds[0]);
    // Midnight local: the local clock reads 00:00.
    const double local = S.jds[0] + f.vm().tzOffsetH() / 24 + 0.5;
    EXPECT_NEAR(local - std::floor(local), 0, 1e-6);

    // Escape leaves the story.
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(S.active);
}

TEST(StoryMode, APickedStarIsRingedForSixSeconds) {
    StoryFixture f;
    f.story->storyStart();
    f.story->storyGo(1);
    const int spica = catalogue().starLexicon.find("Spica");
    ASSERT_GE(spica, 0);
    // Focusing a star pauses auto-advance and rings the star.
    f.story->focusStar(spica);
    EXPECT_FALSE(f.story->story().autoAdvance);
    EXPECT_TRUE(f.story->paintRequest().starRinged);
    f.vm().takeDirty();
    // At 5.9 s the ring is still on and pictures are still requested. At 6.1 s it is gone, one
    // more picture is requested to remove it, and after that nothing is requested.
    f.tick(5.9);
    EXPECT_TRUE(f.vm().takeDirty());
    f.tick(0.2);
    EXPECT_FALSE(f.story->paintRequest().starRinged);
    EXPECT_TRUE(f.vm().takeDirty()) << "one more picture takes the ring away";
    f.tick(0.1);
    EXPECT_FALSE(f.vm().takeDirty());
}

TEST(StoryMode, DrawersExcludeEachOtherAndKeepTheScrollOfEachChapter) {
    StoryFixture f;
    f.story->storyStart();
    // Introduction: only the verses, without the every-verse toggle.
    EXPECT_TRUE(f.shown(f.named<QWidget>("vtab")));
    EXPECT_FALSE(f.shown(f.named<QWidget>("btab")));
    EXPECT_FALSE(f.shown(f.named<QWidget>("rtab")));
    QTest::mouseClick(f.named<QPushButton>("vtab"), Qt::LeftButton);
    EXPECT_TRUE(f.shown(f.named<QWidget>("vdrawer")));
    EXPECT_FALSE(f.shown(f.named<QWidget>("vall")));

    f.story->storyGo(1);
    struct Step {
        const char* tab;
        const char* open;
    };
    // Each tab opens its drawer and closes the other two; the sequence ends by opening the
    // commentary again from the verses drawer.
    for (const Step s : {Step{"btab", "bdrawer"}, Step{"rtab", "rdrawer"}, Step{"vtab", "vdrawer"}, Step{"btab", "bdrawer"}}) {
        QTest::mouseClick(f.named<QPushButton>(s.tab), Qt::LeftButton);
        for (const char* d : {"vdrawer", "bdrawer", "rdrawer"})
            EXPECT_EQ(f.shown(f.named<QWidget>(d)), std::string(d) == s.open) << s.tab << " then " << d;
    }
    EXPECT_FALSE(f.story->story().autoAdvance) << "opening the commentary pauses";

    auto* text = f.named<QTextBrowser>("btext");
    // A zero interval lets the scroll position be recorded on the next processEvents; the text
    // must be long enough to scroll to 200.
    f.story->scrollTimer().setInterval(0);
    ASSERT_GT(text->verticalScrollBar()->maximum(), 200);
    text->verticalScrollBar()->setValue(200);
    QCoreApplication::processEvents();
    // Chapter 2 opens at the top with the drawer still open. Chapter 1 comes back at 200, and
    // readPos records that position along with the open drawer.
    f.story->storyGo(2);
    EXPECT_TRUE(f.shown(f.named<QWidget>("bdrawer"))) << "open state kept across steps";
    EXPECT_EQ(text->verticalScrollBar()->value(), 0);
    f.story->storyGo(1);
    EXPECT_EQ(text->verticalScrollBar()->value(), 200);
    EXPECT_EQ(f.story->readPos().scroll.at(1), 200);
    EXPECT_TRUE(f.story->readPos().open.value_or(false));

    // The introduction offers to continue there, with the commentary open.
    f.story->storyGo(0);
    // The introduction's caption then offers to continue at chapter 1, Virgo.
    EXPECT_TRUE(f.named<QLabel>("captext")->text().contains("Continue reading: chapter 1, Virgo"));
}

// Each step is shown and painted: the picture must not be null, the projection is the one asked
// for, and the caption number has two digits only for chapters 1 to 12.
TEST(StoryMode, AStoryPictureIsPaintedAtEveryStep) {
    StoryFixture f;
    f.story->showStep(0, Proj::dome);
    for (const int step : {0, 1, 7, 12, 13}) {
        f.story->showStep(step, step == 7 ? Proj::camera : Proj::dome);
        const QImage img = renderWindow(f.app);
        EXPECT_FALSE(img.isNull()) << step;
        EXPECT_EQ(f.vm().state().proj, step == 7 ? Proj::camera : Proj::dome) << step;
        EXPECT_EQ(f.named<QLabel>("capnum")->text(), step >= 1 && step <= 12 ? QString::number(step).rightJustified(2, '0') : QString());
    }
    // After painting, the caption's measured height is positive.
    EXPECT_GT(f.story->story().capH, 0);
}
