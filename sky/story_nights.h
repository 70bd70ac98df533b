// The story's geometry: where a figure stands at a moment, the twelve chapter nights (each
// sign on the meridian at one clock hour, a year of nights walked forward from 1 January),
// the camera's aim at a chapter's stars and the flight between nights. Pure functions of the
// prepared stars and the horizon buffers; no Qt.
#pragma once

#include "skylib/stars.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace caelora::story {

// A fixed clock time gains this much sidereal time per civil day (degrees): 360.9856473663 − 360.
inline constexpr double SIDEREAL_GAIN_DEG_PER_DAY = 0.98564736629;

// The normalised sum of the figure's stars in the equator of date at jdUT: each catalogue
// direction moved by its straight-line space motion, normalised, then precessed (Vondrák 2011).
sky::Vec3 figCentroidEq(const sky::StarSet& S, std::span<const int> stars, double jdUT);

// The twelve chapter moments (UT Julian days): for each sign in story order, the first night
// from the previous chapter's night (1 January of year Y0 for the first) on which the sign's
// centroid crosses the meridian at `hour` o'clock local time, the zone offset `tzH` serving
// the whole year. Whole days apart from the start, strictly increasing.
std::array<double, 12> computeStoryDates(const sky::StarSet& S, std::span<const std::vector<int>> signStars,
                                         int Y0, double hour, double tzH, double lonDeg);

struct Aim {
    double az = 0, alt = 0, fov = 0;
    double need = 0;  // the field the chapter asks for before clamping
};

// The view box and the whole stage, layout pixels: the aim widens for a view box flatter
// than the stage.
struct AimBox {
    double vbW = 0, vbH = 0, stageW = 1, stageH = 1;
};

// The aim at the stars of a chapter's figures (`hor`: 3 doubles a star, east/north/up); none
// with fewer than 3 of them above z = 0.03.
std::optional<Aim> chapterAim(std::span<const double> hor, std::span<const std::vector<int>> figureStars,
                              const AimBox& box);

// The share of the stars above the horizon, over max(1, count).
double visibleFraction(std::span<const double> hor, std::span<const int> stars);

// A flight between two nights: its length in seconds, and the moment after phaseT seconds
// (smoothstep in whole days, so the clock time never changes).
double flightSeconds(double fromJd, double toJd);
double flightJd(double fromJd, double toJd, double phaseT, double flySec);

struct Look {
    double az = 0, alt = 0, fov = 0;
};
// Moves `cur` by the fraction k toward `to` (azimuth the short way round); true when the
// remaining differences are below 0.2° (azimuth, altitude) and 0.5° (field).
bool approach(Look& cur, const Look& to, double k);

} // namespace caelora::story
