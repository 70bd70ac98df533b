// First visibility of the young lunar crescent: Yallop's q test (B. D. Yallop 1998, "A Method
// for Predicting the First Sighting of the New Crescent Moon", NAO Technical Note 69) at his
// best time, sunset + 4/9 of the lag, with the threshold of class A-B "visible under perfect
// conditions" (q >= -0.014). No weather, extinction or eyesight model.
#include "crescent.h"

#include "altitude_steps.h"
#include "calendar.h"
#include "deltat.h"
#include "events.h"
#include "planets.h"

#include <array>
#include <cmath>
#include <optional>

namespace sky {
namespace {

constexpr double kMoonSetAltDeg = -0.7;          // topocentric altitude counted as set
constexpr int kMoonsetStepMin = 10;
constexpr int kMoonsetMaxMin = 300;
constexpr double kLagIfNoMoonsetDays = 0.2;
constexpr double kBestTimeFraction = 4.0 / 9.0;  // Yallop's best time
constexpr double kVisibleQ = -0.014;
constexpr int kEveningsTried = 4;
constexpr double kMoonRadiusKm = 1737.4;
constexpr double kMinutesPerDay = 1440;

// Yallop's fit of the arc of vision at first visibility against the crescent width W
// (arcminutes): ARCV = c0 + c1 W + c2 W^2 + c3 W^3 (Yallop 1998, eq. for q).
constexpr std::array<double, 4> kYallopArcv = {11.8371, -6.3226, 0.7319, -0.1018};

struct BestTimeGeometry {
    double arcvDeg;   // Moon's topocentric altitude minus the Sun's geometric altitude
    double widthArcmin;
};

// The Sun and the Moon of one instant, as bodies() gives them, with only those two computed.
BestTimeGeometry geometryAt(double jdUT, double lat, double lon) {
    const double tt = ttOf(jdUT);
    const Vec3 sun = sunOfDate(tt).v;
    const BodyPosition moon = moonOfDate(tt);
    const double cosArcl = sun.x * moon.v.x + sun.y * moon.v.y + sun.z * moon.v.z;
    const double sdArcmin = std::asin(kMoonRadiusKm / moon.km) * R2D * 60;
    return {moonAltAt(jdUT, lat, lon) - sunAltAt(jdUT, lat, lon), sdArcmin * (1 - cosArcl)};
}

} // namespace

CrescentTest crescentQ(int N, double lat, double lon) {
    const double ss = sunsetOnDay(N, lat, lon);
    const double altAtSunset = moonAltAt(ss, lat, lon);
    if (altAtSunset < kMoonSetAltDeg) return {-9, ss, 0};

    // Moonset to the midpoint of the 10-minute step that crosses -0.7 degrees, so the lag is
    // an odd multiple of 5 minutes, or 0.2 days when the Moon stays up 300 minutes.
    double moonset = ss + kLagIfNoMoonsetDays;
    constexpr int kSteps = kMoonsetMaxMin / kMoonsetStepMin;
    const double rate = detail::maxAltRateDegPerHour(lat);
    for (int k = detail::stepsSurelyAbove(altAtSunset - kMoonSetAltDeg, kMoonsetStepMin / 60.0, rate, kSteps);
         k <= kSteps;) {
        const double t = ss + k * kMoonsetStepMin / kMinutesPerDay;
        const double alt = moonAltAt(t, lat, lon);
        if (alt < kMoonSetAltDeg) {
            moonset = (t + (ss + (k - 1) * kMoonsetStepMin / kMinutesPerDay)) / 2;
            break;
        }
        // Steps the Moon cannot have set by are skipped; the first step below is unchanged.
        k += detail::stepsSurelyAbove(alt - kMoonSetAltDeg, kMoonsetStepMin / 60.0, rate, kSteps);
    }
    const double lag = moonset - ss;
    const BestTimeGeometry g = geometryAt(ss + lag * kBestTimeFraction, lat, lon);
    const double q = (g.arcvDeg - poly(kYallopArcv, g.widthArcmin)) / 10;
    return {q, ss, lag};
}

CrescentEvening firstCrescent(double jdConj, double lat, double lon) {
    const int n0 = civilDay(jdConj, lon);  // throws SkyError for a NaN instant or place
    std::optional<CrescentEvening> last;
    for (int k = 0; k < kEveningsTried; ++k) {
        const int n = n0 + k;
        const CrescentTest c = crescentQ(n, lat, lon);
        if (c.ss < jdConj) continue;  // this sunset precedes the conjunction
        last = CrescentEvening{n, c.ss, c.q};
        if (c.q >= kVisibleQ) return *last;
    }
    if (last) return *last;
    // Every sunset preceded the conjunction (only in polar extremes): the month still starts.
    const int n = n0 + 2;
    return {n, sunsetOnDay(n, lat, lon), -9};
}

} // namespace sky
