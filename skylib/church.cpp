// The Western Church year. Easter by the Julian computus for AD 326-1582 (Meeus,
// Astronomical Algorithms, ch. 9) and by the Gregorian one of Meeus, Jones and Butcher
// from 1583; before the Council of Nicaea (325) there is no computus to follow.
#include "church.h"

#include "calendar.h"

#include <cmath>

namespace sky {
namespace {

constexpr int kFirstComputusYear = 326;
constexpr int kSunday = 6;

// Civil day number of a date at noon: the day itself, whatever the longitude.
int dayOf(int Y, int M, int D) { return static_cast<int>(std::lround(jdFromCal(Y, M, D, 12))); }

// Every operand below is non-negative for Y >= 326, so % and / are the floor operations.
struct Computus {
    int month, day;
    int pfmOffset;  // days of the paschal full Moon after 21 March
};

Computus julianComputus(int Y) {
    const int a = Y % 4, b = Y % 7, c = Y % 19;
    const int d = (19 * c + 15) % 30;
    const int e = (2 * a + 4 * b - d + 34) % 7;
    const int x = d + e + 114;
    return {x / 31, x % 31 + 1, d};
}

Computus gregorianComputus(int Y) {
    const int a = Y % 19, b = Y / 100, c = Y % 100;
    const int d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int x = h + l - 7 * m + 114;
    // The two exceptions keep the full Moon on or before 18 April (Easter no later than 25 April).
    const int pfm = h == 29 ? 28 : (h == 28 && a > 10) ? 27 : h;
    return {x / 31, x % 31 + 1, pfm};
}

} // namespace

std::optional<EasterDates> easterInfo(int Y) {
    if (Y < kFirstComputusYear) return std::nullopt;
    const Computus c = Y <= 1582 ? julianComputus(Y) : gregorianComputus(Y);
    return EasterDates{dayOf(Y, c.month, c.day), dayOf(Y, 3, 21) + c.pfmOffset};
}

std::vector<ChurchDay> churchYear(int Y) {
    const auto e = easterInfo(Y);
    if (!e) return {};
    const int easter = e->easter;
    const int christmas = dayOf(Y, 12, 25);
    int fourthAdvent = christmas - 1;
    while (weekdayOf(fourthAdvent) != kSunday) --fourthAdvent;
    return {
        {"epiphany", "Epiphany", dayOf(Y, 1, 6), Y},
        {"ashwed", "Ash Wednesday", easter - 46, Y},
        {"palm", "Palm Sunday", easter - 7, Y},
        {"goodfriday", "Good Friday", easter - 2, Y},
        {"easter", "Easter", easter, Y},
        {"ascension", "Ascension", easter + 39, Y},
        {"pentecost", "Pentecost", easter + 49, Y},
        {"allsaints", "All Saints", dayOf(Y, 11, 1), Y},
        {"advent", "Advent begins", fourthAdvent - 21, Y},
        {"christmas", "Christmas", christmas, Y},
    };
}

} // namespace sky
