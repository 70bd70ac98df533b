// `caelora-sky eclipses`: every eclipse whose greatest eclipse falls in one calendar year, with
// how it looks from one place, the biblical day it falls on under one month rule and the feast.
#pragma once

#include "cli/json.h"
#include "skylib/skylib.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace caelora::cli {

struct EclipseRequest {
    int Y = 0;
    std::string placeLabel;  // empty when the place was given by coordinates
    double lat = 0;
    double lon = 0;
    sky::MonthRule rule = sky::MonthRule::Observed;
};

struct EclipseRow {
    sky::EclipseEntry entry;
    std::optional<sky::LocalLunarEclipse> moon;  // lunar eclipses
    std::optional<sky::LocalSolarEclipse> sun;   // solar eclipses whose shadow reaches the place
    std::optional<sky::BiblicalDate> biblical;   // none before the rule's epoch
    std::string feast;                           // empty for none
};

struct EclipseReport {
    EclipseRequest req;
    std::vector<EclipseRow> rows;
};

// The engine's global month rule is left alone.
EclipseReport buildEclipses(const EclipseRequest& req);

std::string eclipsesText(const EclipseReport& r);
// {"year", "eclipses": [{"body", "type", "peakUT", "peakTT", "magnitude", "gamma", "here",
// "biblicalDate", "feast"}]}; magnitude is the umbral one of a partial or total lunar
// eclipse, the penumbral one of a penumbral eclipse.
Json eclipsesJson(const EclipseReport& r);
// One event per eclipse, from its first contact to its last (here where the Moon's shadow
// reaches the place; the instant of greatest eclipse for a solar eclipse that misses it).
std::string eclipsesIcs(const EclipseReport& r, std::chrono::sys_seconds stamp);

} // namespace caelora::cli
