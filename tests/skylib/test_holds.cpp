/*
 * Tests the holds matching code on a synthetic sky. assignMin must find the least-cost pairing,
 * and measure must rank a tidy sky of signs and decans above every shuffle and find its widest gap
 * at the seam. It must also let a regrouping beat swapped decans, repeat itself for a given seed
 * and reject unmeasurable input, while figures must render a Report in the program's number forms.
 */
#include "skylib/holds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

using namespace caelora;

namespace {

constexpr double DEG = std::numbers::pi / 180.0;
constexpr double EPS = 84381.406 / 3600.0 * DEG;

// A J2000 direction on the ecliptic at longitude lon, latitude lat.
sky::Vec3 onEcliptic(double lonDeg, double latDeg = 0) {
    const double l = lonDeg * DEG, b = latDeg * DEG;
    const double x = std::cos(b) * std::cos(l), y = std::cos(b) * std::sin(l), z = std::sin(b);
    // The ecliptic unit vector is turned about the x axis by the J2000 obliquity EPS, so the
    // equinox direction stays (1, 0, 0).
    return {x, y * std::cos(EPS) - z * std::sin(EPS), y * std::sin(EPS) + z * std::cos(EPS)};
}

holds::StoryFigure fig(const char* name, bool sign, int chapter, double lon, double lat = 0) {
    // Each figure is two points 2° apart in longitude, centred on lon.
    return {name, sign, chapter, {onEcliptic(lon - 1, lat), onEcliptic(lon + 1, lat)}};
}

// Twelve signs 28° apart from 0° (so the gap from the last back to the first is 52°), each
// with three decans 8° to 12° off their sign, in ecliptic order.
std::vector<holds::StoryFigure> tidySky() {
    // The last sign sits at 11 × 28 = 308°, leaving 360 − 308 = 52° back to the first. Each
    // chapter pushes its sign and then three decans, so figs[4 × ch + 1] is chapter ch's first
    // decan.
    std::vector<holds::StoryFigure> f;
    for (int ch = 0; ch < 12; ++ch) {
        const double lon = 28.0 * ch;
        f.push_back(fig(ch == 11 ? "Last" : ch == 0 ? "First" : "Sign", true, ch, lon));
        f.push_back(fig("d", false, ch, lon - 6, 8));
        f.push_back(fig("d", false, ch, lon, -10));
        f.push_back(fig("d", false, ch, lon + 6, 9));
    }
    return f;
}

} // namespace

TEST(HoldsAssign, FindsTheCheapestMatching) {
    struct Case {
        int n;
        std::vector<double> cost;
        std::vector<int> want;
    };
    // cost is n × n, read row by row, and want[i] is the column given to row i; the 3 × 3 answer
    // pays 2 + 2 + 4 = 8.
    const Case cases[] = {
        {1, {5}, {0}},
        {2, {1, 2, 2, 1}, {0, 1}},
        {2, {3, 1, 1, 3}, {1, 0}},
        // Greedy row by row would take (0,0)=1 and then pay 100.
        {3, {1, 2, 100, 2, 100, 100, 100, 3, 4}, {1, 0, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(holds::assignMin(c.cost, c.n), c.want) << "n=" << c.n;
}

TEST(HoldsMeasure, TidySkyBeatsEveryShuffleAndHasItsGapAtTheSeam) {
    const auto figs = tidySky();
    const holds::Report r = holds::measure(figs, 7, 500);
    EXPECT_EQ(r.decans, 36);
    EXPECT_LT(r.decanMeanDeg, 12.0);
    EXPECT_GT(r.randomMeanDeg, 60.0);
    EXPECT_EQ(r.shufflesAsGood, 0);
    EXPECT_LE(r.bestMeanDeg, r.decanMeanDeg + 1e-9);
    EXPECT_GT(r.orderRho, 0.95);
    EXPECT_EQ(r.chaptersInOrder, 12);
    EXPECT_EQ(r.chaptersWithDecans, 12);
    EXPECT_EQ(r.gapFrom, "Last");
    EXPECT_EQ(r.gapTo, "First");
    EXPECT_NEAR(r.gapDeg, 52.0, 1e-6);
}

TEST(HoldsMeasure, SwappedDecansLoseToTheBestGrouping) {
    auto figs = tidySky();
    // Send one decan of the first chapter to the sixth sign's place and back.
    figs[1].chapter = 5;
    figs[21].chapter = 0;
    const holds::Report r = holds::measure(figs, 7, 200);
    EXPECT_LT(r.bestMeanDeg, r.decanMeanDeg - 1.0);
}

TEST(HoldsMeasure, SameSeedSameFiguresOtherSeedSameStory) {
    const auto figs = tidySky();
    const auto a = holds::figures(holds::measure(figs, 42, 300));
    EXPECT_EQ(a, holds::figures(holds::measure(figs, 42, 300)));
    const auto b = holds::figures(holds::measure(figs, 43, 300));
    EXPECT_EQ(a[1], b[1]);  // decan_mean does not depend on the shuffles
}

TEST(HoldsMeasure, RefusesWhatItCannotMeasure) {
    std::vector<holds::StoryFigure> none;
    EXPECT_THROW(holds::measure(none), sky::SkyError);
    // The empty list, a decan in chapter 3 with no sign of that chapter, a sign with no points and
    // zero shuffles must each throw.
    std::vector<holds::StoryFigure> orphan{fig("d", false, 3, 10)};
    orphan.push_back(fig("S", true, 0, 0));
    EXPECT_THROW(holds::measure(orphan), sky::SkyError);
    std::vector<holds::StoryFigure> empty{{"S", true, 0, {}}};
    EXPECT_THROW(holds::measure(empty), sky::SkyError);
    EXPECT_THROW(holds::measure(tidySky(), 1, 0), sky::SkyError);
}

TEST(HoldsFigures, UseTheProgramsNumberForms) {
    holds::Report r;
    r.shuffles = 20000;
    r.orderRho = -0.25;
    r.gapDeg = 47.96;
    const auto f = holds::figures(r);
    auto at = [&](const std::string& k) {
        for (const auto& [key, v] : f)
            if (key == k) return v;
        return std::string("?");
    };
    // Thousands take commas, a negative value the Unicode minus sign, and the gap one decimal, so
    // 47.96 becomes 48.0.
    EXPECT_EQ(at("shuffles"), "20,000");
    EXPECT_EQ(at("order_rho"), "\u22120.25");
    EXPECT_EQ(at("gap"), "48.0");
}
