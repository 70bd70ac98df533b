// The preset places offered in the Place list and by `caelora-sky calendar --place NAME`.
// One table, shared by the program and the command-line tool.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace caelora {

struct PresetPlace {
    std::string_view label;
    double lat;   // degrees north
    double lon;   // degrees east
    double tz;    // fixed offset, hours east of UTC
    bool hasCoords = true;
};

// In list order; "Custom (edit lat/lon)" has no coordinates and always stays last.
inline constexpr std::array<PresetPlace, 21> PRESET_PLACES = {{
    {"Orlando, Florida", 28.54, -81.38, -4},
    {"New York", 40.71, -74.01, -4},
    {"Mauna Kea, Hawaii", 19.82, -155.47, -10},
    {"Quito (equator)", -0.18, -78.47, -5},
    {"Reykjavik", 64.15, -21.94, 0},
    {"London", 51.51, -0.13, 1},
    {"Rome", 41.90, 12.50, 2},
    {"Athens", 37.98, 23.73, 3},
    {"Giza (Egypt)", 29.98, 31.13, 3},
    {"Jerusalem", 31.78, 35.21, 3},
    {"Babylon (Iraq)", 32.54, 44.42, 3},
    {"Ur (Iraq)", 30.96, 46.10, 3},
    {"Hebron", 31.53, 35.10, 3},
    {"Bethlehem, West Bank", 31.70, 35.20, 3},
    {"Goshen (Pi-Ramesses, Egypt)", 30.80, 31.84, 2},
    {"Cape Town", -33.92, 18.42, 2},
    {"Sydney", -33.87, 151.21, 11},
    {"Tokyo", 35.68, 139.69, 9},
    {"North Pole", 90, 0, 0},
    {"South Pole", -90, 0, 0},
    {"Custom (edit lat/lon)", 0, 0, 0, false},
}};

// Exact label first, then a case-insensitive prefix of a label; nothing when none or
// more than one label matches the prefix.
std::optional<PresetPlace> findPresetPlace(std::string_view name);

} // namespace caelora
