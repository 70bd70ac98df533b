// Pointer arithmetic of the sky view, apart from the widget: looking around by dragging,
// zooming with the wheel or two fingers, and picking the star under the pointer.
#pragma once

#include "skylib/planets.h"

#include <optional>
#include <span>

namespace caelora {

class Catalogue;
struct BodyMap;
struct LastPicture;

struct Look {
    double az = 0, alt = 0;
};

// The camera's heading and altitude after a drag of (dx, dy) layout pixels from the press:
// the sky follows the pointer, at (W / 2) / tan(fov / 2) pixels per radian.
Look dragLook(double startAz, double startAlt, double dx, double dy, double W, double fovDeg);

// The Ring view's turn after a drag: its near side moves right with the pointer.
inline double dragRing(double startTurn, double dx) { return startTurn - dx * 0.5; }

// One notch of a wheel (120 eighths of a degree), as pixels of travel.
inline constexpr double WHEEL_NOTCH_PX = 100;

// The field after a wheel turn of `deltaPx` (down, positive, zooms out), within FOV_MIN_DEG..FOV_MAX_DEG.
double wheelFov(double fovDeg, double deltaPx);

// The field during a pinch, within FOV_MIN_DEG..FOV_MAX_DEG.
double pinchFov(double startFov, double startDist, double dist);

// Star i can be explored: the last picture drew stars, it is above the horizon and no
// fainter than the picture's limit plus the drawing's 0.3 margin. `hor` holds the frame's
// horizon directions, 3 per star.
bool starShown(const LastPicture* last, const Catalogue& cat, std::span<const double> hor, int i);

// The star to pick at (x, y): the lowest of distance - max(0, 6.5 - mag) * 1.2 among the
// shown and projected stars, when below 12; a bright star is caught from further away.
std::optional<int> starAt(const LastPicture* last, const Catalogue& cat, std::span<const double> hor, double x,
                          double y);

// The body can be explored: the picture drew the bodies (`drawn`, the layer as painted) and
// this one is up (the Sun and the Moon from 1° below, where their discs still show) and
// projected; writes its point into x, y.
bool bodyShown(const LastPicture* last, const BodyMap& bodies, sky::Body b, double& x, double& y, bool drawn);

// The body to pick at (x, y): the nearest centre among the shown bodies within 12 layout
// pixels, or within the disc and 4 pixels more where the disc is larger. Picked before any star.
std::optional<sky::Body> bodyAt(const LastPicture* last, const BodyMap& bodies, double x, double y, bool drawn);

// Whether the press-to-release travel makes a click (at most 4 layout pixels).
inline bool isClick(double dx, double dy) { return dx * dx + dy * dy <= 16; }

} // namespace caelora
