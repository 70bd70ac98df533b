// Stars of date (space motion from J2000, then long-term precession) and the small
// vector helpers shared by the body and frame code.
//
// Accuracy (tests/skylib/test_stars.cpp): straight-line space motion stays within 2" of
// ERFA's eraStarpm, which adds light-time terms, for Barnard's star, the fastest, from
// 3,000 years before J2000 to 3,000 after; precession is that of precession.h.
#pragma once

#include "types.h"

#include <span>
#include <utility>
#include <vector>

namespace sky {

// Prepared once from the catalogue columns; never changed afterwards.
struct StarSet {
    int n = 0;
    std::vector<double> v0;  // 3n: J2000 unit vectors
    std::vector<double> ea;  // 3n: eastward proper motion, radians per Julian year
    std::vector<double> ed;  // 3n: northward proper motion, radians per Julian year
    std::vector<double> rr;  // n: radial velocity / distance, per Julian year
};

struct RadialPair {
    int index;
    double rr;  // radial velocity / distance, 1/yr
};

// ra, dec in degrees (J2000); pmra (already times cos dec) and pmdec in mas/yr.
StarSet prepareStars(std::span<const double> ra, std::span<const double> dec,
                     std::span<const double> pmra, std::span<const double> pmdec,
                     std::span<const RadialPair> rad = {});

// Fills out (3n doubles, caller-owned) with each star's unit vector of date; returns out.
std::span<double> starsOfDate(const StarSet& S, double jdTT, std::span<double> out);

struct AltAz {
    double alt = 0;  // degrees
    double az = 0;   // degrees from north through east, [0, 360)
};
struct RaDec {
    double ra = 0;   // degrees [0, 360)
    double dec = 0;  // degrees
};

Vec3 toHorizon(const Vec3& v, double lstDeg, double latDeg);  // -> (E, N, U)
AltAz altAzDeg(const Vec3& h);
RaDec raDecDeg(const Vec3& v);
Vec3 apply3(const Mat3& m, const Vec3& v);
Vec3 eclToEq(const Vec3& v, double epsDeg);
double eclLonOfVec(const Vec3& v, double epsDeg);

} // namespace sky
