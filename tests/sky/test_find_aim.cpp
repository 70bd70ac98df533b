// Where a found object stands and when a star below the horizon rises: the rise search against
// the closed form of the hour angle of rising (Meeus, 2nd ed., eq. 15.1), and the Find notes
// over the shipped catalogue.
#include "sky/find_aim.h"
#include "sky/rise_search.h"

#include "data/catalogue.h"
#include "sky/frame.h"
#include "skylib/calendar.h"
#include "skylib/precession.h"
#include "skylib/stars.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace caelora;

namespace {

constexpr double kSecond = 1.0 / 86400;           // days
constexpr double SIDEREAL_DEG_PER_DAY = 360.985647;

sky::Vec3 fromRaDec(double raDeg, double decDeg) {
    const double r = raDeg * sky::D2R, d = decDeg * sky::D2R;
    return {std::cos(d) * std::cos(r), std::cos(d) * std::sin(r), std::sin(d)};
}

double lstDeg(double jd, double lon) { return sky::norm360(sky::gmstDeg(jd) + lon); }

// The rise from the closed form: hour angle H0 with cos H0 = -tan(lat) tan(dec), reached when
// the sidereal time is ra - H0; two corrections with the true sidereal time.
double closedFormRise(double raDeg, double decDeg, double lat, double lon, double jd0) {
    const double H0 = std::acos(-std::tan(lat * sky::D2R) * std::tan(decDeg * sky::D2R)) * sky::R2D;
    double jd = jd0 + sky::norm360(raDeg - H0 - lstDeg(jd0, lon)) / SIDEREAL_DEG_PER_DAY;
    for (int k = 0; k < 2; ++k) jd += sky::wrap180(raDeg - H0 - lstDeg(jd, lon)) / SIDEREAL_DEG_PER_DAY;
    return jd;
}

const Catalogue& shipped() {
    static const Catalogue cat = loadEmbeddedCatalogue();
    return cat;
}

// The star buffers of the last frameOf.
FrameBuffers& bufs() {
    static FrameBuffers b(static_cast<std::size_t>(shipped().starCount));
    return b;
}

ViewState jerusalem(double jdUT) {
    ViewState s;
    s.lat = 31.78;
    s.lon = 35.21;
    s.tz = 3;
    s.jdUT = jdUT;
    return s;
}

SkyFrame frameOf(const ViewState& s) {
    return computeFrame(s, shipped().starSet, bufs());
}

int starNamed(const char* name) { return shipped().starLexicon.find(name); }

} // namespace

TEST(RiseSearch, AgreesWithTheClosedFormToASecond) {
    struct Case {
        const char* what;
        double ra, dec, lat, lon;
    };
    const Case cases[] = {
        {"Arcturus-like over Jerusalem", 213.9, 19.2, 31.78, 35.21},
        {"Canopus-like over Cape Town", 95.99, -52.7, -33.92, 18.42},
        {"on the equator at Quito", 10.0, 0.0, -0.18, -78.47},
        {"Vega-like at 40° N, 100° W", 279.2, 38.8, 40.0, -100.0},
        {"near the limit at 60° N", 300.0, -29.0, 60.0, 10.0},
    };
    const double jd0 = sky::jdFromCal(2024, 3, 25, 9);
    for (const Case& c : cases) {
        const sky::Vec3 v = fromRaDec(c.ra, c.dec);
        const auto rise = nextRise([&](double jd) { return altitudeAt(v, jd, c.lat, c.lon); }, jd0);
        ASSERT_TRUE(rise) << c.what;
        EXPECT_NEAR(*rise, closedFormRise(c.ra, c.dec, c.lat, c.lon, jd0), 2 * kSecond) << c.what;
        EXPECT_GT(*rise, jd0) << c.what;
        EXPECT_LE(*rise, jd0 + 1) << c.what;
    }
}

TEST(RiseSearch, NoRiseForAStarAlwaysDownOrAlwaysUp) {
    const double jd0 = sky::jdFromCal(2024, 3, 25, 9);
    const sky::Vec3 south = fromRaDec(50, -60), north = fromRaDec(50, 80);
    EXPECT_FALSE(nextRise([&](double jd) { return altitudeAt(south, jd, 45, 0); }, jd0));
    EXPECT_FALSE(nextRise([&](double jd) { return altitudeAt(north, jd, 45, 0); }, jd0));
    EXPECT_NEAR(culminationDeg(south, 45), -15, 1e-9);
    EXPECT_NEAR(culminationDeg(north, 45), 55, 1e-9);
}

TEST(FindAim, LocalClockFollowsTheClockMode) {
    const double jd = sky::jdFromCal(2024, 3, 25, 18);
    ViewState s = jerusalem(jd);
    EXPECT_EQ(localClock(s, jd), "21:00");
    s.tzmode = TzMode::lmt;  // 35.21° east: 2 h 20.8 min ahead of UT
    EXPECT_EQ(localClock(s, jd), "20:21");
    s.tzmode = TzMode::clock;
    s.tz = -5;
    EXPECT_EQ(localClock(s, sky::jdFromCal(2024, 3, 25, 2)), "21:00");
}

// Jerusalem at noon local time in late March: Arcturus set in the morning and rises in the
// evening; the clock time the note gives is when its altitude passes 0.
TEST(FindAim, AStarBelowTheHorizonSaysWhenItRises) {
    const ViewState s = jerusalem(sky::jdFromCal(2024, 3, 25, 9));
    const SkyFrame fr = frameOf(s);
    const int arcturus = starNamed("Arcturus");
    ASSERT_GE(arcturus, 0);
    const FindAim a = findAim({FindKind::star, arcturus}, "Arcturus", shipped(), fr, bufs(), s);
    ASSERT_FALSE(a.up);
    EXPECT_LT(a.alt, 0);
    const std::string head = "Arcturus is below the horizon now: it rises at ";
    ASSERT_EQ(a.note.substr(0, head.size()), head) << a.note;
    const std::string hhmm = a.note.substr(head.size());
    ASSERT_EQ(hhmm.size(), 5u) << a.note;
    const double hours = std::stoi(hhmm.substr(0, 2)) + std::stoi(hhmm.substr(3)) / 60.0;
    const double riseJd = sky::jdFromCal(2024, 3, 25, hours - 3);
    const std::size_t k = static_cast<std::size_t>(arcturus) * 3;
    const sky::Vec3 v{bufs().vDate[k], bufs().vDate[k + 1], bufs().vDate[k + 2]};
    // A star climbs at most a quarter of a degree in the half minute of rounding.
    EXPECT_NEAR(altitudeAt(v, riseJd, s.lat, s.lon), 0, 0.25) << a.note;
}

TEST(FindAim, NotesForAStarThatNeverRisesAndForBodies) {
    ViewState london = jerusalem(sky::jdFromCal(2024, 3, 25, 9));
    london.lat = 51.51;
    london.lon = -0.13;
    const SkyFrame fr = frameOf(london);
    const FindAim canopus = findAim({FindKind::star, starNamed("Canopus")}, "Canopus", shipped(), fr, bufs(), london);
    EXPECT_FALSE(canopus.up);
    EXPECT_EQ(canopus.note, "Canopus is below the horizon now: it never rises at this latitude");

    // The first whole hour of the day at which each body is down.
    for (const auto& [body, note] : {std::pair{sky::Body::Moon, "The Moon is below the horizon now"},
                                     std::pair{sky::Body::Sun, "The Sun is below the horizon now"},
                                     std::pair{sky::Body::Mars, "Mars is below the horizon now"}}) {
        bool seen = false;
        for (int h = 0; h < 24 && !seen; ++h) {
            const ViewState s = jerusalem(sky::jdFromCal(2024, 3, 25, h));
            const SkyFrame f = frameOf(s);
            if (f.bodies[body].alt >= 0) continue;
            seen = true;
            const std::string_view name = sky::BODY_NAMES[static_cast<std::size_t>(body)];
            const FindAim a = findAim({FindKind::body, static_cast<int>(body)}, name, shipped(), f, bufs(), s);
            EXPECT_FALSE(a.up);
            EXPECT_EQ(a.note, note);
        }
        EXPECT_TRUE(seen) << note;
    }
}

TEST(FindAim, AnObjectAboveTheHorizonIsWhereTheSkyDrawsIt) {
    // Midnight in Jerusalem in January: Sirius and Orion stand in the south-west.
    const ViewState s = jerusalem(sky::jdFromCal(2026, 1, 15, 21));
    const SkyFrame fr = frameOf(s);
    const int sirius = starNamed("Sirius");
    const FindAim a = findAim({FindKind::star, sirius}, "Sirius", shipped(), fr, bufs(), s);
    ASSERT_TRUE(a.up);
    EXPECT_TRUE(a.note.empty());
    const std::size_t k = static_cast<std::size_t>(sirius) * 3;
    const sky::AltAz want = sky::altAzDeg({bufs().hor[k], bufs().hor[k + 1], bufs().hor[k + 2]});
    EXPECT_NEAR(a.alt, want.alt, 1e-9);
    EXPECT_NEAR(a.az, want.az, 1e-9);

    // A figure stands at the mean direction of its stars, as the Look list faces Orion.
    const Catalogue& cat = shipped();
    int orion = -1;
    for (std::size_t i = 0; i < cat.figures.size(); ++i)
        if (cat.figures[i].name == "Orion") orion = static_cast<int>(i);
    ASSERT_GE(orion, 0);
    const FindAim o = findAim({FindKind::figure, orion}, "Orion", cat, fr, bufs(), s);
    const Facing f = faceOrion(bufs().hor, cat.orion->idx);
    ASSERT_TRUE(o.up);
    EXPECT_NEAR(o.az, f.az, 0.5);
    EXPECT_NEAR(o.alt, f.alt, 0.5);
}
