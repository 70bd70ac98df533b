// The date fields read into a clock reading, and the reading shown back.
#include "sky/date_inputs.h"
#include "sky/moment_range.h"

#include <gtest/gtest.h>

using namespace caelora;

TEST(DateInputs, DayIsClampedToItsMonthInTheCalendarInForce) {
    struct Case {
        const char* year;
        bool bc;
        int month;
        const char* day;
        int wantY, wantD;
    };
    const Case cases[] = {
        {"2026", false, 2, "31", 2026, 28},
        {"2024", false, 2, "31", 2024, 29},
        {"1500", false, 2, "30", 1500, 29},  // Julian: every fourth year is leap
        {"1700", false, 2, "29", 1700, 28},  // Gregorian: 1700 is not
        {"1", true, 2, "31", 0, 29},         // 1 BC is astronomical year 0, a Julian leap year
        {"2026", false, 4, "31", 2026, 30},
        {"2026", false, 1, "0", 2026, 1},
        {"2026", false, 1, "", 2026, 1},
        {"2026", false, 1, "abc", 2026, 1},
        {"2026", false, 1, "14.6", 2026, 15},
        {"0", false, 3, "3", 1, 3},          // below 1 reads as 1
        {"x", true, 3, "3", 0, 3},
        {"13201", true, 3, "3", -13200, 3},
    };
    for (const Case& c : cases) {
        const sky::CivilDate d = readDateInputs({c.year, c.bc, c.month, c.day, 90});
        EXPECT_EQ(d.Y, c.wantY) << c.year << (c.bc ? " BC" : " AD");
        EXPECT_EQ(d.D, c.wantD) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_DOUBLE_EQ(d.hours, 1.5);
    }
}

// A typed date names a day only when its month has that day in the calendar in force.
TEST(DateInputs, DayExistsInTheCalendarInForce) {
    struct Case {
        int Y, M, D;
        bool exists;
    };
    const Case cases[] = {
        {2024, 2, 29, true},    {2024, 2, 30, false},   {2023, 2, 29, false},  {2024, 4, 31, false},
        {2024, 12, 31, true},   {2024, 13, 1, false},   {2024, 0, 1, false},   {2024, 1, 0, false},
        {1900, 2, 29, false},   {2000, 2, 29, true},    {1500, 2, 29, true},   // Julian: every fourth year
        {1582, 10, 4, true},    {1582, 10, 5, false},   {1582, 10, 14, false}, {1582, 10, 15, true},
        {0, 2, 29, true},       {-1, 2, 29, false},     {-4, 2, 29, true},     {-100, 2, 29, true},
        {-13000, 1, 1, true},   {12800, 2, 29, true},   {12900, 2, 29, false},
    };
    for (const Case& c : cases) EXPECT_EQ(dayExists(c.Y, c.M, c.D), c.exists) << c.Y << "-" << c.M << "-" << c.D;
}

// Half a minute before midnight shows 00:00 beside the date of the day that is ending.
TEST(DateInputs, ShownReadingRoundsTheMinuteAndWraps) {
    const DateShown d = showDate({2026, 3, 14, 23.0 + 59.6 / 60});
    EXPECT_EQ(d.minute, 0);
    EXPECT_EQ(d.day, 14);
    EXPECT_EQ(timeLabel(d.minute), "00:00");
    EXPECT_EQ(timeLabel(9 * 60 + 5), "09:05");
    const DateShown bc = showDate({-13500, 1, 1, 0});
    EXPECT_EQ(bc.yearField, 13501);
    EXPECT_TRUE(bc.bc);
    EXPECT_EQ(bc.sliderYear, -13000);
}

TEST(DateInputs, TypedNumbersAndDarknessLabels) {
    EXPECT_DOUBLE_EQ(parseNumberOr0(" 12.5 "), 12.5);
    EXPECT_DOUBLE_EQ(parseNumberOr0("-3"), -3);
    EXPECT_DOUBLE_EQ(parseNumberOr0(""), 0);
    EXPECT_DOUBLE_EQ(parseNumberOr0("12abc"), 0);
    EXPECT_DOUBLE_EQ(parseNumberOr0("nan"), 0);
    EXPECT_DOUBLE_EQ(parseNumberOr0("1e400"), 0);
    EXPECT_EQ(darknessLabel(3.9), "bright city");
    EXPECT_EQ(darknessLabel(4.0), "city");
    EXPECT_EQ(darknessLabel(5.2), "countryside");
    EXPECT_EQ(darknessLabel(6.0), "dark site");
}

TEST(DateInputs, TypedTimeOfDay) {
    struct Case {
        const char* text;
        int want;  // minute of the day; -1 for text that is not a time
    };
    const Case cases[] = {
        {"21:30", 21 * 60 + 30}, {" 9:05 ", 9 * 60 + 5}, {"00:00", 0}, {"23:59", 1439},
        {"21.30", 21 * 60 + 30}, {"2130", 21 * 60 + 30}, {"930", 9 * 60 + 30}, {"21", 21 * 60},
        {"24:00", -1}, {"12:60", -1}, {"12:5", -1}, {"12:345", -1}, {"-1:30", -1},
        {"", -1}, {":", -1}, {"ab:cd", -1}, {"21:30pm", -1}, {"12345", -1},
    };
    for (const Case& c : cases) {
        const std::optional<int> got = parseTimeOfDay(c.text);
        if (c.want < 0) EXPECT_FALSE(got) << '"' << c.text << '"';
        else EXPECT_EQ(got.value_or(-1), c.want) << '"' << c.text << '"';
    }
}

// The field control: its track is even in the logarithm of the field, both ends reached
// exactly, and its reading keeps tenths below 10°.
TEST(DateInputs, FieldTrackAndReading) {
    EXPECT_EQ(fieldStep(FOV_MIN_DEG), 0);
    EXPECT_EQ(fieldStep(FOV_MAX_DEG), FIELD_STEPS);
    EXPECT_EQ(fieldStep(0.1), 0);
    EXPECT_DOUBLE_EQ(fieldOfStep(0), FOV_MIN_DEG);
    EXPECT_DOUBLE_EQ(fieldOfStep(FIELD_STEPS), FOV_MAX_DEG);
    EXPECT_NEAR(fieldOfStep(fieldStep(5)) / 5, 1, 0.01);
    EXPECT_NEAR(fieldStep(5) - fieldStep(0.5), fieldStep(170) - fieldStep(17), 1);
    for (int step = 0; step <= FIELD_STEPS; step += 37) EXPECT_EQ(fieldStep(fieldOfStep(step)), step);
    EXPECT_EQ(fieldLabel(100), "100°");
    EXPECT_EQ(fieldLabel(12.4), "12°");
    EXPECT_EQ(fieldLabel(9.96), "10°");
    EXPECT_EQ(fieldLabel(2.44), "2.4°");
    EXPECT_EQ(fieldLabel(0.5), "0.5°");
}
