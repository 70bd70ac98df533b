// Long-term precession of Vondrak, Capitaine & Wallace (2011, A&A 534, A22; corrigendum 2012,
// A&A 541, C1): the poles of the equator (X, Y) and of the ecliptic (P, Q) as cubics plus
// periodic terms, valid for +-200,000 years. From them the rotation J2000 -> mean of date,
// the obliquity of date and, through the equation of the origins, Greenwich mean sidereal
// time as ERA - EO (the locator s integrated along the same pole path).
#include "precession.h"

#include "calendar.h"
#include "deltat.h"
#include "detail_precession.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <mutex>
#include <numbers>
#include <vector>

namespace sky {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTwoPi = 2 * std::numbers::pi;

struct PeriodicTerm {
    double period;      // Julian centuries
    double cos1, cos2;  // arcseconds: cos coefficients of the first and second coordinate
    double sin1, sin2;  // arcseconds: sin coefficients
};
struct Cubic {
    double c[4];  // arcseconds times T^0..T^3
};

// Vondrak et al. (2011) Table 2 (equator pole X, Y), with the polynomial of Table 3.
static constexpr PeriodicTerm LTP_XY_PER[] = {
    {256.75, -819.940624, 75004.344875, 81491.287984, 1558.515853},
    {708.15, -8444.676815, 624.033993, 787.163481, 7774.939698},
    {274.20, 2600.009459, 1251.136893, 1251.296102, -2219.534038},
    {241.45, 2755.175630, -1102.212834, -1257.950837, -2523.969396},
    {2309.00, -167.659835, -2660.664980, -2966.799730, 247.850422},
    {492.20, 871.855056, 699.291817, 639.744522, -846.485643},
    {396.10, 44.769698, 153.167220, 131.600209, -1393.124055},
    {288.90, -512.313065, -950.865637, -445.040117, 368.526116},
    {231.10, -819.415595, 499.754645, 584.522874, 749.045012},
    {1610.00, -538.071099, -145.188210, -89.756563, 444.704518},
    {620.00, -189.793622, 558.116553, 524.429630, 235.934465},
    {157.87, -402.922932, -23.923029, -13.549067, 374.049623},
    {220.30, 179.516345, -165.405086, -210.157124, -171.330180},
    {1200.00, -9.814756, 9.344131, -44.919798, -22.899655},
};
static constexpr Cubic LTP_XY_POL[2] = {
    {{5453.282155, 0.4252841, -0.00037173, -0.000000152}},   // X
    {{-73750.930350, -0.7675452, -0.00018725, 0.000000231}},  // Y
};

// Vondrak et al. (2011) Table 1 (ecliptic pole P, Q), with the polynomial of Table 3.
static constexpr PeriodicTerm LTP_PQ_PER[] = {
    {708.15, -5486.751211, -684.661560, 667.666730, -5523.863691},
    {2309.00, -17.127623, 2446.283880, -2354.886252, -549.747450},
    {1620.00, -617.517403, 399.671049, -428.152441, -310.998056},
    {492.20, 413.442940, -356.652376, 376.202861, 421.535876},
    {1183.00, 78.614193, -186.387003, 184.778874, -36.776172},
    {622.00, -180.732815, -316.800070, 335.321713, -145.278396},
    {882.00, -87.676083, 198.296701, -185.138669, -34.744450},
    {547.00, 46.140315, 101.135679, -120.972830, 22.885731},
};
static constexpr Cubic LTP_PQ_POL[2] = {
    {{5851.607687, -0.1189000, -0.00028913, 0.000000101}},  // P
    {{-1600.886300, 1.1689818, -0.00000020, -0.000000437}},  // Q
};

constexpr double LTP_EPS0 = 84381.406;  // arcseconds, J2000 obliquity

struct PolePair {
    double first, second;  // radians
};

template <std::size_t N>
PolePair evalPole(double T, const PeriodicTerm (&per)[N], const Cubic (&pol)[2]) {
    double a = 0, b = 0;
    for (const PeriodicTerm& row : per) {
        const double w = kTwoPi * T / row.period;
        const double c = std::cos(w), s = std::sin(w);
        a += c * row.cos1 + s * row.sin1;
        b += c * row.cos2 + s * row.sin2;
    }
    double tp = 1;
    for (std::size_t i = 0; i < std::size(pol[0].c); ++i) {
        a += pol[0].c[i] * tp;
        b += pol[1].c[i] * tp;
        tp *= T;
    }
    return {a * AS2R, b * AS2R};
}

Vec3 cross(const Vec3& u, const Vec3& v) {
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

// The one-entry precession cache, compared by equality of T. NaN never matches, so a NaN T
// recomputes (and yields NaN). One per thread, so that threads never see each other's T.
struct PrecessionState {
    double T = kNaN;
    Mat3 m{};
    double epsDeg = kNaN;
};
thread_local PrecessionState g_state;
thread_local std::uint64_t g_stateHits = 0;

const PrecessionState& stateFor(double T) {
    if (T == g_state.T) {
        ++g_stateHits;
        return g_state;
    }
    const Vec3 pole = detail::equatorPole(T);
    const PolePair pq = evalPole(T, LTP_PQ_PER, LTP_PQ_POL);
    const double W = std::sqrt(std::max(0.0, 1 - pq.first * pq.first - pq.second * pq.second));
    const double e0 = LTP_EPS0 * AS2R;
    const Vec3 ecl{pq.first, -pq.second * std::cos(e0) - W * std::sin(e0),
                   -pq.second * std::sin(e0) + W * std::cos(e0)};
    Vec3 n = cross(pole, ecl);
    const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    n = {n.x / len, n.y / len, n.z / len};
    const Vec3 row1 = cross(pole, n);
    g_state.m = {n.x, n.y, n.z, row1.x, row1.y, row1.z, pole.x, pole.y, pole.z};
    const double dot = pole.x * ecl.x + pole.y * ecl.y + pole.z * ecl.z;
    g_state.epsDeg = std::acos(std::clamp(dot, -1.0, 1.0)) * R2D;
    g_state.T = T;
    return g_state;
}

// ---- Locator integral ----------------------------------------------------------------

constexpr double EO_H = 0.25;           // centuries between grid nodes
constexpr int EO_K = 56;                // nodes each side of J2000: T in [-14, 14]
constexpr double kStepMax = 0.05;       // longest integration step, centuries
constexpr double kMaxAbsT = 2000;       // validity of the precession model, centuries
constexpr double kGridEdge = EO_K * EO_H;

// The integral over [Ta, Tb] in n equal chords, each weighted at its midpoint.
double segment(double Ta, double Tb, std::int64_t n) {
    Vec3 a = detail::equatorPole(Ta);
    double sum = 0;
    for (std::int64_t i = 1; i <= n; ++i) {
        const Vec3 b = detail::equatorPole(Ta + (Tb - Ta) * static_cast<double>(i) /
                                                    static_cast<double>(n));
        const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2, mz = (a.z + b.z) / 2;
        sum += (mx * (b.y - a.y) - my * (b.x - a.x)) / (1 + mz);
        a = b;
    }
    return sum;
}

std::int64_t stepsFor(double span) {
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(std::fabs(span) / kStepMax)));
}

// Grid of I at k * EO_H, k = -56..56, built on first use (once, whichever thread comes first)
// and never changed.
const std::array<double, 2 * EO_K + 1>& eoGrid() {
    static const std::array<double, 2 * EO_K + 1> grid = [] {
        std::array<double, 2 * EO_K + 1> g{};
        for (int k = 1; k <= EO_K; ++k) {
            g[EO_K + k] = g[EO_K + k - 1] + segment((k - 1) * EO_H, k * EO_H, 1);
            g[EO_K - k] = g[EO_K - k + 1] + segment(-(k - 1) * EO_H, -k * EO_H, 1);
        }
        return g;
    }();
    return grid;
}

// Beyond the grid the literal method integrates the whole remainder [edge, T] afresh in
// n = ceil(|T - edge| / 0.05) chords. That rule is of second order and symmetric, so its
// result is I_exact + c2 * h^2 + O(h^4) with h = (T - edge) / n, where I_exact and c2 are
// additive over sub-intervals. Caching both at nodes every 0.25 century (each interval by
// Richardson from 5 and 10 chords) reproduces the literal value to about 1e-12 degrees from
// a handful of pole evaluations; the h^4 term is some 1e-7 of the h^2 term. The nodes grow
// lazily outward and are bounded by kMaxAbsT (at most ~8,000 per side); a mutex guards them.
struct ExtNode {
    double exact;  // I_exact from the grid edge to this node
    double c2;     // accumulated h^2 coefficient of the chord rule, same span
};

class EoExtension {
public:
    explicit EoExtension(double side) : side_(side) { nodes_.push_back({0, 0}); }

    double nodeT(std::size_t j) const { return side_ * (kGridEdge + EO_H * static_cast<double>(j)); }

    const ExtNode& node(std::size_t j) {
        while (nodes_.size() <= j) extend();
        return nodes_[j];
    }
    // c2 of interval j (from node j-1 to node j, outward), per signed century.
    double c2Density(std::size_t j) {
        node(j);
        return (nodes_[j].c2 - nodes_[j - 1].c2) / (side_ * EO_H);
    }

private:
    void extend() {
        const std::size_t j = nodes_.size();
        const double Ta = nodeT(j - 1), Tb = nodeT(j);
        // Eleven poles serve both the 5- and the 10-chord rule.
        constexpr int kFine = 10;
        Vec3 p[kFine + 1];
        for (int i = 0; i <= kFine; ++i) p[i] = detail::equatorPole(Ta + (Tb - Ta) * i / kFine);
        auto chord = [](const Vec3& a, const Vec3& b) {
            const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2, mz = (a.z + b.z) / 2;
            return (mx * (b.y - a.y) - my * (b.x - a.x)) / (1 + mz);
        };
        double coarse = 0, fine = 0;
        for (int i = 0; i < kFine; ++i) fine += chord(p[i], p[i + 1]);
        for (int i = 0; i < kFine; i += 2) coarse += chord(p[i], p[i + 2]);
        const double h1 = EO_H / (kFine / 2), h2 = EO_H / kFine;
        const double c2 = (coarse - fine) / (h1 * h1 - h2 * h2);
        const double exact = fine - c2 * h2 * h2;
        const ExtNode& last = nodes_.back();
        nodes_.push_back({last.exact + exact, last.c2 + c2});
    }

    double side_;
    std::vector<ExtNode> nodes_;
};

double integralBeyondGrid(double T) {
    static EoExtension positive(1.0), negative(-1.0);
    static std::mutex extMutex;
    const std::lock_guard lock(extMutex);
    EoExtension& ext = T > 0 ? positive : negative;
    const double edge = T > 0 ? kGridEdge : -kGridEdge;
    const double gridValue = eoGrid()[T > 0 ? 2 * EO_K : 0];

    // The literal step for the whole remainder.
    const double span = T - edge;
    const double n = static_cast<double>(stepsFor(span));
    const double h = span / n;

    // Nearest extension node, then the short rest to T with its own chord-rule correction.
    const double distance = std::fabs(span);
    const auto J = std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(distance / EO_H + 0.5)));
    const double TJ = ext.nodeT(J);
    const double rest = T - TJ;
    const bool outward = std::fabs(T) > std::fabs(TJ);
    // c2 of the rest, from the density of the interval it lies in (varies < 1% across it).
    const double density = ext.c2Density(outward ? J + 1 : J);
    const ExtNode base = ext.node(J);
    const std::int64_t nRest = stepsFor(rest);
    const double hRest = rest / static_cast<double>(nRest);
    const double c2Rest = density * rest;
    const double exactRest = segment(TJ, T, nRest) - c2Rest * hRest * hRest;
    return gridValue + base.exact + exactRest + (base.c2 + c2Rest) * h * h;
}

} // namespace

namespace detail {

std::uint64_t precessionCacheHits() { return g_stateHits; }

Vec3 equatorPole(double T) {
    const PolePair xy = evalPole(T, LTP_XY_PER, LTP_XY_POL);
    return {xy.first, xy.second, std::sqrt(std::max(0.0, 1 - xy.first * xy.first - xy.second * xy.second))};
}

double locatorIntegralReference(double T) {
    if (!(std::fabs(T) <= kMaxAbsT)) return kNaN;
    const double k = std::clamp(std::floor(T / EO_H + 0.5), -double(EO_K), double(EO_K));
    const double Tk = k * EO_H;
    return eoGrid()[static_cast<std::size_t>(k + EO_K)] + segment(Tk, T, stepsFor(T - Tk));
}

double locatorIntegral(double T) {
    if (!(std::fabs(T) <= kMaxAbsT)) return kNaN;
    const double k = std::floor(T / EO_H + 0.5);
    if (std::fabs(k) <= EO_K) return locatorIntegralReference(T);
    return integralBeyondGrid(T);
}

} // namespace detail

const Mat3& precessionMatrix(double T) { return stateFor(T).m; }

double obliquityDeg(double T) { return stateFor(T).epsDeg; }

double gmstDeg(double jdUT) {
    const double du = jdUT - 2451545.0;
    // T from the same TT instant the bodies use, so the one-entry precession cache is
    // shared with sunOfDate()/bodies() at that instant; it equals
    // (du + deltaT(2000 + du/365.25)/86400)/36525 up to the last bit.
    const double T = (ttOf(jdUT) - 2451545.0) / 36525;
    const double I = detail::locatorIntegral(T);
    if (std::isnan(I)) return kNaN;
    // Earth rotation angle (IERS 2010); whole days drop out modulo 360.
    const double era = 360 * (std::fmod(du, 1.0) + 0.7790572732640 + 0.00273781191135448 * du);
    const Mat3& m = precessionMatrix(T);
    const double x = m[6];
    const double a = x / (1 + m[8]);
    const double xs = 1 - a * x, ys = -a * m[7], zs = -x;
    const double p = m[0] * xs + m[1] * ys + m[2] * zs;
    const double q = m[3] * xs + m[4] * ys + m[5] * zs;
    const double s = -I;
    const double eo = s - std::atan2(q, p);
    return norm360(era - eo * R2D);
}

} // namespace sky
