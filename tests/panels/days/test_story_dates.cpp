// My Days' fields as typed: what Save refuses and with which note, the typed coordinates, and
// the local reading at a place turned into UT (Sun time before 1900, the zone's clock after).
#include "panels/days/story_dates.h"

#include "skylib/calendar.h"

#include <gtest/gtest.h>

using namespace caelora;

namespace {
constexpr double kMinute = 1.0 / 1440.0;
const PickedPlace JERUSALEM{"Jerusalem, Israel", 31.78, 35.23, std::string("Asia/Jerusalem")};
} // namespace

TEST(StoryDates, SaveRefusesWhatIsNotADayATimeOrAPlace) {
    struct Case {
        const char* date;
        const char* time;  // null: the birthday's editor, which has none
        std::optional<PickedPlace> place;
        const char* note;  // null: accepted
    };
    const PickedPlace north{"95, 10", 95, 10, std::nullopt};
    const PickedPlace east{"10, 200", 10, 200, std::nullopt};
    const Case cases[] = {
        {"2024-06-01", "20:00", JERUSALEM, nullptr},
        {"2024-06-01", nullptr, JERUSALEM, nullptr},
        {"33-04-03", "15:00", JERUSALEM, nullptr},
        {"1582-10-04", "", JERUSALEM, nullptr},
        {"1582-10-15", "23:59", JERUSALEM, nullptr},
        {"1500-02-29", nullptr, JERUSALEM, nullptr},  // a leap day of the Julian calendar
        {"", nullptr, JERUSALEM, PICK_DATE},
        {"2024-02-31", nullptr, JERUSALEM, PICK_DATE},
        {"2023-02-29", nullptr, JERUSALEM, PICK_DATE},
        {"0000-01-01", nullptr, JERUSALEM, PICK_DATE},
        {"1582-10-05", nullptr, JERUSALEM, PICK_DATE},
        {"1582-10-14", nullptr, JERUSALEM, PICK_DATE},
        {"2024-6-01", nullptr, JERUSALEM, PICK_DATE},
        {"12024-06-01", nullptr, JERUSALEM, PICK_DATE},
        {"2024-13-01", nullptr, JERUSALEM, PICK_DATE},
        {"1 June 2024", nullptr, JERUSALEM, PICK_DATE},
        {"2024-06-01", "25:99", JERUSALEM, PICK_TIME},
        {"2024-06-01", "24:00", JERUSALEM, PICK_TIME},
        {"2024-06-01", "12:60", JERUSALEM, PICK_TIME},
        {"2024-06-01", "noon", JERUSALEM, PICK_TIME},
        {"2024-06-01", "20:00", std::nullopt, PICK_PLACE},
        {"2024-06-01", nullptr, north, PICK_PLACE},
        {"2024-06-01", nullptr, east, PICK_PLACE},
    };
    for (const Case& c : cases) {
        const QString time = c.time ? QString(c.time) : QString();
        const auto r = checkEntry(c.date, c.time ? &time : nullptr, c.place);
        if (c.note) {
            ASSERT_TRUE(std::holds_alternative<QString>(r)) << c.date << " " << (c.time ? c.time : "-");
            EXPECT_EQ(std::get<QString>(r), QString(c.note)) << c.date << " " << (c.time ? c.time : "-");
        } else {
            EXPECT_TRUE(std::holds_alternative<StoryEntry>(r)) << c.date << " " << (c.time ? c.time : "-");
        }
    }
    // An empty time is noon; a filled one is read; the birthday is always noon.
    const QString empty, evening("20:30");
    EXPECT_DOUBLE_EQ(std::get<StoryEntry>(checkEntry("2024-06-01", &empty, JERUSALEM)).hours, 12);
    EXPECT_DOUBLE_EQ(std::get<StoryEntry>(checkEntry("2024-06-01", &evening, JERUSALEM)).hours, 20.5);
    EXPECT_DOUBLE_EQ(std::get<StoryEntry>(checkEntry("2024-06-01", nullptr, JERUSALEM)).hours, 12);
}

TEST(StoryDates, TypedCoordinatesNeedNoSearch) {
    for (const char* t : {"31.78, 35.21", "31.78 35.21", "31.78;35.21", " 31.78 ,  35.21 ", "31.78,35.21"}) {
        const auto p = parseLatLon(t);
        ASSERT_TRUE(p.has_value()) << t;
        EXPECT_DOUBLE_EQ(p->lat, 31.78);
        EXPECT_DOUBLE_EQ(p->lon, 35.21);
        EXPECT_FALSE(p->zone.has_value());
    }
    const auto south = parseLatLon("-33.92, -18.42");
    ASSERT_TRUE(south.has_value());
    EXPECT_DOUBLE_EQ(south->lon, -18.42);
    for (const char* t : {"Jerusalem", "31.78", "31.78, 35.21, 4", "31.78,, 35.21", "N31 E35"})
        EXPECT_FALSE(parseLatLon(t).has_value()) << t;
}

TEST(StoryDates, LocalReadingToUt) {
    // Without a zone: the place's Sun time.
    const UtOfLocal sun = localToUt(33, 4, 3, 15, 35.23, std::nullopt);
    EXPECT_NEAR(sun.jd, sky::jdFromCal(33, 4, 3, 15) - 35.23 / 360, 1e-9);
    EXPECT_NEAR(sun.offsetH, 35.23 / 15, 1e-12);
    EXPECT_EQ(sun.mode, TzMode::lmt);
    // A searched city in 1850 keeps its own Sun time, saved in Sun-time mode.
    const UtOfLocal old = localToUt(1850, 6, 1, 20, -0.1276, std::string("Europe/London"));
    EXPECT_EQ(old.mode, TzMode::lmt);
    EXPECT_NEAR(old.jd, sky::jdFromCal(1850, 6, 1, 20) + 0.1276 / 360, 1e-9);
    // Summer in Jerusalem, 2024: the zone's clock, UT+3.
    const UtOfLocal now = localToUt(2024, 6, 1, 20, 35.23, std::string("Asia/Jerusalem"));
    EXPECT_EQ(now.mode, TzMode::clock);
    EXPECT_DOUBLE_EQ(now.offsetH, 3);
    EXPECT_NEAR(now.jd, sky::jdFromCal(2024, 6, 1, 17), kMinute / 60);
}
