#include "view/crossfade.h"
#include "view/primitives.h"
#include "sky/projection.h"

#include <QPainter>
#include <gtest/gtest.h>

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
    // The horizon through a 170° camera: samples behind break the curve into runs that
    // never join across the view.
    QImage img = blank(400, 200);
    LabelCache labels;
    const Projection cam = Projection::camera(0, -10, 170, {200, 100, 400, 200, 0});
    {
        QPainter p(&img);
        Canvas c{p, 400, 200, 1, labels};
        polyline(c, [](double t, sky::Vec3& h) { h = hv(0, 360 * t); return true; }, 120, Qt::white, 1,
                 1, cam);
    }
    EXPECT_TRUE(anyInk(img));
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
