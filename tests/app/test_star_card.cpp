// Picking and the star card over the compiled-in catalogue: Sirius seen from Orlando.
#include "data/catalogue.h"
#include "skylib/calendar.h"
#include "sky/frame.h"
#include "view/pointer.h"
#include "sky/projection.h"
#include "view/sky_painter.h"
#include "app/star_card.h"
#include "data/designations.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

using namespace caelora;

namespace {

// Computes one frame of horizontal star positions for a fixed site and moment; pictureAt aims a
// camera at a chosen star.
struct SiriusSky : ::testing::Test {
    // The catalogue is built once and shared, while each test gets fresh buffers sized to its star
    // count.
    static const Catalogue& cat() {
        static const Catalogue c = loadEmbeddedCatalogue();
        return c;
    }
    int sirius = -1;
    // Holds the per-star arrays that computeFrame fills: hor holds three numbers per star, and
    // vDate is passed to the card for the place of date.
    FrameBuffers buffers{static_cast<std::size_t>(cat().starCount)};
    ViewBox vb{500, 400, 1000, 800, 0};

    void SetUp() override {
        sirius = cat().starLexicon.find("Sirius");
        ASSERT_GE(sirius, 0);
        ViewState s;
        s.lat = 28.54;
        s.lon = -81.38;
        s.jdUT = sky::jdFromCal(2026, 1, 15, 4);  // 23:00 local: Sirius high in the south
        computeFrame(s, cat().starSet, buffers);
    }

    // The camera aimed straight at the star.
    LastPicture pictureAt(int star, double lim) {
        // Each star has three consecutive doubles in hor: the third is the sine of altitude, and
        // azimuth is atan2 of the first over the second.
        const double* h = &buffers.hor[3 * star];
        const double alt = std::asin(h[2]) * 180 / M_PI;
        const double az = std::atan2(h[0], h[1]) * 180 / M_PI;
        // A camera with a 60 degree field. lim is kept as given, and the last field is stars,
        // which one test turns off.
        return LastPicture{Projection::camera(az, alt, 60, vb), lim, true};
    }
};

} // namespace

// Sirius is still caught 18 pixels from the point where it is drawn, but not at 30 pixels.
TEST_F(SiriusSky, BrightStarIsCaughtFromFurtherAway) {
    const LastPicture last = pictureAt(sirius, 4.5);
    EXPECT_EQ(starAt(&last, cat(), buffers.hor, 500, 400), sirius);
    EXPECT_EQ(starAt(&last, cat(), buffers.hor, 518, 400), sirius);  // 18 px off: within Sirius's 21 px
    EXPECT_FALSE(starAt(&last, cat(), buffers.hor, 530, 400));
}

TEST_F(SiriusSky, NothingIsPickedInDaylightOrWithStarsOff) {
    // With a limit of -4.5, as in daylight, even Sirius is neither shown nor picked.
    LastPicture day = pictureAt(sirius, -4.5);
    EXPECT_FALSE(starAt(&day, cat(), buffers.hor, 500, 400));
    EXPECT_FALSE(starShown(&day, cat(), buffers.hor, sirius));
    LastPicture off = pictureAt(sirius, 4.5);
    off.stars = false;
    EXPECT_FALSE(starAt(&off, cat(), buffers.hor, 500, 400));
    // A null picture, as before the first draw, picks nothing.
    EXPECT_FALSE(starAt(nullptr, cat(), buffers.hor, 500, 400));
}

TEST_F(SiriusSky, CardNamesTheStarWithMagnitudeAndPosition) {
    // The last argument says whether the card is pinned; the pinned text must be at least as long
    // as the hover text.
    const QString hover = starCardHtml(cat(), buffers.hor, sirius, false);
    EXPECT_TRUE(hover.contains(">Sirius<"));
    EXPECT_TRUE(hover.contains("mag " + QString::number(cat().stars.mag[sirius], 'f', 2)));
    EXPECT_TRUE(hover.contains(" · alt ")) << hover.toStdString();
    EXPECT_TRUE(hover.contains("° · az "));
    EXPECT_FALSE(hover.contains("<script"));
    const QString pinned = starCardHtml(cat(), buffers.hor, sirius, true);
    EXPECT_GE(pinned.size(), hover.size());
}

// The card sits on its own dark ground; while time runs, a pinned card at the same whole
// degrees keeps its text, and only a new altitude or azimuth (or pinning) rebuilds it.
TEST_F(SiriusSky, PinnedCardHasAGroundAndRebuildsOnlyWhatChanged) {
    QWidget sky;  // a bright sky: the card must cover it with its own ground
    QPalette bright;
    bright.setColor(QPalette::Window, Qt::white);
    sky.setPalette(bright);
    sky.setAutoFillBackground(true);
    sky.resize(1000, 800);
    StarCard card(&sky);
    sky.show();
    card.showStar(cat(), buffers.hor, buffers.vDate, {}, sirius, false, 100, 100, 1000, 800);
    // An unpinned card lets mouse events pass through to the sky; pinning turns that off.
    EXPECT_TRUE(card.testAttribute(Qt::WA_TransparentForMouseEvents));
    const QImage seen = sky.grab().toImage();
    const QPoint under = card.geometry().center() + QPoint(0, card.height() / 2 - 4);  // below the text
    EXPECT_LT(seen.pixelColor(under).lightness(), 80) << "a dark ground, not the sky showing through";

    card.showStar(cat(), buffers.hor, buffers.vDate, {}, sirius, true, 100, 100, 1000, 800);
    EXPECT_FALSE(card.testAttribute(Qt::WA_TransparentForMouseEvents));
    // rebuilds() counts text rebuilds. The 30 frames that follow move the star on screen but keep
    // its altitude and azimuth in the same whole degrees.
    const int afterPin = card.rebuilds();
    const QString text = card.findChild<QLabel*>("starcardbody")->text();
    for (int frame = 0; frame < 30; ++frame) card.showStar(cat(), buffers.hor, buffers.vDate, {}, sirius, true, 100 + frame, 100, 1000, 800);
    EXPECT_EQ(card.rebuilds(), afterPin) << "same star, same whole degrees: nothing rebuilt";
    // The last frame puts the star at x 129, y 100, and the card sits 16 pixels right of and below
    // it, at 145, 116.
    EXPECT_EQ(card.pos(), QPoint(100 + 29 + 16, 116)) << "the card still follows the star";

    ViewState s;
    s.lat = 28.54;
    s.lon = -81.38;
    // An hour later the whole-degree altitude or azimuth changes, so exactly one rebuild follows
    // and the text differs.
    s.jdUT = sky::jdFromCal(2026, 1, 15, 5);  // an hour later: Sirius has moved
    computeFrame(s, cat().starSet, buffers);
    card.showStar(cat(), buffers.hor, buffers.vDate, {}, sirius, true, 100, 100, 1000, 800);
    EXPECT_EQ(card.rebuilds(), afterPin + 1);
    EXPECT_NE(card.findChild<QLabel*>("starcardbody")->text(), text);
}

TEST_F(SiriusSky, CardGivesThePlaceOfDateAndTheDesignation) {
    // Each row gives the star index, Greek letter, number and constellation. designationTexts lays
    // the rows out by star index. It joins the letter and the number with a middle dot, shows the
    // number alone when there is no letter, leaves out a number of 0 and writes a trailing digit
    // as a superscript. Stars with no row get an empty text.
    const std::vector<StarDesignation> table = {{sirius, "α", 9, "CMa"}, {10, "", 12, "Ori"}, {11, "ο1", 0, "CMa"}};
    const std::vector<std::string> texts = designationTexts(table, cat().starCount);
    EXPECT_EQ(texts[static_cast<std::size_t>(sirius)], "α CMa · 9 CMa");
    // Sirius must come before index 10 so that its row cannot collide with the rows for 10 and 11.
    ASSERT_LT(sirius, 10);
    EXPECT_EQ(texts[10], "12 Ori");
    EXPECT_EQ(texts[11], "ο¹ CMa");
    EXPECT_EQ(texts[12], "");

    const QString html = starCardHtml(cat(), buffers.hor, sirius, false, buffers.vDate, texts[static_cast<std::size_t>(sirius)]);
    EXPECT_TRUE(html.contains("α CMa · 9 CMa")) << html.toStdString();
    // Sirius in 2026: RA 6h 46m, Dec −16° 45′ of date.
    EXPECT_TRUE(html.contains("RA 6h 46m ")) << html.toStdString();
    EXPECT_TRUE(html.contains("Dec −16° 4")) << html.toStdString();
    // Without vDate the card gives no right ascension.
    EXPECT_FALSE(starCardHtml(cat(), buffers.hor, sirius, false).contains("RA "));
}
