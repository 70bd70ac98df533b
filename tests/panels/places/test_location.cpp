// What a located position or a failed request does to the place and the note, and when a
// late answer gives way to the user.
#include "panels/places/location.h"
#include "app/view_model.h"

#include <QDateTime>
#include <QGeoPositionInfoSource>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>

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

namespace {

// A location service that answers when the test says so.
class FakeSource : public QGeoPositionInfoSource {
public:
    FakeSource() : QGeoPositionInfoSource(nullptr) {}
    QGeoPositionInfo lastKnownPosition(bool) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return NoError; }
    void startUpdates() override {}
    void stopUpdates() override {}
    void requestUpdate(int) override { ++requests; }

    void answer() { emit positionUpdated(QGeoPositionInfo(QGeoCoordinate(51.4779, -0.0015), QDateTime::currentDateTimeUtc())); }
    void timeOut() { emit errorOccurred(UpdateTimeoutError); }
    int requests = 0;
};

struct Asked {
    ViewModel vm;
    QLabel note;
    FakeSource source;
    Locator locator{vm, &note, nullptr, &source};
    Asked() {
        vm.setJd(2451545);
        locator.useMyLocation();
    }
};

} // namespace

// The service's answer and its errors reach the view (connected once per source).
TEST(Location, TheServicesAnswerAndErrorsArrive) {
    {
        Asked a;
        a.source.answer();
        EXPECT_FALSE(a.locator.pending());
        EXPECT_EQ(a.vm.places[0].label, HERE_PLACE);
        EXPECT_EQ(a.vm.state().lat, 51.48);
        EXPECT_TRUE(a.note.text().isEmpty());
    }
    Asked a;
    a.source.timeOut();
    EXPECT_FALSE(a.locator.pending());
    EXPECT_TRUE(a.note.text().contains("(it took too long)"));
}

// An answer that comes after the user chose a place or a moment gives way to that choice;
// it once moved a scene's sky to Orlando and to the present, up to 10.5 s after start-up.
TEST(Location, ALateAnswerGivesWayToTheUsersChoice) {
    struct Case {
        const char* what;
        std::function<void(ViewModel&)> meanwhile;
        bool overtaken;
    };
    const Case cases[] = {
        {"nothing", [](ViewModel&) {}, false},
        {"a view change", [](ViewModel& vm) { vm.setProj(Proj::dome); }, false},
        {"picked a town", [](ViewModel& vm) { vm.choosePlace(*vm.places.find("Rome")); }, true},
        {"jumped to a scene",
         [](ViewModel& vm) {
             vm.placeFromScene = true;
             vm.applyPlace(*vm.places.find("Jerusalem"));
             vm.setLocal(33, 4, 3, 15);
         },
         true},
        {"typed coordinates", [](ViewModel& vm) { vm.setLatLon(10, 20); }, true},
        {"stepped an hour", [](ViewModel& vm) { vm.step(1); }, true},
        {"pressed Play", [](ViewModel& vm) { vm.setPlay(true, 1); }, true},
    };
    for (const Case& c : cases) {
        for (const bool succeeds : {true, false}) {
            Asked a;
            ASSERT_EQ(a.source.requests, 1);
            c.meanwhile(a.vm);
            const std::string what = std::string(c.what) + (succeeds ? ", then the answer" : ", then a time-out");
            const ViewState before = a.vm.state();
            const std::size_t places = a.vm.places.size();
            succeeds ? a.source.answer() : a.source.timeOut();
            EXPECT_FALSE(a.locator.pending()) << what;
            if (c.overtaken) {
                EXPECT_EQ(a.vm.state().lat, before.lat) << what;
                EXPECT_EQ(a.vm.state().lon, before.lon) << what;
                EXPECT_EQ(a.vm.state().jdUT, before.jdUT) << what;
                EXPECT_EQ(a.vm.places.size(), places) << what;
                EXPECT_TRUE(a.note.text().isEmpty()) << what;
            } else if (succeeds) {
                EXPECT_EQ(a.vm.places[0].label, HERE_PLACE) << c.what;
                EXPECT_EQ(a.vm.state().lat, 51.48) << c.what;
                EXPECT_GT(a.vm.state().jdUT, 2460000) << c.what;  // the present
            } else {
                EXPECT_TRUE(a.note.text().contains("(it took too long)")) << c.what;
                EXPECT_GT(a.vm.state().jdUT, 2460000) << c.what;
            }
        }
    }
}

// The steps of start-up that follow the request are not the user's: after rebase() the
// answer still applies.
TEST(Location, StartUpStepsAfterTheRequestDoNotCount) {
    Asked a;
    a.vm.setJd(2451546);  // as a start-up step might
    a.locator.rebase();
    a.source.answer();
    EXPECT_EQ(a.vm.places[0].label, HERE_PLACE);
    EXPECT_EQ(a.vm.state().lat, 51.48);
}
