// The year report as an iCalendar file (RFC 5545): one all-day event for the first day of
// each month, each feast and each Church day. Plain C++20 over the engine's year report, so
// that any front end can write the same file.
#pragma once

#include "skylib/year_report.h"

#include <chrono>
#include <string>
#include <string_view>

namespace caelora::cli {

// iCalendar dates are Gregorian with four-digit years: the years whose whole biblical year
// fits (its months run into the spring of the next year).
inline constexpr int ICS_MIN_YEAR = 1;
inline constexpr int ICS_MAX_YEAR = 9998;

// TEXT value escaping (RFC 5545 3.3.11): backslash, semicolon, comma and newline.
std::string icsText(std::string_view text);

// One content line folded to lines of at most 75 octets (RFC 5545 3.1), never inside a UTF-8
// character, each ended by CRLF.
std::string icsLine(std::string_view line);

// The report's days as a VCALENDAR. `placeLabel` names the place (empty: its coordinates);
// `stamp` is the DTSTAMP of every event, the moment the file is written. UIDs come from the
// rule, the place, the year and the item, so importing the file again updates its events.
// A day before 1 January AD 1 of the Gregorian calendar cannot be written (a DATE's year is
// 0001 to 9999; a 364-day year of AD 1 begins in 1 BC): such events are left out, and
// `leftOut`, when given, counts them.
std::string yearIcs(const sky::YearReport& r, std::string_view placeLabel, std::chrono::sys_seconds stamp,
                    std::size_t* leftOut = nullptr);

// What a front end tells the user about the events yearIcs left out; empty for none.
std::string icsLeftOutNote(std::size_t leftOut);

} // namespace caelora::cli
