// Camera: a pinhole (gnomonic) picture of the sky ahead, the field across the box's width.
// Dome: the stereographic projection from the nadir, r = R tan((90° - alt) / 2), which keeps
// shapes of figures true near the zenith and puts the horizon on a circle.
#include "sky/projection.h"

#include "sky/state.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace caelora {

namespace {
constexpr double kDeg = std::numbers::pi / 180.0;
// Directions closer than this to the camera's image plane (about 88.85° off-centre) are dropped:
// their points run off to infinity.
constexpr double kCameraMinZ = 0.02;
// The dome keeps directions a little below the horizon (about -2.9°) so lines that cross it
// reach the ground's edge.
constexpr double kDomeMinAltRad = -0.05;
} // namespace

bool updateViewBox(ViewBox& vb, double W, double H, const StoryCover& story) {
    if (!story.inChapter) {
        vb = {W / 2, H / 2, W, H, 0};
        return false;
    }
    const double target = story.drawerOpen ? DRAWER_WIDTH : 0.0;
    bool moving = false;
    if (std::abs(target - vb.right) > 0.5) {
        vb.right += (target - vb.right) / 5.0;
        moving = true;
    } else {
        vb.right = target;
    }
    // The sky between the chapter strip (or the tape) and the caption: neither covers a figure.
    const double top = std::max(TAPE_HEIGHT, story.topH);
    vb.h = std::max(0.0, H - top - story.captionH);
    vb.cy = top + vb.h / 2;
    vb.w = W - vb.right;
    vb.cx = vb.w / 2;
    return moving;
}

sky::Vec3 hv(double altDeg, double azDeg) {
    const double a = altDeg * kDeg, z = azDeg * kDeg;
    return {std::cos(a) * std::sin(z), std::cos(a) * std::cos(z), std::sin(a)};
}

Projection Projection::camera(double azDeg, double altDeg, double fovDeg, const ViewBox& vb) {
    Projection p;
    p.kind = Kind::camera;
    p.vb_ = vb;
    const double az = azDeg * kDeg, al = altDeg * kDeg;
    p.F_ = {std::cos(al) * std::sin(az), std::cos(al) * std::cos(az), std::sin(al)};
    p.Rt_ = {std::cos(az), -std::sin(az), 0};
    p.Up_ = {-std::sin(al) * std::sin(az), -std::sin(al) * std::cos(az), std::cos(al)};
    p.f_ = (vb.w / 2) / std::tan(fovDeg * kDeg / 2);
    p.ppd = p.f_ * kDeg;
    return p;
}

Projection Projection::dome(const ViewBox& vb) {
    Projection p;
    p.kind = Kind::dome;
    p.vb_ = vb;
    p.R = std::min(vb.w, vb.h) / 2 * 0.94;
    p.ppd = p.R * std::tan(5 * kDeg) / 10;
    return p;
}

bool Projection::projectCamera(double e, double n, double u, double& x, double& y) const {
    const double z = e * F_.x + n * F_.y + u * F_.z;
    if (z < kCameraMinZ) return false;
    x = vb_.cx + f_ * (e * Rt_.x + n * Rt_.y) / z;
    y = vb_.cy - f_ * (e * Up_.x + n * Up_.y + u * Up_.z) / z;
    return true;
}

bool Projection::projectDome(double e, double n, double u, double& x, double& y) const {
    const double a = std::asin(std::clamp(u, -1.0, 1.0));
    if (a < kDomeMinAltRad) return false;
    const double r = R * std::tan((std::numbers::pi / 2 - a) / 2);
    double d = std::sqrt(e * e + n * n);
    if (d == 0) d = 1;
    x = vb_.cx - r * e / d;
    y = vb_.cy - r * n / d;
    return true;
}

Projection makeProjection(const ViewState& state, const ViewBox& vb) {
    if (state.proj == Proj::camera) return Projection::camera(state.az, state.alt, state.fov, vb);
    return Projection::dome(vb);
}

} // namespace caelora
