// The "Hours from UTC" text: hours and minutes with a true minus, read back the same way.
#include "sky/utc_offset.h"

#include <gtest/gtest.h>

using namespace caelora;

TEST(UtcOffset, ShownAsHoursAndMinutesWithATrueMinus) {
    struct Case {
        double hours;
        const char* shown;
    };
    const Case cases[] = {
        {0, "+0:00"},
        {5.5, "+5:30"},
        {5.75, "+5:45"},
        {-4, "\u22124:00"},
        {-3.5, "\u22123:30"},
        {14, "+14:00"},
        {-0.13 / 15, "\u22120:01"},      // London's Sun time: 31.2 s behind
        {35.21 / 15, "+2:21"},           // Jerusalem's Sun time, 2:20:50
        {-0.1 / 15, "+0:00"},            // 24 s: no minus on what reads as zero
        {-1e-9, "+0:00"},                // no minus on a zero
    };
    for (const Case& c : cases) EXPECT_EQ(formatUtcOffset(c.hours), c.shown) << c.hours;
}

TEST(UtcOffset, ReadsWhatItShowsAndPlainHours) {
    struct Case {
        const char* text;
        double hours;
    };
    const Case cases[] = {
        {"+5:30", 5.5},   {"\u22124:00", -4}, {"-4", -4},          {"5.75", 5.75},
        {" 9 ", 9},       {"-0:00:31", -31.0 / 3600}, {"\u2212 3:30", -3.5}, {"+14", 14},
        {"0:45", 0.75},
    };
    for (const Case& c : cases) {
        const auto v = parseUtcOffset(c.text);
        ASSERT_TRUE(v) << c.text;
        EXPECT_NEAR(*v, c.hours, 1e-12) << c.text;
    }
    for (double h : {5.5, -4.0, -0.13 / 15, 12.75})
        EXPECT_NEAR(*parseUtcOffset(formatUtcOffset(h)), h, 0.5 / 60) << h;  // to the minute shown
}

TEST(UtcOffset, RefusesAnythingElse) {
    for (const char* bad : {"", " ", "+", "abc", "5:3", "5:60", "5:30:99", "5:-30", "--4", "4h", "5:30:", ":30",
                            "1e999", "5::30", "+-3"})
        EXPECT_FALSE(parseUtcOffset(bad)) << bad;
}
