// Calendar dates and Julian days (Meeus, Astronomical Algorithms, ch. 7), the angle
// helpers and the civil day number shared by every calendar of the library.
//
// Exact (tests/skylib/test_calendar.cpp): Meeus' worked examples, the switch of 1582, and every
// day from 13,000 BC to AD 12,800 read back to its own Julian day; hours survive the round
// trip to floating rounding.
#pragma once

#include "types.h"

#include <array>
#include <numbers>
#include <string>
#include <string_view>

namespace sky {

inline constexpr double D2R = std::numbers::pi / 180.0;
inline constexpr double R2D = 180.0 / std::numbers::pi;
inline constexpr double AS2R = std::numbers::pi / 648000.0;  // arcseconds to radians

// Weekday names indexed by ((N mod 7) + 7) mod 7 of a civil day number: 0 = Monday, 5 = Saturday.
inline constexpr std::array<std::string_view, 7> WEEKDAYS = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

double norm360(double deg);   // [0, 360)
double wrap180(double deg);   // (-180, 180]

// Horner's rule, constant term first.
template <std::size_t K>
constexpr double poly(const std::array<double, K>& c, double t) {
    double r = 0;
    for (std::size_t i = K; i-- > 0;) r = r * t + c[i];
    return r;
}

double jdFromCal(int Y, int M, double D, double hours = 0);
CivilDate calFromJd(double jd);
int daysInMonth(int Y, int M);
std::string fmtYear(int y);  // "AD 33", "1 BC"

// Civil day number N: the local-mean-solar day whose noon is JD N.
int civilDay(double jdUT, double lonDeg);      // floor(jdUT + lon/360 + 0.5)
CivilDate calOfDay(int N);                      // calFromJd(N - 0.5); CAL_OF_DAY to caelora-sky eval
int weekdayOf(int N);                           // 0 = Monday ... 5 = Saturday, 6 = Sunday

} // namespace sky
