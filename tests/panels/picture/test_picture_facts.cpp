// What a picture says about itself: the date with its calendar and era, the clock with its
// zone or Sun time, UT, and the name of the place.
#include "panels/picture/picture_facts.h"

#include "data/catalogue.h"
#include "sky/local_time.h"
#include "sky/place_list.h"
#include "skylib/calendar.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace caelora;

TEST(PictureFacts, DatesCarryTheirCalendarAndEra) {
    struct Case {
        int Y, M, D;
        const char* want;
    };
    // The calendar switches between 4 and 15 October 1582. Years of 0 or less are shown as 1 − Y
    // BC, so 0 gives 1 BC and -43 gives 44 BC. There is no year 0.
    const Case cases[] = {
        {2024, 3, 25, "25 March 2024 AD (Gregorian calendar)"},
        {1582, 10, 15, "15 October 1582 AD (Gregorian calendar)"},
        {1582, 10, 4, "4 October 1582 AD (Julian calendar)"},
        {1, 1, 1, "1 January 1 AD (Julian calendar)"},
        {0, 12, 25, "25 December 1 BC (Julian calendar)"},
        {-43, 3, 15, "15 March 44 BC (Julian calendar)"},
    };
    for (const Case& c : cases) EXPECT_EQ(dateWithCalendar(c.Y, c.M, c.D), c.want) << c.Y;
    // The offset is given in hours. Whole hours print bare, fractions become minutes, and
    // negatives use the U+2212 minus sign.
    EXPECT_EQ(utcOffsetText(0), "UTC");
    EXPECT_EQ(utcOffsetText(3), "UTC+3");
    EXPECT_EQ(utcOffsetText(-4), "UTC\u22124");
    EXPECT_EQ(utcOffsetText(5.5), "UTC+5:30");
    // 35.21 / 15 ≈ 2.3473 hours, which is 2 hours 20.84 minutes, shown rounded as 2:21.
    EXPECT_EQ(utcOffsetText(35.21 / 15), "UTC+2:21");
}

TEST(PictureFacts, TheClockWithItsZoneOrSunTime) {
    ViewState s;
    s.lat = 40.71;
    s.lon = -74.01;
    s.zone = "America/New_York";
    // The fourth argument is hours of the day, so 1.5 means 01:30 UT.
    s.jdUT = sky::jdFromCal(2026, 7, 4, 1.5);  // 21:30 the evening before, daylight saving
    struct Case {
        const char* what;
        TzMode mode;
        double jdUT;
        const char* local;
        const char* ut;
    };
    // Sun time comes from the longitude: -74.01 / 15 ≈ -4.934 hours, or -4:56, so 01:30 UT becomes
    // 20:34 on the day before. In the third case a named zone still falls back to Sun time for a
    // year before 1900.
    const Case cases[] = {
        {"a zone", TzMode::clock, s.jdUT, "21:30 (America/New_York, UTC\u22124)", "4 July 2026 AD, 01:30 UT"},
        {"Sun time", TzMode::lmt, s.jdUT, "20:34 Sun time (UTC\u22124:56)", "4 July 2026 AD, 01:30 UT"},
        {"a zone before 1900", TzMode::clock, sky::jdFromCal(1850, 7, 4, 1.5), "20:34 Sun time (UTC\u22124:56)",
         "4 July 1850 AD, 01:30 UT"},
    };
    for (const Case& c : cases) {
        s.tzmode = c.mode;
        s.jdUT = c.jdUT;
        const PictureFacts f = pictureFacts(s, "New York", "Caelora v0.5.1");
        EXPECT_EQ(f.local, c.local) << c.what;
        EXPECT_EQ(f.ut, c.ut) << c.what;
    }
    // With no zone and a fixed offset of -4, s still holds the last case's date in 1850.
    s.zone.reset();
    s.tzmode = TzMode::clock;
    s.tz = -4;
    s.proj = Proj::dome;
    const PictureFacts f = pictureFacts(s, "", "Caelora v0.5.1");
    // 01:30 UT minus 4 hours is 21:30 on 3 July, hence the earlier date.
    EXPECT_EQ(f.date, "3 July 1850 AD (Gregorian calendar)");
    EXPECT_EQ(f.view, "dome (whole sky)");
    // With no place name, the caption's first line gives the coordinates with hemisphere letters.
    EXPECT_EQ(captionLines(f).at(0), "40.71° N, 74.01° W");  // a place with no name
    QImage img(300, 200, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    stampPicture(img, f, {}, false);
    // The image's text keys hold signed decimal degrees, with west negative.
    EXPECT_EQ(img.text("Latitude"), "40.71");
    EXPECT_EQ(img.text("Longitude"), "-74.01");
    EXPECT_TRUE(img.text("Place").isEmpty());
    // The bottom-right pixel of the black image must stay black.
    EXPECT_EQ(img.pixel(290, 190), qRgb(0, 0, 0)) << "no caption without an area";
}

TEST(PictureFacts, ThePlaceIsNamedByItsPresetOrItsTown) {
    Gazetteer towns;
    towns.zones = {"Europe/Oslo"};
    towns.countries = {"Norway"};
    towns.admins = {"Troms"};
    // A one-town gazetteer whose row points at the single zone, country and admin entries above.
    towns.rows = {{"Tromsø", 0, 0, 69.65, 18.96, 0, 64000}};
    PlaceList places;
    ViewState s;
    const std::size_t jerusalem = *places.find("Jerusalem");
    // A preset's own name wins over any text passed in.
    EXPECT_EQ(picturePlaceName(places, jerusalem, s, towns, "anything"), "Jerusalem");
    // The custom place with empty text has no name.
    EXPECT_EQ(picturePlaceName(places, places.customIndex(), s, towns, ""), "");
    // A searched place stored at the town's exact coordinates.
    const std::size_t searched = places.putSearched(69.65, 18.96, 1);
    s.lat = 69.65;
    s.lon = 18.96;
    EXPECT_EQ(picturePlaceName(places, searched, s, towns, "Tromsø, Troms, Norway"), "Tromsø, Troms, Norway");
    // Text that is only whitespace counts as none, so the name comes from the gazetteer row at
    // these coordinates.
    EXPECT_EQ(picturePlaceName(places, searched, s, towns, " "), "Tromsø, Troms, Norway");  // from the gazetteer
    s.lat = 1;
    // At latitude 1 no town matches, so the name is empty.
    EXPECT_EQ(picturePlaceName(places, searched, s, towns, ""), "");
}
