// A diagram picture made the way the drawing pass makes it: the frame of the state's moment,
// the view box of the whole surface, the view's prepare on this thread, then its paint.
#pragma once

#include "data/catalogue.h"
#include "sky/frame.h"
#include "view/diagram_view.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace viewstest {

inline caelora::Catalogue& catalogue() {
    static caelora::Catalogue c = caelora::loadEmbeddedCatalogue();
    return c;
}

// 2024 March 20, 03:06 UT: the March equinox.
inline constexpr double kEquinoxJd = 2460389.5 + (3 + 6.0 / 60) / 24;

struct Picture {
    caelora::ViewState state;
    caelora::LayerSet layers;
    caelora::ViewWide wide;
    double width = 1000, height = 700, dpr = 1;
    bool withCatalogue = true;
    mutable caelora::FrameBuffers buffers;  // the stars of date of the last scene

    Picture() {
        state.jdUT = kEquinoxJd;
        state.lat = 31.7;
        state.lon = 35.2;
        state.az = 180;
        state.alt = 30;
        state.fov = 100;
    }

    caelora::DiagramScene scene() const {
        caelora::Catalogue& cat = catalogue();
        if (buffers.vDate.size() != 3 * static_cast<std::size_t>(cat.starCount))
            buffers = caelora::FrameBuffers(static_cast<std::size_t>(cat.starCount));
        const caelora::SkyFrame fr = caelora::computeFrame(state, cat.starSet, buffers);
        caelora::ViewBox vb;
        caelora::updateViewBox(vb, width, height);
        return {state, layers, wide, fr, vb, width, height, dpr, withCatalogue ? &cat : nullptr, 0, {}, buffers.vDate};
    }
};

// Prepares and paints `scene` onto a fresh surface (black before the view paints).
inline QImage paintScene(caelora::DiagramView& view, caelora::DiagramScene& scene) {
    scene.model = view.prepare(scene);
    QImage img(static_cast<int>(std::lround(scene.width * scene.dpr)), static_cast<int>(std::lround(scene.height * scene.dpr)),
               QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(scene.dpr);
    img.fill(Qt::black);
    QPainter p(&img);
    view.paint(p, scene);
    p.end();
    return img;
}

inline QImage paint(caelora::DiagramView& view, const Picture& pic) {
    caelora::DiagramScene s = pic.scene();
    return paintScene(view, s);
}

// Pixels within `tol` of `colour` in every channel, inside `area`.
inline int countNear(const QImage& img, QColor colour, int tol, QRect area) {
    int n = 0;
    area = area.intersected(img.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tol && std::abs(c.green() - colour.green()) <= tol &&
                std::abs(c.blue() - colour.blue()) <= tol)
                ++n;
        }
    return n;
}

// Every pixel of the image is `colour`.
inline bool allPixels(const QImage& img, QColor colour) {
    return countNear(img, colour, 0, img.rect()) == img.width() * img.height();
}

} // namespace viewstest
