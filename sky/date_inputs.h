// The date and time fields read into a local clock reading, and the moment shown back into
// them. Plain functions so the clamping rules are testable without widgets.
#pragma once

#include "skylib/types.h"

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

// A typed number; empty or non-numeric text reads as 0.
double parseNumberOr0(std::string_view text);

// "bright city", "city", "countryside" or "dark site" for a star limit.
std::string_view darknessLabel(double lim);

// The field control's reading: "100°", "12°", tenths below 10° ("2.4°", "0.5°").
std::string fieldLabel(double fovDeg);

} // namespace caelora
