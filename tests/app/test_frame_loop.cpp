// The frame loop: eased running rate, name fades, and drawing only when dirty.
#include "app/frame_loop.h"
#include "app/view_model.h"

#include <QAbstractEventDispatcher>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using namespace caelora;

TEST(FrameLoop, RateClimbsFromRestWithTheQuoteTimeConstant) {
    const double target = 31557600;  // "1 year / s"
    double r = 0;
    for (int i = 0; i < 12; ++i) r = easeRate(r, target, 0.01, false);
    EXPECT_NEAR(r / target, 1 - std::exp(-1.0), 0.005);  // about 63% after 0.12 s
    for (int i = 12; i < 60; ++i) r = easeRate(r, target, 0.01, false);
    EXPECT_GT(r / target, 0.99);                         // over 99% after 0.6 s
    EXPECT_EQ(easeRate(0, target, 0.016, true), target); // reduce-motion: full rate at once
    // Reverse at speed v passes smoothly through zero.
    double v = 600;
    double prev = v;
    for (int i = 0; i < 100; ++i) {
        v = easeRate(v, -600, 0.016, false);
        EXPECT_LT(std::abs(v - prev), 600 * 0.016 / 0.12 * 2);
        prev = v;
    }
    EXPECT_NEAR(v, -600, 1);
}

TEST(FrameLoop, NamesFadeOutFastAndBackSlowly) {
    double a = 1;
    EXPECT_TRUE(fadeLabels(a, true, false, 0.12));
    EXPECT_NEAR(a, std::exp(-1.0), 1e-9);
    a = 0;
    EXPECT_TRUE(fadeLabels(a, false, false, 0.3));
    EXPECT_NEAR(a, 1 - std::exp(-1.0), 1e-9);
    a = 0.998;
    EXPECT_FALSE(fadeLabels(a, false, false, 0.016));
    EXPECT_EQ(a, 1);
    a = 1;
    EXPECT_FALSE(fadeLabels(a, true, true, 0.016));  // reduce-motion: names stay
}

TEST(FrameLoop, IdleSkyDrawsNothingAndADirtyOneDrawsOnce) {
    ViewModel vm;
    FrameLoop loop(vm);
    QSignalSpy draws(&loop, &FrameLoop::drawRequested);
    loop.pass(0);  // the start state is dirty
    EXPECT_EQ(draws.count(), 1);
    for (int i = 1; i <= 120; ++i) loop.pass(i * 16.0);
    EXPECT_EQ(draws.count(), 1);
    vm.step(1);
    loop.pass(2000);
    EXPECT_EQ(draws.count(), 2);
}

TEST(FrameLoop, RunningTimeAdvancesTheMomentAtTheEasedRate) {
    ViewModel vm;
    vm.setReduceMotion(true);
    vm.setJd(2460000);
    vm.setSpeed(86400);
    FrameLoop loop(vm);
    loop.pass(0);
    vm.setPlay(true, 1);
    loop.pass(0);
    loop.pass(500);
    EXPECT_NEAR(vm.state().jdUT, 2460000.5, 1e-9);
    EXPECT_TRUE(isCalm(vm.state()));  // faster than half a day per second
}

// A still window stops the timer: after the last change one late pass (so the once-a-second
// preferences check sees it), then nothing until something is to be drawn or moves again.
TEST(FramePacer, SixtyHertzWhileBusyThenOneLatePassThenSleep) {
    FramePacer p;
    struct Step {
        double now;
        bool busy;
        std::optional<int> next;
    };
    const Step steps[] = {
        {0, true, 16},      {16, true, 16},     {32, false, 1084},  // the late pass 1.1 s after the last busy one
        {1132, false, std::nullopt},                                 // asleep
        {5000, true, 16},   {5016, false, 1084},
    };
    for (const Step& s : steps) EXPECT_EQ(p.next(s.now, s.busy), s.next) << s.now;
    p.activity(7000);  // a key or a click: the late pass comes after it too
    EXPECT_EQ(p.next(7100, false), 1000);
}

// Running time needs a picture each time the sky has turned a pixel: at real speed over a 100°
// field 1440 pixels wide, one a second; at "10 min / s" 37 a second; from "1 hour / s" every frame.
TEST(FramePacer, RunningTimeIsDrawnAtThePaceTheSkyTurns) {
    const struct {
        double rate, pxPerDeg;
        int ms;
    } cases[] = {
        {1, 14.4, 1000}, {60, 14.4, 277}, {600, 14.4, 27}, {-600, 14.4, 27}, {3600, 14.4, 16},
        {0, 14.4, 1000}, {600, 0, 1000}, {31557600, 14.4, 16},
    };
    for (const auto& c : cases) EXPECT_EQ(runningPassMs(c.rate, c.pxPerDeg), c.ms) << c.rate << " at " << c.pxPerDeg;
}

TEST(FrameLoop, StillLoopSleepsAndWhatMovesWakesIt) {
    ViewModel vm;
    FrameLoop loop(vm);
    loop.start();
    ASSERT_EQ(loop.nextPassIn(), 0);
    const double t0 = loop.nowMs();
    loop.pass(t0);  // the first picture, and nothing more moves: only the late pass is left
    ASSERT_TRUE(loop.nextPassIn());
    EXPECT_GT(*loop.nextPassIn(), 1000);
    loop.pass(t0 + 1100);
    EXPECT_FALSE(loop.nextPassIn()) << "a still window has no timer";
    EXPECT_FALSE(loop.active());

    vm.markDirty();
    EXPECT_TRUE(loop.active());
    emit QAbstractEventDispatcher::instance()->aboutToBlock();  // the event loop is about to wait
    EXPECT_EQ(loop.nextPassIn(), 0) << "a view marked dirty wakes the loop";
    loop.pass(t0 + 3000);
    // Running time keeps it awake at the pace the sky turns on the screen.
    vm.setReduceMotion(true);  // the rate at once
    vm.setViewSize(1440, 900, 1);
    vm.setSpeed(3600);
    vm.setPlay(true, 1);
    loop.pass(t0 + 3016);
    EXPECT_EQ(loop.nextPassIn(), FramePacer::FRAME_MS);
    vm.setSpeed(1);  // real time: a pass a second, each with its picture
    loop.pass(t0 + 4000);
    EXPECT_EQ(loop.nextPassIn(), 1000);
    const int drawn = loop.picturesDrawn();
    loop.pass(t0 + 5000);
    EXPECT_EQ(loop.picturesDrawn(), drawn + 1);
    EXPECT_EQ(loop.nextPassIn(), 1000);
    vm.setPlay(false, 1);
    loop.pass(t0 + 5016);
    loop.pass(t0 + 7000);
    EXPECT_FALSE(loop.nextPassIn()) << "stopped time needs no pass";

    // A wait counted on the loop's clock: one pass when it ends, none before.
    std::optional<double> holdEnds;
    loop.addDue([&]() -> std::optional<double> {
        if (!holdEnds) return std::nullopt;
        return *holdEnds - loop.nowMs();
    });
    holdEnds = loop.nowMs() + 20000;
    emit QAbstractEventDispatcher::instance()->aboutToBlock();
    ASSERT_TRUE(loop.nextPassIn());
    EXPECT_GT(*loop.nextPassIn(), 19000);
    holdEnds.reset();

    bool fading = true;  // a feature that still needs passes
    loop.addTicker(0, [](double) {}, [&] { return fading; });
    loop.pass(t0 + 8016);
    loop.pass(t0 + 9000);
    EXPECT_EQ(loop.nextPassIn(), FramePacer::FRAME_MS);
    fading = false;
    loop.pass(t0 + 9016);
    loop.pass(t0 + 12000);
    EXPECT_FALSE(loop.nextPassIn());
    loop.stop();
}
