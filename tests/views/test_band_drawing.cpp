// What the band views share: the compass words and the faced direction.
#include "views/band_drawing.h"

#include "sky/projection.h"
#include "tests/views/scene_fixture.h"

#include <gtest/gtest.h>

using namespace caelora;

// Rounding heading / 45 gives 8 from 337.5° on: that is north again.
TEST(CompassWord, RoundsToTheNearestOfEightAndWraps) {
    // Each case pairs a heading in degrees with the word expected for it; negative headings and
    // those past 360 check the wrap, so -45 gives north-west and 725, which is 5° past two whole
    // turns, gives north.
    struct Case {
        double az;
        const char* word;
    } cases[] = {{0, "north"},       {22.4, "north"},      {22.6, "north-east"}, {90, "east"},
                 {135, "south-east"}, {180, "south"},       {225, "south-west"},  {270, "west"},
                 {315, "north-west"}, {337.4, "north-west"}, {337.5, "north"},    {359.9, "north"},
                 {360, "north"},      {-10, "north"},       {-45, "north-west"},  {725, "north"}};
    for (const Case& c : cases) EXPECT_EQ(compassWord(c.az), c.word) << c.az;
}

TEST(FacingWords, HighLowAndStraightUp) {
    ViewState s;
    SkyFrame fr;
    fr.lat = 31.7;
    // facingOf reads this frame to turn the faced altitude and azimuth into an ecliptic centre, so
    // the loop can compare that centre with horToEcl on the same frame.
    fr.lst = 120;
    fr.eps = 23.44;
    struct Case {
        double az, alt;
        const char* words;
    } cases[] = {{90, 61, "east, high"}, {90, 60, "east"}, {200, 10, "south"}, {200, 9.9, "south, low"},
                 {0, -30, "north, low"}, {0, 120, "north, high"}};
    for (const Case& c : cases) {
        s.az = c.az;
        s.alt = c.alt;
        const FacingDir f = facingOf(s, fr);
        EXPECT_EQ(facingWords(f), c.words) << c.az << " " << c.alt;
        // An altitude of 120 still has to come back as a facing no higher than 89°.
        EXPECT_LE(f.alt, 89);
        EXPECT_LT(angDist(f.centre.lon, horToEcl(hv(f.alt, f.az), fr).lon), 1e-9);
    }
    // Under the dome projection the facing is "straight up", and its centre is the zenith vector
    // {0, 0, 1} carried through the same frame.
    s.proj = Proj::dome;
    const FacingDir up = facingOf(s, fr);
    EXPECT_EQ(facingWords(up), "straight up");
    EXPECT_LT(angDist(up.centre.lon, horToEcl({0, 0, 1}, fr).lon), 1e-9);
}
