// Projections of horizon directions (east, north, up) onto the sky view, and the view box
// they centre on. All lengths are layout pixels, origin top left, y downward.
#pragma once

#include "skylib/types.h"

namespace caelora {

struct ViewState;

// The part of the sky view no overlay covers. `right` is the width taken off at the right.
struct ViewBox {
    double cx = 0, cy = 0, w = 0, h = 0, right = 0;
};

// What the story's overlays take from the view (all zero / false outside a chapter).
struct StoryCover {
    bool inChapter = false;    // story running at chapters 1..12 (not intro or end)
    double captionH = 0;       // the caption's height, layout pixels
    bool drawerOpen = false;   // the ashlame drawer is open
    double topH = 0;           // the chapter strip's foot, layout pixels from the top
};

inline constexpr double TAPE_HEIGHT = 34;      // layout pixels the compass tape covers
inline constexpr double DRAWER_WIDTH = 360;    // the ashlame drawer's width

// Recomputes `vb` for a W x H view. In a story chapter `right` eases toward the drawer's
// width (open) or 0 by a fifth of the gap per picture; returns true while it is still
// moving, so the caller asks for another picture.
bool updateViewBox(ViewBox& vb, double W, double H, const StoryCover& story = {});

struct Point {
    double x = 0, y = 0;
};

// The horizon direction of an altitude and azimuth in degrees.
sky::Vec3 hv(double altDeg, double azDeg);

// A projection: camera (perspective, rectilinear) or dome (stereographic from the nadir,
// zenith at the centre, north up, east to the left). Made once per picture; a call does no
// allocation and, for the camera, no trigonometry.
class Projection {
public:
    enum class Kind { camera, dome };

    static Projection camera(double azDeg, double altDeg, double fovDeg, const ViewBox& vb);
    static Projection dome(const ViewBox& vb);

    Kind kind = Kind::camera;
    double ppd = 1;   // layout pixels per degree at the view's centre
    double R = 0;     // dome only: the horizon circle's radius

    // Writes the point of (e, n, u) into x, y; false when the direction is not drawable.
    bool project(double e, double n, double u, double& x, double& y) const {
        return kind == Kind::camera ? projectCamera(e, n, u, x, y) : projectDome(e, n, u, x, y);
    }
    bool project(const sky::Vec3& h, double& x, double& y) const { return project(h.x, h.y, h.z, x, y); }

    // The shared point: a call writes P, which the caller reads before the next call.
    // One picture at a time per projection object.
    mutable Point P;
    bool operator()(double e, double n, double u) const { return project(e, n, u, P.x, P.y); }
    bool operator()(const sky::Vec3& h) const { return project(h.x, h.y, h.z, P.x, P.y); }

    const ViewBox& box() const { return vb_; }

private:
    bool projectCamera(double e, double n, double u, double& x, double& y) const;
    bool projectDome(double e, double n, double u, double& x, double& y) const;

    ViewBox vb_;
    sky::Vec3 F_, Rt_, Up_;
    double f_ = 1;
};

// The projection for state.proj: the camera for "camera", the dome otherwise.
Projection makeProjection(const ViewState& state, const ViewBox& vb);

} // namespace caelora
