// What the views of the band from outside (Orbit, Ring) share: the backdrop, dashed and
// plain strokes at a colour's own opacity, the direction the camera or dome faces in
// ecliptic terms, and the compass words for it.
#pragma once

#include "sky/ecliptic.h"
#include "view/diagram_view.h"

#include <QColor>
#include <QString>

#include <vector>

class QPainter;

namespace caelora {

// Fills the whole surface: "#000" under "True black", else "#05070d".
void fillBackdrop(QPainter& p, const DiagramScene& scene);

// A colour given as "#rrggbb" with an opacity.
QColor hexColour(const char* hex, double alpha = 1.0);

// Sets a pen for a line `width` layout pixels wide (thin ones become cosmetic, as linePen
// does) with a dash of `on` and `off` layout pixels, and returns the opacity to paint at.
double dashedPen(QPainter& p, const QColor& colour, double width, double opacity, double dpr,
                 double on, double off);

// The eight compass words, clockwise from north.
QString compassWord(double headingDeg);

// The direction the view faces, as the facing wedge shows it.
struct FacingDir {
    bool dome = false;    // the dome faces straight up
    double az = 0;        // heading, degrees from north through east
    double alt = 0;       // altitude clamped to -89 .. 89
    EclPoint centre;      // the faced direction (the zenith in the dome)
};
FacingDir facingOf(const ViewState& state, const SkyFrame& fr);

// "straight up" in the dome, else the compass word of the heading, with ", high" above 60°
// altitude and ", low" below 10°.
QString facingWords(const FacingDir& f);

} // namespace caelora
