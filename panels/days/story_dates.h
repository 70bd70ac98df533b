// My Days' two dates as typed: the date, time and place fields read and checked, and a local
// date and hour at a place turned into a UT instant (the place's own Sun time before 1900,
// its zone's clock from then on). Qt Core only.
#pragma once

#include "sky/state.h"

#include <QString>

#include <optional>
#include <string>
#include <variant>

namespace caelora {

inline constexpr const char* PICK_DATE = "Pick a date.";
inline constexpr const char* PICK_TIME = "Pick a time.";
inline constexpr const char* PICK_PLACE = "Pick a place from the list, or type latitude, longitude.";

struct UtOfLocal {
    double jd = 0;       // UT
    double offsetH = 0;  // the offset in force, hours east
    TzMode mode = TzMode::lmt;
};
// A local date and hour at a place to UT: without a zone the place's Sun time (lon / 15 h);
// with one, the zone's offset at the answer (three passes), Sun time before 1900.
UtOfLocal localToUt(int Y, int M, int D, double hours, double lon, const std::optional<std::string>& zone);

struct FieldDate {
    int Y = 0, M = 0, D = 0;
};
// "YYYY-MM-DD" (a year of 1 to 4 digits) naming a day that exists: AD 1 to 9999, a real day of
// its month in the calendar in use (Julian before 15 October 1582; 5–14 October 1582 never were).
std::optional<FieldDate> parseDateField(const QString& text);
// "HH:MM", 00:00 to 23:59, as decimal hours.
std::optional<double> parseTimeField(const QString& text);

struct PickedPlace {
    QString label;
    double lat = 0, lon = 0;
    std::optional<std::string> zone;
};
// Two decimal numbers separated by a comma, semicolon or blanks: latitude and longitude, the
// text itself as the label, no zone. Nothing for anything else (a town's name).
std::optional<PickedPlace> parseLatLon(const QString& text);

struct StoryEntry {
    FieldDate date;
    double hours = 12;
    PickedPlace place;
};
// The fields of an editor checked for saving: the entry, or the note naming what is wrong.
// `timeText` is read for the day things shifted only (null for the birthday): empty means noon.
std::variant<StoryEntry, QString> checkEntry(const QString& dateText, const QString* timeText,
                                             const std::optional<PickedPlace>& place);

} // namespace caelora
