// One moment's sky: time scales, sidereal time, every star in the horizon frame, the Sun,
// Moon and planets with their altitudes, and any eclipse in progress.
#pragma once

#include "skylib/planets.h"
#include "skylib/types.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace sky {
struct StarSet;
}

namespace caelora {

struct ViewState;

// Physical constants of the eclipse geometry.
inline constexpr double SUN_RADIUS_KM = 695700.0;
inline constexpr double MOON_RADIUS_KM = 1737.4;
inline constexpr double EARTH_EQUATORIAL_RADIUS_KM = 6378.14;
inline constexpr double KM_PER_AU = 149597870.7;
inline constexpr double SOLAR_PARALLAX_ARCSEC = 8.794;
inline constexpr double UMBRA_ENLARGEMENT = 1.02;  // Danjon's allowance for the atmosphere

struct BodyRec {
    sky::Vec3 h;       // horizon frame (east, north, up); topocentric for the Moon
    double alt = 0;    // degrees
    double az = 0;     // degrees from north through east, [0, 360)
    sky::Vec3 v;       // geocentric, mean equator and equinox of date
    double dist = 0;   // AU from the Earth's centre
    double km = 0;     // Moon only: km from the Earth's centre
};

// The seven bodies in sky::BODY_NAMES order: Sun, Mercury, Venus, Mars, Jupiter, Saturn, Moon.
struct BodyMap {
    std::array<BodyRec, 7> b;
    const BodyRec& operator[](sky::Body k) const { return b[static_cast<int>(k)]; }
    BodyRec& operator[](sky::Body k) { return b[static_cast<int>(k)]; }
    // By name ("Sun" ... "Moon"); nullptr for any other name.
    const BodyRec* find(std::string_view name) const;
};

struct SolarEclipse {
    double obsc = 0;       // fraction of the Sun's disc area covered, 0..1
    bool total = false;
    bool annular = false;
    bool operator==(const SolarEclipse&) const = default;
};
struct LunarEclipse {
    double mag = 0;        // umbral magnitude, > 0
    bool total = false;    // mag >= 1
    bool up = false;       // the Moon is above the observer's horizon
    bool operator==(const LunarEclipse&) const = default;
};
struct Eclipse {
    std::optional<SolarEclipse> solar;  // only while in progress, as the observer sees it
    std::optional<LunarEclipse> lunar;  // only while in progress, from the Earth's centre
    bool operator==(const Eclipse&) const = default;
};

struct SkyFrame {
    double jdUT = 0;
    double lat = 0, lon = 0;  // the observer the frame was made for
    double yr = 0;            // decimal year of jdUT
    double dT = 0;            // Delta T, seconds
    double jdTT = 0;
    double lst = 0;           // local sidereal time, degrees [0, 360)
    BodyMap bodies;
    double eps = 0;           // mean obliquity of date, degrees
    double sunAlt = 0;        // geometric, degrees
    Eclipse eclipse;
    double skyAlt = 0;        // sunAlt lowered by 16 obsc^4 during a solar eclipse
};

// The per-star results of a frame, indexed by star (brightest first), three doubles a star:
// directions of date (x toward the equinox, z toward the pole) and horizon directions (east,
// north, up). Sized once for a star count; every computeFrame then writes into them and
// allocates nothing. Whoever computes a frame owns its buffers: the catalogue stays read-only.
struct FrameBuffers {
    FrameBuffers() = default;
    explicit FrameBuffers(std::size_t stars) : vDate(3 * stars), hor(3 * stars) {}
    std::vector<double> vDate;
    std::vector<double> hor;
};

// A frame with the per-star buffers it filled: what a view last computed, and what picking
// and the panels read of the sky shown.
struct CurrentFrame {
    SkyFrame frame;
    FrameBuffers buffers;
};

bool operator==(const sky::Vec3& a, const sky::Vec3& b);
bool operator==(const BodyRec& a, const BodyRec& b);
bool operator==(const SkyFrame& a, const SkyFrame& b);

// The sky at jdUT over (latDeg, lonDeg). Fills vDate and hor (3 doubles per star, caller
// owned, sized 3 * S.n) and allocates nothing; buffers smaller than that (empty, for a
// caller that wants the bodies only) are left alone rather than overrun. No cache: equal
// inputs give an equal frame.
SkyFrame computeFrame(const sky::StarSet& S, double jdUT, double latDeg, double lonDeg,
                      std::span<double> vDate, std::span<double> hor);
// The same for the view state's moment and place, into the caller's buffers.
SkyFrame computeFrame(const ViewState& state, const sky::StarSet& S, FrameBuffers& buffers);
// The bodies alone for the view state's moment and place (no star is moved), for a caller
// that aims at the Sun, the Moon or a planet.
SkyFrame computeBodies(const ViewState& state);

// Lowers a geocentric Moon record to the observer's altitude by its horizontal parallax,
// pi cos(alt); the azimuth stays and h is rebuilt. v, dist and km stay geocentric.
void moonTopocentric(BodyRec& moon);

// The Sun altitude that sets the sky's brightness: lowered by 16 obsc^4 degrees while a
// solar eclipse is in progress (a total one darkens the sky as a Sun 16° lower would).
double skyAltitude(double sunAltDeg, const Eclipse& eclipse);

// Solar eclipse as the observer sees it (topocentric Moon), lunar from the Earth's centre.
// Needs the Sun's and the Moon's h, alt, v, dist and the Moon's km.
Eclipse eclipseOf(const BodyMap& bodies);

struct Facing {
    double az = 0;   // whole degrees
    double alt = 0;  // whole degrees, 5..85
};
// Where to look to face a figure (Orion): the mean of its stars' horizon directions.
Facing faceOrion(std::span<const double> hor, std::span<const int> orionIdx);

} // namespace caelora
