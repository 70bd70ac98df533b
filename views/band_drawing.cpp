/*
 * Helpers shared by the Orbit and Ring diagrams. They paint the full-surface backdrop, parse hex
 * colours and set dashed pens whose dash lengths are in layout pixels. They also turn a view state
 * into the faced direction in ecliptic coordinates and into compass words. facingWords reads the
 * FacingDir that facingOf builds, and compassWord serves both.
 */
#include "views/band_drawing.h"

#include "sky/projection.h"
#include "view/primitives.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>

namespace caelora {

void fillBackdrop(QPainter& p, const DiagramScene& scene) {
    p.save();
    // Resetting the transform makes the device-sized rectangle cover the whole surface whatever
    // transform the caller set. save/restore brings that transform and the opacity back.
    p.resetTransform();
    p.setOpacity(1);
    p.fillRect(QRect(0, 0, p.device()->width(), p.device()->height()),
               scene.wide.trueBlack ? QColor(0, 0, 0) : QColor(0x05, 0x07, 0x0d));
    p.restore();
}

QColor hexColour(const char* hex, double alpha) {
    QColor c(QString::fromLatin1(hex));
    c.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

double dashedPen(QPainter& p, const QColor& colour, double width, double opacity, double dpr,
                 double on, double off) {
    const double op = linePen(p, colour, width, opacity, dpr);
    QPen pen = p.pen();
    pen.setCapStyle(Qt::FlatCap);
    // Dash lengths count in pen widths: one device pixel for a cosmetic pen.
    const double unit = pen.isCosmetic() ? 1.0 / std::max(1e-6, dpr) : std::max(1e-6, pen.widthF());
    pen.setDashPattern({on / unit, off / unit});
    p.setPen(pen);
    return op;
}

QString compassWord(double headingDeg) {
    static const std::array<const char*, 8> kWords = {"north", "north-east", "east", "south-east",
                                                      "south", "south-west", "west", "north-west"};
    // From 337.5° on the rounding gives 8, which is north again.
    const long i = std::lround(wrap360(headingDeg) / 45.0) % 8;
    return QString::fromLatin1(kWords[static_cast<std::size_t>(i)]);
}

FacingDir facingOf(const ViewState& state, const SkyFrame& fr) {
    FacingDir f;
    f.dome = state.proj == Proj::dome;
    f.az = wrap360(state.az);
    f.alt = std::clamp(state.alt, -89.0, 89.0);
    // In the dome the centre is the zenith vector, whatever the heading.
    f.centre = f.dome ? horToEcl({0, 0, 1}, fr) : horToEcl(hv(f.alt, f.az), fr);
    return f;
}

QString facingWords(const FacingDir& f) {
    if (f.dome) return QStringLiteral("straight up");
    QString w = compassWord(f.az);
    if (f.alt > 60) w += QStringLiteral(", high");
    else if (f.alt < 10) w += QStringLiteral(", low");
    return w;
}

} // namespace caelora
