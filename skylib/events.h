// Sky events found by search from the same positions the sky view draws: new and full
// Moons, the March equinox, sunsets (cached) and conjunctions. All instants are JD UT.
//
// Accuracy (tests/skylib/test_events.cpp): new and full Moons within 5 minutes of USNO's
// instants of 2024; the geometric March equinox of 2024 within 5 minutes (no aberration, so
// 18 minutes before the apparent one); sunset at Jerusalem within 2 minutes of 15:51 UT on
// 20 March 2024, the bisection ending within 0.01° of -0.833°; the Jupiter-Saturn
// conjunctions of 7 BC within 3 days, Saturn's element error moving them near the stations.
// Elsewhere in the range the instants carry the errors of the positions and of Delta T.
#pragma once

#include "planets.h"

#include <string_view>
#include <vector>

namespace sky {

struct SunMoonLon {
    double sun = 0;   // ecliptic longitude of date, degrees [0, 360)
    double moon = 0;
};

struct Conjunction {
    double jd = 0;    // UT
    double sep = 0;   // true angular separation, degrees
};

SunMoonLon sunMoonLon(double jdUT);
double newMoonAfter(double jdUT);
double fullMoonAfter(double jdUT);
double marchEquinox(int Y);
double sunsetOnDay(int N, double lat, double lon);  // cached, see events.cpp
std::vector<Conjunction> conjunctions(std::string_view A, std::string_view B, double jd0, double jd1);

// Library-internal helpers shared with the calendar code.
double elongationDeg(double jdUT);                      // wrap180(moon - sun)
double sunAltAt(double jdUT, double lat, double lon);   // geometric, degrees
double moonAltAt(double jdUT, double lat, double lon);  // topocentric, degrees
BodyPosition moonOfDate(double jdTT);                   // bodies(jdTT)[Moon] alone

} // namespace sky
