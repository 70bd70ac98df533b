// The card of the Sun, the Moon and the planets against the engine's own members, and picking
// a body under the pointer, over Jerusalem on 25 March 2024 at 18:00 UT (the Moon risen just
// after full, Jupiter low in the west).
#include "app/body_card.h"

#include "data/catalogue.h"
#include "sky/frame.h"
#include "sky/projection.h"
#include "sky/state.h"
#include "skylib/appearance.h"
#include "skylib/calendar.h"
#include "skylib/events.h"
#include "skylib/stars.h"
#include "view/pointer.h"
#include "view/sky_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace caelora;

namespace {

const Catalogue& cat() {
    static const Catalogue c = loadEmbeddedCatalogue();
    return c;
}

struct JerusalemNight : ::testing::Test {
    ViewState s;
    FrameBuffers buffers{static_cast<std::size_t>(cat().starCount)};
    SkyFrame fr;

    void SetUp() override {
        s.lat = 31.78;
        s.lon = 35.21;
        s.tz = 2;
        s.tzmode = TzMode::clock;
        s.jdUT = sky::jdFromCal(2024, 3, 25, 18);
        fr = computeFrame(s, cat().starSet, buffers);
    }
};

double angle(const sky::Vec3& a, const sky::Vec3& b) {
    return std::acos(std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0, 1.0)) * sky::R2D;
}

} // namespace

TEST_F(JerusalemNight, MoonAndJupiterCardsHoldTheEnginesValues) {
    const sky::BodySet engine = sky::bodies(fr.jdTT);
    const sky::BodyPosition& sun = engine[sky::Body::Sun];
    for (sky::Body b : {sky::Body::Moon, sky::Body::Jupiter}) {
        const std::string name(sky::BODY_NAMES[static_cast<std::size_t>(b)]);
        const BodyFacts f = bodyFacts(b, fr, cat(), buffers.vDate, sky::MonthRule::Fixed);
        const sky::BodyPosition& e = engine[b];
        const sky::RaDec rd = sky::raDecDeg(e.v);
        EXPECT_NEAR(f.ra, rd.ra, 1e-9) << name;
        EXPECT_NEAR(f.dec, rd.dec, 1e-9) << name;
        EXPECT_NEAR(f.distAu, e.dist, 1e-12) << name;
        EXPECT_NEAR(f.elongation, angle(e.v, sun.v), 1e-9) << name;
        const sky::RiseSet rs = sky::riseSet(b, s.jdUT, s.lat, s.lon);
        EXPECT_EQ(f.riseSet.rise, rs.rise) << name;
        EXPECT_EQ(f.riseSet.set, rs.set) << name;
        ASSERT_TRUE(f.lit) << name;
        EXPECT_FALSE(f.sign.empty()) << name;
        const QString html = bodyCardHtml(f, s);
        EXPECT_TRUE(html.contains(">" + QString::fromStdString(name) + "<")) << name;
        EXPECT_TRUE(html.contains("RA " + raText(rd.ra) + " · Dec " + decText(rd.dec))) << html.toStdString();
        EXPECT_TRUE(html.contains("rises ") && html.contains("sets ")) << html.toStdString();
        if (b == sky::Body::Moon) {
            // Topocentric altitude, the engine's own; km from the Earth's centre.
            EXPECT_NEAR(f.alt, sky::moonAltAt(s.jdUT, s.lat, s.lon), 0.01);
            EXPECT_NEAR(f.distKm, e.km, 1e-6);
            EXPECT_TRUE(html.contains(" km")) << html.toStdString();
            // Just past full: almost all lit, the lit fraction near (1 - cos elongation) / 2.
            EXPECT_NEAR(*f.lit, (1 - std::cos(f.elongation * sky::D2R)) / 2, 0.005);
            EXPECT_GT(*f.lit, 0.95);
            // The day under the rule asked for, which the card names.
            const auto day = sky::hebrewDate(sky::MonthRule::Fixed, s.jdUT, s.lat, s.lon);
            ASSERT_TRUE(day && f.moonDay);
            EXPECT_EQ(f.moonDay->day, day->day);
            EXPECT_TRUE(html.contains("day " + QString::number(day->day) + " of " + QString::fromStdString(day->name)))
                << html.toStdString();
            EXPECT_TRUE(html.contains("fixed")) << html.toStdString();
        } else {
            const sky::AltAz aa = sky::altAzDeg(sky::toHorizon(e.v, fr.lst, s.lat));
            EXPECT_NEAR(f.alt, aa.alt, 1e-9);
            EXPECT_NEAR(f.az, aa.az, 1e-9);
            EXPECT_TRUE(html.contains(" AU")) << html.toStdString();
            EXPECT_GT(*f.lit, 0.99);  // an outer planet is always nearly full
            EXPECT_FALSE(f.moonDay);
        }
        // Every card gives the body's magnitude and angular size, as the engine computes them.
        const sky::Appearance look = sky::appearanceOf(b, e.v, e.dist, sun.v, sun.dist, fr.jdTT);
        EXPECT_NEAR(f.magnitude, look.magnitude, 1e-9) << name;
        EXPECT_NEAR(f.diameterArcsec, look.diameterArcsec, 1e-9) << name;
        EXPECT_TRUE(html.contains(brightnessText(look.magnitude, look.diameterArcsec))) << html.toStdString();
    }
    // The Sun has neither elongation nor phase.
    const BodyFacts sunCard = bodyFacts(sky::Body::Sun, fr, cat(), buffers.vDate, s.monthRule);
    EXPECT_FALSE(sunCard.lit);
    EXPECT_FALSE(bodyCardHtml(sunCard, s).contains("from the Sun"));
    EXPECT_TRUE(bodyCardHtml(sunCard, s).contains("magnitude −26.7 · ")) << bodyCardHtml(sunCard, s).toStdString();
}

// The card's brightness line: a true minus, one decimal, arcseconds for a planet and minutes
// of arc for the Sun and the Moon.
TEST(BodyCard, BrightnessText) {
    EXPECT_EQ(brightnessText(-4.38, 38.21), "magnitude −4.4 · 38.2″ across");
    EXPECT_EQ(brightnessText(0.74, 17.6), "magnitude 0.7 · 17.6″ across");
    EXPECT_EQ(brightnessText(-0.04, 17.6), "magnitude 0.0 · 17.6″ across");
    EXPECT_EQ(brightnessText(-12.73, 1865), "magnitude −12.7 · 31.1′ across");
}

TEST_F(JerusalemNight, RiseSetCacheSearchesAgainOnlyWhenTheAnswersChange) {
    RiseSetCache cache;
    const sky::RiseSet first = cache.get(sky::Body::Moon, s.jdUT, s.lat, s.lon);
    ASSERT_TRUE(first.rise && first.set);
    const double soon = std::min(*first.rise, *first.set);
    // Before the first event the answers stand; past it they move on. A search from another
    // moment bisects to the same events within a second.
    for (double jd : {s.jdUT + 0.001, soon - 1e-4, soon + 1e-4, s.jdUT - 0.5}) {
        const sky::RiseSet want = sky::riseSet(sky::Body::Moon, jd, s.lat, s.lon);
        const sky::RiseSet got = cache.get(sky::Body::Moon, jd, s.lat, s.lon);
        ASSERT_TRUE(got.rise && got.set && want.rise && want.set) << jd;
        EXPECT_NEAR(*got.rise, *want.rise, 1.0 / 86400) << jd;
        EXPECT_NEAR(*got.set, *want.set, 1.0 / 86400) << jd;
    }
}

TEST_F(JerusalemNight, ABodyIsPickedByItsPointBeforeAnyStar) {
    const BodyRec& jup = fr.bodies[sky::Body::Jupiter];
    ASSERT_GT(jup.alt, 0);
    const ViewBox vb{500, 400, 1000, 800, 0};
    const LastPicture last{Projection::camera(jup.az, jup.alt, 60, vb), 4.5, true};
    EXPECT_EQ(bodyAt(&last, fr.bodies, 500, 400, true), sky::Body::Jupiter);
    EXPECT_EQ(bodyAt(&last, fr.bodies, 510, 404, true), sky::Body::Jupiter);
    EXPECT_FALSE(bodyAt(&last, fr.bodies, 530, 400, true));
    EXPECT_FALSE(bodyAt(&last, fr.bodies, 500, 400, false));  // the bodies were not drawn
    EXPECT_FALSE(bodyAt(nullptr, fr.bodies, 500, 400, true));
}
