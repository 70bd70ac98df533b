// Local time of the view: zone offsets from the system time-zone database (QTimeZone),
// the clock offset in force, and the conversions between a local clock reading and the
// moment shown. Plain functions over ViewState; the zone cache is private to local_time.cpp.
#pragma once

#include "skylib/types.h"
#include "sky/state.h"

#include <string>

namespace caelora {

// 1900-01-01 0h UT: before it there were no standard zones and a place keeps its Sun time.
inline constexpr double JD_1900 = 2415020.5;
inline constexpr double JD_UNIX_EPOCH = 2440587.5;

// The present real moment, Julian day of UT.
double nowJd();

// A zone's offset in hours at a moment, to the quarter hour: lon / 15 before 1900, the
// typed `tz` when the zone is unknown. Cached per zone and UT hour (GUI thread only).
double zoneOffsetAt(const ViewState& s, const std::string& zone, double jd);

// A zone's offset at the present real moment, to the half hour; -4 when it cannot be read.
double zoneOffsetH(const std::string& zone);

// The clock offset in force at jd: lon / 15 in Sun time, else the zone's, else `tz`.
double tzOffsetH(const ViewState& s, double jd);
inline double tzOffsetH(const ViewState& s) { return tzOffsetH(s, s.jdUT); }

// The moment for a local clock reading, with the offset in force on the answer's side of a
// daylight-saving change (the offset is re-evaluated twice at the answer).
double jdFromLocal(const ViewState& s, int Y, int M, double D, double hours);

// The local clock reading of the moment shown.
sky::CivilDate getLocal(const ViewState& s);

// Number of entries in the zone cache (for tests of its bound).
std::size_t zoneCacheSize();

} // namespace caelora
