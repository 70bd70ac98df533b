/*
 * Paints the heading tape across the top of the camera view. tapeX maps an azimuth to x linearly
 * in degrees, and drawTape uses it for ticks every 5 degrees, compass names and degree numbers,
 * then a centre pointer with the rounded heading. The painter state is saved and restored around
 * all of it.
 */
#include "view/compass.h"

#include "view/primitives.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace caelora {

double tapeX(double azDeg, double facingAz, double fovDeg, double W) {
    // Wraps the difference into [-180, 180). fmod keeps the sign of its input, hence the second
    // add and fmod. Facing 350 with az 10 gives 200 - 180 = 20 degrees right of centre.
    const double d = std::fmod(std::fmod(azDeg - facingAz + 540.0, 360.0) + 360.0, 360.0) - 180.0;
    return W / 2 + d * (W / fovDeg);
}

void drawTape(Canvas& c, double facingAz, double fovDeg) {
    QPainter& p = c.p;
    p.save();
    QLinearGradient g(0, 0, 0, 40);
    g.setColorAt(0, rgb(9, 11, 16, 0.78));
    g.setColorAt(1, rgb(9, 11, 16, 0));
    p.fillRect(QRectF(0, 0, c.width, 40), g);

    // Ticks as two cosmetic one-pixel paths (bright and dim), not 72 separate lines.
    QPainterPath bright, dim;
    const QColor brightC(0xe8, 0xec, 0xf8);
    const QColor dimC = rgb(184, 195, 222, 0.5);
    const QColor numC = rgb(184, 195, 222, 0.7);
    struct Label {
        int a;
        double x;
    };
    Label names[8], numbers[8];
    int nNames = 0, nNumbers = 0;
    for (int a = 0; a < 360; a += 5) {
        const double x = tapeX(a, facingAz, fovDeg, c.width);
        // Ticks within 6 pixels of either edge are skipped, together with their labels.
        if (x < 6 || x > c.width - 6) continue;
        // Multiples of 45 get 12-pixel bright ticks and a compass name (a / 45 indexes COMPASS).
        // Other multiples of 15 get 8 pixels and the rest 4. Multiples of 30 that are not
        // multiples of 45 get numbers. A full turn has 8 of each, which fits the arrays.
        const double len = a % 45 == 0 ? 12 : a % 15 == 0 ? 8 : 4;
        QPainterPath& path = a % 45 == 0 ? bright : dim;
        path.moveTo(x + 0.5, 0);
        path.lineTo(x + 0.5, len);
        if (a % 45 == 0 && nNames < 8) names[nNames++] = {a, x};
        else if (a % 30 == 0 && nNumbers < 8) numbers[nNumbers++] = {a, x};
    }
    // Antialiasing is off and each tick sits half a pixel across, so the one-pixel ticks stay
    // sharp.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setOpacity(linePen(p, brightC, 1, 1, c.dpr));
    p.drawPath(bright);
    p.setOpacity(linePen(p, dimC, 1, 1, c.dpr));
    p.drawPath(dim);
    p.setOpacity(1);
    for (int i = 0; i < nNames; ++i)
        headText(c, QString::fromLatin1(COMPASS[names[i].a / 45].data()), names[i].x, 26, brightC, 11,
                 600, Align::centre, 1, 1.5);
    for (int i = 0; i < nNumbers; ++i)
        text(c, QString::number(numbers[i].a) + QChar(0x00B0), numbers[i].x, 22, numC, 10, 500,
             Align::centre, 1, Face::mono);

    // The pointer at the middle and the heading faced.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(brightC);
    const QPointF tri[3] = {{c.width / 2 - 4, 0}, {c.width / 2 + 4, 0}, {c.width / 2, 6}};
    p.drawPolygon(tri, 3);
    // Rounds, then wraps into 0-359. -3.4 gives -3, and -3 % 360 + 360 gives 357. 359.6 rounds to
    // 360 and becomes 0.
    const int heading = ((static_cast<int>(std::lround(facingAz)) % 360) + 360) % 360;
    text(c, QString::number(heading) + QChar(0x00B0), c.width / 2 + 9, 9, brightC, 10, 500, Align::left,
         1, Face::mono);
    p.restore();
}

} // namespace caelora
