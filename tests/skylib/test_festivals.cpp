// Festivals of Leviticus 23 on civil days: 2024 at Jerusalem under the observed and fixed
// rules and both Firstfruits readings, the 364-day years, the calendar-year list with its
// order of equal days, and the instants at which feasts are shown.
#include "calendar_cases.h"
#include "skylib/biblical.h"
#include "skylib/calendar.h"
#include "skylib/church.h"
#include "skylib/events.h"
#include "skylib/festivals.h"
#include "skylib/types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace {

using testcal::kJerusalemLat;
using testcal::kJerusalemLon;
using testcal::civilDayOf;
// These are the weekday numbers sky::weekdayOf returns; the Firstfruits checks and the hand-built
// year of 16 March 2024, a Saturday, are tested against them.
constexpr int kSaturday = 5, kSunday = 6;


// The feast is found by a linear scan and returned as a reference into fl.list, so fl must outlive
// it. A missing id throws, which fails the calling test instead of dereferencing the end iterator.
const sky::FestivalRecord& feast(const sky::FestivalList& fl, std::string_view id) {
    const auto it = std::find_if(fl.list.begin(), fl.list.end(), [&](const auto& f) { return f.id == id; });
    if (it == fl.list.end()) throw std::runtime_error("no feast " + std::string(id));
    return *it;
}

// M and D are the civil month and day in 2024; n and d are the biblical month and day the record
// must carry.
struct FeastDate {
    std::string_view id;
    int M, D;
    int n, d;
};

// rule is a name for testcal::ruleNamed and ffRule the Firstfruits reading; ids left out of feasts
// are not checked for that case.
struct YearCase {
    const char* what;
    const char* rule;
    const char* ffRule;
    std::vector<FeastDate> feasts;
};

// In the observed case Nisan 1 falls on 12 March, so Nisan 14 is 25 March and the first Sunday
// after it, 31 March, is Firstfruits (Nisan 20). Weeks, 49 days on, is 19 May; under 16nisan the
// count runs from 27 March to 15 May.
TEST(Festivals, Jerusalem2024) {
    const YearCase cases[] = {
        {"observed, Firstfruits the day after the Sabbath", "observed", "sunday",
         {{"newmoon1", 3, 12, 1, 1},
          {"passover", 3, 25, 1, 14},
          {"passovernight", 3, 25, 1, 14},
          {"unleavened", 3, 26, 1, 15},
          {"firstfruits", 3, 31, 1, 20},
          {"weeks", 5, 19, 3, 10},
          {"trumpets", 9, 5, 7, 1},
          {"atonement", 9, 14, 7, 10},
          {"tabernacles", 9, 19, 7, 15},
          {"eighth", 9, 26, 7, 22}}},
        {"observed, Firstfruits on Nisan 16", "observed", "16nisan",
         {{"firstfruits", 3, 27, 1, 16}, {"weeks", 5, 15, 3, 6}, {"passover", 3, 25, 1, 14}}},
        {"fixed, Firstfruits the day after the Sabbath", "fixed", "sunday",
         {{"passover", 4, 22, 1, 14},
          {"firstfruits", 4, 28, 1, 20},
          {"weeks", 6, 16, 3, 10},
          {"trumpets", 10, 3, 7, 1},
          {"atonement", 10, 12, 7, 10},
          {"tabernacles", 10, 17, 7, 15},
          {"eighth", 10, 24, 7, 22}}},
        {"fixed, Firstfruits on Nisan 16", "fixed", "16nisan",
         {{"firstfruits", 4, 24, 1, 16}, {"weeks", 6, 12, 3, 6}}},
        {"observedLeap: Nisan 1 on 10 April", "observedLeap", "sunday",
         {{"passover", 4, 23, 1, 14}, {"unleavened", 4, 24, 1, 15}, {"firstfruits", 4, 28, 1, 19}}},
        {"enochB: New Year Wednesday 13 March, Firstfruits Nisan 26 under either reading", "enochB", "16nisan",
         {{"newmoon1", 3, 13, 1, 1},
          {"passover", 3, 26, 1, 14},
          {"firstfruits", 4, 7, 1, 26},
          {"weeks", 5, 26, 3, 15},
          {"trumpets", 9, 11, 7, 1},
          {"atonement", 9, 20, 7, 10},
          {"tabernacles", 9, 25, 7, 15},
          {"eighth", 10, 2, 7, 22}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const sky::MonthRule rule = testcal::ruleNamed(c.rule);
        const sky::FestivalList fl = sky::festivals(rule, 2024, kJerusalemLat, kJerusalemLon, c.ffRule);
        // Comparing first-month starts shows the list was built on the same year that biblicalYear
        // gives for these arguments.
        EXPECT_EQ(fl.yr.months[0].start, sky::biblicalYear(rule, 2024, kJerusalemLat, kJerusalemLon).months[0].start);
        for (const auto& f : c.feasts) {
            SCOPED_TRACE(f.id);
            const sky::FestivalRecord& r = feast(fl, f.id);
            EXPECT_EQ(r.day, civilDayOf(2024, f.M, f.D));
            EXPECT_EQ(r.n, f.n);
            EXPECT_EQ(r.d, f.d);
        }
        // Only the sunday reading promises a Sunday; Nisan 16 may fall on any weekday.
        if (std::string_view(c.ffRule) == "sunday") {
            EXPECT_EQ(sky::weekdayOf(feast(fl, "firstfruits").day), kSunday);
        }
    }
}

TEST(Festivals, TableOrderNamesAndKinds) {
    const sky::FestivalList fl = sky::festivals(sky::MonthRule::Fixed, 2024, kJerusalemLat, kJerusalemLon, "sunday");
    const std::string_view ids[] = {"newmoon1", "passover", "passovernight", "unleavened", "firstfruits",
                                    "weeks", "trumpets", "atonement", "tabernacles", "eighth"};
    // ASSERT rather than EXPECT, since the loop and the fixed indices below would read past a
    // shorter list.
    ASSERT_EQ(fl.list.size(), std::size(ids));
    for (std::size_t i = 0; i < fl.list.size(); ++i) {
        EXPECT_EQ(fl.list[i].id, ids[i]);
        // Passover is the only afternoon entry and the night entry the only night one; every other
        // entry, the first new moon included, is eve.
        EXPECT_EQ(fl.list[i].kind, ids[i] == "passover" ? "afternoon" : ids[i] == "passovernight" ? "night" : "eve");
    }
    EXPECT_EQ(fl.list[1].name, "Passover: the lamb is slain (Nisan 14)");
    EXPECT_EQ(fl.list[4].ref, "Leviticus 23:10–11");
    EXPECT_EQ(fl.list[5].name, "Weeks / Shavuot (fifty days)");
}

// A year whose Nisan 15 is itself a Saturday: that Sabbath is the one Firstfruits follows.
// Under the 364-day rules Firstfruits is Nisan 26 whatever the reading asked.
TEST(Festivals, FirstfruitsRules) {
    sky::YearRecord yr;
    int start = civilDayOf(2024, 3, 16);  // a Saturday, and so is Nisan 15
    // Fourteen 30-day months start on Saturday 16 March 2024, so Nisan 15 at start + 14 is 30
    // March, also a Saturday.
    for (int i = 0; i < 14; ++i, start += 30) yr.months[i] = {i + 1, std::nullopt, start - 1, start, std::nullopt};
    ASSERT_EQ(sky::weekdayOf(yr.months[0].start + 14), kSaturday);
    const sky::FestivalList sunday = sky::festivalsFor(yr, "sunday");
    // With Nisan 15 itself the Sabbath, Firstfruits is the next day, Nisan 16 at start + 15. Weeks
    // at start + 64 lies in the third month, which starts at start + 60, so its d is 64 − 60 + 1 =
    // 5.
    EXPECT_EQ(feast(sunday, "firstfruits").d, 16);
    EXPECT_EQ(feast(sunday, "firstfruits").day, yr.months[0].start + 15);
    EXPECT_EQ(feast(sunday, "weeks").day, yr.months[0].start + 15 + 49);
    EXPECT_EQ(feast(sunday, "weeks").d, yr.months[0].start + 15 + 49 - yr.months[2].start + 1);

    for (const char* rule : {"enochA", "enochB"}) {
        SCOPED_TRACE(rule);
        // ny is the first day of year 5783, so ny + 25 is day 26 of the first month; the day must
        // also be a Sunday under either reading.
        const sky::YearRecord enoch = sky::enochYearObj(testcal::ruleNamed(rule), 5783);
        for (const char* ff : {"sunday", "16nisan"}) {
            const sky::FestivalList fl = sky::festivalsFor(enoch, ff);
            EXPECT_EQ(feast(fl, "firstfruits").d, 26);
            EXPECT_EQ(feast(fl, "firstfruits").day, *enoch.ny + 25);
            EXPECT_EQ(sky::weekdayOf(feast(fl, "firstfruits").day), kSunday);
            EXPECT_EQ(feast(fl, "weeks").day, *enoch.ny + 25 + 49);
        }
    }
}

// This returns the k-th matching row, counted from 0, or nullptr if there are fewer. Only matching
// rows use up k, so k = 1 asks for a second occurrence of the same feast.
const sky::YearListRow* rowOf(const std::vector<sky::YearListRow>& rows, std::string_view id, int k = 0) {
    for (const auto& r : rows)
        if (r.id == id && k-- == 0) return &r;
    return nullptr;
}

// This gives the first position of the id, or rows.size() if it is absent.
std::size_t indexOf(const std::vector<sky::YearListRow>& rows, std::string_view id) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].id == id) return i;
    return rows.size();
}

// Noon UT of Saturday 1 June 2024 at Jerusalem. Feasts and church days on the same day keep
// the order they were added in: the Jewish feast first.
TEST(Festivals, YearListObserved2024) {
    const double jd = sky::jdFromCal(2024, 6, 1, 12);
    const auto rows = sky::yearList(sky::MonthRule::Observed, jd, kJerusalemLat, kJerusalemLon, "sunday");
    // There are seven of the ten table entries (the three missing ones are checked just below),
    // one weekly Sabbath row and ten rows that the final loop proves are church days.
    ASSERT_EQ(rows.size(), 7u + 1u + 10u);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.day < b.day; }));
    for (std::string_view absent : {"newmoon1", "passovernight", "eighth"}) EXPECT_EQ(rowOf(rows, absent), nullptr);

    // At noon on a Saturday the coming Sabbath is today, so its count of days is 0.
    const int today = civilDayOf(2024, 6, 1);
    const auto* sabbath = rowOf(rows, "sabbath");
    ASSERT_NE(sabbath, nullptr);
    EXPECT_EQ(sabbath->day, today);
    EXPECT_EQ(sabbath->days, 0);
    EXPECT_EQ(sabbath->name, "Sabbath (weekly)");
    EXPECT_EQ(sabbath->ref, "Leviticus 23:3");

    // In 2024 Firstfruits and Easter share 31 March, and Weeks and Pentecost share 19 May; in each
    // pair the Jewish row must come first.
    EXPECT_EQ(rowOf(rows, "firstfruits")->day, rowOf(rows, "easter")->day);
    EXPECT_LT(indexOf(rows, "firstfruits"), indexOf(rows, "easter"));
    EXPECT_EQ(rowOf(rows, "weeks")->day, civilDayOf(2024, 5, 19));
    EXPECT_EQ(rowOf(rows, "pentecost")->day, civilDayOf(2024, 5, 19));
    EXPECT_LT(indexOf(rows, "weeks"), indexOf(rows, "pentecost"));

    const auto church = sky::churchYear(2024);
    // A row is a church day exactly when its id is in churchYear(2024). Church rows have no
    // reference text and Jewish rows always have one. days is signed, so past feasts count
    // negative, and the observed rule attaches no 364-day year.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        const bool isChurch =
            std::any_of(church.begin(), church.end(), [&](const sky::ChurchDay& c) { return c.id == r.id; });
        EXPECT_EQ(r.kind, isChurch ? "church" : "jewish");
        EXPECT_EQ(r.ref.empty(), isChurch);
        EXPECT_EQ(r.Y, 2024);
        EXPECT_EQ(r.days, r.day - today);
        EXPECT_FALSE(r.yr.has_value());
    }
}

// After sunset the present biblical day is the next civil day: Jewish rows count from it,
// church rows from the civil day, which turns at local mean midnight.
TEST(Festivals, YearListCountsAfterSunset) {
    const int friday = civilDayOf(2024, 5, 31);
    // One hour after Friday's sunset the biblical Sabbath has begun while the civil day is still
    // Friday.
    const double evening = sky::sunsetOnDay(friday, kJerusalemLat, kJerusalemLon) + 1.0 / 24;
    const auto rows = sky::yearList(sky::MonthRule::Fixed, evening, kJerusalemLat, kJerusalemLon, "sunday");
    EXPECT_EQ(rowOf(rows, "sabbath")->day, friday + 1);
    EXPECT_EQ(rowOf(rows, "sabbath")->days, 0);
    EXPECT_EQ(rowOf(rows, "christmas")->days, civilDayOf(2024, 12, 25) - friday);
    // Passover, 22 April under the fixed rule, counts back from Saturday 1 June, so its value is
    // negative.
    EXPECT_EQ(rowOf(rows, "passover")->days, civilDayOf(2024, 4, 22) - (friday + 1));
}

// Under "enochA" the 364-day years of June 2023 and June 2024 both reach into 2024: the list
// holds the end of the first (Tabernacles on 3 January) and the start of the second.
TEST(Festivals, YearListEnochA2024) {
    const auto rows =
        sky::yearList(sky::MonthRule::EnochA, sky::jdFromCal(2024, 6, 1, 12), kJerusalemLat, kJerusalemLon, "sunday");
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.day < b.day; }));
    struct Expected {
        std::string_view id;
        int k, M, D, nyY;
    } const expected[] = {
        {"tabernacles", 0, 1, 3, 2023},  {"passover", 0, 7, 2, 2024},      {"unleavened", 0, 7, 3, 2024},
        {"firstfruits", 0, 7, 14, 2024}, {"weeks", 0, 9, 1, 2024},         {"trumpets", 0, 12, 18, 2024},
        {"atonement", 0, 12, 27, 2024},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.id);
        // k is 0 in every case. nyY is the year in which the holding 364-day year began, so
        // Tabernacles on 3 January is from the 2023 year, while r->Y stays 2024.
        const auto* r = rowOf(rows, e.id, e.k);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->day, civilDayOf(2024, e.M, e.D));
        ASSERT_TRUE(r->yr.has_value());
        EXPECT_EQ(r->yr->Y, e.nyY);
        EXPECT_EQ(r->yr->rule, "enochA");
        EXPECT_EQ(r->Y, 2024);
    }
    // The second year's Atonement is 27 December, so its Tabernacles falls on 1 January 2025; the
    // first year's Trumpets, 14 days before 3 January, fell in 2023.
    EXPECT_EQ(rowOf(rows, "tabernacles", 1), nullptr);  // Tabernacles of 2024 falls in 2025
    EXPECT_EQ(rowOf(rows, "trumpets", 1), nullptr);
    EXPECT_NE(rowOf(rows, "easter"), nullptr);
}

// The creation year 3761 BC begins before the epoch (17 April): its list holds the feasts of
// 364-day year 0 instead of failing.
TEST(Festivals, YearListOfTheCreationYear) {
    const int n0w = sky::enochEpoch().N0W;
    // The epoch's day number plus 100 is passed as the Julian date. Passover at n0w + 13 makes the
    // epoch Nisan 1 of year j = 0.
    const auto rows = sky::yearList(sky::MonthRule::EnochA, n0w + 100.0, kJerusalemLat, kJerusalemLon, "sunday");
    const auto* passover = rowOf(rows, "passover");
    ASSERT_NE(passover, nullptr);
    EXPECT_EQ(passover->day, n0w + 13);
    ASSERT_TRUE(passover->yr.has_value());
    EXPECT_EQ(passover->yr->j, 0);
    EXPECT_TRUE(rowOf(rows, "easter") == nullptr);  // no computus before AD 326
}

TEST(Festivals, ErrorsPassThrough) {
    constexpr auto kFixed = sky::MonthRule::Fixed;
    // For year −3800 both entry points must pass the library's SkyError to the caller instead of
    // returning a list.
    EXPECT_THROW(sky::festivals(kFixed, -3800, kJerusalemLat, kJerusalemLon, "sunday"), sky::SkyError);
    EXPECT_THROW(sky::yearList(kFixed, sky::jdFromCal(-3800, 6, 1), kJerusalemLat, kJerusalemLon, "sunday"),
                 sky::SkyError);
    // The message is checked too. An exception of another type escapes the catch and fails the
    // test on its own.
    try {
        sky::yearList(sky::MonthRule::EnochA, sky::jdFromCal(-3800, 6, 1), kJerusalemLat, kJerusalemLon, "sunday");
        ADD_FAILURE() << "no error";
    } catch (const sky::SkyError& e) {
        EXPECT_STREQ(e.what(), "before the creation epoch");
    }
}

TEST(Festivals, FestivalTime) {
    const int day = civilDayOf(2024, 3, 25);
    // The ninth hour, 15:00 local mean time, at any latitude.
    EXPECT_DOUBLE_EQ(sky::festivalTime(day, "afternoon", 31.78, 35.23), day - 35.23 / 360 + 3.0 / 24);
    // Latitude takes no part in the afternoon instant, so mirrored latitudes agree.
    EXPECT_DOUBLE_EQ(sky::festivalTime(day, "afternoon", -60, 35.23), sky::festivalTime(day, "afternoon", 60, 35.23));
    EXPECT_DOUBLE_EQ(sky::festivalTime(day, "night", 31.78, 35.23),
                     sky::sunsetOnDay(day, 31.78, 35.23) + 2.0 / 24);
    // The night instant is two hours after that day's sunset. The eve instant is two hours after
    // the previous day's sunset, after the biblical day of the feast has begun.
    EXPECT_DOUBLE_EQ(sky::festivalTime(day, "eve", 31.78, 35.23),
                     sky::sunsetOnDay(day - 1, 31.78, 35.23) + 2.0 / 24);
    // A NaN latitude yields a NaN eve instant, not a throw.
    EXPECT_TRUE(std::isnan(sky::festivalTime(day, "eve", std::nan(""), 35.23)));
}

} // namespace
