// Zone offsets through the system tzdata and local clock readings across DST changes.
#include "skylib/calendar.h"
#include "sky/local_time.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace caelora;

namespace {
constexpr double kMinute = 1.0 / 1440;  // days

ViewState newYork() {
    ViewState s;
    s.lat = 40.71;
    s.lon = -74.01;
    s.tz = -5;
    s.zone = "America/New_York";
    return s;
}
} // namespace

// The spring-forward switch is at 2026-03-08 07:00 UT; the answer's side of it decides.
TEST(LocalTime, SetLocalAcrossNewYorkSpringForwardUsesTheAnswersOffset) {
    ViewState s = newYork();
    s.jdUT = sky::jdFromCal(2026, 1, 15, 17);  // a January moment: offset -5 in force
    EXPECT_DOUBLE_EQ(tzOffsetH(s), -5);
    const double jd = jdFromLocal(s, 2026, 3, 8, 3.5);
    EXPECT_NEAR(jd, sky::jdFromCal(2026, 3, 8, 7.5), 0.5 * kMinute);
    s.jdUT = jd;
    const sky::CivilDate c = getLocal(s);
    EXPECT_EQ(c.D, 8);
    EXPECT_NEAR(c.hours, 3.5, 1e-6);
}

TEST(LocalTime, ZoneOffsetsBeforeAndFrom1900) {
    ViewState s = newYork();
    EXPECT_DOUBLE_EQ(zoneOffsetAt(s, *s.zone, sky::jdFromCal(1899, 6, 1, 12)), s.lon / 15);
    EXPECT_DOUBLE_EQ(zoneOffsetAt(s, *s.zone, sky::jdFromCal(1900, 6, 1, 12)), -5);
    EXPECT_DOUBLE_EQ(zoneOffsetAt(s, *s.zone, sky::jdFromCal(2026, 3, 8, 7.5)), -4);
    EXPECT_DOUBLE_EQ(zoneOffsetAt(s, *s.zone, sky::jdFromCal(-3000, 1, 1, 0)), s.lon / 15);
}

TEST(LocalTime, OffsetRulesByModeAndZone) {
    ViewState s = newYork();
    s.jdUT = sky::jdFromCal(2026, 7, 1, 12);
    EXPECT_DOUBLE_EQ(tzOffsetH(s), -4);
    s.tzmode = TzMode::lmt;  // Sun time ignores the zone and the typed offset
    EXPECT_DOUBLE_EQ(tzOffsetH(s), s.lon / 15);
    s.tzmode = TzMode::clock;
    s.zone = "Not/AZone";  // unknown: the typed offset stands
    s.tz = 2.5;
    EXPECT_DOUBLE_EQ(tzOffsetH(s), 2.5);
    s.zone.reset();
    EXPECT_DOUBLE_EQ(tzOffsetH(s), 2.5);
    EXPECT_DOUBLE_EQ(zoneOffsetH("Not/AZone"), -4);
    EXPECT_DOUBLE_EQ(zoneOffsetH("Asia/Kolkata"), 5.5);
}

// Quarter-hour zones keep their quarter (Nepal, +5:45).
TEST(LocalTime, QuarterHourZone) {
    ViewState s;
    EXPECT_DOUBLE_EQ(zoneOffsetAt(s, "Asia/Kathmandu", sky::jdFromCal(2026, 1, 1, 0)), 5.75);
}

TEST(LocalTime, ZoneCacheStaysBounded) {
    ViewState s = newYork();
    const double jd0 = sky::jdFromCal(2000, 1, 1, 0);
    for (int h = 0; h < 6000; ++h) zoneOffsetAt(s, *s.zone, jd0 + h / 24.0);
    EXPECT_LE(zoneCacheSize(), 5001u);
}
