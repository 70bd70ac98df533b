// Rise and set of the Sun, the Moon and the five planets: the next instants after a moment at
// which the body's geocentric altitude crosses its standard altitude (Meeus, Astronomical
// Algorithms, ch. 15), from the same positions the sky view draws.
//
// Accuracy: each event is the crossing to within a second (tests/skylib/test_rise_set.cpp).
// Against PyEphem put on the same Delta T, AD 1000 to 3000 (tests/cli/test_rise_set_pyephem.py),
// the Sun, the Moon, Mercury and Venus within one minute; Mars, Jupiter and Saturn within one
// minute plus what their element error explains at that crossing.
#pragma once

#include "planets.h"

#include <optional>

namespace sky {

// Standard altitudes h0 of the centre, degrees, for geometric geocentric positions: 34' of
// refraction at the horizon, plus the Sun's semidiameter (16'), and for the Moon less its
// mean horizontal parallax (0.7275 * 0.9507 - 0.5667), so that each marks the upper limb
// appearing or vanishing on a sea horizon.
inline constexpr double STD_ALT_PLANET_DEG = -0.5667;
inline constexpr double STD_ALT_SUN_DEG = -0.8333;
inline constexpr double STD_ALT_MOON_DEG = 0.125;

double standardAltitudeDeg(Body body);

struct RiseSet {
    std::optional<double> rise;  // UT; nothing when the body does not rise in the window
    std::optional<double> set;   // UT; nothing when it does not set in the window
};

// The first rise and the first set after jdUT within RISE_SET_WINDOW_DAYS, at latitude lat
// (north) and longitude lon (east). A body that stays above or below its standard altitude
// for the whole window, as the Sun in polar day or night, has nothing there.
inline constexpr double RISE_SET_WINDOW_DAYS = 2;
RiseSet riseSet(Body body, double jdUT, double lat, double lon);

} // namespace sky
