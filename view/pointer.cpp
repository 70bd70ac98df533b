/*
 * Turns pointer movement into camera changes and finds what lies under the pointer. dragLook,
 * wheelFov and pinchFov compute the new heading or field from the values at the press. starAt and
 * bodyAt test against the last picture's projection and limits, so only things that picture drew
 * can be picked.
 */
#include "view/pointer.h"

#include "data/catalogue.h"
#include "sky/moment_range.h"
#include "sky/frame.h"
#include "skylib/appearance.h"
#include "view/sky_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace caelora {

Look dragLook(double startAz, double startAlt, double dx, double dy, double W, double fovDeg) {
    // p is pixels per degree at the centre. With W 1000 and fov 90 that is 500 pixels per radian,
    // about 8.73 per degree, so a 100-pixel drag right turns the heading about 11.5 degrees left.
    const double p = (W / 2) / std::tan(fovDeg / 2 * std::numbers::pi / 180) * std::numbers::pi / 180;
    Look l;
    // Adding 360 before fmod, and again when the result is negative, keeps the heading in [0,
    // 360).
    l.az = std::fmod(startAz - dx / p + 360, 360.0);
    if (l.az < 0) l.az += 360;
    // Dragging down raises the altitude, which stops at 5 degrees below the horizon and at the
    // zenith.
    l.alt = std::clamp(startAlt + dy / p, -5.0, 90.0);
    return l;
}

double wheelFov(double fovDeg, double deltaPx) {
    // Exponential, so equal turns scale the field by equal factors: one 100-pixel notch multiplies
    // it by exp(0.12), about 1.13.
    return std::clamp(fovDeg * std::exp(0.0012 * deltaPx), FOV_MIN_DEG, FOV_MAX_DEG);
}

double pinchFov(double startFov, double startDist, double dist) {
    if (!(dist > 0)) return startFov;
    // The field shrinks as the fingers spread: 60 degrees at 200 pixels becomes 30 at 400. A start
    // distance of 0 or less counts as 1.
    return std::clamp(startFov * (startDist > 0 ? startDist : 1) / dist, FOV_MIN_DEG, FOV_MAX_DEG);
}

bool starShown(const LastPicture* last, const Catalogue& cat, std::span<const double> hor, int i) {
    if (!last || !last->stars || i < 0 || i >= cat.starCount) return false;
    if (static_cast<std::size_t>(3 * i + 2) >= hor.size()) return false;
    // The star's third horizon component must not be negative, and it must be no fainter than the
    // limit plus 0.3.
    return hor[3 * i + 2] >= 0 && cat.stars.mag[i] <= last->lim + 0.3;
}

std::optional<int> starAt(const LastPicture* last, const Catalogue& cat, std::span<const double> hor, double x,
                          double y) {
    if (!last || !last->stars) return std::nullopt;
    double best = 12;
    std::optional<int> pick;
    for (int i = 0; i < cat.starCount; ++i) {
        const double m = cat.stars.mag[i];
        if (m > last->lim + 0.3) continue;  // cheap cull before any projection
        if (!starShown(last, cat, hor, i)) continue;
        double px = 0, py = 0;
        if (!projIdx(last->proj, hor, i, px, py)) continue;
        // A magnitude 0.5 star 10 pixels away scores 10 - 7.2 = 2.8. It loses to a magnitude 6
        // star 3 pixels away, which scores 2.4. Only scores under 12 are picked.
        const double score = std::hypot(px - x, py - y) - std::max(0.0, 6.5 - m) * 1.2;
        if (score < best) {
            best = score;
            pick = i;
        }
    }
    return pick;
}

bool bodyShown(const LastPicture* last, const BodyMap& bodies, sky::Body b, double& x, double& y, bool drawn) {
    if (!last || !drawn) return false;
    const BodyRec& r = bodies[b];
    const bool disc = b == sky::Body::Sun || b == sky::Body::Moon;
    // The Sun and Moon count from 1 degree below the horizon; other bodies only from 0.
    if (r.alt < (disc ? -1.0 : 0.0)) return false;
    return last->proj.project(r.h, x, y);
}

std::optional<sky::Body> bodyAt(const LastPicture* last, const BodyMap& bodies, double x, double y, bool drawn) {
    std::optional<sky::Body> pick;
    double best = 0;
    for (std::size_t k = 0; k < bodies.b.size(); ++k) {
        const auto b = static_cast<sky::Body>(k);
        double px = 0, py = 0;
        if (!bodyShown(last, bodies, b, px, py, drawn)) continue;
        const BodyRec& r = bodies[b];
        double discDeg = 0;
        // Each branch gives the disc's angular radius in degrees. A Moon distance not above its
        // radius leaves 0, so the 12-pixel minimum applies.
        if (b == sky::Body::Sun && r.dist > 0)
            discDeg = std::asin(SUN_RADIUS_KM / (r.dist * KM_PER_AU)) * 180 / std::numbers::pi;
        else if (b == sky::Body::Moon && r.km > MOON_RADIUS_KM)
            discDeg = std::asin(MOON_RADIUS_KM / r.km) * 180 / std::numbers::pi;
        else if (b != sky::Body::Moon)
            discDeg = sky::semidiameterArcsec(b, r.dist) / 3600;  // a zoomed planet's disc
        // A 0.25-degree disc with ppd 100 reaches 0.25 * 100 + 4 = 29 pixels; smaller discs reach
        // 12.
        const double reach = std::max(12.0, discDeg * last->proj.ppd + 4);
        const double d = std::hypot(px - x, py - y);
        // The nearest centre: a planet beside the Moon's large disc is still caught.
        if (d <= reach && (!pick || d < best)) {
            best = d;
            pick = b;
        }
    }
    return pick;
}

} // namespace caelora
