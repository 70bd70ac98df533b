/*
 * Tests two view-setting helpers against a ViewState and a LayerSet. lookTowardEquator sets the
 * azimuth, altitude and field of view and marks the state dirty. applyFraming copies a scene's
 * Framing into the state and layers only when its first argument is true.
 */
#include "sky/framing.h"

#include <gtest/gtest.h>

using namespace caelora;

TEST(LookTowardEquator, FacesTheEquatorFromEitherHemisphere) {
    struct Case {
        double lat;
        std::optional<double> prefFov;
        double az, fov;
    };
    // Northern latitudes and the equator itself face azimuth 180, and a southern one faces 0. With
    // no preferred field the field becomes 100; a preferred 64 is used as given.
    const Case cases[] = {{28.5, {}, 180, 100}, {0, {}, 180, 100}, {-33.9, {}, 0, 100}, {51.5, 64.0, 180, 64}};
    for (const Case& c : cases) {
        ViewState st;
        st.lat = c.lat;
        // Cleared first, so the EXPECT_TRUE on dirty below proves the call set it.
        st.dirty = false;
        ViewWide w;
        w.prefFov = c.prefFov;
        lookTowardEquator(st, w);
        EXPECT_EQ(st.az, c.az) << c.lat;
        EXPECT_EQ(st.alt, 45);
        EXPECT_EQ(st.fov, c.fov);
        EXPECT_TRUE(st.dirty);
    }
}

TEST(ApplyFraming, OnlyWithTheScenesOwnFramingChosen) {
    ViewState st;
    LayerSet layers;
    layers.grid = true;
    // "nosuchlayer" names no layer, and the expected LayerSet below ignores it, so an unknown name
    // must be tolerated.
    const LayerChange changes[] = {{"ecl", true}, {"modern", false}, {"nosuchlayer", true}};
    const Framing fr{Proj::dome, 170, std::nullopt, changes};

    // With false, nothing moves: the projection keeps the ViewState default (camera) and grid
    // stays on.
    EXPECT_FALSE(applyFraming(false, fr, st, layers));
    EXPECT_EQ(st.proj, Proj::camera);
    EXPECT_TRUE(layers.grid);

    // A non-default limit, so that the reset to 4.5 can be seen.
    st.lim = 6.2;
    ASSERT_TRUE(applyFraming(true, fr, st, layers));
    EXPECT_EQ(st.proj, Proj::dome);
    EXPECT_EQ(st.fov, 170);
    EXPECT_EQ(st.lim, 4.5);  // the scene names no limit
    LayerSet expected = DEFAULT_LAYERS;
    expected.ecl = true;
    expected.modern = false;
    EXPECT_EQ(layers, expected);  // the earlier grid is gone: defaults with the changes

    // An empty change list restores DEFAULT_LAYERS exactly, undoing the ecl and modern changes of
    // the previous call.
    const Framing withLim{Proj::camera, 60, 5.5, {}};
    applyFraming(true, withLim, st, layers);
    EXPECT_EQ(st.lim, 5.5);
    EXPECT_EQ(layers, DEFAULT_LAYERS);
}
