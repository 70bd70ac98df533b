// The date and time fields read into a local clock reading, and the moment shown back into
// them. Plain functions so the clamping rules are testable without widgets.
#pragma once

#include "skylib/types.h"

#include <optional>
#include <string>
#include <string_view>

namespace caelora {

struct DateInputs {
    std::string year;  // the year field's text, a whole number in its era
    bool bc = false;   // era "BC"
    int month = 1;     // 1..12 from the month list
    std::string day;   // the day field's text
    int minute = 0;    // the time slider, 0..1439
};

// Whether Y-M-D (an astronomical year: 0 is 1 BC, -1 is 2 BC) names a day of the calendar in
// use: Julian before 15 October 1582 (every fourth year leap, year 0 and -4 included),
// Gregorian from then on; 5 to 14 October 1582 never were.
bool dayExists(int Y, int M, int D);

// Year below 1 or not a number reads as 1; the day is rounded and clamped to its month's
// length in that year (Julian before 1582); the seconds of the moment are dropped.
sky::CivilDate readDateInputs(const DateInputs& in);

// What the date fields show for a local reading.
struct DateShown {
    int yearField;   // 1 - Y for Y <= 0
    bool bc;         // Y <= 0
    int sliderYear;  // Y clamped to -13000..12800
    int month;
    int day;
    int minute;      // round(hours * 60) mod 1440
};
DateShown showDate(const sky::CivilDate& c);

// "HH:MM" of a minute of the day.
std::string timeLabel(int minute);

// A time of day typed as hours and minutes ("21:30", "9:05", "21.30", "2130", "21"): the
// minute of the day, or nothing for text that is not a time on a 24-hour clock.
std::optional<int> parseTimeOfDay(std::string_view text);

// A typed number; empty or non-numeric text reads as 0.
double parseNumberOr0(std::string_view text);

// "bright city", "city", "countryside" or "dark site" for a star limit.
std::string_view darknessLabel(double lim);

// The field control's reading: "100°", "12°", tenths below 10° ("2.4°", "0.5°").
std::string fieldLabel(double fovDeg);

} // namespace caelora
