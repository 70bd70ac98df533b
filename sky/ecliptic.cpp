// The ecliptic of date from the mean equator of date: one rotation by the mean obliquity
// about the equinox direction (Meeus ch. 13, eqs. 13.1-13.2, in vector form). The horizon
// goes through the hour-angle frame with the local sidereal time (Meeus ch. 13, 13.5-13.6).
#include "sky/ecliptic.h"

#include "data/catalogue.h"
#include "sky/frame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace caelora {

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
constexpr double kRad = 180.0 / std::numbers::pi;

// Keeps asin defined when rounding lifts a unit component just past ±1, which would otherwise give
// NaN.
double clamp1(double x) { return std::clamp(x, -1.0, 1.0); }

// Farther than any angular distance: with no sign to compare, nothing is nearest.
constexpr double kFar = 1e9;

} // namespace

// -30 gives fmod -30, plus 360 is 330; 725 gives 5.
double wrap360(double deg) {
    if (!std::isfinite(deg)) return 0;
    double r = std::fmod(deg, 360.0);
    if (r < 0) r += 360.0;
    // fmod of a tiny negative angle plus 360 rounds to 360 itself.
    return r >= 360.0 ? 0.0 : r;
}

EclPoint eclOfVec(const sky::Vec3& v, double epsDeg) {
    const double ce = std::cos(epsDeg * kDeg), se = std::sin(epsDeg * kDeg);
    // Rotates the vector about x by the obliquity: the rotated y with x gives the longitude
    // through atan2, and the rotated z is the sine of the latitude.
    return {wrap360(std::atan2(v.y * ce + v.z * se, v.x) * kRad), std::asin(clamp1(-v.y * se + v.z * ce)) * kRad};
}

double lonOfVec(const sky::Vec3& v, const SkyFrame& fr) { return eclOfVec(v, fr.eps).lon; }

EclPoint horToEcl(const sky::Vec3& h, const SkyFrame& fr) {
    const double cp = std::cos(fr.lat * kDeg), sp = std::sin(fr.lat * kDeg);
    const double ct = std::cos(fr.lst * kDeg), st = std::sin(fr.lst * kDeg);
    // Hour-angle frame, hour angle counted westward.
    const double yh = -h.x;
    const double z = h.y * cp + h.z * sp;
    const double xh = h.z * cp - h.y * sp;
    // Turning by the local sidereal time gives the equatorial vector of date, because right
    // ascension is sidereal time minus hour angle: eq.x = cos(lst - H).
    const sky::Vec3 eq{xh * ct + yh * st, xh * st - yh * ct, z};
    return eclOfVec(eq, fr.eps);
}

sky::Vec3 eclToHor(double lonDeg, double latDeg, const SkyFrame& fr) {
    const double cl = std::cos(lonDeg * kDeg), sl = std::sin(lonDeg * kDeg);
    const double cb = std::cos(latDeg * kDeg), sb = std::sin(latDeg * kDeg);
    const double ce = std::cos(fr.eps * kDeg), se = std::sin(fr.eps * kDeg);
    const double cp = std::cos(fr.lat * kDeg), sp = std::sin(fr.lat * kDeg);
    const double ct = std::cos(fr.lst * kDeg), st = std::sin(fr.lst * kDeg);
    // The same three rotations in reverse order: ecliptic to equator by the obliquity, equator to
    // hour angle by the sidereal time, then to east, north, up by the latitude.
    const double ex = cb * cl, ey = cb * sl, ez = sb;
    const double x = ex, y = ey * ce - ez * se, z = ey * se + ez * ce;
    const double xh = x * ct + y * st, yh = x * st - y * ct;
    return {-yh, z * cp - xh * sp, z * sp + xh * cp};
}

double circMean(std::span<const double> lons) {
    double s = 0, c = 0;
    for (double l : lons) {
        s += std::sin(l * kDeg);
        c += std::cos(l * kDeg);
    }
    // Averaging 350 and 10 gives 0, where a plain mean would give 180; with no longitudes both
    // sums are 0 and atan2(0, 0) gives 0.
    return wrap360(std::atan2(s, c) * kRad);
}

double angDist(double a, double b) {
    if (!std::isfinite(a) || !std::isfinite(b)) return 180;
    // The shift by 540 places a zero difference at 180, so |d - 180| is the gap: a = 350, b = 10
    // gives fmod(880, 360) = 160, distance 20.
    double d = std::fmod(a - b + 540.0, 360.0);
    if (d < 0) d += 360.0;
    return std::abs(d - 180.0);
}

void updateEcl(EclTable& ecl, const Catalogue& cat, std::span<const double> vDate, const SkyFrame& fr) {
    const auto n = static_cast<std::size_t>(cat.starCount);
    // Resizing only when the star count changes keeps later calls free of allocation; stars
    // outside the figures stay 0.
    if (ecl.lon.size() != n) {
        ecl.lon.assign(n, 0.0f);
        ecl.lat.assign(n, 0.0f);
    }
    if (vDate.size() < 3 * n) return;  // no frame computed into the buffers yet
    const double ce = std::cos(fr.eps * kDeg), se = std::sin(fr.eps * kDeg);
    // The formulas are those of eclOfVec, with the obliquity's sine and cosine computed once per
    // call rather than once per star.
    for (int i : cat.figureStars) {
        const auto k = static_cast<std::size_t>(i);
        const double x = vDate[3 * k], y = vDate[3 * k + 1], z = vDate[3 * k + 2];
        ecl.lon[k] = static_cast<float>(wrap360(std::atan2(y * ce + z * se, x) * kRad));
        ecl.lat[k] = static_cast<float>(std::asin(clamp1(-y * se + z * ce)) * kRad);
    }
}

std::optional<double> figLon(const Figure& f, const EclTable& ecl) {
    if (f.idx.empty()) return std::nullopt;
    double s = 0, c = 0;
    for (int i : f.idx) {
        const auto k = static_cast<std::size_t>(i);
        // One index past the table makes the whole figure nullopt rather than yielding a partial
        // mean.
        if (k >= ecl.lon.size()) return std::nullopt;  // a table not filled for this catalogue
        s += std::sin(ecl.lon[k] * kDeg);
        c += std::cos(ecl.lon[k] * kDeg);
    }
    return wrap360(std::atan2(s, c) * kRad);
}

std::vector<SignCentre> signCentres(const Catalogue& cat, const EclTable& ecl) {
    std::vector<SignCentre> out;
    out.reserve(cat.signs.size());
    for (std::size_t i = 0; i < cat.signs.size(); ++i) {
        const Figure* f = cat.figure(cat.signs[i]);
        if (!f || f->role != FigureRole::Sign) continue;
        // The number is the one-based place in cat.signs and is kept when earlier signs are
        // skipped, so the numbers can have gaps.
        if (const auto lon = figLon(*f, ecl)) out.push_back({cat.signs[i], static_cast<int>(i) + 1, f, *lon});
    }
    return out;
}

std::optional<std::size_t> nearestIndex(double lon, std::span<const SignCentre> signs) {
    std::optional<std::size_t> best;
    // Any distance, at most 180, beats kFar on the first comparison; the strict less-than keeps
    // the earlier sign on a tie.
    double bestD = kFar;
    for (std::size_t i = 0; i < signs.size(); ++i) {
        const double d = angDist(lon, signs[i].lon);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

std::optional<std::string_view> nearestSign(double lon, std::span<const SignCentre> signs) {
    const auto i = nearestIndex(lon, signs);
    if (!i) return std::nullopt;
    return signs[*i].name;
}

std::optional<std::string_view> nearestSign(double lon, const Catalogue& cat, const EclTable& ecl) {
    return nearestSign(lon, signCentres(cat, ecl));
}

double mollTheta(double latDeg) {
    // Near the poles the Newton denominator 2 + 2 cos 2θ approaches zero, so the poles' value is
    // returned directly.
    if (std::abs(latDeg) > 89.99) return std::copysign(std::numbers::pi / 2, latDeg);
    const double target = std::numbers::pi * std::sin(latDeg * kDeg);
    double t = latDeg * kDeg;
    // Newton steps on f(t) = 2t + sin 2t - π sin φ, whose derivative is 2 + 2 cos 2t; at latitude
    // 0 the target is 0 and t stays 0.
    for (int k = 0; k < 6; ++k) t -= (2 * t + std::sin(2 * t) - target) / (2 + 2 * std::cos(2 * t));
    return t;
}

MapPoint mollXY(double lonDeg, double latDeg, double L0) {
    const double th = mollTheta(latDeg);
    // t falls from 0.5 at L0 towards -0.5 just short of L0 + 360: at L0 + 90, t = 0.25, and on the
    // equator x = 0.75; y = 0.5 - 0.5 sin θ puts the north pole at 0.
    const double t = 0.5 - wrap360(lonDeg - L0) / 360.0;
    return {0.5 + t * std::cos(th), 0.5 - 0.5 * std::sin(th)};
}

} // namespace caelora
