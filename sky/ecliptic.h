// The ecliptic of date: longitudes and latitudes counted from the mean equinox of date with
// the mean obliquity of date (no nutation), the conversions to and from the horizon, the
// figures' centres along the band and the sign a longitude stands in front of, and the
// Mollweide projection of the band's map. Plain functions over doubles and Vec3; no Qt.
// Angles in degrees unless a name says radians.
#pragma once

#include "skylib/types.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace caelora {

class Catalogue;
struct Figure;
struct SkyFrame;

// The angle reduced to [0, 360); non-finite input gives 0.
double wrap360(double deg);

struct EclPoint {
    double lon = 0;  // [0, 360)
    double lat = 0;  // [-90, 90]
};

// Ecliptic longitude and latitude of an equatorial direction of date (unit length for the
// latitude; the longitude takes any length). epsDeg: the mean obliquity of date.
EclPoint eclOfVec(const sky::Vec3& v, double epsDeg);
// The longitude alone; only fr.eps is read.
double lonOfVec(const sky::Vec3& v, const SkyFrame& fr);

// A horizon direction (east, north, up) of the frame's observer (fr.lat, fr.lst, fr.eps)
// to ecliptic coordinates of date, and back: eclToHor is its exact inverse.
EclPoint horToEcl(const sky::Vec3& h, const SkyFrame& fr);
sky::Vec3 eclToHor(double lonDeg, double latDeg, const SkyFrame& fr);

// The circular mean of longitudes, [0, 360): the direction of the sum of their unit vectors
// (0 for an empty list or one that cancels).
double circMean(std::span<const double> lons);

// The unsigned angle between two longitudes, 0 to 180.
double angDist(double a, double b);

// Ecliptic coordinates of date of the figures' stars (ECL): one entry per catalogue star, of
// which only the stars of Catalogue::FIGSTARS are written. Single precision is ample for
// drawing and for the figures' centres.
struct EclTable {
    std::vector<float> lon;
    std::vector<float> lat;
};

// Fills `ecl` for every star of cat.figureStars from the star vectors of date `vDate` (three
// doubles a star, as computeFrame filled them) with the frame's obliquity. Sizes the table on
// first use and allocates nothing afterwards.
void updateEcl(EclTable& ecl, const Catalogue& cat, std::span<const double> vDate, const SkyFrame& fr);

// A figure's longitude: the circular mean of its stars' longitudes, every star weighing the
// same. nullopt for a figure without stars.
std::optional<double> figLon(const Figure& f, const EclTable& ecl);

// A sign with a figure and that figure's centre, in the order of the catalogue's signs.
struct SignCentre {
    std::string_view name;
    int number = 0;                // 1 (Virgo) ... 12 (Leo): the place in the catalogue's signs
    const Figure* figure = nullptr;
    double lon = 0;
};
// Every sign whose figure exists and has stars; signs without one are left out.
std::vector<SignCentre> signCentres(const Catalogue& cat, const EclTable& ecl);

// The index into `signs` of the centre nearest `lon`; a tie keeps the earlier sign; nullopt
// when the list is empty.
std::optional<std::size_t> nearestIndex(double lon, std::span<const SignCentre> signs);
// The name of the sign whose figure's centre is nearest `lon`, or nullopt with no sign figure.
std::optional<std::string_view> nearestSign(double lon, std::span<const SignCentre> signs);
std::optional<std::string_view> nearestSign(double lon, const Catalogue& cat, const EclTable& ecl);

// The Mollweide auxiliary angle θ of a latitude, radians: 2θ + sin 2θ = π sin φ, six Newton
// steps from θ = φ; ±π/2 beyond ±89.99°, where the iteration's denominator vanishes.
double mollTheta(double latDeg);

struct MapPoint {
    double x = 0, y = 0;  // fractions of the map's width and height, 0..1
};
// The Mollweide point of (lon, lat) on a 2:1 map cut at L0: north up, longitude growing to
// the left, L0 on the right edge, L0 + 180 on the central meridian.
MapPoint mollXY(double lonDeg, double latDeg, double L0);

} // namespace caelora
