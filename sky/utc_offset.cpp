/*
 * Formats and reads offsets from UTC. formatUtcOffset writes hours as "+h:mm" with a true minus.
 * parseUtcOffset takes that text back, along with ASCII signs, decimal hours and seconds, and
 * returns nothing for any text it cannot read whole.
 */
#include "sky/utc_offset.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace caelora {

namespace {
constexpr std::string_view MINUS = "\u2212";

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Digits only (no sign, no blank): from_chars alone would take a leading minus.
std::optional<long> whole(std::string_view s) {
    // At most six digits keeps the value well inside long.
    if (s.empty() || s.size() > 6) return std::nullopt;
    long v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.front() == '-' || s.front() == '+') return std::nullopt;
    return v;
}
} // namespace

std::string formatUtcOffset(double hours) {
    if (!std::isfinite(hours)) hours = 0;
    // Rounding to whole minutes comes first: 5.75 gives 345, printed "5:45". -0.004 gives 0
    // minutes, and since negative needs mins > 0 it prints "+0:00", not "−0:00".
    const long mins = std::lround(std::abs(hours) * 60);
    const bool negative = hours < 0 && mins > 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld:%02ld", mins / 60, mins % 60);
    return (negative ? std::string(MINUS) : std::string("+")) + buf;
}

std::optional<double> parseUtcOffset(std::string_view text) {
    std::string_view s = trim(text);
    double sign = 1;
    // U+2212 takes several UTF-8 bytes, so the whole sequence is removed.
    if (s.starts_with(MINUS)) {
        sign = -1;
        s.remove_prefix(MINUS.size());
    } else if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        sign = s.front() == '-' ? -1 : 1;
        s.remove_prefix(1);
    }
    // Blanks between sign and number are allowed, as in "- 4".
    s = trim(s);
    if (s.empty()) return std::nullopt;

    const std::size_t c1 = s.find(':');
    if (c1 == std::string_view::npos) {
        double h = 0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), h);
        // The front check refuses a second sign such as "--4", which from_chars for double would
        // otherwise read.
        if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.front() == '-' || !std::isfinite(h))
            return std::nullopt;
        return sign * h;
    }
    const std::size_t c2 = s.find(':', c1 + 1);
    const auto h = whole(s.substr(0, c1));
    const auto m = whole(s.substr(c1 + 1, c2 == std::string_view::npos ? std::string_view::npos : c2 - c1 - 1));
    const auto sec = c2 == std::string_view::npos ? std::optional<long>(0) : whole(s.substr(c2 + 1));
    if (!h || !m || !sec || *m > 59 || *sec > 59) return std::nullopt;
    // With seconds, the minutes must be exactly two digits. Without them, at least two characters
    // must follow the colon, so "5:3" is refused and "5:30" reads as 5.5.
    if (c2 != std::string_view::npos && s.substr(c1 + 1, c2 - c1 - 1).size() != 2) return std::nullopt;
    if (s.substr(c1 + 1).size() < 2) return std::nullopt;
    // "−0:00:31" gives -(31/3600) hours.
    return sign * (static_cast<double>(*h) + static_cast<double>(*m) / 60 + static_cast<double>(*sec) / 3600);
}

} // namespace caelora
