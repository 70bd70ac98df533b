// Sky events found by search from the positions the sky view draws (planets.h, moon.h):
// new and full Moon by Newton steps on the elongation, the March equinox by Newton steps
// on the Sun's longitude, sunset by half-hour stepping and bisection (cached), and
// planetary conjunctions in longitude by daily scan and bisection.
#include "events.h"

#include "altitude_steps.h"
#include "calendar.h"
#include "deltat.h"
#include "moon.h"
#include "placekey.h"
#include "planets.h"
#include "precession.h"
#include "stars.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <mutex>
#include <unordered_map>

namespace sky {
namespace {

constexpr double kMoonElongRateDegPerDay = 12.19;
constexpr double kSunLonRateDegPerDay = 0.9856;
constexpr int kNewtonSteps = 6;                 // fixed count, no convergence test
constexpr double kSunsetAltDeg = -0.833;        // centre of the Sun; refraction and radius
constexpr double kSunsetStepHours = 0.5;
constexpr double kSunsetStepDays = kSunsetStepHours / 24;
constexpr int kSunsetSteps = 28;                // up to 14 hours after local mean noon
constexpr int kSunsetBisections = 14;           // final bracket about 0.1 s
constexpr double kPolarDaySunsetDays = 0.25;    // noon + 6 h when the Sun never sets
constexpr double kEarthRadiusKm = 6378.14;
constexpr double kKmPerAu = 149597870.7;
constexpr double kConjMaxDailyJumpDeg = 5;      // rejects the +-180 wrap of the difference
constexpr int kConjBisections = 40;
// More days than the whole supported range (13,001 BC to AD 12,800) holds: longer scans, and
// scans that start outside it, are refused, which also keeps jd0 + k from stalling where a
// day is below a double's resolution.
constexpr double kConjMaxScanDays = 1.0e7;

double centuriesTT(double jdTT) { return (jdTT - 2451545.0) / 36525; }

} // namespace

// The Moon's direction of date exactly as bodies() builds it (ecliptic of date turned by
// the obliquity of date, no precession matrix), without the five planets it does not need.
BodyPosition moonOfDate(double jdTT) {
    const double T = centuriesTT(jdTT);
    const MoonEcl m = moonEcliptic(T);
    const double lam = m.lon * D2R, bet = m.lat * D2R;
    Vec3 v = eclToEq({std::cos(bet) * std::cos(lam), std::cos(bet) * std::sin(lam), std::sin(bet)},
                     obliquityDeg(T));
    const double r = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    v = {v.x / r, v.y / r, v.z / r};
    return {v, m.dist / kKmPerAu, m.dist};
}

namespace {

double geometricAltDeg(const Vec3& v, double jdUT, double lat, double lon) {
    return altAzDeg(toHorizon(v, gmstDeg(jdUT) + lon, lat)).alt;
}

// Topocentric correction for the Moon's parallax in altitude: h - asin(R/d) cos h.
double topocentricMoonAlt(double geoAltDeg, double distKm) {
    return geoAltDeg - std::asin(kEarthRadiusKm / distKm) * R2D * std::cos(geoAltDeg * D2R);
}

// The sunset cache: civil day and place (two decimals) -> UT of that evening's sunset. Bounded by
// emptying it whole when it outgrows kSunsetCacheMax. The mutex lets calendars be computed on
// several threads at once; a sunset is computed outside it.
constexpr std::size_t kSunsetCacheMax = 5000;
struct SunsetCache {
    std::mutex mutex;
    std::unordered_map<std::string, double> map;
};
SunsetCache& sunsetCache() {
    static SunsetCache cache;
    return cache;
}

double computeSunset(int N, double lat, double lon) {
    const double noon = N - lon / 360;
    const double rate = detail::maxAltRateDegPerHour(lat);
    double lo = noon;
    std::optional<double> hi;
    detail::KnownAltitude above, below;  // the evaluated instants nearest each end
    for (int k = 1; k <= kSunsetSteps;) {
        const double t = noon + k * kSunsetStepDays;
        const double margin = sunAltAt(t, lat, lon) - kSunsetAltDeg;
        if (margin < 0) {
            hi = t;
            below = {t, margin};
            break;
        }
        above = {t, margin};
        // Steps that cannot have reached the threshold yet are not evaluated; the last step
        // known to be above it is still the bracket's lower end, so the result is unchanged.
        k += detail::stepsSurelyAbove(margin, kSunsetStepHours, rate, kSunsetSteps);
        lo = noon + (k - 1) * kSunsetStepDays;
        if (k > kSunsetSteps) break;
    }
    if (!hi) return noon + kPolarDaySunsetDays;
    double h = *hi;
    for (int i = 0; i < kSunsetBisections; ++i) {
        const double mid = (lo + h) / 2;
        // A midpoint close enough to an evaluated instant lies on its side of the threshold.
        bool isBelow = false;
        if (!detail::provenSide(above, mid, rate, isBelow) && !detail::provenSide(below, mid, rate, isBelow)) {
            const double margin = sunAltAt(mid, lat, lon) - kSunsetAltDeg;
            isBelow = margin < 0;
            (isBelow ? below : above) = {mid, margin};
        }
        (isBelow ? h : lo) = mid;
    }
    return (lo + h) / 2;
}

std::optional<Body> bodyNamed(std::string_view name) {
    for (std::size_t i = 0; i < std::size(BODY_NAMES); ++i)
        if (BODY_NAMES[i] == name) return static_cast<Body>(i);
    return std::nullopt;
}

} // namespace

SunMoonLon sunMoonLon(double jdUT) {
    const double tt = ttOf(jdUT);
    const double T = centuriesTT(tt);
    return {eclLonOfVec(sunOfDate(tt).v, obliquityDeg(T)), moonEcliptic(T).lon};
}

double elongationDeg(double jdUT) {
    const SunMoonLon l = sunMoonLon(jdUT);
    return wrap180(l.moon - l.sun);
}

// Newton steps on the elongation with its mean rate; an instant exactly at the phase
// yields the next one, since the first guess is a full (360 - e) ahead.
double newMoonAfter(double jdUT) {
    double t = jdUT + (360 - norm360(elongationDeg(jdUT))) / kMoonElongRateDegPerDay;
    for (int i = 0; i < kNewtonSteps; ++i) t -= elongationDeg(t) / kMoonElongRateDegPerDay;
    return t;
}

double fullMoonAfter(double jdUT) {
    const double e = norm360(elongationDeg(jdUT) + 180);
    double t = jdUT + (360 - e) / kMoonElongRateDegPerDay;
    for (int i = 0; i < kNewtonSteps; ++i) t -= wrap180(elongationDeg(t) + 180) / kMoonElongRateDegPerDay;
    return t;
}

// Starts from 20 March of the civil calendar, so in the Julian calendar of the far past the
// steps walk into April, where the equinox then fell.
double marchEquinox(int Y) {
    double t = jdFromCal(Y, 3, 20, 12);
    for (int i = 0; i < kNewtonSteps; ++i) t -= wrap180(sunMoonLon(t).sun) / kSunLonRateDegPerDay;
    return t;
}

double sunAltAt(double jdUT, double lat, double lon) {
    return geometricAltDeg(sunOfDate(ttOf(jdUT)).v, jdUT, lat, lon);
}

double moonAltAt(double jdUT, double lat, double lon) {
    const BodyPosition m = moonOfDate(ttOf(jdUT));
    return topocentricMoonAlt(geometricAltDeg(m.v, jdUT, lat, lon), m.km);
}

// Polar day gives noon + 6 h; polar night closes the bisection on local mean noon.
// A place that is not a number gives NaN and is not cached.
double sunsetOnDay(int N, double lat, double lon) {
    if (!std::isfinite(lat) || !std::isfinite(lon)) return std::nan("");
    SunsetCache& cache = sunsetCache();
    std::string key = detail::placeKey(std::to_string(N), lat, lon);
    {
        const std::lock_guard lock(cache.mutex);
        if (const auto it = cache.map.find(key); it != cache.map.end()) return it->second;
    }
    const double ss = computeSunset(N, lat, lon);
    const std::lock_guard lock(cache.mutex);
    if (cache.map.size() > kSunsetCacheMax) cache.map.clear();
    cache.map.emplace(std::move(key), ss);
    return ss;
}

std::vector<Conjunction> conjunctions(std::string_view A, std::string_view B, double jd0, double jd1) {
    std::vector<Conjunction> out;
    const auto a = bodyNamed(A), b = bodyNamed(B);
    if (!a || !b || !std::isfinite(jd0) || !std::isfinite(jd1)) return out;
    if (!(jd1 - jd0 <= kConjMaxScanDays) || !(std::abs(jd0) <= kConjMaxScanDays)) return out;

    struct Sample {
        double d;
        Vec3 va, vb;
    };
    const auto sample = [&](double jdUT) {
        const double tt = ttOf(jdUT);
        const BodySet s = bodies(tt);
        const double eps = obliquityDeg(centuriesTT(tt));
        const Vec3 va = s[*a].v, vb = s[*b].v;
        return Sample{wrap180(eclLonOfVec(va, eps) - eclLonOfVec(vb, eps)), va, vb};
    };

    double prev = sample(jd0).d;
    // Counting whole days from jd0 keeps each t exact instead of accumulating += 1.
    for (long long k = 1; jd0 + static_cast<double>(k) <= jd1; ++k) {
        const double t = jd0 + static_cast<double>(k);
        const double cur = sample(t).d;
        if (prev * cur < 0 && std::abs(prev - cur) < kConjMaxDailyJumpDeg) {
            double lo = t - 1, hi = t, dLo = prev;
            for (int i = 0; i < kConjBisections; ++i) {
                const double mid = (lo + hi) / 2;
                const double dMid = sample(mid).d;
                if (dLo * dMid <= 0) {
                    hi = mid;
                } else {
                    lo = mid;
                    dLo = dMid;
                }
            }
            const Sample s = sample((lo + hi) / 2);
            const double dot = s.va.x * s.vb.x + s.va.y * s.vb.y + s.va.z * s.vb.z;
            out.push_back({(lo + hi) / 2, std::acos(std::min(1.0, dot)) * R2D});
        }
        prev = cur;
    }
    return out;
}

} // namespace sky
