// The frame loop: eased running rate, name fades, and drawing only when dirty.
#include "app/frame_loop.h"
#include "app/view_model.h"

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
