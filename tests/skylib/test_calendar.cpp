// Calendar dates and Julian days: Meeus' worked examples, the 1582 switch, the 4-year shift
// far in the past, and a day-by-day walk over the whole supported range.
#include "skylib/calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using sky::CivilDate;

// A billionth of a day is under 0.1 ms, so the JD cases below must match to the stated decimals.
constexpr double kDayTolerance = 1e-9;   // days
constexpr double kHourTolerance = 1e-6;  // hours (3.6 ms)

// One calendar date and its Julian day. D may carry a fraction of a day and hours are added on
// top, so 1957 Oct 4.81 at 0 h gives JD 2436116.31.
struct JdCase {
    const char* source;
    int Y, M;
    double D, hours;
    double jd;
};

// Meeus, Astronomical Algorithms (2nd ed.), ch. 7 examples and table, plus the switch of 1582.
const JdCase kJdCases[] = {
    {"J2000.0", 2000, 1, 1, 12, 2451545.0},
    {"JD zero, -4712 Jan 1.5", -4712, 1, 1, 12, 0.0},
    {"Meeus 7.a, Sputnik 1957 Oct 4.81", 1957, 10, 4.81, 0, 2436116.31},
    {"Meeus 7.b, 333 Jan 27 12h", 333, 1, 27, 12, 1842713.0},
    {"Meeus table 7.a, 1600 Jan 1", 1600, 1, 1, 0, 2305447.5},
    {"Meeus table 7.a, 837 Apr 10.3", 837, 4, 10.3, 0, 2026871.8},
    {"Meeus table 7.a, -123 Dec 31", -123, 12, 31, 0, 1676496.5},
    {"Meeus table 7.a, -1000 Jul 12.5", -1000, 7, 12.5, 0, 1356001.0},
    {"Meeus table 7.a, -1000 Feb 29", -1000, 2, 29, 0, 1355866.5},
    {"Meeus table 7.a, -1001 Aug 17.9", -1001, 8, 17.9, 0, 1355671.4},
    {"Meeus table 7.a, -4712 Jan 1", -4712, 1, 1, 0, -0.5},
    {"last Julian day, 1582 Oct 4", 1582, 10, 4, 0, 2299159.5},
    {"first Gregorian day, 1582 Oct 15", 1582, 10, 15, 0, 2299160.5},
    {"dropped day 1582 Oct 10 read as Julian", 1582, 10, 10, 0, 2299165.5},
    {"hours 24 run into the next day", 1999, 12, 31, 24, 2451544.5},
};

TEST(Calendar, JdFromCalKnownDates) {
    for (const auto& c : kJdCases)
        EXPECT_NEAR(sky::jdFromCal(c.Y, c.M, c.D, c.hours), c.jd, kDayTolerance) << c.source;
}

// Reads each plain case back. Hours 24 rolls into the next day, and the dropped 1582 Oct 10 comes
// back as the Gregorian 20 October, so neither returns its own fields.
TEST(Calendar, CalFromJdKnownDates) {
    for (const auto& c : kJdCases) {
        if (c.hours != 0 || (c.M == 10 && c.D == 10)) continue;  // only plain dates read back
        const CivilDate d = sky::calFromJd(c.jd);
        EXPECT_EQ(d.Y, c.Y) << c.source;
        EXPECT_EQ(d.M, c.M) << c.source;
        EXPECT_EQ(d.D, static_cast<int>(c.D)) << c.source;
        // The day fraction comes back as hours: for 837 Apr 10.3, 0.3 × 24 = 7.2 h.
        EXPECT_NEAR(d.hours, (c.D - std::floor(c.D)) * 24, kHourTolerance) << c.source;
    }
    const CivilDate dropped = sky::calFromJd(2299165.5);
    // Dates are packed as YYYYMMDD for one comparison: 1582, 10, 20 gives 15821020.
    EXPECT_EQ(dropped.Y * 10000 + dropped.M * 100 + dropped.D, 15821020)
        << "1582 Oct 10 (Julian) is Gregorian 20 October";
}

// Where the 4-year shifts start (year -4000 in jdFromCal, JD 260423.5 = 1 January -3999 in
// calFromJd) nothing jumps.
TEST(Calendar, ShiftBoundaryIsSeamless) {
    // The calendar days either side of the shift's first year are still one day apart.
    EXPECT_NEAR(sky::jdFromCal(-4000, 1, 1) - sky::jdFromCal(-4001, 12, 31), 1.0, kDayTolerance);
    EXPECT_NEAR(sky::jdFromCal(-5000, 3, 1) - sky::jdFromCal(-5000, 2, 28), 2.0, kDayTolerance)
        << "-5000 is a Julian leap year";
    struct {
        double jd;
        int Y, M, D;
        double hours;
    } const cases[] = {{260423.0, -4000, 12, 31, 12}, {260423.5, -3999, 1, 1, 0},
                       {260422.5, -4000, 12, 31, 0}};
    for (const auto& c : cases) {
        const CivilDate d = sky::calFromJd(c.jd);
        EXPECT_EQ(d.Y, c.Y) << c.jd;
        EXPECT_EQ(d.M, c.M) << c.jd;
        EXPECT_EQ(d.D, c.D) << c.jd;
        EXPECT_NEAR(d.hours, c.hours, kHourTolerance) << c.jd;
    }
}

// Walk every day from -13000 to 12800: each day reads back to its own JD, and the next JD is
// the next calendar day (catches jumps at the shift, at the 1582 switch and at century years).
TEST(Calendar, DayByDayWalkRoundTrips) {
    // Starting at 0 h makes every JD in the walk end in .5. That lets each step demand hours of
    // exactly 0 and exact equality on the way back.
    const double first = sky::jdFromCal(-13000, 1, 1);
    const double last = sky::jdFromCal(12800, 12, 31);
    CivilDate prev = sky::calFromJd(first);
    ASSERT_EQ(prev.Y, -13000);
    int failures = 0;
    // Stops after ten failures so a systematic jump does not flood the log.
    for (double jd = first + 1; jd <= last && failures < 10; jd += 1) {
        const CivilDate d = sky::calFromJd(jd);
        const bool sameMonth = d.Y == prev.Y && d.M == prev.M && d.D == prev.D + 1;
        const bool nextMonth = d.D == 1 && prev.D == sky::daysInMonth(prev.Y, prev.M) &&
                               ((d.Y == prev.Y && d.M == prev.M + 1) ||
                                (d.Y == prev.Y + 1 && d.M == 1 && prev.M == 12));
        // This is the one step allowed to skip days: Julian 4 October is followed by Gregorian 15
        // October.
        const bool switch1582 = prev.Y == 1582 && prev.M == 10 && prev.D == 4 && d.D == 15;
        if (!(sameMonth || nextMonth || switch1582)) {
            ADD_FAILURE() << "JD " << jd << " reads " << d.Y << "-" << d.M << "-" << d.D
                          << " after " << prev.Y << "-" << prev.M << "-" << prev.D;
            ++failures;
        }
        if (d.hours != 0 || sky::jdFromCal(d.Y, d.M, d.D) != jd) {
            ADD_FAILURE() << "JD " << jd << " does not round-trip";
            ++failures;
        }
        prev = d;
    }
    // Ending on 12800-12-31 (128001231) shows the walk reached the last day without slipping.
    EXPECT_EQ(prev.Y * 10000 + prev.M * 100 + prev.D, 128001231);
}

// Hours survive the round trip to floating rounding, in both calendars and across the shift.
TEST(Calendar, RoundTripWithHours) {
    // 23.9999 h sits 0.36 s before midnight, probing the rollover on the last day of each month.
    const double hours[] = {0.0, 0.001, 6.5, 12.0, 17.999, 23.9999};
    const int years[] = {-13000, -12999, -4001, -4000, -3999, -1, 0, 1, 1582, 1583, 2000, 12800};
    for (int Y : years)
        for (int M = 1; M <= 12; ++M)
            for (double h : hours) {
                // Using each month's last day puts every case on a month or year boundary.
                const int D = sky::daysInMonth(Y, M);
                const CivilDate d = sky::calFromJd(sky::jdFromCal(Y, M, D, h));
                EXPECT_EQ(d.Y, Y);
                EXPECT_EQ(d.M, M);
                EXPECT_EQ(d.D, D);
                EXPECT_NEAR(d.hours, h, kHourTolerance) << Y << "-" << M << "-" << D;
            }
    // Hour 24 of 31 December must equal 0 h on 1 January of the next year, including across the
    // shift and 1582.
    for (int Y : years)
        EXPECT_NEAR(sky::jdFromCal(Y, 12, 31, 24), sky::jdFromCal(Y + 1, 1, 1, 0), kDayTolerance)
            << Y;
}

// Years are astronomical (0 is 1 BC). Months outside 1 to 12 count on into the neighbouring years:
// for 2001, month 0 is December 2000 and month -10 is February 2000.
TEST(Calendar, DaysInMonth) {
    struct {
        int Y, M, days;
        const char* why;
    } const cases[] = {
        {1500, 2, 29, "Julian century year"},  {1600, 2, 29, "Gregorian /400"},
        {1700, 2, 28, "Gregorian /100"},       {0, 2, 29, "1 BC is leap"},
        {-1, 2, 28, "2 BC is common"},         {-4, 2, 29, "5 BC is leap"},
        {2023, 4, 30, "April"},                {1582, 10, 31, "October 1582 still 31"},
        {2000, 13, 31, "month 13 is January 2001"}, {2001, 14, 28, "month 14 is February 2002"},
        {2001, 0, 31, "month 0 is December 2000"},  {2001, -10, 29, "month -10 is Feb 2000"},
    };
    for (const auto& c : cases) EXPECT_EQ(sky::daysInMonth(c.Y, c.M), c.days) << c.why;
}

// Year Y ≤ 0 prints as 1 − Y BC. For INT_MIN that count, 2147483649, lies beyond int.
TEST(Calendar, FmtYear) {
    EXPECT_EQ(sky::fmtYear(0), "1 BC");
    EXPECT_EQ(sky::fmtYear(-1), "2 BC");
    EXPECT_EQ(sky::fmtYear(1), "AD 1");
    EXPECT_EQ(sky::fmtYear(33), "AD 33");
    EXPECT_EQ(sky::fmtYear(-13000), "13001 BC");
    EXPECT_EQ(sky::fmtYear(std::numeric_limits<int>::min()), "2147483649 BC");
}

// Index 0 is Monday, so 2451545 mod 7 = 5 is Saturday. Negative days still land in 0 to 6: day -1
// is Sunday (6) and day -7 is Monday (0).
TEST(Calendar, CivilDayAndWeekday) {
    const CivilDate d = sky::calOfDay(2451545);
    EXPECT_EQ(d.Y * 10000 + d.M * 100 + d.D, 20000101);
    EXPECT_EQ(d.hours, 0.0);
    EXPECT_EQ(sky::WEEKDAYS[sky::weekdayOf(2451545)], "Saturday");
    EXPECT_EQ(sky::WEEKDAYS[sky::weekdayOf(0)], "Monday") << "JD 0 fell on a Monday";
    EXPECT_EQ(sky::weekdayOf(-1), 6);
    EXPECT_EQ(sky::weekdayOf(-7), 0);

    // The cases fit day = floor(jdUT + lon/360 + 0.5). At 180° E, 2451545.0 + 0.5 + 0.5 gives
    // 2451546. At 179.9° W the result is just above 2451545.
    struct {
        double jdUT, lon;
        int N;
    } const cases[] = {
        {2451545.0, 0, 2451545},     // Greenwich noon
        {2451544.5, 0, 2451545},     // Greenwich midnight starts the day
        {2451544.4999, 0, 2451544},  // just before it
        {2451545.0, 180, 2451546},   // noon UT is midnight at 180 E: the next day begins
        {2451545.0, -179.9, 2451545},
    };
    for (const auto& c : cases) EXPECT_EQ(sky::civilDay(c.jdUT, c.lon), c.N) << c.jdUT << " " << c.lon;
}

// norm360 lands in [0, 360) and wrap180 in (-180, 180], so -180 and 540 both give 180. A tiny
// negative such as -1e-17 must give 0, not 360. Worked case: -1000000.25 + 2778 × 360 = 79.75.
TEST(Calendar, AngleHelpers) {
    struct {
        double in, norm, wrap;
    } const cases[] = {
        {0, 0, 0},         {360, 0, 0},       {-1e-17, 0, 0},  {-90, 270, -90},
        {540, 180, 180},   {-180, 180, 180},  {181, 181, -179}, {725.5, 5.5, 5.5},
        {-1e6 - 0.25, 79.75, 79.75},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(sky::norm360(c.in), c.norm, 1e-9) << c.in;
        EXPECT_NEAR(sky::wrap180(c.in), c.wrap, 1e-9) << c.in;
        EXPECT_GE(sky::norm360(c.in), 0.0);
        EXPECT_LT(sky::norm360(c.in), 360.0);
    }
    // Coefficients are in ascending powers: 1 + 2x + 3x² at x = 2 is 17.
    EXPECT_EQ(sky::poly(std::array<double, 3>{1, 2, 3}, 2.0), 1 + 2 * 2 + 3 * 4);
}

// Bad input gives NaN or the library's error, never a crash or undefined behaviour.
TEST(Calendar, BadInput) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isnan(sky::jdFromCal(2000, 1, nan)));
    EXPECT_TRUE(std::isnan(sky::jdFromCal(2000, 1, 1, nan)));
    // Extreme int years still give finite Julian days.
    EXPECT_TRUE(std::isfinite(sky::jdFromCal(std::numeric_limits<int>::min(), 1, 1)));
    EXPECT_TRUE(std::isfinite(sky::jdFromCal(std::numeric_limits<int>::max(), 1, 1)));
    // A non-finite or astronomically large JD has no calendar date, so both readers raise
    // SkyError.
    for (double jd : {nan, inf, -inf, 1e300, -1e300}) {
        EXPECT_THROW(sky::calFromJd(jd), sky::SkyError) << jd;
        EXPECT_THROW(sky::civilDay(jd, 0), sky::SkyError) << jd;
    }
    EXPECT_THROW(sky::civilDay(2451545, nan), sky::SkyError);
    // 3e9 days cannot be held as an int day number.
    EXPECT_THROW(sky::civilDay(3e9, 0), sky::SkyError) << "beyond the int range";

    // Very far out, the shift still brings the date back exactly.
    const double far = sky::jdFromCal(-2000000, 3, 1, 6);
    const CivilDate d = sky::calFromJd(far);
    EXPECT_EQ(d.Y, -2000000);
    EXPECT_EQ(d.M, 3);
    EXPECT_EQ(d.D, 1);
    EXPECT_NEAR(d.hours, 6, 1e-3);
    // INT_MIN days divided by 365.25 is about 5.9 million years before JD 0.
    EXPECT_LT(sky::calOfDay(std::numeric_limits<int>::min()).Y, -5000000);
}

} // namespace
