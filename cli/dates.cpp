/*
 * Formats civil days, instants and coordinates for the command line's text output. Day numbers go
 * through calOfDay and Julian days through calFromJd. Instants are rounded to the minute before
 * conversion so that date and clock agree. The width helpers let callers line up columns of UTF-8
 * text.
 */
#include "cli/dates.h"

#include "skylib/calendar.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace caelora::cli {

namespace {

constexpr std::array<std::string_view, 12> MONTH_NAMES = {
    "January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December"};

std::string dateOf(const sky::CivilDate& d) {
    std::string s = std::to_string(d.D) + " ";
    // M runs 1 to 12, and the modulo keeps the index inside the table in any case.
    s += MONTH_NAMES[static_cast<std::size_t>(d.M - 1) % MONTH_NAMES.size()];
    s += " " + yearText(d.Y);
    return s;
}

// The instant rounded to the whole minute first, so that 23:59:40 becomes the next day's
// 00:00 rather than "24:00".
sky::CivilDate minuteOf(double jdUT) {
    return sky::calFromJd(std::round(jdUT * 1440.0) / 1440.0);
}

std::string hhmm(const sky::CivilDate& d) {
    // The % 1440 keeps a rounded 1440 minutes from printing as "24:00".
    const int minutes = static_cast<int>(std::lround(d.hours * 60.0)) % 1440;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes / 60, minutes % 60);
    return buf;
}

} // namespace

const char* calendarName(int N) { return N >= FIRST_GREGORIAN_DAY ? "Gregorian" : "Julian"; }

std::string weekdayName(int N) {
    // The double modulo keeps negative day numbers in 0..6: N = -1 gives -1 % 7 = -1, then (-1 +
    // 7) % 7 = 6.
    return std::string(sky::WEEKDAYS[static_cast<std::size_t>(((N % 7) + 7) % 7)]);
}

// Years from 1000 on print as plain numbers; smaller and negative years go through fmtYear.
std::string yearText(int Y) { return Y >= 1000 ? std::to_string(Y) : sky::fmtYear(Y); }

std::string dateText(int N) { return dateOf(sky::calOfDay(N)); }

std::string dayText(int N) { return weekdayName(N) + " " + dateText(N); }

std::string utText(double jdUT) {
    const sky::CivilDate d = minuteOf(jdUT);
    return dateOf(d) + ", " + hhmm(d) + " UT";
}

std::string clockText(double jdUT) { return hhmm(minuteOf(jdUT)); }

std::string coordText(double lat, double lon) {
    char buf[64];
    // The hemisphere letter comes from the sign and the value is printed unsigned; zero counts as
    // north or east.
    std::snprintf(buf, sizeof buf, "%.2f\u00b0 %c, %.2f\u00b0 %c", std::fabs(lat), lat < 0 ? 'S' : 'N',
                  std::fabs(lon), lon < 0 ? 'W' : 'E');
    return buf;
}

std::size_t textWidth(const std::string& s) {
    std::size_t n = 0;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::string padRight(const std::string& s, std::size_t width) {
    const std::size_t w = textWidth(s);
    // Text already at or past the width is returned uncut.
    return w >= width ? s : s + std::string(width - w, ' ');
}

} // namespace caelora::cli
