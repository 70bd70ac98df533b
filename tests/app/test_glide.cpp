// The glide: its easing, the sweep through a short hop in time, the dissolve of a long one,
// and what stops it. Time is stepped explicitly in frames of 1/60 s.
#include "app/glide.h"
#include "app/view_model.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace caelora;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kSecTol = 1e-9;

struct GlideFixture {
    ViewModel vm;
    const ViewState& s = vm.state();
    QSignalSpy fadeSpy{&vm, &ViewModel::crossfadeRequested};
    QSignalSpy syncSpy{&vm, &ViewModel::syncRequested};
    Glide g{vm};

    GlideFixture() {
        vm.setJd(2461000.5);
        vm.setLook(100, 30, 90);
    }
    // The crossfades asked for, in ms.
    std::vector<int> fades() const {
        std::vector<int> ms;
        for (const QList<QVariant>& args : fadeSpy) ms.push_back(args.at(0).toInt());
        return ms;
    }
    // How often the controls were asked to show the moved moment.
    int refreshes() const { return static_cast<int>(syncSpy.count()); }
    // A jump by `days` that also turns the view to (az, alt).
    void jump(double days, double az, double alt, bool reduceMotion = false) {
        vm.setReduceMotion(reduceMotion);
        g.glide([&] {
            vm.setJd(s.jdUT + days);
            vm.setLook(az, alt);
        });
    }
    // Frames until the glide ends; returns the seconds taken.
    double runOut() {
        double t = 0;
        while (g.on() && t < 10) {
            g.aimTick(kFrame);
            t += kFrame;
        }
        return t;
    }
};

} // namespace

TEST(Ease, SlowInSlowOutThroughTheMiddle) {
    EXPECT_DOUBLE_EQ(ease(0), 0);
    EXPECT_DOUBLE_EQ(ease(0.25), 4 * 0.25 * 0.25 * 0.25);
    EXPECT_DOUBLE_EQ(ease(0.5), 0.5);
    EXPECT_DOUBLE_EQ(ease(0.75), 1 - 0.5 * 0.5 * 0.5 / 2);
    EXPECT_DOUBLE_EQ(ease(1), 1);
}

TEST(HeadingDelta, ShortestWayRoundTheCompass) {
    struct Case {
        double from, to, d;
    };
    for (const Case c : {Case{350, 10, 20}, Case{10, 350, -20}, Case{0, 180, -180}, Case{90, 90, 0},
                         Case{270, 80, 170}, Case{-30, 30, 60}}) {
        EXPECT_NEAR(headingDelta(c.from, c.to), c.d, 1e-12) << c.from << " -> " << c.to;
    }
}

TEST(Glide, SixHourJumpSweepsThroughTheHoursForPointSixSeconds) {
    GlideFixture f;
    const double jd0 = f.s.jdUT;
    f.jump(0.25, 102, 31);  // a small turn: the sweep sets the duration
    ASSERT_TRUE(f.g.on());
    EXPECT_TRUE(f.g.aim().sweep);
    EXPECT_NEAR(f.g.aim().dur, 0.5 + 0.4 * 0.25, kSecTol);
    EXPECT_TRUE(f.fades().empty());
    // The view and the moment start from where they were.
    EXPECT_DOUBLE_EQ(f.s.jdUT, jd0);
    EXPECT_DOUBLE_EQ(f.s.az, 100);

    f.g.aimTick(0.3);  // halfway: ease(0.5) = 0.5
    EXPECT_NEAR(f.s.jdUT, jd0 + 0.125, 1e-9);
    EXPECT_NEAR(f.s.az, 101, 1e-9);
    EXPECT_GT(f.refreshes(), 0);
    f.runOut();
    EXPECT_DOUBLE_EQ(f.s.jdUT, jd0 + 0.25);
    EXPECT_DOUBLE_EQ(f.s.az, 102);
    EXPECT_DOUBLE_EQ(f.s.alt, 31);
}

TEST(Glide, WideTurnTakesItsOwnDurationWhenLongerThanTheSweep) {
    GlideFixture f;
    f.jump(0.25, 280, 30);  // 180° turn: 0.4 + 180/300 = 1.0 s > 0.6 s
    EXPECT_NEAR(f.g.aim().dur, 1.0, kSecTol);
}

TEST(Glide, ThreeDayJumpCrossfadesAndOnlyTheViewTurns) {
    GlideFixture f;
    const double jd1 = f.s.jdUT + 3;
    f.jump(3, 160, 40);
    ASSERT_EQ(f.fades(), std::vector<int>{GLIDE_CROSSFADE_MS});
    ASSERT_TRUE(f.g.on());
    EXPECT_FALSE(f.g.aim().sweep);
    EXPECT_DOUBLE_EQ(f.s.jdUT, jd1);  // the moment is there at once
    const double dist = std::hypot(60.0, 10.0);
    EXPECT_NEAR(f.g.aim().dur, std::min(1.0, 0.4 + dist / 300), kSecTol);
    f.runOut();
    EXPECT_DOUBLE_EQ(f.s.az, 160);
    EXPECT_DOUBLE_EQ(f.s.alt, 40);
}

TEST(Glide, HopsThatNeitherSweepNorTurnStandStill) {
    struct Case {
        const char* what;
        double days, az;
        bool reduce;
        bool on;
        std::size_t fades;
    };
    for (const Case c : {
             Case{"ten minutes, no turn", 10.0 / 1440, 100, false, false, 0},
             Case{"ten minutes with a turn", 10.0 / 1440, 140, false, true, 0},
             Case{"reduced motion: no glide and no dissolve", 3, 160, true, false, 0},
             Case{"reduced motion, a short hop", 0.25, 160, true, false, 0},
         }) {
        GlideFixture f;
        f.jump(c.days, c.az, 30, c.reduce);
        EXPECT_EQ(f.g.on(), c.on) << c.what;
        EXPECT_EQ(f.fades().size(), c.fades) << c.what;
        if (!c.on) EXPECT_DOUBLE_EQ(f.s.az, c.az) << c.what;
    }
}

TEST(Glide, AChangeOfViewIsNotGlided) {
    GlideFixture f;
    f.g.glide([&] {
        f.vm.setProj(Proj::dome, true, 0);
        f.vm.setLook(0, f.s.alt);
        f.vm.setJd(f.s.jdUT + 0.25);
    });
    EXPECT_FALSE(f.g.on());
    EXPECT_DOUBLE_EQ(f.s.az, 0);
    // Not sweeping, so six hours dissolve rather than cut from one light to another.
    EXPECT_EQ(f.fades(), std::vector<int>{GLIDE_CROSSFADE_MS});
}

TEST(Glide, PlayOrANewTimeDuringASweepStopsIt) {
    {
        GlideFixture f;
        f.jump(0.25, 120, 30);
        f.g.aimTick(0.1);
        f.vm.setPlay(true, 1);
        f.g.aimTick(kFrame);
        EXPECT_FALSE(f.g.on());
    }
    {
        GlideFixture f;
        f.jump(0.25, 120, 30);
        f.g.aimTick(0.1);
        f.vm.step(1);  // the time was set
        const double set = f.s.jdUT;
        f.g.aimTick(kFrame);
        EXPECT_FALSE(f.g.on());
        EXPECT_DOUBLE_EQ(f.s.jdUT, set);
    }
}

TEST(Glide, APressOnTheSkyDuringASweepJumpsToTheTarget) {
    GlideFixture f;
    const double jd1 = f.s.jdUT + 0.25;
    f.jump(0.25, 120, 30);
    f.g.aimTick(0.1);
    const double azMid = f.s.az;
    f.g.cancelAim();
    EXPECT_FALSE(f.g.on());
    EXPECT_DOUBLE_EQ(f.s.jdUT, jd1);
    EXPECT_DOUBLE_EQ(f.s.az, azMid);  // the turn stops where it was
}

TEST(Glide, HeadingCrossesNorthTheShortWay) {
    GlideFixture f;
    f.vm.setLook(350, f.s.alt);
    f.jump(3, 20, 30);
    f.g.aimTick(f.g.aim().dur / 2);
    EXPECT_NEAR(f.s.az, 5, 1e-9);
    f.runOut();
    EXPECT_NEAR(f.s.az, 20, 1e-9);
}
