/*
 * Turns the date and time fields' text into a local civil reading and back, and formats a few
 * control labels. readDateInputs reads its text through parseDouble, which trims blanks and tabs
 * and accepts a leading plus. It then clamps year, month, day and minute, so any input yields a
 * usable date. showDate maps a reading back onto the fields and the year slider. parseTimeOfDay
 * and parseNumberOr0 use the same trimming and whole-text rule.
 */
#include "sky/date_inputs.h"

#include "skylib/calendar.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace caelora {

namespace {

// Only spaces and tabs are stripped, not other white space such as newlines.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Whole text as a finite number, or nothing.
bool parseDouble(std::string_view text, double& out) {
    text = trim(text);
    // std::from_chars does not accept a leading '+', so it is removed before the call.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    // Fails unless every character is consumed, so "12ab" is refused; infinities and NaN that
    // from_chars can read are refused too.
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(out);
}

} // namespace

bool dayExists(int Y, int M, int D) {
    // The day's upper bound comes from sky::daysInMonth for that very year; the second test
    // removes the ten days skipped at the Gregorian switch.
    if (M < 1 || M > 12 || D < 1 || D > sky::daysInMonth(Y, M)) return false;
    return !(Y == 1582 && M == 10 && D >= 5 && D <= 14);
}

double parseNumberOr0(std::string_view text) {
    double v = 0;
    return parseDouble(text, v) ? v : 0.0;
}

sky::CivilDate readDateInputs(const DateInputs& in) {
    double yv = 0;
    int n = 1;
    // "2024.7" reads as 2024; text under 1 or unreadable keeps 1, and the cap at a million keeps
    // the int cast in range.
    if (parseDouble(in.year, yv) && yv >= 1) n = static_cast<int>(std::min(std::floor(yv), 1e6));
    // BC years become astronomical numbers: 1 BC gives 0, 44 BC gives -43.
    const int Y = in.bc ? 1 - n : n;
    const int M = std::clamp(in.month, 1, 12);
    double dv = 1;
    if (!parseDouble(in.day, dv)) dv = 1;
    // A day of 30.6 rounds to 31 and is then cut to the month's length, so 31 February 2023
    // becomes 28.
    dv = std::clamp(std::round(dv), 1.0, 31.0);
    const int D = std::min(static_cast<int>(dv), sky::daysInMonth(Y, M));
    const int minute = std::clamp(in.minute, 0, 1439);
    // The minute becomes fractional hours: 570 gives 9.5.
    return {Y, M, D, minute / 60.0};
}

DateShown showDate(const sky::CivilDate& c) {
    DateShown d{};
    // The inverse of the era mapping in readDateInputs: Y = -43 shows as 44 with bc set.
    d.yearField = c.Y <= 0 ? 1 - c.Y : c.Y;
    d.bc = c.Y <= 0;
    d.sliderYear = std::clamp(c.Y, -13000, 12800);
    d.month = c.M;
    d.day = c.D;
    const long m = std::lround(c.hours * 60);
    // The double modulo keeps negative counts in 0..1439 and folds 1440, from hours rounding up to
    // 24:00, back to 0.
    d.minute = static_cast<int>(((m % 1440) + 1440) % 1440);
    return d;
}

std::string timeLabel(int minute) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", (minute / 60) % 24, minute % 60);
    return buf;
}

std::optional<int> parseTimeOfDay(std::string_view text) {
    text = trim(text);
    std::string_view hh = text, mm;
    // With a separator the minutes must be exactly two characters, so "9:5" is refused while
    // "9:05" passes.
    if (const std::size_t sep = text.find_first_of(":."); sep != std::string_view::npos) {
        hh = text.substr(0, sep);
        mm = text.substr(sep + 1);
        if (mm.size() != 2) return std::nullopt;
    } else if (text.size() > 2) {
        // "2130", "930": the last two digits are the minutes.
        hh = text.substr(0, text.size() - 2);
        mm = text.substr(text.size() - 2);
    }
    const auto whole = [](std::string_view s, int& out) {
        if (s.empty() || s.size() > 2) return false;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        return r.ec == std::errc() && r.ptr == s.data() + s.size();
    };
    int h = 0, m = 0;
    // Each part allows at most two digits, so "12345" fails; an empty minutes part, as in "21",
    // means minute 0.
    if (!whole(hh, h) || (!mm.empty() && !whole(mm, m))) return std::nullopt;
    if (h < 0 || h > 23 || m < 0 || m > 59) return std::nullopt;
    return h * 60 + m;
}

std::string_view darknessLabel(double lim) {
    // Thresholds on the limiting magnitude: 4.5 gives "city", 6.0 gives "dark site".
    if (lim < 4.0) return "bright city";
    if (lim < 5.2) return "city";
    if (lim < 6.0) return "countryside";
    return "dark site";
}

std::string fieldLabel(double fovDeg) {
    char buf[16];
    // Rounding to tenths decides the format, so 9.96 rounds to 10.0, takes the whole-degree branch
    // and prints "10°" rather than "10.0°".
    const double tenths = std::round(fovDeg * 10) / 10;
    if (tenths < 10) std::snprintf(buf, sizeof buf, "%.1f\u00b0", tenths);
    else std::snprintf(buf, sizeof buf, "%ld\u00b0", std::lround(fovDeg));
    return buf;
}

} // namespace caelora
