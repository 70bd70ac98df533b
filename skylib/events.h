// Sky events found by search from the same positions the sky view draws: new and full
// Moons, the March equinox, sunsets (cached) and conjunctions. All instants are JD UT.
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
