// The night setting "Red": the filter's arithmetic, and whole sky pictures of the shipped
// catalogue with every layer on, in which no pixel may carry green or blue light.
#include "view/red_night.h"

#include "data/catalogue.h"
#include "skylib/calendar.h"
#include "view/sky_painter.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace caelora;

namespace {

// Whether every pixel is red: green and blue at most a tenth of red (plus rounding).
struct RedCheck {
    bool allRed = true;
    int brightest = 0;
    QString first;  // the first pixel that is not red
};
RedCheck checkRed(const QImage& img) {
    RedCheck c;
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            c.brightest = std::max(c.brightest, qRed(p));
            if (qGreen(p) <= qRed(p) * 0.1 + 1 && qBlue(p) <= qRed(p) * 0.1 + 1) continue;
            if (c.allRed) c.first = QString("(%1, %2) is %3").arg(x).arg(y).arg(QColor(p).name());
            c.allRed = false;
        }
    return c;
}

} // namespace

TEST(RedNight, KeepsTheBrightnessInTheRedChannel) {
    struct Case {
        QRgb in;
        QRgb out;  // premultiplied
    };
    const Case cases[] = {
        {qRgba(255, 255, 255, 255), qRgba(255, 0, 0, 255)},
        {qRgba(0, 0, 0, 255), qRgba(0, 0, 0, 255)},
        {qRgba(0, 0, 255, 255), qRgba(18, 0, 0, 255)},   // blue is dim to the eye
        {qRgba(0, 255, 0, 255), qRgba(182, 0, 0, 255)},  // green is bright
        {qRgba(200, 0, 0, 255), qRgba(200, 0, 0, 255)},   // red stays red
        {qRgba(255, 140, 85, 255), qRgba(255, 0, 0, 255)},  // a red star's red is its brightest
        {qRgba(100, 100, 100, 128), qRgba(100, 0, 0, 128)},  // premultiplied: stays within alpha
    };
    for (const Case& c : cases) {
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        img.setPixel(0, 0, c.in);
        toRedNight(img);
        EXPECT_EQ(img.pixel(0, 0), c.out) << std::hex << c.in;
        toRedNight(img);  // a second time changes nothing
        EXPECT_EQ(img.pixel(0, 0), c.out) << std::hex << c.in;
    }
    QImage rgb(2, 1, QImage::Format_RGB888);  // another format is converted
    rgb.fill(QColor(255, 255, 255));
    toRedNight(rgb);
    EXPECT_EQ(rgb.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(rgb.pixel(1, 0), qRgba(255, 0, 0, 255));
}

// Jerusalem, 2024 March 25: a night with the Moon up, and the following sunrise; camera and
// dome, every layer on, the picture of the program's drawing pass.
TEST(RedNight, NoPixelOfASkyPictureIsAnythingButRed) {
    Catalogue cat = loadEmbeddedCatalogue();
    ViewState st;
    st.lat = 31.78;
    st.lon = 35.21;
    st.az = 120;
    st.alt = 30;
    LayerSet layers;
    for (const LayerInfo& L : LAYERS) layers.*L.flag = true;
    layers.dstars = false;
    FrameBuffers buffers(static_cast<std::size_t>(cat.starCount));
    ViewWide wide;
    wide.width = 480;
    wide.height = 320;
    wide.trueBlack = wide.redNight = true;
    struct Case {
        const char* what;
        Proj proj;
        double utHours;
    };
    const Case cases[] = {
        {"camera at night", Proj::camera, 19},
        {"dome at night", Proj::dome, 19},
        {"camera at sunrise", Proj::camera, 3.7},
    };
    for (const Case& c : cases) {
        SkyPainter sp;
        ViewBox vb;
        st.proj = c.proj;
        st.fov = c.proj == Proj::dome ? 170 : 100;
        st.jdUT = sky::jdFromCal(2024, 3, 25, c.utHours);
        drawPass(sp, st, layers, wide, cat, buffers, vb, {}, {}, 0);
        const RedCheck r = checkRed(sp.surface());
        EXPECT_TRUE(r.allRed) << c.what << ": " << r.first.toStdString();
        EXPECT_GT(r.brightest, 150) << c.what << ": the picture shows something";
    }

    // A fade from the night-blue picture into the red one is red throughout.
    SkyPainter sp;
    ViewBox vb;
    st.proj = Proj::camera;
    wide.trueBlack = wide.redNight = false;
    drawPass(sp, st, layers, wide, cat, buffers, vb, {}, {}, 0);
    EXPECT_FALSE(checkRed(sp.surface()).allRed);
    ASSERT_TRUE(sp.startCrossfade(0, 300));
    wide.trueBlack = wide.redNight = true;
    const DrawOutcome out = drawPass(sp, st, layers, wide, cat, buffers, vb, {}, {}, 100);
    EXPECT_TRUE(out.again);
    EXPECT_TRUE(checkRed(sp.surface()).allRed) << checkRed(sp.surface()).first.toStdString();
}
