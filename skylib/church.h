// The Western Church year: Easter by the Julian computus (AD 326-1582, Meeus ch. 9) and
// the Gregorian one (from 1583, Meeus/Jones/Butcher), and the days that follow from it.
//
// Exact integer rules (tests/skylib/test_church.cpp): the cases of Meeus' tables, and in every
// year an Easter that is the Sunday after its full Moon, between 22 March and 25 April.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace sky {

struct EasterDates {
    int easter = 0;  // civil day number of Easter Sunday
    int pfm = 0;     // civil day number of the paschal full Moon
};

struct ChurchDay {
    std::string_view id, name;
    int day = 0;
    int Y = 0;
    std::string_view kind = "church";
};

std::optional<EasterDates> easterInfo(int Y);   // nothing before AD 326
std::vector<ChurchDay> churchYear(int Y);       // empty before AD 326

} // namespace sky
