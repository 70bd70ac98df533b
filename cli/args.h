// Typed, range-checked reading of a request's arguments. Every request line is untrusted:
// a value of the wrong type, a fraction where a whole number is needed, or a value outside
// the range the engine is meant for gives an ArgError naming the argument, never a bad cast.
#pragma once

#include "cli/json.h"
#include "skylib/types.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace caelora::cli {

class ArgError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The product's span, 13,001 BC to AD 12,800, with a year's margin each side so that the
// searches near the ends still have room. Years are astronomical (0 = 1 BC).
inline constexpr int MIN_YEAR = -13001;
inline constexpr int MAX_YEAR = 12801;
// Julian days (and civil day numbers) of about 1 January -13001 and 31 December 12801.
inline constexpr double MIN_JD = -3'028'000;
inline constexpr double MAX_JD = 6'397'000;
// The same span in Julian centuries from J2000.
inline constexpr double MIN_CENTURIES = (MIN_JD - 2451545.0) / 36525;
inline constexpr double MAX_CENTURIES = (MAX_JD - 2451545.0) / 36525;
// 364-day year indices over the span (the count starts in -3760).
inline constexpr int MIN_ENOCH_YEAR = MIN_YEAR + 3760;
inline constexpr int MAX_ENOCH_YEAR = MAX_YEAR + 3760;
// Largest catalogue accepted by prepareStars/starsOfDate (the shipped one has 8,872 stars).
inline constexpr std::size_t MAX_STARS = 100'000;
// Longest span scanned by conjunctions: one search step per day.
inline constexpr double MAX_CONJUNCTION_SPAN_DAYS = 100 * 365.25;

// Value readers; `what` names the value in messages ("Y", "yr.months[2].start").
double toNumber(const Json& v, const std::string& what);
double toNumber(const Json& v, const std::string& what, double lo, double hi);
int toInt(const Json& v, const std::string& what, int lo, int hi);
std::string toText(const Json& v, const std::string& what);
sky::Vec3 toVec3(const Json& v, const std::string& what);
sky::Mat3 toMat3(const Json& v, const std::string& what);
std::vector<double> toColumn(const Json& v, const std::string& what, std::size_t maxLen);
const Json::Array& toArray(const Json& v, const std::string& what);
const Json& member(const Json& obj, std::string_view key, const std::string& what);

class Args {
public:
    explicit Args(const Json& obj) : obj_(obj) {}

    bool has(std::string_view name) const;
    const Json& get(std::string_view name) const;  // throws "missing argument 'name'"

    double number(std::string_view name) const;
    int integer(std::string_view name, int lo, int hi) const;
    std::string text(std::string_view name) const;
    std::string text(std::string_view name, std::string_view fallback) const;
    sky::Vec3 vec(std::string_view name) const;
    sky::Mat3 mat(std::string_view name) const;
    std::vector<double> column(std::string_view name) const;

    // The engine's quantities, each checked against its range.
    double jd(std::string_view name) const;         // Julian day, UT or TT
    int day(std::string_view name) const;           // civil day number
    int year(std::string_view name) const;          // calendar year
    double decimalYear(std::string_view name) const;
    double centuries(std::string_view name) const;  // Julian centuries from J2000
    double lat(std::string_view name = "lat") const;  // -90..90
    double lon(std::string_view name = "lon") const;  // -180..180
    int month(std::string_view name) const;         // 1..12

private:
    const Json& obj_;
};

} // namespace caelora::cli
