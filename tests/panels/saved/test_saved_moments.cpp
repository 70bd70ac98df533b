// The saved list: no cap, renames, roles, the stored form and what loading drops, and the
// one-time carry-over of the older personal dates.
#include "panels/saved/saved_moments.h"

#include "skylib/calendar.h"

#include <QString>
#include <gtest/gtest.h>

#include <string>

using namespace caelora;

namespace {

// Every field but jd is fixed; when is built by whenText from 4.5 hours, so it reads 04:30. The
// default jd is not derived from when, so tests that check jd together with the text pass their
// own values or build the moment themselves.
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

// Nothing falls off a long list: the user's moments, tagged or not, stay until removed.
TEST(SavedList, BeyondTwoHundredNothingFallsOff) {
    SavedList l;
    // insertFront pushes every earlier entry back by one, so after 203 inserts the first one,
    // "m0", sits at index 202 and the newest at 0.
    for (int i = 0; i < 203; ++i) l.insertFront(moment("m" + std::to_string(i)));
    l.setRole(202, Role::birth);  // "m0"
    // The 204th insert moves the tagged "m0" to index 203; withRole must still find it, so the
    // role travels with the moment, not with its index.
    l.insertFront(moment("m203"));
    ASSERT_EQ(l.size(), 204u);
    EXPECT_EQ(l[0].name, "m203");
    EXPECT_EQ(l[203].name, "m0");
    ASSERT_NE(l.withRole(Role::birth), nullptr);
    EXPECT_EQ(l.withRole(Role::birth)->name, "m0");
    // The stored form keeps all 204 entries, so no cap is applied on writing either.
    EXPECT_EQ(SavedList::fromJson(l.toJson()).size(), 204u);
}

// An entry the list cannot show is written back as it was stored, where it stood, through
// inserts, removals, renames and roles; so is the damaged rest of a list.
TEST(SavedList, UnreadEntriesGoBackAsStored) {
    // far fails only on its jd and carries a field the list does not know; odd is a bare string,
    // not an object. Both must come back in the written text.
    const std::string good1 = R"({"name":"a","lat":1,"lon":2,"jd":2451545})";
    const std::string good2 = R"({"name":"b","lat":3,"lon":4,"jd":2451546})";
    const std::string far = R"({"name":"far", "lat":1,"lon":2,"jd":1e12, "extra":[1,2]})";
    const std::string odd = R"("x")";
    SavedList l = SavedList::fromJson("[" + far + "," + good1 + " , " + odd + "," + good2 + "]");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l.unreadable(), 2u);
    std::string text = l.toJson();
    // far keeps its own spacing and is followed by a comma in the output, so the stored text is
    // reused as it was read, not rebuilt from parsed values.
    EXPECT_NE(text.find(far + ","), std::string::npos) << text;
    EXPECT_LT(text.find(far), text.find("\"a\""));
    EXPECT_LT(text.find("\"a\""), text.find(odd));
    EXPECT_LT(text.find(odd), text.find("\"b\""));

    l.insertFront(moment("new"));
    // The shown list is now new, a, b. Indices count only shown entries, so remove(1) drops "a"
    // and the rename and role then land on "b".
    l.remove(1);  // "a"
    l.rename(1, "b renamed");
    l.setRole(1, Role::birth);
    text = l.toJson();
    const SavedList back = SavedList::fromJson(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "new");
    EXPECT_EQ(back[1].name, "b renamed");
    EXPECT_EQ(back.unreadable(), 2u);
    EXPECT_NE(text.find(far), std::string::npos) << text;
    EXPECT_LT(text.find(odd), text.find("b renamed")) << text;

    struct Case {
        const char* what;
        std::string text;
        std::size_t shown;
        const char* kept;  // a piece of the damaged text that must survive a write
    };
    for (const Case& c : {
             // Each case leaves one unreadable piece. The kept strings contain escaped quotes, so
             // the damaged tail is written back as a JSON string value, not as raw text.
             Case{"cut inside the second entry", "[" + good1 + R"(,{"lat":3,"lo)", 1, R"({\"lat\":3,\"lo)"},
             Case{"garbage after two entries", "[" + good1 + "," + good2 + R"(,}x{"lat":5}])", 2, R"(}x{\"lat\":5})"},
             Case{"not JSON", "{oops", 0, "{oops"},
         }) {
        SavedList d = SavedList::fromJson(c.text);
        EXPECT_EQ(d.size(), c.shown) << c.what;
        EXPECT_EQ(d.unreadable(), 1u) << c.what;
        d.insertFront(moment("new"));
        const std::string out = d.toJson();
        EXPECT_NE(out.find(c.kept), std::string::npos) << c.what << ": " << out;
        const SavedList again = SavedList::fromJson(out);
        EXPECT_EQ(again.size(), c.shown + 1) << c.what;
        EXPECT_EQ(again.unreadable(), 1u) << c.what;
        // A second write of the reloaded list gives the same text, so the kept damaged piece does
        // not grow or get escaped again on each save.
        EXPECT_EQ(again.toJson(), out) << c.what;
    }
}

TEST(SavedList, RenameTrimsClipsAtEightyAndIgnoresBlanks) {
    SavedList l;
    l.insertFront(moment("first"));
    // After trimming, a blank name is refused: rename returns false and the old name stays.
    EXPECT_FALSE(l.rename(0, "   "));
    EXPECT_EQ(l[0].name, "first");
    EXPECT_TRUE(l.rename(0, "  Jerusalem at dusk  "));
    EXPECT_EQ(l[0].name, "Jerusalem at dusk");
    // 100 letters are cut to the first 80.
    EXPECT_TRUE(l.rename(0, std::string(100, 'x')));
    EXPECT_EQ(l[0].name, std::string(80, 'x'));
    // 79 letters and an emoji (two UTF-16 units): the emoji is not split in half.
    EXPECT_TRUE(l.rename(0, std::string(79, 'y') + "\U0001F31F" + "zz"));
    EXPECT_EQ(l[0].name, std::string(79, 'y'));
    // Accented letters count as one character each.
    std::string accented;
    // Each "é" is two bytes in UTF-8, so 85 of them are 170 bytes. The result is 80 QString units,
    // so the limit counts characters, not bytes.
    for (int i = 0; i < 85; ++i) accented += "é";
    EXPECT_TRUE(l.rename(0, accented));
    EXPECT_EQ(QString::fromStdString(l[0].name).size(), 80);
}

TEST(SavedList, SetRoleKeepsOneMomentPerRoleAndToggles) {
    SavedList l;
    // Each insert goes to the front, so "c", "b", "a" end at indices 2, 1 and 0.
    for (const char* n : {"c", "b", "a"}) l.insertFront(moment(n));
    l.setRole(0, Role::birth);
    EXPECT_EQ(l[0].role, Role::birth);
    l.setRole(1, Role::birth);  // a second birthday takes the tag from the first
    EXPECT_FALSE(l[0].role);
    EXPECT_EQ(l[1].role, Role::birth);
    l.setRole(2, Role::turn);  // the other role is independent
    EXPECT_EQ(l[1].role, Role::birth);
    EXPECT_EQ(l[2].role, Role::turn);
    l.setRole(1, Role::birth);  // pressing it again clears it
    EXPECT_FALSE(l[1].role);
    EXPECT_EQ(l.withRole(Role::birth), nullptr);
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
    // zone is optional: a set zone must come back set and equal.
    EXPECT_EQ(back[0].zone, std::optional<std::string>("Africa/Cairo"));
    EXPECT_EQ(back[0].tzmode, TzMode::lmt);
    EXPECT_EQ(back[0].proj, Proj::dome);
    EXPECT_EQ(back[0].role, Role::turn);
    EXPECT_DOUBLE_EQ(back[0].jd, m.jd);
    // The when text is kept as stored, so it is not rebuilt from jd on loading.
    EXPECT_EQ(back[0].when, "15 Oct AD 2026, 04:30");
}

TEST(SavedList, LoadingShowsOnlyEntriesWithFiniteLatLonAndJd) {
    struct Case {
        const char* what;
        std::optional<std::string> text;
        std::size_t kept;
    };
    for (const Case& c : {
             // fromJson takes an optional string; a missing one gives an empty list, not an error.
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

// A stored moment outside what can be shown is not shown, and counted; a date of 1e12 once ended
// the program at the click on its row. View fields are brought into range instead.
TEST(SavedList, OutOfRangeMomentsAreNotShownAndCounted) {
    // Wraps the given fields into a one-entry list whose single object is named "m".
    const auto entry = [](const std::string& fields) {
        return std::optional<std::string>("[{\"name\":\"m\"," + fields + "}]");
    };
    struct Case {
        const char* what;
        std::string fields;
        bool kept;
    };
    const std::string place = R"("lat":31.78,"lon":35.22,)";
    const Case cases[] = {
        {"a date of 1e12", place + R"("jd":1e12)", false},
        {"a date of -1e12", place + R"("jd":-1e12)", false},
        {"the first moment shown (13001 BC)", place + R"("jd":-3027192.5)", true},
        {"a day before it", place + R"("jd":-3027193.5)", false},
        {"the end of AD 12800", place + R"("jd":6396529.5)", true},
        {"a day after it", place + R"("jd":6396530.5)", false},
        {"latitude 90.5", R"("lat":90.5,"lon":0,"jd":2451545)", false},
        {"latitude -90", R"("lat":-90,"lon":0,"jd":2451545)", true},
        {"longitude 181", R"("lat":0,"lon":181,"jd":2451545)", false},
        {"longitude -180", R"("lat":0,"lon":-180,"jd":2451545)", true},
        {"offset +15 h", place + R"("jd":2451545,"tz":15)", false},
        {"offset -1e300 h", place + R"("jd":2451545,"tz":-1e300)", false},
        {"offsets -12 h and +14 h", place + R"("jd":2451545,"tz":-12)", true},
        {"offset +14 h", place + R"("jd":2451545,"tz":14)", true},
    };
    // Each entry is either shown or counted as unreadable, never both and never neither.
    for (const Case& c : cases) {
        const SavedList l = SavedList::fromJson(entry(c.fields));
        EXPECT_EQ(l.size(), c.kept ? 1u : 0u) << c.what;
        EXPECT_EQ(l.unreadable(), c.kept ? 0u : 1u) << c.what;
    }

    // View fields are fixed, not refused: az -90 wraps by 360 to 270, alt 100 is cut to 90 and fov
    // 500 is cut to 170.
    const SavedList view = SavedList::fromJson(entry(place + R"("jd":2451545,"az":-90,"alt":100,"fov":500)"));
    ASSERT_EQ(view.size(), 1u);
    EXPECT_DOUBLE_EQ(view[0].az, 270);
    EXPECT_DOUBLE_EQ(view[0].alt, 90);
    EXPECT_DOUBLE_EQ(view[0].fov, 170);

    // The out-of-range date, the bare number 7 and the object with only lat each count once,
    // giving 3 unreadable and 2 shown.
    const SavedList mixed = SavedList::fromJson(std::string(
        R"([{"lat":1,"lon":2,"jd":2451545},{"lat":1,"lon":2,"jd":1e12},7,{"lat":1},{"lat":3,"lon":4,"jd":2451546}])"));
    EXPECT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed.unreadable(), 3u);
}

TEST(SavedList, WhenTextReadsDayMonthYearAndClock) {
    EXPECT_EQ(whenText(2026, 10, 15, 4.5), "15 Oct AD 2026, 04:30");
    // Year -1 is 2 BC, and 20.3 hours are 20 h 18 min.
    EXPECT_EQ(whenText(-1, 6, 17, 20.3), "17 Jun 2 BC, 20:18");
    // 23.9999 hours round to 24:00, which rolls into the next day.
    EXPECT_EQ(whenText(33, 4, 3, 23.9999), "4 Apr AD 33, 00:00");  // rounded first, then read
    // 23.995 hours round up to midnight, and the day after 4 Oct 1582 is read as 15 Oct.
    EXPECT_EQ(whenText(1582, 10, 4, 23.995), "15 Oct AD 1582, 00:00");  // into the Gregorian calendar
    EXPECT_EQ(whenText(0, 12, 31, 23.9999), "1 Jan AD 1, 00:00");  // year 0 is 1 BC
}

TEST(StoryCarryOver, OldDatesBecomeTaggedMomentsOnce) {
    SavedList l;
    l.insertFront(moment("kept"));
    // lon is given as text here and is still used (the expected jd includes 74.01/360), while
    // turnLabel has spaces at both ends to be trimmed.
    const std::string story =
        R"({"on":true,"birth":"1990-5-17","turn":"2001-9-11","turnTime":"08:46","turnLabel":"  That morning ","lat":40.71,"lon":"-74.01"})";
    const auto rewritten = l.carryOverStory(story);
    ASSERT_TRUE(rewritten);
    // The rewritten record keeps only the "on" flag; the dates, labels and place are taken out of
    // it.
    EXPECT_EQ(*rewritten, R"({"on":true})");
    // The two new moments go in front of "kept": the birthday at 0 and the turn at 1.
    ASSERT_EQ(l.size(), 3u);

    const SavedMoment& birth = l[0];
    EXPECT_EQ(birth.name, "My birthday");
    EXPECT_EQ(birth.role, Role::birth);
    EXPECT_EQ(birth.tzmode, TzMode::lmt);
    EXPECT_FALSE(birth.zone);
    EXPECT_DOUBLE_EQ(birth.tz, 0);
    // With no time given, the birthday is noon local Sun time. 74.01 degrees west is 74.01/15 ≈
    // 4.93 hours behind, which in days is 74.01/360, added to reach UT.
    EXPECT_NEAR(birth.jd, sky::jdFromCal(1990, 5, 17, 12) + 74.01 / 360, 1e-9);
    EXPECT_EQ(birth.when, "17 May AD 1990, 12:00");
    // Carried-over moments get a fixed view: camera, facing 180, raised 45, field 100.
    EXPECT_EQ(birth.proj, Proj::camera);
    EXPECT_DOUBLE_EQ(birth.az, 180);
    EXPECT_DOUBLE_EQ(birth.alt, 45);
    EXPECT_DOUBLE_EQ(birth.fov, 100);

    const SavedMoment& turn = l[1];
    EXPECT_EQ(turn.name, "That morning");
    EXPECT_EQ(turn.role, Role::turn);
    // 08:46 is 8 + 46/60 ≈ 8.767 hours, shifted by the same longitude offset.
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
        // A leading minus is read as year -1. "north" cannot be read, so lat becomes 0. With no
        // lon, jd has no offset; the default turn time is 20:00, and a missing "on" is written as
        // false.
        const auto r = l.carryOverStory(R"({"turn":"-1-6-17","lat":"north"})");
        ASSERT_TRUE(r);
        EXPECT_EQ(*r, R"({"on":false})");
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0].name, "The day things shifted");
        EXPECT_EQ(l[0].when, "17 Jun 2 BC, 20:00");
        EXPECT_DOUBLE_EQ(l[0].lat, 0);  // unreadable
        EXPECT_NEAR(l[0].jd, sky::jdFromCal(-1, 6, 17, 20), 1e-9);
    }
    // None of these yields a moment: no dates, a date not written as year-month-day, text that is
    // not JSON, a list instead of an object, and a year too far out.
    for (const char* story : {R"({"on":true})", R"({"birth":"17 May 1990"})", "not json", R"([1,2])",
                              R"({"on":true,"birth":"99999-1-1"})"}) {
        SavedList l;
        EXPECT_FALSE(l.carryOverStory(std::string(story))) << story;
        EXPECT_EQ(l.size(), 0u) << story;
    }
    SavedList none;
    // A missing record returns nothing as well.
    EXPECT_FALSE(none.carryOverStory(std::nullopt));
}
