// Eclipses of the Sun and the Moon found by search over the engine's own Sun and Moon (the
// positions the sky view draws, with its Delta T), so that the list and the sky agree.
//
// The search steps from syzygy to syzygy (newMoonAfter, fullMoonAfter) and rejects a syzygy
// at once when the Moon is too far from the ecliptic for any eclipse (Meeus, Astronomical
// Algorithms, 2nd ed., ch. 54); only the few left are refined. Lunar eclipses are judged in
// the shadow geometry of the Explanatory Supplement to the Astronomical Almanac (1992,
// ch. 8): umbra and penumbra at the Moon's distance from the parallaxes and the Sun's
// semidiameter, both enlarged by 1.02 for the atmosphere, exactly as the frame's eclipse
// test does. Solar eclipses are judged on the axis of the Moon's shadow and its cones in the
// plane through the Earth's centre at right angles to the axis (the fundamental plane of
// Besselian elements, Explanatory Supplement ch. 8; Meeus ch. 54 for gamma and magnitude).
// Local circumstances use the frame's own topocentric Moon (parallax in altitude only).
//
// All instants are Julian days of UT unless a name says TT. Angles in degrees.
#pragma once

#include "biblical.h"
#include "planets.h"
#include "types.h"

#include <optional>
#include <string_view>
#include <vector>

namespace sky {

// The constants of the shadow geometry, the same values as the frame's eclipse test.
inline constexpr double ECLIPSE_SUN_RADIUS_KM = 695700.0;
inline constexpr double ECLIPSE_MOON_RADIUS_KM = 1737.4;
inline constexpr double ECLIPSE_EARTH_RADIUS_KM = 6378.14;     // equatorial
inline constexpr double ECLIPSE_EARTH_FLATTENING = 1 / 298.257;
inline constexpr double ECLIPSE_KM_PER_AU = 149597870.7;
inline constexpr double ECLIPSE_SOLAR_PARALLAX_ARCSEC = 8.794;
inline constexpr double ECLIPSE_SHADOW_ENLARGEMENT = 1.02;   // Danjon's allowance for the atmosphere

// The range searched: 13,001 BC to AD 12,800 (1 January -13000 0h UT to 1 January 12801 0h UT).
inline constexpr double ECLIPSE_JD_FIRST = -3027192.5;
inline constexpr double ECLIPSE_JD_LAST = 6396529.5;
// What a search says when it runs off the range.
inline constexpr std::string_view NONE_BEFORE_END = "none before AD 12,800";
inline constexpr std::string_view NONE_AFTER_START = "none after 13,001 BC";

enum class LunarKind { Penumbral, Partial, Total };
enum class SolarKind { Partial, Annular, Total, Hybrid };
std::string_view lunarKindName(LunarKind k);  // "penumbral", "partial", "total"
std::string_view solarKindName(SolarKind k);  // "partial", "annular", "total", "hybrid"

struct LunarEclipseEvent {
    LunarKind kind = LunarKind::Penumbral;
    double peakUT = 0;          // greatest eclipse: the Moon's centre nearest the shadow's axis
    double peakTT = 0;
    double penumbralMag = 0;    // fraction of the Moon's diameter inside the penumbra
    double umbralMag = 0;       // the same for the umbra; negative for a penumbral eclipse
    double gamma = 0;           // the Moon's centre from the shadow's axis, Earth radii; + north
    double p1 = 0, p4 = 0;      // penumbral contacts
    std::optional<double> u1, u4;  // partial phase (umbral magnitude > 0)
    std::optional<double> u2, u3;  // total phase (umbral magnitude >= 1)
};

struct SolarEclipseEvent {
    SolarKind kind = SolarKind::Partial;
    double peakUT = 0;          // greatest eclipse: the shadow's axis nearest the Earth's centre
    double peakTT = 0;
    double magnitude = 0;       // at the point of greatest eclipse, fraction of the Sun's diameter
    double gamma = 0;           // the axis from the Earth's centre, equatorial radii; + north
    double lat = 0, lon = 0;    // the point of greatest eclipse, geodetic, east positive
    bool central = false;       // the axis meets the Earth
};

// One moment of a local eclipse with the body's altitude there (the Moon's topocentric, the
// Sun's geometric, as the sky view draws them).
struct LocalMoment {
    double jdUT = 0;
    double altDeg = 0;
    bool up() const { return altDeg > 0; }
};

struct LocalSolarEclipse {
    SolarEclipseEvent global;           // the eclipse this is a view of
    LocalMoment first, max, last;       // first contact, greatest eclipse here, last contact
    std::optional<LocalMoment> secondContact, thirdContact;  // total or annular here
    double obscuration = 0;             // fraction of the Sun's disc covered at max
    double magnitude = 0;               // fraction of the Sun's diameter covered at max
    bool total = false, annular = false;
    bool seen = false;                  // the Sun is above the horizon for some of it
};

struct LocalLunarEclipse {
    LunarEclipseEvent global;
    LocalMoment p1, peak, p4;
    std::optional<LocalMoment> u1, u2, u3, u4;
    bool seen = false;  // the Moon is above the horizon for some of the eclipse's main phase
};

// The next eclipse whose greatest eclipse is after jdUT (Before: before jdUT). Throw SkyError
// "date out of range" for a NaN or a moment outside the range, and NONE_BEFORE_END (or
// NONE_AFTER_START) when the search runs off it.
LunarEclipseEvent lunarEclipseAfter(double jdUT);
LunarEclipseEvent lunarEclipseBefore(double jdUT);
SolarEclipseEvent solarEclipseAfter(double jdUT);
SolarEclipseEvent solarEclipseBefore(double jdUT);

// The next solar eclipse seen from the place with the Sun above the horizon; also throws
// "not a place" for a latitude beyond ±90 or a longitude beyond ±180 (or NaN).
LocalSolarEclipse localSolarEclipseAfter(double jdUT, double lat, double lon);
LocalSolarEclipse localSolarEclipseBefore(double jdUT, double lat, double lon);

// The circumstances of a known eclipse at a place; nothing for a solar eclipse that does not
// reach the place at all (seen false when it does, but below the horizon).
std::optional<LocalSolarEclipse> localSolarCircumstances(const SolarEclipseEvent& e, double lat, double lon);
LocalLunarEclipse localLunarCircumstances(const LunarEclipseEvent& e, double lat, double lon);

// Every eclipse whose greatest eclipse falls in calendar year Y (UT; Julian calendar before
// 15 October 1582), in time order. Y from -13000 to 12800.
struct EclipseEntry {
    Body body = Body::Moon;     // Body::Moon for a lunar eclipse, Body::Sun for a solar one
    double peakUT = 0;
    std::optional<LunarEclipseEvent> lunar;
    std::optional<SolarEclipseEvent> solar;
};
std::vector<EclipseEntry> eclipsesOfYear(int Y);

// The next (or previous) eclipse of either kind seen from the place: a solar eclipse with the
// Sun up, a lunar one with the Moon up during its main phase. Throws as the searches above.
struct SeenEclipse {
    std::optional<LocalLunarEclipse> lunar;
    std::optional<LocalSolarEclipse> solar;
    // Greatest eclipse as seen from the place: the local maximum of a solar eclipse.
    double peakUT() const { return lunar ? lunar->global.peakUT : solar->max.jdUT; }
};
SeenEclipse nextEclipseSeenFrom(double jdUT, double lat, double lon);
// The same within [from, to] (or [to, from] backward): nothing when none is seen there, so
// that a caller can search a long span in pieces and stop between them.
std::optional<SeenEclipse> eclipseSeenWithin(double from, double to, double lat, double lon);
SeenEclipse previousEclipseSeenFrom(double jdUT, double lat, double lon);

// The appointed time an eclipse falls on: the first of the biblical day's labels that is a feast
// or a new moon (the weekly Sabbath is left out); empty for none.
std::string_view eclipseFeast(const BiblicalDate& d);
// The moment whose biblical day an eclipse belongs to at a place: greatest eclipse there for
// a solar one seen there, else greatest eclipse.
double eclipseMomentAt(const EclipseEntry& e, double lat, double lon);

} // namespace sky
