/*
 * Turns a picture into shades of red on black in place. It also wraps the same filter as a widget
 * effect, which grabs the widget's rendered pixmap, filters it and draws it back.
 */
#include "view/red_night.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace caelora {

void toRedNight(QImage& img) {
    if (img.isNull()) return;
    if (img.format() != QImage::Format_ARGB32_Premultiplied)
        img.convertTo(QImage::Format_ARGB32_Premultiplied);
    const int w = img.width(), h = img.height();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = row[x];
            // Rec. 709 luma in 1/256ths (54 + 183 + 19 = 256). Premultiplied channels stay
            // within alpha, and so does their weighted mean.
            const unsigned luma = (54u * qRed(p) + 183u * qGreen(p) + 19u * qBlue(p)) >> 8;
            // Example: premultiplied (alpha 128, red 100, green 50, blue 0) gives luma 56, so red
            // stays 100. Alpha passes through the mask unchanged.
            row[x] = (p & 0xff000000u) | (std::max(luma, static_cast<unsigned>(qRed(p))) << 16);
        }
    }
}

void RedNightEffect::draw(QPainter* painter) {
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (source.isNull()) return;
    QImage img = source.toImage();
    toRedNight(img);
    img.setDevicePixelRatio(source.devicePixelRatio());
    const QTransform was = painter->worldTransform();
    // The image and its offset are in device pixels, so the world transform is cleared for the
    // draw and then put back.
    painter->setWorldTransform(QTransform());
    painter->drawImage(offset, img);
    painter->setWorldTransform(was);
}

} // namespace caelora
