// The engine's eclipses against a fixed excerpt of astronomy-engine's (eclipse_peer_cases.h,
// 2000-2020; the whole comparison, 1000-3000, is tools/eclipse-check). The peer has VSOP87
// and a fuller lunar theory; ours has Standish's elements and a truncated Meeus ch. 47, whose
// new Moons in this decade run 0.3 min behind the peer's and eclipses about 1 min behind: the
// tolerances are that offset plus the spread seen, so a fault of the search shows at once.
#include "eclipse_peer_cases.h"
#include "skylib/eclipses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double kMinute = 1.0 / 1440;  // days
constexpr double kPeakTolerance = 2 * kMinute;
// Contacts also differ by the sizes of the shadows (the peer's Earth is 88 km deeper, ours
// 1.02 larger) and grow ill-conditioned where the Moon grazes a shadow: 5% of a duration more.
constexpr double kContactTolerance = 4 * kMinute;
constexpr double kDurationShare = 0.05;
constexpr double kObscurationTolerance = 0.02;
constexpr double kGammaTolerance = 0.005;  // Earth radii

TEST(EclipsePeer, LunarEclipses2000To2004) {
    for (const peer::Lunar& p : peer::LUNAR) {
        SCOPED_TRACE(p.peakUT);
        const sky::LunarEclipseEvent e = sky::lunarEclipseAfter(p.peakUT - 2);
        EXPECT_NEAR(e.peakUT, p.peakUT, kPeakTolerance);
        EXPECT_EQ(std::string(sky::lunarKindName(e.kind)), p.kind);
        const auto duration = [](double sdMin) { return 2 * sdMin * kMinute; };
        const auto tolerance = [&](double sdMin) { return kContactTolerance + kDurationShare * duration(sdMin); };
        EXPECT_NEAR(e.p4 - e.p1, duration(p.sdPenumMin), tolerance(p.sdPenumMin));
        if (e.u1 && p.sdPartialMin > 0) EXPECT_NEAR(*e.u4 - *e.u1, duration(p.sdPartialMin), tolerance(p.sdPartialMin));
        if (e.u2 && p.sdTotalMin > 0) EXPECT_NEAR(*e.u3 - *e.u2, duration(p.sdTotalMin), tolerance(p.sdTotalMin));
    }
}

TEST(EclipsePeer, SolarEclipses2000To2004) {
    for (const peer::Solar& p : peer::SOLAR) {
        SCOPED_TRACE(p.peakUT);
        const sky::SolarEclipseEvent e = sky::solarEclipseAfter(p.peakUT - 2);
        EXPECT_NEAR(e.peakUT, p.peakUT, kPeakTolerance);
        EXPECT_NEAR(std::fabs(e.gamma), p.absGamma, kGammaTolerance);
        // The peer names no hybrids, and calls a non-central annular or total eclipse partial.
        const std::string kind = e.kind == sky::SolarKind::Hybrid ? "total" : e.central ? std::string(sky::solarKindName(e.kind)) : "partial";
        EXPECT_EQ(kind, p.kind);
    }
}

TEST(EclipsePeer, LocalCircumstancesAtFivePlaces) {
    for (const peer::Local& p : peer::LOCAL) {
        SCOPED_TRACE(std::string(p.place) + " " + std::to_string(p.maxUT));
        const sky::SolarEclipseEvent e = sky::solarEclipseAfter(p.maxUT - 0.5);
        const auto l = sky::localSolarCircumstances(e, p.lat, p.lon);
        ASSERT_TRUE(l);
        EXPECT_NEAR(l->max.jdUT, p.maxUT, kContactTolerance);
        EXPECT_NEAR(l->obscuration, p.obscuration, kObscurationTolerance);
        EXPECT_NEAR(l->first.jdUT, p.firstUT, kContactTolerance);
        EXPECT_NEAR(l->last.jdUT, p.lastUT, kContactTolerance);
    }
}

} // namespace
