// The Sun's ecliptic longitude of date on the first of each month of a calendar year, for the
// month ticks that follow the real Sun (the Wheel). Julian calendar before 1582-10-15, so
// ancient months sit later in the season than their Gregorian namesakes.
#pragma once

#include <array>

namespace caelora {

// The twelve longitudes, degrees [0, 360): the Sun at 0h UT on day 1 of months 1..12 of the
// astronomical year Y (0 = 1 BC), at that day's TT, turned to the ecliptic with epsDeg.
std::array<double, 12> monthLons(int Y, double epsDeg);

// monthLons(Y, epsDeg)[i] (i = 0..11), the twelve computed together when Y differs from the
// last call's and kept until it changes; the obliquity of the call that filled the cache is
// used for the whole year. The cache is private to this file; GUI thread only.
double monthLon(int i, int Y, double epsDeg);

} // namespace caelora
