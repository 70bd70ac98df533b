// The prepared scenes: the table's integrity against the place list and the notes, applying
// a scene with and without its own framing, aiming at a body, and the note card's count.
#include "panels/skies/scene_apply.h"
#include "panels/skies/scenes.h"

#include "data/catalogue.h"
#include "data/places.h"
#include "skylib/calendar.h"
#include "sky/frame.h"
#include "sky/local_time.h"
#include "app/view_model.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <set>

using namespace caelora;

namespace {

SceneNotes fileNotes() {
    QFile f(CAELORA_SCENE_NOTES);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << CAELORA_SCENE_NOTES;
    const QByteArray b = f.readAll();
    return parseSceneNotes(std::string_view(b.constData(), static_cast<std::size_t>(b.size())));
}

const Scene& byTitle(const std::vector<SceneGroup>& groups, std::string_view prefix) {
    for (const Scene* s : flatScenes(groups))
        if (s->t.starts_with(prefix)) return *s;
    throw std::runtime_error("no scene " + std::string(prefix));
}

} // namespace

TEST(Scenes, EveryScenePlaceIsInThePlaceListAndEverySceneHasItsNote) {
    const SceneNotes notes = fileNotes();
    const auto groups = builtinSceneGroups(notes);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].items.size(), 5u);
    EXPECT_EQ(groups[1].items.size(), 10u);
    EXPECT_EQ(groups[2].items.size(), 3u);
    const PlaceList places;
    std::vector<const Scene*> all = flatScenes(groups);
    const Scene cross = crossScene(notes);
    all.push_back(&cross);
    for (const Scene* s : all) {
        EXPECT_TRUE(places.find(s->place)) << s->t << ": " << s->place;
        EXPECT_FALSE(s->note.empty()) << s->t;
        EXPECT_EQ(s->note.find("{{count}}") != std::string::npos, s->t.starts_with("Abraham")) << s->t;
    }
    EXPECT_EQ(nativityScene(groups), all[10]);
    EXPECT_EQ(cross.ref, "Mark 15:33–37 · John 19:30");
}

TEST(Scenes, TheOrlandoTourIsTodayAndNamesTheClockInForce) {
    struct Case {
        QDate today;
        const char* title;
    };
    const Case cases[] = {
        {QDate(2026, 12, 17), "Orlando, 4:30 am today (EST)"},
        {QDate(2026, 7, 1), "Orlando, 4:30 am today (EDT)"},
        {QDate(2026, 3, 8), "Orlando, 4:30 am today (EDT)"},  // after the 2:00 change that morning
        {QDate(2026, 11, 1), "Orlando, 4:30 am today (EST)"}, // after the 2:00 change back
    };
    for (const Case& c : cases) {
        const auto groups = builtinSceneGroups(fileNotes(), c.today);
        const Scene& s = groups[0].items[0];
        EXPECT_EQ(s.t, c.title) << c.today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(QDate(s.y, s.m, s.d), c.today);
        EXPECT_TRUE(s.zoneClock);
    }
    // The other scenes keep the offset their clock times were written for.
    const auto now = builtinSceneGroups(fileNotes());
    EXPECT_FALSE(now[0].items[3].zoneClock);
}

TEST(Scenes, UnreadableNotesLeaveTheScenesWithoutCards) {
    for (const char* doc : {"", "[]", "{\"orlando-today\": 3}", "not json"}) {
        const auto groups = builtinSceneGroups(parseSceneNotes(doc));
        for (const Scene* s : flatScenes(groups)) EXPECT_TRUE(s->note.empty()) << doc;
    }
}

TEST(SceneCount, CountsStarsAboveTheHorizonToTheLimitWithSeparators) {
    // up component and magnitude of five stars
    const double hor[] = {0, 0, 0.5, 0, 0, -0.1, 0, 0, 0.9, 0, 0, 0.0, 0, 0, 0.2};
    const float mag[] = {1.0f, 2.0f, 6.4f, 3.0f, 6.5f};
    EXPECT_EQ(countStarsAbove(hor, mag, 6.4), 2);  // below the horizon, on it, and too faint are left out
    EXPECT_EQ(countStarsAbove(hor, mag, 0.5), 0);
    EXPECT_EQ(withThousands(0), "0");
    EXPECT_EQ(withThousands(999), "999");
    EXPECT_EQ(withThousands(1000), "1,000");
    EXPECT_EQ(withThousands(8872), "8,872");
    EXPECT_EQ(withThousands(1234567), "1,234,567");
    EXPECT_EQ(withThousands(-4200), "\u22124,200");
    EXPECT_EQ(fillCount("about {{count}} stars, {{count}} in all", 2512), "about 2,512 stars, 2,512 in all");
}

namespace {
struct ApplyFixture {
    Catalogue cat;  // no stars: the bodies alone
    FrameBuffers buffers;
    ViewModel vm;
    std::vector<SceneGroup> groups = builtinSceneGroups(fileNotes());
    ApplyFixture() {
        vm.setProj(Proj::camera, true, 0);
        vm.setFov(77);
        vm.setLim(5.1);
        vm.setLayer(&LayerSet::grid, true);
        vm.setPlay(true, -1);
    }
};
} // namespace

TEST(ApplyScenario, WithoutOwnFramingKeepsTheUsersViewButSetsPlaceTimeAndHeading) {
    ApplyFixture f;
    f.vm.ownFrame = false;
    const Scene& abraham = byTitle(f.groups, "Abraham");
    applyScenarioObj(f.vm, abraham);
    const ViewState& s = f.vm.state();
    EXPECT_TRUE(f.vm.placeFromScene);
    EXPECT_EQ(f.vm.places[f.vm.placeIndex].label, "Hebron");
    EXPECT_DOUBLE_EQ(s.lat, 31.53);
    EXPECT_EQ(s.tzmode, TzMode::lmt);
    EXPECT_FALSE(s.zone);
    EXPECT_EQ(s.proj, Proj::camera);
    EXPECT_DOUBLE_EQ(s.fov, 77);
    EXPECT_DOUBLE_EQ(s.lim, 5.1);
    EXPECT_TRUE(f.vm.layers().grid);
    EXPECT_DOUBLE_EQ(s.az, 0);
    EXPECT_DOUBLE_EQ(s.alt, 90);
    EXPECT_FALSE(s.playing);
    EXPECT_EQ(s.dir, 1);
    // 22:00 local Sun time at Hebron.
    EXPECT_NEAR(s.jdUT, sky::jdFromCal(-1999, 10, 7, 22.0) - 35.10 / 360, 1e-9);
}

// The scenes' clock times were written for each place's listed fixed offset (or its Sun time):
// every scene lands on that instant, whatever zone its place follows when chosen by hand. The
// scene of today keeps the zone, so its clock reads 4:30 with that day's daylight saving.
TEST(ApplyScenario, EverySceneLandsOnItsListedOffset) {
    ApplyFixture f;
    std::vector<const Scene*> all = flatScenes(f.groups);
    const Scene cross = crossScene(fileNotes());
    all.push_back(&cross);
    for (bool own : {false, true}) {
        f.vm.ownFrame = own;
        for (const Scene* sc : all) {
            applyScenarioObj(f.vm, *sc);
            if (sc->zoneClock) {
                EXPECT_TRUE(f.vm.state().zone) << sc->t;
                const sky::CivilDate local = f.vm.getLocal();
                EXPECT_EQ(local.D, sc->d) << sc->t;
                EXPECT_NEAR(local.hours, sc->h, 1e-6) << sc->t;
                continue;
            }
            const auto p = findPresetPlace(sc->place);
            ASSERT_TRUE(p) << sc->t;
            const double offH = sc->mode == TzMode::lmt ? p->lon / 15 : p->tz;
            EXPECT_NEAR(f.vm.state().jdUT, sky::jdFromCal(sc->y, sc->m, sc->d, sc->h) - offH / 24, 1e-9) << sc->t;
            EXPECT_FALSE(f.vm.state().zone) << sc->t;
        }
    }
}

TEST(ApplyScenario, WithOwnFramingTakesTheScenesViewLimitAndLayers) {
    ApplyFixture f;
    f.vm.ownFrame = true;
    applyScenarioObj(f.vm, byTitle(f.groups, "Abraham"));
    EXPECT_EQ(f.vm.state().proj, Proj::dome);
    EXPECT_DOUBLE_EQ(f.vm.state().fov, 170);
    EXPECT_DOUBLE_EQ(f.vm.state().lim, 6.4);
    EXPECT_FALSE(f.vm.layers().grid);  // back to the defaults ...
    EXPECT_FALSE(f.vm.layers().names); // ... with the scene's changes laid over
    EXPECT_TRUE(f.vm.layers().stars);

    applyScenarioObj(f.vm, byTitle(f.groups, "Orion's belt"));
    EXPECT_DOUBLE_EQ(f.vm.state().lim, 4.5);  // a scene that names no limit
    EXPECT_TRUE(f.vm.layers().names);
    EXPECT_EQ(f.vm.state().tzmode, TzMode::clock);
}

TEST(ApplyScenario, AViewThisBuildCannotDrawFallsBackToTheCamera) {
    ApplyFixture f;
    f.vm.ownFrame = true;
    applyScenarioObj(f.vm, byTitle(f.groups, "The Nativity"));
    const auto offered = f.vm.offeredViews();
    const bool wheel = std::find(offered.begin(), offered.end(), Proj::wheel) != offered.end();
    EXPECT_EQ(f.vm.state().proj, wheel ? Proj::wheel : Proj::camera);
}

TEST(ApplyScenario, AFaceSceneAimsAtItsBodyWithAltitudeClamped) {
    ApplyFixture f;
    for (bool own : {false, true}) {
        f.vm.ownFrame = own;
        const Scene& magi = byTitle(f.groups, "Magi: Jupiter and Saturn");
        applyScenarioObj(f.vm, magi);
        const SkyFrame fr = computeFrame(f.vm.state(), f.cat.starSet, f.buffers);
        const BodyRec* j = fr.bodies.find("Jupiter");
        ASSERT_NE(j, nullptr);
        EXPECT_NEAR(f.vm.state().az, j->az, 1e-9);
        EXPECT_NEAR(f.vm.state().alt, std::clamp(j->alt, 2.0, 88.0), 1e-9);
    }
}

TEST(ApplyScenario, TheCardCountsToTheScenesLimitOrTheUsers) {
    ApplyFixture f;
    // Three stars straight overhead at magnitudes 3, 5 and 6.3; and one far below.
    f.cat.mag = {3.0f, 5.0f, 6.3f, 1.0f};
    f.cat.starSet.n = 0;  // the frame moves no stars; the horizon buffer is what the count reads
    const Scene& abraham = byTitle(f.groups, "Abraham");
    auto cardWith = [&](bool own) {
        f.vm.ownFrame = own;
        applyScenarioObj(f.vm, abraham);
        f.buffers.hor = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, -1};
        Scene sc = abraham;
        sc.note = "{{count}} stars";
        std::optional<SceneCard> card;
        // computeFrame leaves the buffers alone when there are no prepared stars.
        card = sceneCard(f.vm, f.cat, f.buffers, sc);
        return card;
    };
    const auto own = cardWith(true);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->note, "3 stars");  // limit 6.4
    f.vm.setLim(4.5);
    const auto user = cardWith(false);
    EXPECT_EQ(user->note, "1 stars");  // the user's limit stays 4.5
    EXPECT_EQ(user->status, "Date unknown: an illustrative night");
    EXPECT_EQ(user->ref, "Genesis 15:5");

    Scene silent = abraham;
    silent.note.clear();
    EXPECT_FALSE(sceneCard(f.vm, f.cat, f.buffers, silent));
}
