// Eclipse searches: the eclipses history and the checked scenes rest on, by date and kind
// (Espenak & Meeus, NASA Five Millennium Canons of solar and lunar eclipses), their contacts
// in order, a year's list, the local view, and bad input at the edges of the range.
#include "calendar_cases.h"
#include "skylib/eclipses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMinute = 1.0 / 1440;  // days
constexpr double kSecond = 1.0 / 86400;

using testcal::kJerusalemLat;
using testcal::kJerusalemLon;

struct KnownEclipse {
    const char* source;
    int Y, M, D;  // TT date of greatest eclipse, as the canons give it (Julian before 1582)
    sky::Body body;
    const char* kind;
};

// NASA Five Millennium Canons (Espenak & Meeus 2006, 2009), by date of greatest eclipse.
constexpr KnownEclipse KNOWN[] = {
    {"763 BC, the Assyrian eponym eclipse (Nineveh)", -762, 6, 15, sky::Body::Sun, "total"},
    {"585 BC, the eclipse of Thales", -584, 5, 28, sky::Body::Sun, "total"},
    {"4 BC, before Herod's death", -3, 3, 13, sky::Body::Moon, "partial"},
    {"1 BC, the other candidate for Herod", 0, 1, 10, sky::Body::Moon, "total"},
    {"AD 33, the Moon rises eclipsed", 33, 4, 3, sky::Body::Moon, "partial"},
    {"2014, the Passover eclipse", 2014, 4, 15, sky::Body::Moon, "total"},
    {"2015, the Tabernacles eclipse", 2015, 9, 28, sky::Body::Moon, "total"},
    {"2017, the Great American eclipse", 2017, 8, 21, sky::Body::Sun, "total"},
    {"2024, across North America", 2024, 4, 8, sky::Body::Sun, "total"},
};

TEST(Eclipses, KnownEclipsesByDateAndKind) {
    for (const KnownEclipse& k : KNOWN) {
        SCOPED_TRACE(k.source);
        const double from = sky::jdFromCal(k.Y, k.M, k.D) - 3;
        double peak = 0;
        std::string kind;
        if (k.body == sky::Body::Moon) {
            const sky::LunarEclipseEvent e = sky::lunarEclipseAfter(from);
            peak = e.peakTT;
            kind = sky::lunarKindName(e.kind);
        } else {
            const sky::SolarEclipseEvent e = sky::solarEclipseAfter(from);
            peak = e.peakTT;
            kind = sky::solarKindName(e.kind);
        }
        const sky::CivilDate d = sky::calFromJd(peak);
        EXPECT_EQ(d.Y, k.Y);
        EXPECT_EQ(d.M, k.M);
        EXPECT_EQ(d.D, k.D);
        EXPECT_EQ(kind, k.kind);
    }
}

// Contacts follow one another, magnitudes match the kind, and the TT of greatest eclipse is
// its UT plus Delta T; searching back from after an eclipse finds the same one.
TEST(Eclipses, ContactsInOrderAndSearchBothWays) {
    const sky::LunarEclipseEvent l = sky::lunarEclipseAfter(sky::jdFromCal(2014, 4, 1));
    ASSERT_TRUE(l.u1 && l.u2 && l.u3 && l.u4);
    EXPECT_LT(l.p1, *l.u1);
    EXPECT_LT(*l.u1, *l.u2);
    EXPECT_LT(*l.u2, l.peakUT);
    EXPECT_LT(l.peakUT, *l.u3);
    EXPECT_LT(*l.u3, *l.u4);
    EXPECT_LT(*l.u4, l.p4);
    EXPECT_GE(l.umbralMag, 1.0);
    EXPECT_GT(l.penumbralMag, l.umbralMag);
    EXPECT_NEAR((l.peakTT - l.peakUT) * 86400, sky::deltaT(sky::yearOfJd(l.peakUT)), 1e-3);
    // The total phase of 15 April 2014 lasted 78 minutes (NASA).
    EXPECT_NEAR((*l.u3 - *l.u2) / kMinute, 78, 3);
    EXPECT_NEAR(sky::lunarEclipseBefore(l.peakUT + 20).peakUT, l.peakUT, kSecond);

    const sky::SolarEclipseEvent s = sky::solarEclipseAfter(sky::jdFromCal(2024, 3, 1));
    EXPECT_NEAR(sky::solarEclipseBefore(s.peakUT + 20).peakUT, s.peakUT, kSecond);
    EXPECT_TRUE(s.central);
    EXPECT_GT(s.magnitude, 1.0);
    // Greatest eclipse near Nazas, Durango: 25.3° N, 104.1° W, gamma 0.343 (NASA).
    EXPECT_NEAR(s.lat, 25.3, 0.5);
    EXPECT_NEAR(s.lon, -104.1, 0.5);
    EXPECT_NEAR(s.gamma, 0.343, 0.005);
}

TEST(Eclipses, YearList2024) {
    const std::vector<sky::EclipseEntry> y = sky::eclipsesOfYear(2024);
    struct Row {
        sky::Body body;
        int M, D;
    };
    // 25 March penumbral, 8 April total, 18 September partial, 2 October annular.
    const Row want[] = {{sky::Body::Moon, 3, 25}, {sky::Body::Sun, 4, 8}, {sky::Body::Moon, 9, 18}, {sky::Body::Sun, 10, 2}};
    ASSERT_EQ(y.size(), std::size(want));
    for (std::size_t i = 0; i < y.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(y[i].body, want[i].body);
        const sky::CivilDate d = sky::calFromJd(y[i].peakUT);
        EXPECT_EQ(d.M, want[i].M);
        EXPECT_EQ(d.D, want[i].D);
    }
    EXPECT_EQ(y[3].solar->kind, sky::SolarKind::Annular);
    EXPECT_EQ(y[0].lunar->kind, sky::LunarKind::Penumbral);
}

// 3 April AD 33 at Jerusalem: the umbral phase began with the Moon below the horizon and was
// still under way when it rose.
TEST(Eclipses, MoonRisesEclipsedAtJerusalemAD33) {
    const sky::LunarEclipseEvent e = sky::lunarEclipseAfter(sky::jdFromCal(33, 4, 1));
    const sky::LocalLunarEclipse l = sky::localLunarCircumstances(e, kJerusalemLat, kJerusalemLon);
    ASSERT_TRUE(l.u1 && l.u4);
    EXPECT_FALSE(l.u1->up());
    EXPECT_TRUE(l.u4->up());
    EXPECT_TRUE(l.seen);
}

// 8 April 2024 from New York: about 90% of the Sun covered (NASA: magnitude 0.90), the Sun up.
TEST(Eclipses, LocalSolarCircumstances) {
    const sky::LocalSolarEclipse l = sky::localSolarEclipseAfter(sky::jdFromCal(2024, 3, 1), 40.71, -74.01);
    EXPECT_EQ(sky::calFromJd(l.max.jdUT).D, 8);
    EXPECT_NEAR(l.magnitude, 0.90, 0.02);
    EXPECT_TRUE(l.seen && l.first.up() && l.last.up());
    EXPECT_FALSE(l.total);
    EXPECT_LT(l.first.jdUT, l.max.jdUT);
    EXPECT_LT(l.max.jdUT, l.last.jdUT);
    // From Dallas, inside the path: total (NASA: 3 min 51 s). The sky draws the Moon's disc at
    // its size seen from the Earth's centre, 1.6% smaller than from Dallas with the Moon 65° up,
    // which takes about 0.7 min off totality; the list keeps the sky's geometry.
    const auto dallas = sky::localSolarCircumstances(l.global, 32.78, -96.80);
    ASSERT_TRUE(dallas);
    EXPECT_TRUE(dallas->total);
    ASSERT_TRUE(dallas->secondContact && dallas->thirdContact);
    EXPECT_NEAR((dallas->thirdContact->jdUT - dallas->secondContact->jdUT) / kMinute, 3.8 - 0.7, 0.3);
    EXPECT_DOUBLE_EQ(dallas->obscuration, 1.0);
    // From Tokyo it happens below the horizon; from Cape Town the Moon's shadow misses.
    const auto tokyo = sky::localSolarCircumstances(l.global, 35.68, 139.69);
    ASSERT_TRUE(tokyo);
    EXPECT_FALSE(tokyo->seen);
    EXPECT_FALSE(sky::localSolarCircumstances(l.global, -33.92, 18.42));
}

TEST(Eclipses, BadInputAndTheEndsOfTheRange) {
    struct Case {
        const char* what;
        void (*call)();
        const char* message;
    };
    const Case cases[] = {
        {"NaN", [] { sky::lunarEclipseAfter(kNaN); }, "date out of range"},
        {"after the range", [] { sky::solarEclipseAfter(sky::ECLIPSE_JD_LAST + 1); }, "date out of range"},
        {"before the range", [] { sky::solarEclipseBefore(sky::ECLIPSE_JD_FIRST - 1); }, "date out of range"},
        {"latitude 91", [] { sky::localSolarEclipseAfter(2460000.5, 91, 0); }, "not a place"},
        {"longitude NaN", [] { sky::nextEclipseSeenFrom(2460000.5, 0, kNaN); }, "not a place"},
        {"year 12801", [] { sky::eclipsesOfYear(12801); }, "date out of range"},
        {"search off the end", [] { sky::lunarEclipseAfter(sky::ECLIPSE_JD_LAST - 0.1); }, "none before AD 12,800"},
        {"search off the end, seen", [] { sky::localSolarEclipseAfter(sky::ECLIPSE_JD_LAST - 0.1, 0, 0); }, "none before AD 12,800"},
        {"search off the start", [] { sky::solarEclipseBefore(sky::ECLIPSE_JD_FIRST + 0.1); }, "none after 13,001 BC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const sky::SkyError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The first and last years of the range have their eclipses.
    EXPECT_FALSE(sky::eclipsesOfYear(-13000).empty());
    EXPECT_FALSE(sky::eclipsesOfYear(12800).empty());
}

// A span searched in pieces finds what one search finds, and nothing where none is seen.
TEST(Eclipses, SeenFromHereInPieces) {
    const double from = sky::jdFromCal(2024, 1, 1);
    const sky::SeenEclipse whole = sky::nextEclipseSeenFrom(from, kJerusalemLat, kJerusalemLon);
    std::optional<sky::SeenEclipse> piece;
    for (double a = from; !piece; a += 30) piece = sky::eclipseSeenWithin(a, a + 30, kJerusalemLat, kJerusalemLon);
    EXPECT_NEAR(piece->peakUT(), whole.peakUT(), kSecond);
    const sky::SeenEclipse back = sky::previousEclipseSeenFrom(whole.peakUT() + 1e-6, kJerusalemLat, kJerusalemLon);
    EXPECT_NEAR(back.peakUT(), whole.peakUT(), kSecond);
}

} // namespace
