#include "view/crossfade.h"
#include "view/primitives.h"
#include "sky/projection.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

using namespace caelora;

namespace {

QImage blank(int w = 200, int h = 100) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

bool anyInk(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) != 0) return true;
    return false;
}

// A paint device that keeps the paths drawn on it, in device coordinates, so that a test can
// look at the lines themselves rather than at pixels.
class PathRecorder : public QPaintDevice {
public:
    PathRecorder(int w, int h) : w_(w), h_(h) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<QPainterPath>& paths() const { return engine_.paths; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return w_;
        case PdmHeight: return h_;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& s) override {
            if (s.state() & DirtyTransform) transform = s.transform();
        }
        void drawPath(const QPainterPath& path) override { paths.push_back(transform.map(path)); }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        Type type() const override { return User; }
        QTransform transform;
        std::vector<QPainterPath> paths;
    };
    int w_, h_;
    mutable Engine engine_;
};

} // namespace

TEST(Rgb, TruncatesChannels) {
    const QColor c = rgb(12.9, 200.99, 0.5, 0.5);
    EXPECT_EQ(c.red(), 12);
    EXPECT_EQ(c.green(), 200);
    EXPECT_EQ(c.blue(), 0);
    EXPECT_NEAR(c.alphaF(), 0.5, 0.01);
}

TEST(Polyline, NothingWhenNoSampleProjects) {
    QImage img = blank();
    LabelCache labels;
    const Projection cam = Projection::camera(0, 0, 90, {100, 50, 200, 100, 0});
    {
        QPainter p(&img);
        Canvas c{p, 200, 100, 1, labels};
        // A circle behind the camera: no sample is drawable.
        polyline(c, [](double t, sky::Vec3& h) { h = hv(0, 150 + 60 * t); return true; }, 40,
                 Qt::white, 1, 1, cam);
        // A sampler with no points at all.
        polyline(c, [](double, sky::Vec3&) { return false; }, 40, Qt::white, 1, 1, cam);
    }
    EXPECT_FALSE(anyInk(img));
}

TEST(Polyline, LiftsThePenWhereTheCurveWrapsAcrossTheView) {
    // The horizon through a 170° camera: its samples run off the right edge, go behind the
    // camera and come back from the left. Joined, the last point on the right and the first
    // on the left would make a line across the whole view (the horizon projects straight, so
    // the pixels could not tell); the pen must lift instead, and every line stays short.
    PathRecorder rec(400, 200);
    LabelCache labels;
    const Projection cam = Projection::camera(0, -10, 170, {200, 100, 400, 200, 0});
    {
        QPainter p(&rec);
        Canvas c{p, 400, 200, 1, labels};
        polyline(c, [](double t, sky::Vec3& h) { h = hv(0, 360 * t); return true; }, 120, Qt::white, 1,
                 1, cam);
    }
    ASSERT_EQ(rec.paths().size(), 1u);
    const QPainterPath& path = rec.paths()[0];
    int runs = 0, lines = 0;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            ++runs;
            continue;
        }
        ASSERT_TRUE(e.isLineTo()) << i;
        ++lines;
        const QPainterPath::Element from = path.elementAt(i - 1);
        EXPECT_LT(std::abs(e.x - from.x), 200) << "a line crosses the view, from x " << from.x << " to " << e.x;
    }
    EXPECT_GE(runs, 2) << "the pen never lifted";
    EXPECT_GT(lines, 40) << "the visible half of the horizon is drawn";
}

TEST(Labels, CachedPerTextFontColourAndDpr) {
    LabelCache cache;
    const QFont f = skyFont(Face::grotesk, 12, 500);
    const auto& a = cache.get(QStringLiteral("Vega"), f, qRgb(1, 2, 3), 3, 1);
    EXPECT_GT(a.advance, 10);
    EXPECT_FALSE(a.image.isNull());
    cache.get(QStringLiteral("Vega"), f, qRgb(1, 2, 3), 3, 1);
    EXPECT_EQ(cache.size(), 1);
    const auto& hi = cache.get(QStringLiteral("Vega"), f, qRgb(1, 2, 3), 3, 2);
    EXPECT_EQ(cache.size(), 2);
    EXPECT_DOUBLE_EQ(hi.image.devicePixelRatio(), 2);
    cache.get(QStringLiteral("Vega"), skyFont(Face::grotesk, 12, 700), qRgb(1, 2, 3), 3, 1);
    EXPECT_EQ(cache.size(), 3);
}

TEST(Labels, TextHasItsDarkShadowAroundIt) {
    QImage img(120, 40, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(100, 100, 100));
    LabelCache labels;
    {
        QPainter p(&img);
        Canvas c{p, 120, 40, 1, labels};
        text(c, QStringLiteral("Deneb"), 10, 25, Qt::white, 16, 700);
    }
    int bright = 0, dark = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            const int v = qGray(img.pixel(x, y));
            bright += v > 200;
            dark += v < 85;  // darker than the grey ground: the shadow
        }
    EXPECT_GT(bright, 20);
    EXPECT_GT(dark, 20);
}

TEST(Crossfade, SmoothstepFromTheLastPicture) {
    Crossfade xf;
    EXPECT_DOUBLE_EQ(xf.opacityAt(0), 0);  // nothing fades at start
    EXPECT_FALSE(xf.start(QImage(), 0));   // no surface yet

    QImage old(10, 10, QImage::Format_ARGB32_Premultiplied);
    old.fill(Qt::white);
    ASSERT_TRUE(xf.start(old, 1000, 700));
    EXPECT_DOUBLE_EQ(xf.opacityAt(1000), 1);
    EXPECT_DOUBLE_EQ(xf.opacityAt(1350), 0.5);  // x = 0.5: 0.25 * 2
    EXPECT_DOUBLE_EQ(xf.opacityAt(1700), 0);

    QImage now(10, 10, QImage::Format_ARGB32_Premultiplied);
    now.fill(Qt::black);
    {
        QPainter p(&now);
        EXPECT_TRUE(xf.draw(p, 1350));
    }
    EXPECT_NEAR(qRed(now.pixel(5, 5)), 128, 2);

    // A fade started during another starts from the picture as it now stands.
    ASSERT_TRUE(xf.start(now, 1350, 300));
    QImage next(10, 10, QImage::Format_ARGB32_Premultiplied);
    next.fill(Qt::black);
    {
        QPainter p(&next);
        EXPECT_TRUE(xf.draw(p, 1350));
        EXPECT_FALSE(xf.draw(p, 1650));
    }
    EXPECT_NEAR(qRed(next.pixel(5, 5)), 128, 2);
}

// Zoomed to a 1° camera, the Sun's path and a small circle of altitude cross the view: each is
// drawn across it, smooth (short steps) and clipped near its edges, though their samples lie
// degrees apart, thousands of pixels outside.
TEST(Polyline, CrossesANarrowFieldSmoothlyAndClipped) {
    for (const double alt : {0.0, 30.0}) {
        PathRecorder rec(400, 200);
        LabelCache labels;
        const Projection cam = Projection::camera(100, alt, 1, {200, 100, 400, 200, 0});
        {
            QPainter p(&rec);
            Canvas c{p, 400, 200, 1, labels};
            polyline(c, [alt](double t, sky::Vec3& h) { h = hv(alt, 360 * t); return true; }, 120, Qt::white, 1, 1, cam);
        }
        ASSERT_EQ(rec.paths().size(), 1u) << alt;
        const QPainterPath& path = rec.paths()[0];
        double minX = 1e9, maxX = -1e9;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            EXPECT_GE(e.x, -LINE_MARGIN - 1e-6) << alt;
            EXPECT_LE(e.x, 400 + LINE_MARGIN + 1e-6) << alt;
            EXPECT_NEAR(e.y, 100, alt == 0 ? 0.5 : 2) << "the circle runs through the view's middle, alt " << alt;
            minX = std::min(minX, e.x);
            maxX = std::max(maxX, e.x);
            if (e.isLineTo()) EXPECT_LT(std::abs(e.x - path.elementAt(i - 1).x), 30) << alt;
        }
        EXPECT_LT(minX, 0) << alt;
        EXPECT_GT(maxX, 400) << alt;
    }
}

TEST(ClipSegment, KeepsThePartInsideTheBox) {
    double x1 = -100, y1 = 50, x2 = 500, y2 = 50;
    ASSERT_TRUE(clipSegment(x1, y1, x2, y2, 0, 0, 400, 200));
    EXPECT_DOUBLE_EQ(x1, 0);
    EXPECT_DOUBLE_EQ(x2, 400);
    double a = -100, b = -100, c = -50, d = -10;
    EXPECT_FALSE(clipSegment(a, b, c, d, 0, 0, 400, 200));
    double p = 10, q = 10, r = 20, s = 30;
    ASSERT_TRUE(clipSegment(p, q, r, s, 0, 0, 400, 200));
    EXPECT_EQ(std::tuple(p, q, r, s), std::tuple(10.0, 10.0, 20.0, 30.0));
}
