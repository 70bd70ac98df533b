// Civil days, instants and places as the command line prints them.
#pragma once

#include <string>

namespace caelora::cli {

// Civil day numbers from 15 October 1582 on are Gregorian dates, earlier ones Julian.
inline constexpr int FIRST_GREGORIAN_DAY = 2299161;

const char* calendarName(int N);      // "Gregorian" or "Julian"
std::string weekdayName(int N);
std::string yearText(int Y);          // "2024", "AD 33", "1 BC"
std::string dateText(int N);          // "12 March 2024"
std::string dayText(int N);           // "Tuesday 12 March 2024"
std::string utText(double jdUT);      // "25 March 2024, 12:39 UT" (rounded to the minute)
std::string clockText(double jdUT);   // "12:39" (UT, rounded to the minute)
std::string coordText(double lat, double lon);  // "31.78° N, 35.21° E"

// Width of UTF-8 text in code points, and the text padded with blanks to `width`.
std::size_t textWidth(const std::string& s);
std::string padRight(const std::string& s, std::size_t width);

} // namespace caelora::cli
