// Private to the calendar code: the text form of a place in the sunset and year cache
// keys, so that both caches round places the same way.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

namespace sky::detail {

// Appends x with exactly two decimals, rounded as printf's "%.2f" rounds (the exact binary
// value, so 31.785 gives "31.78"). A value that rounds to zero is written "0.00", never
// "-0.00": the key names the place rounded to a hundredth of a degree, and -0.001 and
// 0.001 are the same such place. Only finite values reach here; the callers reject the rest.
inline void appendTwoDecimals(std::string& key, double x) {
    char buf[400];  // the largest finite double has 309 integer digits
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 2);
    const char* first = buf;
    if (r.ptr - buf == 5 && std::string_view(buf, 5) == "-0.00") ++first;
    key.append(first, static_cast<std::size_t>(r.ptr - first));
}

// "rest|lat|lon" with two decimals each.
inline std::string placeKey(std::string key, double lat, double lon) {
    key += '|';
    appendTwoDecimals(key, lat);
    key += '|';
    appendTwoDecimals(key, lon);
    return key;
}

} // namespace sky::detail
