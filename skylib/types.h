// Shared value types and the one error type of the astronomy and calendar engine.
// Plain C++20, no Qt: everything here builds and tests without a display.
#pragma once

#include <array>
#include <stdexcept>
#include <string>

namespace sky {

// A library function that cannot answer for a date throws this, carrying the short
// text the product shows ("before the Hebrew epoch", "before the creation epoch").
class SkyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A direction (unit vector unless stated) in the mean equator and equinox of date:
// x toward the equinox, z toward the pole. Horizon vectors reuse it as (E, N, U).
struct Vec3 {
    double x = 0, y = 0, z = 0;
};

// 3x3 rotation, row-major.
using Mat3 = std::array<double, 9>;

// Calendar reading of a Julian day: astronomical year (0 = 1 BC), Julian calendar
// before 1582-10-15, Gregorian from then on.
struct CivilDate {
    int Y = 0;
    int M = 1;
    int D = 1;
    double hours = 0;
};

} // namespace sky
