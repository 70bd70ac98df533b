// Rise and set: each event is a crossing of the body's standard altitude in the right
// direction to within a second, and the first one after the instant, and asked again from it
// the next one; sunset agrees with the
// calendar's own sunset search; polar day and night give nothing. The comparison with an
// independent ephemeris (PyEphem) is tests/cli/test_rise_set_pyephem.py.
#include "calendar_cases.h"
#include "skylib/deltat.h"
#include "skylib/events.h"
#include "skylib/precession.h"
#include "skylib/rise_set.h"
#include "skylib/stars.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

constexpr double kSecond = 1.0 / 86400;  // days
constexpr double kMinute = 60 * kSecond;

using testcal::civilDayOf;
using testcal::kJerusalemLat;
using testcal::kJerusalemLon;

// The geocentric altitude above the standard altitude, computed here from the positions.
double margin(sky::Body body, double jdUT, double lat, double lon) {
    const sky::Vec3 v = sky::bodies(sky::ttOf(jdUT))[body].v;
    return sky::altAzDeg(sky::toHorizon(v, sky::gmstDeg(jdUT) + lon, lat)).alt - sky::standardAltitudeDeg(body);
}

struct Place {
    const char* name;
    double lat, lon;
};

TEST(RiseSet, EachEventIsTheFirstCrossingAfterTheInstant) {
    const Place places[] = {{"Jerusalem", kJerusalemLat, kJerusalemLon}, {"Quito", -0.18, -78.47},
                            {"London", 51.5, -0.13}, {"Cape Town", -33.9, 18.4}};
    const double instants[] = {sky::jdFromCal(2024, 3, 20, 12), sky::jdFromCal(1000, 7, 1, 3),
                               sky::jdFromCal(2900, 12, 24, 21)};
    for (const Place& p : places) {
        for (const double jd : instants) {
            for (std::size_t b = 0; b < sky::BODY_NAMES.size(); ++b) {
                const auto body = static_cast<sky::Body>(b);
                SCOPED_TRACE(std::string(sky::BODY_NAMES[b]) + " at " + p.name + " from JD " + std::to_string(jd));
                const sky::RiseSet rs = sky::riseSet(body, jd, p.lat, p.lon);
                ASSERT_TRUE(rs.rise && rs.set);  // none of these bodies is circumpolar here
                EXPECT_LT(margin(body, *rs.rise - kSecond, p.lat, p.lon), 0);
                EXPECT_GT(margin(body, *rs.rise + kSecond, p.lat, p.lon), 0);
                EXPECT_GT(margin(body, *rs.set - kSecond, p.lat, p.lon), 0);
                EXPECT_LT(margin(body, *rs.set + kSecond, p.lat, p.lon), 0);
                // Nothing earlier: the body keeps its side from the instant to the first event.
                const bool up = margin(body, jd, p.lat, p.lon) >= 0;
                EXPECT_EQ(up, *rs.set < *rs.rise);
                for (double t = jd; t < std::min(*rs.rise, *rs.set); t += 2 * kMinute)
                    ASSERT_EQ(margin(body, t, p.lat, p.lon) >= 0, up) << t;
                EXPECT_GT(*rs.rise, jd);
                EXPECT_LT(std::max(*rs.rise, *rs.set) - jd, 1.1);
            }
        }
    }
}

// The Sun's standard altitude is the one the calendar's sunsets use (-0.833 deg there).
TEST(RiseSet, SunsetAgreesWithTheCalendarsSunset) {
    for (const int N : {civilDayOf(2024, 3, 20), civilDayOf(2024, 6, 21), civilDayOf(33, 4, 3)}) {
        const double noon = N - kJerusalemLon / 360;
        const sky::RiseSet rs = sky::riseSet(sky::Body::Sun, noon, kJerusalemLat, kJerusalemLon);
        ASSERT_TRUE(rs.set);
        EXPECT_NEAR(*rs.set, sky::sunsetOnDay(N, kJerusalemLat, kJerusalemLon), kSecond) << N;
    }
}

TEST(RiseSet, NothingInPolarDayOrNightAndAfterEachEventTheNextOne) {
    const double midsummer = sky::jdFromCal(2024, 6, 21, 0), midwinter = sky::jdFromCal(2024, 12, 21, 0);
    struct Case {
        const char* what;
        double jd, lat;
        bool rise, set;
    } const cases[] = {
        {"polar day, Longyearbyen", midsummer, 78.22, false, false},
        {"polar night, Longyearbyen", midwinter, 78.22, false, false},
        {"polar night, McMurdo", midsummer, -77.85, false, false},
        {"the North Pole in June", midsummer, 90, false, false},
        {"midsummer in Tromso: the Sun stays up", midsummer, 69.65, false, false},
        {"Jerusalem", midsummer, kJerusalemLat, true, true},
    };
    for (const Case& c : cases) {
        const sky::RiseSet rs = sky::riseSet(sky::Body::Sun, c.jd, c.lat, 15.65);
        EXPECT_EQ(rs.rise.has_value(), c.rise) << c.what;
        EXPECT_EQ(rs.set.has_value(), c.set) << c.what;
    }
    // Asked at a rise, the next rise is the following day's.
    const sky::RiseSet today = sky::riseSet(sky::Body::Moon, midsummer, kJerusalemLat, kJerusalemLon);
    ASSERT_TRUE(today.rise);
    const sky::RiseSet next = sky::riseSet(sky::Body::Moon, *today.rise, kJerusalemLat, kJerusalemLon);
    ASSERT_TRUE(next.rise && next.set);
    EXPECT_NEAR(*next.rise - *today.rise, 1.03, 0.03);  // the Moon rises about 50 minutes later each day
    ASSERT_TRUE(today.set);
    if (*today.set > *today.rise) EXPECT_EQ(*next.set, *today.set);
    else EXPECT_GT(*next.set, *today.rise);
}

TEST(RiseSet, NotANumberGivesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const sky::RiseSet rs : {sky::riseSet(sky::Body::Sun, nan, 0, 0), sky::riseSet(sky::Body::Moon, 2460000, nan, 0),
                                  sky::riseSet(sky::Body::Mars, 2460000, 0, nan)})
        EXPECT_FALSE(rs.rise || rs.set);
}

} // namespace
