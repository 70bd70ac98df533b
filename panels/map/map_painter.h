// "Sky at a Glance": the equal-area (Mollweide) map of the whole ecliptic sky, cut at the
// seam between Leo and Virgo with east to the left, so the story reads from right to left.
//
// One picture is a cached background (the oval and, over the shading, the ecliptic, the
// latitude lines, the equinoxes, the figures and their labels, which move only with
// precession) and the parts that move every frame: the shaded view, the Sun, Moon and
// planets, the view's centre and the outline. Painting touches the painter and the scene
// alone, so it may run on a pool thread.
#pragma once

#include "sky/ecliptic.h"
#include "sky/state.h"

#include <QImage>
#include <QLineF>

#include <span>
#include <string>
#include <vector>

class QPainter;
class QPainterPath;

namespace caelora {

class Catalogue;
class Projection;
struct Figure;
struct SkyFrame;

inline constexpr double MAP_CELL = 3;                       // degrees: the side of a shading cell
inline constexpr int MAP_NLON = static_cast<int>(360 / MAP_CELL);
inline constexpr int MAP_NLAT = static_cast<int>(180 / MAP_CELL);
inline constexpr double MAP_CUT_FALLBACK = 170;             // without Virgo or Leo

// MAPG: the geometry of the last drawing, read by the next aim.
struct MapGeometry {
    double L0 = 0;  // the seam longitude used
    double w = 1, h = 1;
};

struct MapScene {
    const Catalogue& cat;
    const EclTable& ecl;            // filled for this frame
    const SkyFrame& fr;
    const Projection* proj;         // null: a diagram view (no shading, no centre)
    Proj view = Proj::camera;
    double az = 0, alt = 0;         // the view's centre
    std::span<const std::string> current;  // the story chapter's figures; empty: no current set
    double w = 0, h = 0;            // layout units
    double scale = 1;               // device pixels per layout unit
};

// The seam: the midpoint of the Virgo and Leo figures' centres, or MAP_CUT_FALLBACK.
double mapSeam(const Catalogue& cat, const EclTable& ecl);

// The union of the shaded cells (those whose centre projects inside the view box), in layout
// units: one path, so that the translucent fill shows no seams where cells overlap.
QPainterPath mapShading(const MapScene& s, double L0);

// The map lines of a figure's segments between its stars (ECL), in layout units; a segment
// whose ends lie more than a third of the width apart crosses the cut and is left out.
std::vector<QLineF> figureLines(const Figure& f, const EclTable& ecl, double L0, double w, double h);

// What the map's note says, by way of looking and whether aiming is possible.
const char* mapNote(Proj view, bool canAim);

// mapAim: the azimuth and altitude the camera turns to for a pointer at (fx, fy), fractions
// of the map's width and height (clamped), over the frame `fr` and seam L0. A pointer outside
// the oval lands on its edge; the altitude is held to 0..90 (panorama) or -5..90 (camera).
struct AimTarget {
    double az = 0, alt = 0;
};
AimTarget mapAimTarget(double fx, double fy, double L0, const SkyFrame& fr);

class MapPainter {
public:
    // Paints the whole map into p (layout units); returns the geometry used.
    MapGeometry paint(QPainter& p, const MapScene& s);

private:
    void ensureBackground(const MapScene& s, double L0);

    QImage base_;     // the sky fill and the oval
    QImage overlay_;  // drawn over the shading: ecliptic, latitudes, equinoxes, figures, labels
    // What the background was drawn for.
    double bgW_ = 0, bgH_ = 0, bgScale_ = 0, bgL0_ = -1;
    std::vector<float> bgEcl_;
    std::vector<std::string> bgCurrent_;
};

} // namespace caelora
