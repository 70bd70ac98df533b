// Calendar dates and Julian days: Meeus, Astronomical Algorithms (2nd ed.), ch. 7, with
// astronomical years, the Julian calendar before 1582-10-15 and the Gregorian from then on.
// Years far before -4000 are moved forward by whole 4-year Julian cycles (1461 days) so
// that every floor() in Meeus' method works on positive quantities.
#include "calendar.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace sky {

namespace {

// The Julian calendar repeats every 4 years of exactly this many days.
constexpr double kDaysPer4Years = 1461.0;

// JD of 1 January -3999, 0h (1721423.5 - 365.25 * 4000): below it calFromJd shifts forward.
constexpr double kShiftBelowJd = 260423.5;

// Beyond this |jd| the year no longer fits comfortably in an int (about 270 million years).
constexpr double kMaxAbsJd = 1e11;

bool isLeapYear(std::int64_t Y) {
    if (Y < 1582) return ((Y % 4) + 4) % 4 == 0;
    return (Y % 4 == 0 && Y % 100 != 0) || Y % 400 == 0;
}

} // namespace

double norm360(double deg) {
    // The second fmod folds a tiny negative x (fmod + 360 == 360.0) back to 0.
    return std::fmod(std::fmod(deg, 360.0) + 360.0, 360.0);
}

double wrap180(double deg) {
    const double a = norm360(deg);
    return a > 180.0 ? a - 360.0 : a;
}

double jdFromCal(int Y, int M, double D, double hours) {
    // Shift in 64 bits: 4 * shift can exceed the int range near INT_MIN.
    std::int64_t shift = 0;
    std::int64_t year = Y;
    if (year < -4000) {
        shift = (-4000 - year + 3) / 4;  // ceil of a positive quotient
        year += 4 * shift;
    }
    double y = static_cast<double>(year);
    double m = static_cast<double>(M);
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    // Judged on the date as passed in, so 5..14 October 1582 read as Julian dates.
    const bool gregorian = Y > 1582 || (Y == 1582 && (M > 10 || (M == 10 && D >= 15)));
    double B = 0;
    if (gregorian) {
        const double A = std::floor(y / 100);
        B = 2 - A + std::floor(A / 4);
    }
    const double jd = std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + D + B -
                      1524.5 + hours / 24;
    return jd - kDaysPer4Years * static_cast<double>(shift);
}

CivilDate calFromJd(double jd) {
    if (!std::isfinite(jd) || std::fabs(jd) > kMaxAbsJd) throw SkyError("date out of range");
    double shift = 0;
    if (jd < kShiftBelowJd) {
        shift = std::ceil((kShiftBelowJd - jd) / kDaysPer4Years);
        jd += kDaysPer4Years * shift;
    }
    const double z = jd + 0.5;
    const double Z = std::floor(z);
    const double F = z - Z;
    double A = Z;
    if (Z >= 2299161) {
        const double alpha = std::floor((Z - 1867216.25) / 36524.25);
        A = Z + 1 + alpha - std::floor(alpha / 4);
    }
    const double B = A + 1524;
    const double C = std::floor((B - 122.1) / 365.25);
    const double Dd = std::floor(365.25 * C);
    const double E = std::floor((B - Dd) / 30.6001);
    const double day = B - Dd - std::floor(30.6001 * E);
    const double month = E < 14 ? E - 1 : E - 13;
    const double year = month > 2 ? C - 4716 : C - 4715;

    CivilDate out;
    out.Y = static_cast<int>(year - 4 * shift);
    out.M = static_cast<int>(month);
    out.D = static_cast<int>(day);
    out.hours = F * 24;
    return out;
}

int daysInMonth(int Y, int M) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Months outside 1..12 run on into the neighbouring years, as jdFromCal reads them.
    std::int64_t year = Y;
    std::int64_t m0 = static_cast<std::int64_t>(M) - 1;
    std::int64_t carry = m0 >= 0 ? m0 / 12 : -((-m0 + 11) / 12);
    year += carry;
    m0 -= 12 * carry;
    if (m0 == 1 && isLeapYear(year)) return 29;
    return kDays[m0];
}

std::string fmtYear(int y) {
    if (y <= 0) return std::to_string(1 - static_cast<std::int64_t>(y)) + " BC";
    return "AD " + std::to_string(y);
}

int civilDay(double jdUT, double lonDeg) {
    const double n = std::floor(jdUT + lonDeg / 360 + 0.5);
    // A cast of a NaN or out-of-range double to int is undefined behaviour.
    if (!(n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()))
        throw SkyError("date out of range");
    return static_cast<int>(n);
}

CivilDate calOfDay(int N) { return calFromJd(N - 0.5); }

int weekdayOf(int N) { return ((N % 7) + 7) % 7; }

} // namespace sky
