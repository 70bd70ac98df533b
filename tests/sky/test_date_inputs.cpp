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
