// The rhythm dials: the week by local mean solar time, the seven- and fifty-year counts on
// both sides of the epoch, and a face repainted only when its hand moved a quarter degree.
#include "panels/days/cycle_clock.h"

#include "skylib/calendar.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace caelora;

namespace {
// Days count from `epoch`, by default 347997.5, the epoch the year counts are tested around; the
// four rates are fixed mean daily motions in degrees per day.
CycleInput at(double jdUT, double lon, double epoch = 347997.5) {
    CycleInput in;
    in.jdUT = jdUT;
    in.lonDeg = lon;
    in.days = jdUT - epoch;
    in.rMoon = 13.176358;
    in.rSun = 0.985647;
    in.rJupiter = 0.083091;
    in.rSaturn = 0.033460;
    return in;
}
} // namespace

TEST(CycleClock, TheWeekFollowsLocalMeanSolarTime) {
    // Friday 31 May 2024, 22:00 UT: already Saturday 00:21 by Jerusalem's Sun time.
    const double fri = sky::jdFromCal(2024, 5, 31, 22);
    EXPECT_EQ(cycleDials(at(fri, 35.23), false)[1].count, "Sat (Sabbath)");
    EXPECT_EQ(cycleDials(at(fri, 0), false)[1].count, "Fri");
    // Saturday 22:00 UT: Sunday 00:21 at Jerusalem.
    const double sat = sky::jdFromCal(2024, 6, 1, 22);
    EXPECT_EQ(cycleDials(at(sat, 35.23), false)[1].count, "Sun");
    // Dial 0's phase is the part of the local Sun-time day since midnight: 22 + 35.23/15 = 24.349
    // h, less one day leaves 0.349 h, a phase of about 0.0145.
    EXPECT_NEAR(cycleDials(at(sat, 35.23), false)[0].phase, (22 + 35.23 / 15 - 24) / 24, 1e-9);
}

TEST(CycleClock, SabbathYearsAndJubileesCountFromOneOnBothSidesOfTheEpoch) {
    // Steps of 97.3 days sample about 109 years either side of the epoch, landing at shifting
    // points of each cycle rather than repeating one phase.
    for (double days = -40000; days <= 40000; days += 97.3) {
        CycleInput in = at(347997.5 + days, 35.23);
        in.sun = std::fmod(days * 0.985647 + 720, 360);
        const auto d = cycleDials(in, false);
        const QString sab = d[4].count, jub = d[5].count;
        ASSERT_TRUE(sab.startsWith("year ") && sab.endsWith(" of 7")) << sab.toStdString();
        ASSERT_TRUE(jub.startsWith("year ") && jub.endsWith(" of 50")) << jub.toStdString();
        const int s = sab.mid(5, sab.indexOf(" of") - 5).toInt();
        const int j = jub.mid(5, jub.indexOf(" of") - 5).toInt();
        EXPECT_GE(s, 1);
        EXPECT_LE(s, 7);
        EXPECT_GE(j, 1);
        EXPECT_LE(j, 50);
        for (const DialReading& r : d) {
            EXPECT_GE(r.phase, 0.0);
            EXPECT_LT(r.phase, 1.0);
        }
    }
}

// The planets sit 0.01° apart, so with the sky set on, the Jupiter–Saturn dial reads 0.01/360 of a
// turn and is marked as read from the sky.
TEST(CycleClock, TheSkySetAndItsMarks) {
    CycleInput in = at(sky::jdFromCal(2020, 12, 21, 18), 0, 2451545);
    in.jupiter = 300.30;
    in.saturn = 300.29;  // the great conjunction of 2020
    const auto d = cycleDials(in, true);
    EXPECT_EQ(d[3].name, "Jupiter–Saturn");
    EXPECT_NEAR(d[3].phase, 0.01 / 360, 1e-9);
    EXPECT_TRUE(d[3].fromSky);
    EXPECT_FALSE(d[1].fromSky);  // Metonic, counted
    EXPECT_EQ(d[5].count, "equinox on the seam");
}

// The bar is a quarter degree, 0.25/360 of a turn: 0.2° keeps the face, 0.3° repaints it, and a
// changed second argument repaints on its own. From 0.9999 to 0.0002 is 0.0003 turn around the
// top, so nothing is repainted.
TEST(CycleClock, AFaceIsRepaintedOnlyWhenItsHandMovedAQuarterDegree) {
    CycleDial dial;
    dial.setReading(0.5, true);
    EXPECT_EQ(dial.repaints(), 1);
    dial.setReading(0.5 + 0.2 / 360, true);
    EXPECT_EQ(dial.repaints(), 1);
    dial.setReading(0.5 + 0.3 / 360, true);
    EXPECT_EQ(dial.repaints(), 2);
    dial.setReading(0.5 + 0.3 / 360, false);  // the colour changed
    EXPECT_EQ(dial.repaints(), 3);
    dial.setReading(0.9999, false);
    EXPECT_EQ(dial.repaints(), 4);
    dial.setReading(0.0002, false);  // across the top: 0.11°
    EXPECT_EQ(dial.repaints(), 4);
}

// 2,000 Julian years are 730,500 days, about 24,737 months of 29.53 days, hence the lunation
// pattern; before the epoch the counts carry U+2212, never an ASCII hyphen.
TEST(CycleClock, CountsHaveThousandsSeparatorsAndATrueMinus) {
    // 2,000 years after the creation epoch, and 2,000 years before it.
    const double span = 2000 * 365.25;
    const auto after = cycleDials(at(347997.5 + span, 35.23), false);
    EXPECT_TRUE(after[0].count.startsWith("day 730,500")) << after[0].count.toStdString();
    EXPECT_TRUE(after[2].count.contains(QRegularExpression("^lunation 24,7\\d\\d$"))) << after[2].count.toStdString();
    const auto before = cycleDials(at(347997.5 - span, 35.23), false);
    EXPECT_EQ(before[0].count, QString::fromUtf8("day \u2212730,500"));
    EXPECT_TRUE(before[3].count.startsWith(QString::fromUtf8("year \u22122,0"))) << before[3].count.toStdString();
    for (const auto& dials : {after, before})
        for (const DialReading& r : dials) EXPECT_FALSE(r.count.contains('-')) << r.count.toStdString();
}
