// The preset places offered in the Place list and by `caelora-sky calendar --place NAME`.
// One table, shared by the program and the command-line tool.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace caelora {

struct PresetPlace {
    std::string_view label;
    double lat;             // degrees north
    double lon;             // degrees east
    double tz;              // the listed fixed offset, hours east of UTC
    std::string_view zone;  // tz database name; empty where no zone applies (the poles)
    bool hasCoords = true;
};

// In list order; "Custom (edit lat/lon)" has no coordinates and always stays last. Chosen from
// the Place list, a place follows its zone's rules like a town from the gazetteer; the prepared
// scenes apply the listed offset, for which their clock times were written.
inline constexpr std::array<PresetPlace, 21> PRESET_PLACES = {{
    {"Orlando, Florida", 28.54, -81.38, -4, "America/New_York"},
    {"New York", 40.71, -74.01, -4, "America/New_York"},
    {"Mauna Kea, Hawaii", 19.82, -155.47, -10, "Pacific/Honolulu"},
    {"Quito (equator)", -0.18, -78.47, -5, "America/Guayaquil"},
    {"Reykjavik", 64.15, -21.94, 0, "Atlantic/Reykjavik"},
    {"London", 51.51, -0.13, 1, "Europe/London"},
    {"Rome", 41.90, 12.50, 2, "Europe/Rome"},
    {"Athens", 37.98, 23.73, 3, "Europe/Athens"},
    {"Giza (Egypt)", 29.98, 31.13, 3, "Africa/Cairo"},
    {"Jerusalem", 31.78, 35.21, 3, "Asia/Jerusalem"},
    {"Babylon (Iraq)", 32.54, 44.42, 3, "Asia/Baghdad"},
    {"Ur (Iraq)", 30.96, 46.10, 3, "Asia/Baghdad"},
    {"Hebron", 31.53, 35.10, 3, "Asia/Hebron"},
    {"Bethlehem, West Bank", 31.70, 35.20, 3, "Asia/Hebron"},
    {"Goshen (Pi-Ramesses, Egypt)", 30.80, 31.84, 2, "Africa/Cairo"},
    {"Cape Town", -33.92, 18.42, 2, "Africa/Johannesburg"},
    {"Sydney", -33.87, 151.21, 11, "Australia/Sydney"},
    {"Tokyo", 35.68, 139.69, 9, "Asia/Tokyo"},
    {"North Pole", 90, 0, 0, {}},
    {"South Pole", -90, 0, 0, {}},
    {"Custom (edit lat/lon)", 0, 0, 0, {}, false},
}};

// Exact label first, then a case-insensitive prefix of a label; nothing when none or
// more than one label matches the prefix.
std::optional<PresetPlace> findPresetPlace(std::string_view name);

} // namespace caelora
