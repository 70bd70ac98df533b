// The saved list: its cap, renames, roles, the stored form and what loading drops, and the
// one-time carry-over of the older personal dates.
#include "panels/travel/saved_moments.h"

#include "skylib/calendar.h"

#include <QString>
#include <gtest/gtest.h>

#include <string>

using namespace caelora;

namespace {

// The name fills both name and place so that entries can be told apart by it. Time and place are
// otherwise fixed, and jd defaults to 2461000.5.
SavedMoment moment(const std::string& name, double jd = 2461000.5) {
    SavedMoment m;
    m.name = m.place = name;
    m.when = whenText(2026, 10, 15, 4.5);
    m.yr = "AD 2026";
    m.lat = 28.54;
    m.lon = -81.38;
    m.jd = jd;
    return m;
}

} // namespace

TEST(SavedList, TheTwoHundredAndFirstMomentDropsTheOldest) {
    SavedList l;
    // Each insert goes to index 0. After 201 inserts the list holds SAVED_MAX (200, since
    // l[SAVED_MAX - 1] is m1) and the oldest at the back is gone.
    for (int i = 0; i < 201; ++i) l.insertFront(moment("m" + std::to_string(i)));
    ASSERT_EQ(l.size(), SAVED_MAX);
    EXPECT_EQ(l[0].name, "m200");
    EXPECT_EQ(l[SAVED_MAX - 1].name, "m1");  // "m0" fell off
}

TEST(SavedList, RenameTrimsClipsAtEightyAndIgnoresBlanks) {
    SavedList l;
    l.insertFront(moment("first"));
    // A name of only spaces is refused: rename returns false and the old name stays.
    EXPECT_FALSE(l.rename(0, "   "));
    EXPECT_EQ(l[0].name, "first");
    EXPECT_TRUE(l.rename(0, "  Jerusalem at dusk  "));
    EXPECT_EQ(l[0].name, "Jerusalem at dusk");
    EXPECT_TRUE(l.rename(0, std::string(100, 'x')));
    EXPECT_EQ(l[0].name, std::string(80, 'x'));
    // 79 letters and an emoji (two UTF-16 units): the emoji is not split in half.
    EXPECT_TRUE(l.rename(0, std::string(79, 'y') + "\U0001F31F" + "zz"));
    EXPECT_EQ(l[0].name, std::string(79, 'y'));
    // Accented letters count as one character each.
    std::string accented;
    // Each é is two UTF-8 bytes but one character, so 85 of them are 170 bytes. The clip must keep
    // 80 characters, not 80 bytes.
    for (int i = 0; i < 85; ++i) accented += "é";
    EXPECT_TRUE(l.rename(0, accented));
    EXPECT_EQ(QString::fromStdString(l[0].name).size(), 80);
}

TEST(SavedList, SetRoleKeepsOneMomentPerRoleAndToggles) {
    SavedList l;
    for (const char* n : {"c", "b", "a"}) l.insertFront(moment(n));
    l.setRole(0, Role::birth);
    EXPECT_EQ(l[0].role, Role::birth);
    l.setRole(1, Role::birth);  // a second birthday takes the tag from the first
    // A cleared role tests false, so role behaves like an optional.
    EXPECT_FALSE(l[0].role);
    EXPECT_EQ(l[1].role, Role::birth);
    l.setRole(2, Role::turn);  // the other role is independent
    EXPECT_EQ(l[1].role, Role::birth);
    EXPECT_EQ(l[2].role, Role::turn);
    l.setRole(1, Role::birth);  // pressing it again clears it
    EXPECT_FALSE(l[1].role);
    // withRole returns nullptr when no moment carries that role.
    EXPECT_EQ(l.withRole(Role::birth), nullptr);
    // Moment 2 had the turn role, and taking birth removes it. A moment therefore holds at most
    // one role, and no moment now holds turn.
    l.setRole(2, Role::birth);  // a moment moves from one role to the other
    EXPECT_EQ(l[2].role, Role::birth);
    EXPECT_EQ(l.withRole(Role::turn), nullptr);
}

TEST(SavedList, RoundTripsThroughItsStoredForm) {
    SavedList l;
    SavedMoment m = moment("Giza");
    m.zone = "Africa/Cairo";
    m.tzmode = TzMode::lmt;
    m.proj = Proj::dome;
    m.role = Role::turn;
    l.insertFront(m);
    const SavedList back = SavedList::fromJson(l.toJson());
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].name, "Giza");
    EXPECT_EQ(back[0].zone, std::optional<std::string>("Africa/Cairo"));
    EXPECT_EQ(back[0].tzmode, TzMode::lmt);
    EXPECT_EQ(back[0].proj, Proj::dome);
    EXPECT_EQ(back[0].role, Role::turn);
    EXPECT_DOUBLE_EQ(back[0].jd, m.jd);
    EXPECT_EQ(back[0].when, "15 Oct AD 2026, 04:30");
}

TEST(SavedList, LoadingDropsEntriesWithoutFiniteLatLonAndJd) {
    struct Case {
        const char* what;
        std::optional<std::string> text;
        std::size_t kept;
    };
    // fromJson keeps only objects whose lat, lon and jd are JSON numbers. It skips other entries,
    // and on damaged or cut text it keeps the complete entries before the damage. nullopt stands
    // for nothing stored.
    for (const Case& c : {
             Case{"missing", std::nullopt, 0},
             Case{"not JSON", std::string("{oops"), 0},
             Case{"an object, not a list", std::string(R"({"lat":1,"lon":2,"jd":3})"), 0},
             Case{"one good entry", std::string(R"([{"name":"a","lat":1,"lon":2,"jd":2451545}])"), 1},
             Case{"lat as text", std::string(R"([{"lat":"1","lon":2,"jd":2451545}])"), 0},
             Case{"no jd", std::string(R"([{"lat":1,"lon":2}])"), 0},
             Case{"null lon", std::string(R"([{"lat":1,"lon":null,"jd":2451545}])"), 0},
             Case{"non-objects among good ones",
                  std::string(R"([1,"x",null,{"lat":1,"lon":2,"jd":2451545},{"lat":3,"lon":4,"jd":2451546}])"), 2},
             Case{"cut inside the second entry", std::string(R"([{"lat":1,"lon":2,"jd":2451545},{"lat":3,"lo)"), 1},
             Case{"damaged after two entries",
                  std::string(R"([{"lat":1,"lon":2,"jd":2451545},{"lat":3,"lon":4,"jd":2451546},}x{"lat":5}])"), 2},
         }) {
        EXPECT_EQ(SavedList::fromJson(c.text).size(), c.kept) << c.what;
    }
}

TEST(SavedList, WhenTextReadsDayMonthYearAndClock) {
    // Hours are decimal: 4.5 is 04:30 and 20.3 is 20:18. Year -1 is shown as 2 BC. 23.9999 rounds
    // to 00:00 without moving the date.
    EXPECT_EQ(whenText(2026, 10, 15, 4.5), "15 Oct AD 2026, 04:30");
    EXPECT_EQ(whenText(-1, 6, 17, 20.3), "17 Jun 2 BC, 20:18");
    EXPECT_EQ(whenText(33, 4, 3, 23.9999), "3 Apr AD 33, 00:00");
}

TEST(StoryCarryOver, OldDatesBecomeTaggedMomentsOnce) {
    SavedList l;
    l.insertFront(moment("kept"));
    const std::string story =
        R"({"on":true,"birth":"1990-5-17","turn":"2001-9-11","turnTime":"08:46","turnLabel":"  That morning ","lat":40.71,"lon":"-74.01"})";
    // The dates move out of the old record, and only "on" stays in the rewritten text. One moment
    // per date is added at the front, with the birthday first.
    const auto rewritten = l.carryOverStory(story);
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(*rewritten, R"({"on":true})");
    ASSERT_EQ(l.size(), 3u);

    const SavedMoment& birth = l[0];
    EXPECT_EQ(birth.name, "My birthday");
    EXPECT_EQ(birth.role, Role::birth);
    EXPECT_EQ(birth.tzmode, TzMode::lmt);
    EXPECT_FALSE(birth.zone);
    EXPECT_DOUBLE_EQ(birth.tz, 0);
    // Local mean time: noon at longitude 74.01 W is 74.01/360 of a day (about 4 h 56 min) later in
    // UT. lon arrives as the string "-74.01" and is still read.
    EXPECT_NEAR(birth.jd, sky::jdFromCal(1990, 5, 17, 12) + 74.01 / 360, 1e-9);
    EXPECT_EQ(birth.when, "17 May AD 1990, 12:00");
    EXPECT_EQ(birth.proj, Proj::camera);
    EXPECT_DOUBLE_EQ(birth.az, 180);
    EXPECT_DOUBLE_EQ(birth.alt, 45);
    EXPECT_DOUBLE_EQ(birth.fov, 100);

    const SavedMoment& turn = l[1];
    // turnLabel is trimmed and becomes the name.
    EXPECT_EQ(turn.name, "That morning");
    EXPECT_EQ(turn.role, Role::turn);
    EXPECT_NEAR(turn.jd, sky::jdFromCal(2001, 9, 11, 8 + 46.0 / 60) + 74.01 / 360, 1e-9);
    EXPECT_DOUBLE_EQ(turn.lat, 40.71);
    EXPECT_EQ(l[2].name, "kept");

    // Once a moment carries a role, the old record is never carried over again.
    EXPECT_FALSE(l.carryOverStory(story));
    EXPECT_EQ(l.size(), 3u);
}

TEST(StoryCarryOver, DefaultsAndWhatIsLeftAlone) {
    {
        SavedList l;
        // Only a turn date is given. The time defaults to 20:00, the unreadable lat becomes 0 and
        // the missing lon adds no shift, the name takes its default, and the missing "on" is
        // written as false.
        const auto r = l.carryOverStory(R"({"turn":"-1-6-17","lat":"north"})");
        ASSERT_TRUE(r);
        EXPECT_EQ(*r, R"({"on":false})");
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0].name, "The day things shifted");
        EXPECT_EQ(l[0].when, "17 Jun 2 BC, 20:00");
        EXPECT_DOUBLE_EQ(l[0].lat, 0);  // unreadable
        EXPECT_NEAR(l[0].jd, sky::jdFromCal(-1, 6, 17, 20), 1e-9);
    }
    // None of these carries a date in year-month-day form, so nothing is returned and nothing is
    // added.
    for (const char* story : {R"({"on":true})", R"({"birth":"17 May 1990"})", "not json", R"([1,2])"}) {
        SavedList l;
        EXPECT_FALSE(l.carryOverStory(std::string(story))) << story;
        EXPECT_EQ(l.size(), 0u) << story;
    }
    SavedList none;
    EXPECT_FALSE(none.carryOverStory(std::nullopt));
}
