// The preference record, its restore rules, the once-a-second writer and the settings store.
#include "app/calm_store.h"
#include "app/prefs.h"
#include "app/view_model.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

using namespace caelora;

namespace {
constexpr std::array<Proj, 2> SKY_VIEWS = {Proj::camera, Proj::dome};

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

TEST(Prefs, RecordRoundTrips) {
    ViewState s;
    s.speed = 3600;
    s.lim = 5.26;
    s.fov = 63.4;
    LayerSet L;
    L.grid = true;
    L.stars = false;
    const std::string json = prefsNow(s, L, std::nullopt, true, true);
    const auto r = parsePrefs(json, SKY_VIEWS);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->speed, 3600);
    EXPECT_EQ(r->lim, 5.3);
    EXPECT_EQ(r->fov, 63);
    EXPECT_EQ(r->own, true);
    EXPECT_EQ(r->black, true);
    EXPECT_FALSE(r->proj);  // the camera is the default, never "restored"
    LayerSet back = DEFAULT_LAYERS;
    for (const auto& [flag, on] : r->layers) back.*flag = on;
    EXPECT_EQ(back, L);
}

// A field outside the dome: prefFov, or nothing at all.
TEST(Prefs, FieldOutsideTheCameraIsPrefFov) {
    ViewState s;
    s.proj = Proj::dome;
    s.fov = 170;
    EXPECT_EQ(prefsFov(prefsNow(s, DEFAULT_LAYERS, 72.0, false, false)), 72.0);
    EXPECT_FALSE(prefsFov(prefsNow(s, DEFAULT_LAYERS, std::nullopt, false, false)));
}

// A zoomed camera keeps its field to the tenth below 10°; the narrowest field is kept.
TEST(Prefs, NarrowFieldsKeepTheirTenths) {
    ViewState s;
    for (const auto& [fov, kept] : {std::pair{0.5, 0.5}, {2.44, 2.4}, {9.96, 10.0}, {12.4, 12.0}}) {
        s.fov = fov;
        const auto r = parsePrefs(prefsNow(s, DEFAULT_LAYERS, std::nullopt, false, false), SKY_VIEWS);
        ASSERT_TRUE(r && r->fov) << fov;
        EXPECT_DOUBLE_EQ(*r->fov, kept) << fov;
    }
    EXPECT_FALSE(parsePrefs(R"({"fov":0.2})", SKY_VIEWS)->fov);
}

TEST(Prefs, OutOfRangeValuesAndUnknownViewsAreDropped) {
    const auto r = parsePrefs(R"({"lim":7,"speed":1234,"fov":200,"proj":"orbit","black":true,
                                  "layers":{"grid":true,"bogus":true,"stars":"yes"}})",
                              SKY_VIEWS);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->lim);
    EXPECT_FALSE(r->speed);
    EXPECT_FALSE(r->fov);
    EXPECT_FALSE(r->proj);  // the View list offers no orbit here
    EXPECT_EQ(r->black, true);
    ASSERT_EQ(r->layers.size(), 1u);
    EXPECT_EQ(r->layers[0].first, &LayerSet::grid);
    for (const char* junk : {"", "{", "[1,2]", "null", "\"text\""}) EXPECT_FALSE(parsePrefs(junk, SKY_VIEWS)) << junk;
}

TEST(Prefs, TickerWritesOnceASecondAndOnlyChanges) {
    PrefsTicker t;
    EXPECT_TRUE(t.due(0));
    EXPECT_TRUE(t.changed("a", 0));
    EXPECT_FALSE(t.due(999));
    EXPECT_TRUE(t.due(1000));
    EXPECT_FALSE(t.changed("a", 1000));  // changed and changed back between checks: no write
    EXPECT_TRUE(t.changed("b", 2000));
}

TEST(CalmStore, KeepsPrefixedTextValuesAcrossOpenings) {
    QTemporaryDir dir;
    {
        CalmStore st(dir.path());
        EXPECT_FALSE(st.get("prefs"));
        st.set("prefs", "{\"lim\":5}");
        st.set("tv", "1");
    }
    CalmStore again(dir.path());
    EXPECT_EQ(again.get("prefs"), "{\"lim\":5}");
    EXPECT_EQ(again.get("tv"), "1");
    QFile f(again.filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("\"velmora.prefs\""));
}

// Nothing usable in it: no choice is restored, and the junk is kept aside, never written over.
TEST(CalmStore, CorruptFileRestoresNothingAndIsSetAside) {
    for (const QByteArray& junk : {QByteArray("{\"velmora.prefs\": "), QByteArray("\x00\xff\xfe", 3),
                                   QByteArray("[\"velmora.prefs\"]"), QByteArray("{\"velmora.prefs\": 12}")}) {
        QTemporaryDir dir;
        writeFile(QDir(dir.path()).filePath("velmora.json"), junk);
        CalmStore st(dir.path());
        EXPECT_FALSE(parsePrefs(st.get("prefs").value_or(""), SKY_VIEWS)) << junk.toHex().toStdString();
        EXPECT_FALSE(st.note().isEmpty());
        st.set("prefs", "x");
        EXPECT_EQ(CalmStore(dir.path()).get("prefs"), "x");
        const QStringList aside = QDir(dir.path()).entryList({"velmora.json.unreadable-*"});
        ASSERT_EQ(aside.size(), 1) << junk.toHex().toStdString();
        QFile kept(QDir(dir.path()).filePath(aside[0]));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), junk);
    }
}

TEST(CalmStore, UnwritableFolderIsIgnoredSilently) {
    QTemporaryDir dir;
    const QString blocker = QDir(dir.path()).filePath("file-not-folder");
    writeFile(blocker, "x");
    CalmStore st(QDir(blocker).filePath("settings"));  // its parent is a file: nothing can be made
    st.set("prefs", "{}");
    EXPECT_EQ(st.get("prefs"), "{}");  // the run keeps its own value
    EXPECT_FALSE(QFile::exists(QDir(blocker).filePath("settings")));
}

// The restore through the view model: lim 7 keeps 4.5, everything else still applies.
TEST(PrefsRestore, LimitSevenKeepsDefaultLimitAndRestoresTheRest) {
    QTemporaryDir dir;
    CalmStore st(dir.path());
    st.set("prefs", R"({"proj":"dome","lim":7,"speed":86400,"fov":40,"own":true,"black":true,
                        "layers":{"grid":true,"twi":false}})");
    ViewModel vm(&st);
    vm.prefsRestore();
    EXPECT_EQ(vm.state().lim, 4.5);
    EXPECT_EQ(vm.state().speed, 86400);
    EXPECT_EQ(vm.state().proj, Proj::dome);
    EXPECT_EQ(vm.state().fov, 170);  // chosen as by hand: the dome's field
    EXPECT_EQ(vm.wide().prefFov, 40);
    EXPECT_TRUE(vm.ownFrame);
    EXPECT_TRUE(vm.wide().trueBlack);
    EXPECT_TRUE(vm.layers().grid);
    EXPECT_FALSE(vm.layers().twi);
}

TEST(PrefsRestore, UnknownViewLeavesTheCameraWithTheSavedField) {
    QTemporaryDir dir;
    CalmStore st(dir.path());
    st.set("prefs", R"({"proj":"wheel","fov":55})");
    ViewModel vm(&st);
    vm.prefsRestore();
    EXPECT_EQ(vm.state().proj, Proj::camera);
    EXPECT_EQ(vm.state().fov, 55);
}

TEST(PrefsRestore, ResetWritesTheEmptyRecordAndRestoresDefaults) {
    QTemporaryDir dir;
    CalmStore st(dir.path());
    st.set("prefs", R"({"proj":"dome","lim":6,"layers":{"grid":true}})");
    ViewModel vm(&st);
    vm.prefsRestore();
    vm.setPlay(true, 1);
    vm.prefsReset();
    EXPECT_EQ(st.get("prefs"), "");
    EXPECT_FALSE(vm.state().playing);
    EXPECT_EQ(vm.layers(), DEFAULT_LAYERS);
    EXPECT_EQ(vm.state().proj, Proj::camera);
    EXPECT_EQ(vm.state().fov, 100);
    EXPECT_EQ(vm.state().lim, 4.5);
    ViewModel next(&st);  // the next run starts with the defaults
    next.prefsRestore();
    EXPECT_EQ(next.state().proj, Proj::camera);
    EXPECT_FALSE(next.layers().grid);
}

TEST(PrefsRestore, TickStoresTheLatestStateOnce) {
    QTemporaryDir dir;
    CalmStore st(dir.path());
    ViewModel vm(&st);
    vm.prefsTick(0);
    const auto first = st.get("prefs");
    ASSERT_TRUE(first);
    vm.setLayer(&LayerSet::grid, true);
    vm.prefsTick(500);  // within the second: not yet
    EXPECT_EQ(st.get("prefs"), first);
    vm.prefsTick(1000);
    EXPECT_NE(st.get("prefs"), first);
    EXPECT_EQ(parsePrefs(*st.get("prefs"), SKY_VIEWS)->layers.size(), LAYERS.size());
}

// The night setting "Red" rides beside "black": a record without it reads as before, and a
// program that does not know it finds "True black".
TEST(PrefsRestore, TheRedNightIsStoredBesideTrueBlack) {
    ViewState s;
    EXPECT_EQ(prefsNow(s, DEFAULT_LAYERS, std::nullopt, false, true).find("\"red\""), std::string::npos);
    const auto redRecord = parsePrefs(prefsNow(s, DEFAULT_LAYERS, std::nullopt, false, false, true), SKY_VIEWS);
    ASSERT_TRUE(redRecord);
    EXPECT_EQ(redRecord->black, true);
    EXPECT_EQ(redRecord->red, true);

    QTemporaryDir dir;
    CalmStore st(dir.path());
    ViewModel vm(&st);
    vm.setNightRed(true);
    EXPECT_TRUE(vm.wide().trueBlack);
    vm.prefsTick(0);
    ViewModel next(&st);
    next.prefsRestore();
    EXPECT_TRUE(next.wide().redNight);
    EXPECT_TRUE(next.wide().trueBlack);
    next.setNight(false);  // "Dark blue" ends the red
    EXPECT_FALSE(next.wide().redNight);

    st.set("prefs", R"({"black":true})");  // written before "Red" existed
    ViewModel old(&st);
    old.prefsRestore();
    EXPECT_TRUE(old.wide().trueBlack);
    EXPECT_FALSE(old.wide().redNight);
    vm.prefsReset();
    EXPECT_FALSE(vm.wide().redNight);
    EXPECT_FALSE(vm.wide().trueBlack);
}
