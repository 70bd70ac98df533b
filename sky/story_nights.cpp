/*
 * Works out the story's geometry from the star set and the horizon buffers. figCentroidEq moves
 * each catalogue star along its space motion, precesses it to date and sums the directions.
 * computeStoryDates uses that centroid's right ascension to jump ahead in whole days to each
 * sign's meridian night in turn. chapterAim and visibleFraction read the horizon buffer (three
 * doubles per star) to frame or score a chapter. flightSeconds, flightJd and approach drive the
 * move between nights and the camera's easing toward its aim.
 */
#include "sky/story_nights.h"

#include "skylib/calendar.h"
#include "skylib/deltat.h"
#include "skylib/precession.h"

#include <algorithm>
#include <cmath>

namespace caelora::story {

namespace {
constexpr double RAD = 3.14159265358979323846 / 180;

// fmod keeps the dividend's sign, so a negative remainder is lifted: -30 gives 330.
double mod360(double x) {
    const double r = std::fmod(x, 360.0);
    return r < 0 ? r + 360 : r;
}

double raOfCentroid(const sky::StarSet& S, std::span<const int> stars, double jdUT) {
    const sky::Vec3 v = figCentroidEq(S, stars, jdUT);
    return mod360(std::atan2(v.y, v.x) / RAD);
}
} // namespace

sky::Vec3 figCentroidEq(const sky::StarSet& S, std::span<const int> stars, double jdUT) {
    // deltaT is in seconds, so dividing by 86400 makes days. T counts centuries and yrs the same
    // span in years, the unit the motion terms are multiplied by.
    const double jdTT = jdUT + sky::deltaT(sky::yearOfJd(jdUT)) / 86400;
    const double T = (jdTT - 2451545.0) / 36525;
    const double yrs = 100 * T;
    const sky::Mat3& m = sky::precessionMatrix(T);
    double sx = 0, sy = 0, sz = 0;
    for (const int i : stars) {
        // Indices outside the catalogue are skipped; a list with no valid index leaves the sum at
        // zero and returns the default vector below.
        if (i < 0 || i >= S.n) continue;
        const std::size_t j = 3 * static_cast<std::size_t>(i);
        const double k = 1 + yrs * S.rr[static_cast<std::size_t>(i)];
        const double px = k * S.v0[j] + yrs * (S.ea[j] + S.ed[j]);
        const double py = k * S.v0[j + 1] + yrs * (S.ea[j + 1] + S.ed[j + 1]);
        const double pz = k * S.v0[j + 2] + yrs * (S.ea[j + 2] + S.ed[j + 2]);
        // Each moved direction is normalised before precession, so every star weighs the same in
        // the sum.
        const double inv = 1 / std::sqrt(px * px + py * py + pz * pz);
        const double x = px * inv, y = py * inv, z = pz * inv;
        sx += m[0] * x + m[1] * y + m[2] * z;
        sy += m[3] * x + m[4] * y + m[5] * z;
        sz += m[6] * x + m[7] * y + m[8] * z;
    }
    const double n = std::sqrt(sx * sx + sy * sy + sz * sz);
    if (n == 0) return {};
    return {sx / n, sy / n, sz / n};
}

std::array<double, 12> computeStoryDates(const sky::StarSet& S, std::span<const std::vector<int>> signStars,
                                         int Y0, double hour, double tzH, double lonDeg) {
    std::array<double, 12> out{};
    // The first search starts at `hour` on 1 January of Y0, shifted to UT: hour 21 with tzH -4
    // starts at 25 h, that is 2 January 01:00 UT.
    double jd = sky::jdFromCal(Y0, 1, 1, hour) - tzH / 24;
    // Local sidereal time in degrees; the added 720 keeps the sum positive for any longitude
    // before wrapping.
    const auto lst = [lonDeg](double j) { return mod360(sky::gmstDeg(j) + lonDeg + 720); };
    for (std::size_t k = 0; k < out.size(); ++k) {
        const std::span<const int> stars =
            k < signStars.size() ? std::span<const int>(signStars[k]) : std::span<const int>();
        double j = jd;
        // First guess: the centroid is (RA − LST) mod 360 degrees ahead of the meridian, and each
        // day at the same clock time gains about 0.9856°, so a 90° gap gives round(91.3) = 91
        // days.
        j += std::round(mod360(raOfCentroid(S, stars, j) - lst(j)) / SIDEREAL_GAIN_DEG_PER_DAY);
        // Up to four refinements. The gap is now taken in [-180, 180), so an overshoot steps back,
        // and the loop ends once less than half a day's gain remains.
        for (int r = 0; r < 4; ++r) {
            const double d = mod360(raOfCentroid(S, stars, j) - lst(j) + 540) - 180;
            const double n = std::round(d / SIDEREAL_GAIN_DEG_PER_DAY);
            if (n == 0) break;
            j += n;
        }
        out[k] = j;
        jd = j + 1;
    }
    return out;
}

std::optional<Aim> chapterAim(std::span<const double> hor, std::span<const std::vector<int>> figureStars,
                              const AimBox& box) {
    double sx = 0, sy = 0, sz = 0;
    int count = 0;
    const auto up = [&](int i) {
        const std::size_t k = 3 * static_cast<std::size_t>(i);
        // Up only above z = 0.03 (about 1.7°); a star listed in two figures counts twice.
        return i >= 0 && k + 2 < hor.size() && hor[k + 2] > 0.03;
    };
    for (const auto& fig : figureStars)
        for (const int i : fig)
            if (up(i)) {
                const std::size_t k = 3 * static_cast<std::size_t>(i);
                sx += hor[k];
                sy += hor[k + 1];
                sz += hor[k + 2];
                ++count;
            }
    if (count < 3) return std::nullopt;
    const double n = std::sqrt(sx * sx + sy * sy + sz * sz);
    if (n == 0) return std::nullopt;
    const sky::Vec3 m{sx / n, sy / n, sz / n};
    // minDot ends as the cosine of the widest angle from the mean direction to a counted star, so
    // rad is the figure's angular radius.
    double minDot = 1;
    for (const auto& fig : figureStars)
        for (const int i : fig)
            if (up(i)) {
                const std::size_t k = 3 * static_cast<std::size_t>(i);
                minDot = std::min(minDot, m.x * hor[k] + m.y * hor[k + 1] + m.z * hor[k + 2]);
            }
    const double rad = std::acos(std::clamp(minDot, -1.0, 1.0)) / RAD;
    // A view box of 1600×600 on a 1600×900 stage gives asp 2.67 / 1.78 = 1.5; missing sizes give
    // 1.
    const double asp = box.vbH > 0 && box.stageH > 0 && box.stageW > 0
                           ? std::max(1.0, (box.vbW / box.vbH) / (box.stageW / box.stageH))
                           : 1.0;
    Aim a;
    // rad 30 needs (70.8 + 14) × asp degrees. The field is held to 55..135, and the altitude to
    // 2..82.
    a.need = (2 * rad * 1.18 + 14) * asp;
    a.az = mod360(std::atan2(m.x, m.y) / RAD);
    a.alt = std::clamp(std::asin(std::clamp(m.z, -1.0, 1.0)) / RAD, 2.0, 82.0);
    a.fov = std::clamp(a.need, 55.0, 135.0);
    return a;
}

double visibleFraction(std::span<const double> hor, std::span<const int> stars) {
    int up = 0;
    for (const int i : stars) {
        const std::size_t k = 3 * static_cast<std::size_t>(i);
        if (i >= 0 && k + 2 < hor.size() && hor[k + 2] > 0) ++up;
    }
    // Dividing by at least 1 makes an empty list give 0, not NaN.
    return static_cast<double>(up) / std::max<std::size_t>(1, stars.size());
}

double flightSeconds(double fromJd, double toJd) {
    // 3.2 s per 30 days: 60 days gives 6.4, capped at 6; under 22.5 days takes the 2.4 s floor.
    return std::clamp(std::abs(toJd - fromJd) / 30 * 3.2, 2.4, 6.0);
}

double flightJd(double fromJd, double toJd, double phaseT, double flySec) {
    const double u = flySec > 0 ? std::clamp(phaseT / flySec, 0.0, 1.0) : 1.0;
    const double e = u * u * (3 - 2 * u);
    // The remaining span is rounded to whole days, so the clock time stays put: halfway through a
    // 100-day flight e = 0.5, giving toJd − 50.
    return toJd - std::round((toJd - fromJd) * (1 - e));
}

bool approach(Look& cur, const Look& to, double k) {
    // Short way round: from 350 to 10 the step is +20, not −340.
    const double dAz = mod360(to.az - cur.az + 540) - 180;
    const double dAlt = to.alt - cur.alt;
    const double dFov = to.fov - cur.fov;
    cur.az = mod360(cur.az + k * dAz);
    cur.alt += k * dAlt;
    cur.fov += k * dFov;
    const double rAz = std::abs(mod360(to.az - cur.az + 540) - 180);
    return rAz < 0.2 && std::abs(to.alt - cur.alt) < 0.2 && std::abs(to.fov - cur.fov) < 0.5;
}

} // namespace caelora::story
