// What a located position or a failed request does to the place and the note.
#include "panels/places/location.h"
#include "app/view_model.h"

#include <gtest/gtest.h>

using namespace caelora;

TEST(Location, FoundPositionBecomesHereFirstAndOnlyOnce) {
    ViewModel vm;
    vm.setPlay(true, 1);
    const std::size_t n = vm.places.size();
    applyLocation(vm, 51.4779, -0.0015, 0);
    applyLocation(vm, 48.8566, 2.3522, 1);
    EXPECT_EQ(vm.places.size(), n + 1);
    EXPECT_EQ(vm.places[0].label, HERE_PLACE);
    EXPECT_EQ(vm.placeIndex, 0u);
    EXPECT_EQ(vm.state().lat, 48.86);
    EXPECT_EQ(vm.state().lon, 2.35);
    EXPECT_EQ(vm.state().tz, 1);
    EXPECT_FALSE(vm.state().playing);
    EXPECT_EQ(vm.state().az, 180);  // looking toward the equator
}

TEST(Location, FailureNamesThePlaceAndTheReason) {
    ViewModel vm;
    vm.applyPlace(*vm.places.find("Rome"));
    EXPECT_EQ(applyLocationFailure(vm, LocationFailure::unavailable).toStdString(),
              "We couldn't get your location (this window cannot get a location), so this is the sky right now "
              "over Rome. Choose your place under Any Place.");
    EXPECT_EQ(vm.state().lat, 41.90);  // the chosen place stays
    EXPECT_TRUE(applyLocationFailure(vm, LocationFailure::timeout).contains("(it took too long)"));
    vm.calm = true;
    EXPECT_EQ(applyLocationFailure(vm, LocationFailure::refused).toStdString(),
              "Showing the sky over Rome. Search for your own place under Any Place.");
}

TEST(Location, FailureAfterASceneJumpFallsBackToOrlando) {
    ViewModel vm;
    vm.applyPlace(*vm.places.find("Jerusalem"));
    const ViewState& s = vm.state();
    vm.setPlaceKeepUT(s.lat, s.lon, s.tz, "Asia/Jerusalem", s.tzmode);
    vm.placeFromScene = true;
    const QString note = applyLocationFailure(vm, LocationFailure::refused);
    EXPECT_EQ(vm.state().lat, 28.54);
    EXPECT_FALSE(vm.state().zone);
    EXPECT_TRUE(note.contains("over Orlando, Florida."));
    EXPECT_TRUE(note.contains("not allowed to use your location"));
}
