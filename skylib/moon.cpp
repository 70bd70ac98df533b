// Geocentric Moon in the mean ecliptic and equinox of date: Meeus, Astronomical Algorithms
// (2nd ed.), ch. 47 (after Chapront ELP-2000/82), truncated to the 40 largest terms of
// longitude and distance, the 30 largest of latitude, and the additive terms for Venus (A1),
// Jupiter (A2) and the Earth's flattening. No nutation: longitudes are mean of date.
#include "moon.h"

#include "calendar.h"
#include "detail_moon.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace sky {

namespace {

struct LonDistTerm {
    int D, M, Mp, F;  // multipliers of the mean elongation, Sun's and Moon's anomalies, F
    double sl;        // longitude, 1e-6 degree
    double sr;        // distance, 1e-3 km
};
struct LatTerm {
    int D, M, Mp, F;
    double sb;  // latitude, 1e-6 degree
};

// Meeus ch. 47, Table 47.A: the 40 largest terms of longitude and distance.
static constexpr LonDistTerm MOON_LR[] = {
    {0, 0, 1, 0, 6288774, -20905355},
    {2, 0, -1, 0, 1274027, -3699111},
    {2, 0, 0, 0, 658314, -2955968},
    {0, 0, 2, 0, 213618, -569925},
    {0, 1, 0, 0, -185116, 48888},
    {0, 0, 0, 2, -114332, -3149},
    {2, 0, -2, 0, 58793, 246158},
    {2, -1, -1, 0, 57066, -152138},
    {2, 0, 1, 0, 53322, -170733},
    {2, -1, 0, 0, 45758, -204586},
    {0, 1, -1, 0, -40923, -129620},
    {1, 0, 0, 0, -34720, 108743},
    {0, 1, 1, 0, -30383, 104755},
    {2, 0, 0, -2, 15327, 10321},
    {0, 0, 1, 2, -12528, 0},
    {0, 0, 1, -2, 10980, 79661},
    {4, 0, -1, 0, 10675, -34782},
    {0, 0, 3, 0, 10034, -23210},
    {4, 0, -2, 0, 8548, -21636},
    {2, 1, -1, 0, -7888, 24208},
    {2, 1, 0, 0, -6766, 30824},
    {1, 0, -1, 0, -5163, -8379},
    {1, 1, 0, 0, 4987, -16675},
    {2, -1, 1, 0, 4036, -12831},
    {2, 0, 2, 0, 3994, -10445},
    {4, 0, 0, 0, 3861, -11650},
    {2, 0, -3, 0, 3665, 14403},
    {0, 1, -2, 0, -2689, -7003},
    {2, 0, -1, 2, -2602, 0},
    {2, -1, -2, 0, 2390, 10056},
    {1, 0, 1, 0, -2348, 6322},
    {2, -2, 0, 0, 2236, -9884},
    {0, 1, 2, 0, -2120, 5751},
    {0, 2, 0, 0, -2069, 0},
    {2, -2, -1, 0, 2048, -4950},
    {2, 0, 1, -2, -1773, 4130},
    {2, 0, 0, 2, -1595, 0},
    {4, -1, -1, 0, 1215, -3958},
    {0, 0, 2, 2, -1110, 0},
    {3, 0, -1, 0, -892, 3258},
};

// Meeus ch. 47, Table 47.B: the 30 largest terms of latitude.
static constexpr LatTerm MOON_B[] = {
    {0, 0, 0, 1, 5128122},
    {0, 0, 1, 1, 280602},
    {0, 0, 1, -1, 277693},
    {2, 0, 0, -1, 173237},
    {2, 0, -1, 1, 55413},
    {2, 0, -1, -1, 46271},
    {2, 0, 0, 1, 32573},
    {0, 0, 2, 1, 17198},
    {2, 0, 1, -1, 9266},
    {0, 0, 2, -1, 8822},
    {2, -1, 0, -1, 8216},
    {2, 0, -2, -1, 4324},
    {2, 0, 1, 1, 4200},
    {2, 1, 0, -1, -3359},
    {2, -1, -1, 1, 2463},
    {2, -1, 0, 1, 2211},
    {2, -1, -1, -1, 2065},
    {0, 1, -1, -1, -1870},
    {4, 0, -1, -1, 1828},
    {0, 1, 0, 1, -1794},
    {0, 0, 0, 3, -1749},
    {0, 1, -1, 1, -1565},
    {1, 0, 0, 1, -1491},
    {0, 1, 1, 1, -1475},
    {0, 1, 1, -1, -1410},
    {0, 1, 0, -1, -1344},
    {1, 0, 0, -1, -1335},
    {0, 0, 3, 1, 1107},
    {4, 0, 0, -1, 1021},
    {4, 0, -1, 1, 833},
};

// Fundamental arguments, degrees, constant term first (Meeus 47.1 to 47.5).
constexpr std::array<double, 5> kMeanLon{218.3164477, 481267.88123421, -0.0015786, 1.0 / 538841,
                                         -1.0 / 65194000};
constexpr std::array<double, 5> kElongation{297.8501921, 445267.1114034, -0.0018819,
                                            1.0 / 545868, -1.0 / 113065000};
constexpr std::array<double, 4> kSunAnomaly{357.5291092, 35999.0502909, -0.0001536,
                                            1.0 / 24490000};
constexpr std::array<double, 5> kMoonAnomaly{134.9633964, 477198.8675055, 0.0087414,
                                             1.0 / 69699, -1.0 / 14712000};
constexpr std::array<double, 5> kLatArgument{93.2720950, 483202.0175233, -0.0036539,
                                             -1.0 / 3526000, 1.0 / 863310000};

constexpr double kMeanDistKm = 385000.56;

// Terms in M carry the decreasing eccentricity of the Earth's orbit, once per |m|.
double eccFactor(int m, double E) {
    const int am = std::abs(m);
    return am == 1 ? E : am == 2 ? E * E : 1.0;
}

// Cosine and sine of one angle; products add the angles.
struct Phasor {
    double c = 1, s = 0;
};
Phasor operator*(const Phasor& a, const Phasor& b) {
    return {a.c * b.c - a.s * b.s, a.s * b.c + a.c * b.s};
}
Phasor phasor(double deg) {
    const double r = deg * D2R;
    return {std::cos(r), std::sin(r)};
}

// e^(i k x) for k = -kMax..kMax, built by repeated products from one sine and cosine.
template <int kMax>
struct Multiples {
    Phasor p[2 * kMax + 1];
    explicit Multiples(const Phasor& one) {
        p[kMax] = {1, 0};
        for (int k = 1; k <= kMax; ++k) {
            p[kMax + k] = p[kMax + k - 1] * one;
            p[kMax - k] = {p[kMax + k].c, -p[kMax + k].s};
        }
    }
    const Phasor& operator[](int k) const { return p[kMax + k]; }
};

struct Arguments {
    double Lp, D, M, Mp, F, A1, A2, A3, E;  // degrees, except the factor E
};

Arguments argumentsAt(double T) {
    return {norm360(poly(kMeanLon, T)),     norm360(poly(kElongation, T)),
            norm360(poly(kSunAnomaly, T)),  norm360(poly(kMoonAnomaly, T)),
            norm360(poly(kLatArgument, T)), norm360(119.75 + 131.849 * T),
            norm360(53.09 + 479264.290 * T), norm360(313.45 + 481266.484 * T),
            1 - 0.002516 * T - 0.0000074 * T * T};
}

MoonEcl finish(const Arguments& a, double sl, double sr, double sb) {
    MoonEcl out;
    out.lon = norm360(a.Lp + sl / 1e6);
    out.lat = sb / 1e6;
    out.dist = kMeanDistKm + sr / 1000;
    return out;
}

} // namespace

// The 70 periodic terms need the sines of integer combinations of only four angles, so the
// sum is built from their multiples by angle addition: 8 sines and cosines instead of 119.
// The result equals the term-by-term sum to about 1e-13 degree.
MoonEcl moonEcliptic(double T) {
    const Arguments a = argumentsAt(T);
    const Multiples<4> D(phasor(a.D));
    const Multiples<2> M(phasor(a.M));
    const Multiples<3> Mp(phasor(a.Mp));
    const Multiples<3> F(phasor(a.F));
    const double factor[3] = {1, a.E, a.E * a.E};  // by |m|

    double sl = 0, sr = 0, sb = 0;
    for (const LonDistTerm& t : MOON_LR) {
        const Phasor z = D[t.D] * M[t.M] * Mp[t.Mp] * F[t.F];
        const double f = factor[std::abs(t.M)];
        sl += t.sl * f * z.s;
        sr += t.sr * f * z.c;
    }
    for (const LatTerm& t : MOON_B) {
        const Phasor z = D[t.D] * M[t.M] * Mp[t.Mp] * F[t.F];
        sb += t.sb * factor[std::abs(t.M)] * z.s;
    }

    const Phasor L = phasor(a.Lp), A1 = phasor(a.A1), f1 = F[1], m1 = Mp[1];
    const double sinA2 = std::sin(a.A2 * D2R), sinA3 = std::sin(a.A3 * D2R);
    sl += 3958 * A1.s + 1962 * (L.s * f1.c - L.c * f1.s) + 318 * sinA2;
    sb += -2235 * L.s + 382 * sinA3 + 175 * (A1.s * f1.c - A1.c * f1.s) +
          175 * (A1.s * f1.c + A1.c * f1.s) + 127 * (L.s * m1.c - L.c * m1.s) -
          115 * (L.s * m1.c + L.c * m1.s);
    return finish(a, sl, sr, sb);
}

namespace detail {

MoonEcl moonEclipticReference(double T) {
    const Arguments a = argumentsAt(T);
    double sl = 0, sr = 0, sb = 0;
    for (const LonDistTerm& t : MOON_LR) {
        const double arg = (t.D * a.D + t.M * a.M + t.Mp * a.Mp + t.F * a.F) * D2R;
        const double f = eccFactor(t.M, a.E);
        sl += t.sl * f * std::sin(arg);
        sr += t.sr * f * std::cos(arg);
    }
    for (const LatTerm& t : MOON_B) {
        const double arg = (t.D * a.D + t.M * a.M + t.Mp * a.Mp + t.F * a.F) * D2R;
        sb += t.sb * eccFactor(t.M, a.E) * std::sin(arg);
    }
    const double LpR = a.Lp * D2R, FR = a.F * D2R, MpR = a.Mp * D2R;
    const double A1R = a.A1 * D2R, A2R = a.A2 * D2R, A3R = a.A3 * D2R;
    sl += 3958 * std::sin(A1R) + 1962 * std::sin(LpR - FR) + 318 * std::sin(A2R);
    sb += -2235 * std::sin(LpR) + 382 * std::sin(A3R) + 175 * std::sin(A1R - FR) +
          175 * std::sin(A1R + FR) + 127 * std::sin(LpR - MpR) - 115 * std::sin(LpR + MpR);
    return finish(a, sl, sr, sb);
}

} // namespace detail

} // namespace sky
