// Stars of date: straight-line space motion from the J2000 catalogue position (in three
// dimensions where radial velocity and distance are known, along the tangent plane
// otherwise), then the long-term precession to the mean equator and equinox of date.
// Also the small vector helpers shared by the body and frame code.
#include "stars.h"

#include "calendar.h"
#include "detail_vec.h"
#include "precession.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sky {

namespace {

constexpr double kMasToRad = (1 / 3.6e6) * std::numbers::pi / 180;

} // namespace

StarSet prepareStars(std::span<const double> ra, std::span<const double> dec,
                     std::span<const double> pmra, std::span<const double> pmdec,
                     std::span<const RadialPair> rad) {
    if (dec.size() != ra.size() || pmra.size() != ra.size() || pmdec.size() != ra.size())
        throw SkyError("star columns differ in length");
    StarSet S;
    const std::size_t n = ra.size();
    S.n = static_cast<int>(n);
    S.v0.resize(3 * n);
    S.ea.resize(3 * n);
    S.ed.resize(3 * n);
    S.rr.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double a = ra[i] * std::numbers::pi / 180, d = dec[i] * std::numbers::pi / 180;
        const double ca = std::cos(a), sa = std::sin(a), cd = std::cos(d), sd = std::sin(d);
        const double mua = pmra[i] * kMasToRad, mud = pmdec[i] * kMasToRad;
        S.v0[3 * i] = cd * ca;
        S.v0[3 * i + 1] = cd * sa;
        S.v0[3 * i + 2] = sd;
        S.ea[3 * i] = -sa * mua;
        S.ea[3 * i + 1] = ca * mua;
        S.ea[3 * i + 2] = 0;
        S.ed[3 * i] = -sd * ca * mud;
        S.ed[3 * i + 1] = -sd * sa * mud;
        S.ed[3 * i + 2] = cd * mud;
    }
    // A pair naming no star of the columns is ignored rather than written out of bounds.
    for (const RadialPair& p : rad)
        if (p.index >= 0 && static_cast<std::size_t>(p.index) < n) S.rr[p.index] = p.rr;
    return S;
}

// One star: space motion to the date, normalised, then precessed. Written once as a template
// so that the two-lane path below runs exactly the same operations in the same order.
template <class V, class Sqrt>
inline void starOfDate(const V& years, const V& rr, const V (&v0)[3], const V (&pm)[3],
                       const Mat3& m, V (&o)[3], Sqrt sqrt) {
    const V k = 1 + years * rr;
    const V px = k * v0[0] + years * pm[0];
    const V py = k * v0[1] + years * pm[1];
    const V pz = k * v0[2] + years * pm[2];
    // One division per star instead of three: this loop is bound by division and sqrt.
    const V inv = 1 / sqrt(px * px + py * py + pz * pz);
    const V x = px * inv, y = py * inv, z = pz * inv;
    o[0] = m[0] * x + m[1] * y + m[2] * z;
    o[1] = m[3] * x + m[4] * y + m[5] * z;
    o[2] = m[6] * x + m[7] * y + m[8] * z;
}

std::span<double> starsOfDate(const StarSet& S, double jdTT, std::span<double> out) {
    const std::size_t n = static_cast<std::size_t>(std::max(S.n, 0));
    if (out.size() < 3 * n || S.v0.size() < 3 * n || S.ea.size() < 3 * n ||
        S.ed.size() < 3 * n || S.rr.size() < n)
        throw SkyError("star buffer too small");
    const double T = (jdTT - 2451545.0) / 36525;
    const double years = 100 * T;
    const Mat3 m = precessionMatrix(T);
    const double* v0 = S.v0.data();
    const double* ea = S.ea.data();
    const double* ed = S.ed.data();
    const double* rr = S.rr.data();
    double* o = out.data();
    std::size_t i = 0;
#if defined(__SSE2__)
    // Two stars per step in SSE2 lanes: the same IEEE operations per lane, about twice as fast.
    using V2 = double __attribute__((vector_size(16)));
    const auto sqrt2 = [](V2 x) { return V2(_mm_sqrt_pd(__m128d(x))); };
    const V2 years2 = {years, years};
    for (; i + 1 < n; i += 2) {
        const std::size_t a = 3 * i, b = a + 3;
        const V2 r = {rr[i], rr[i + 1]};
        const V2 v[3] = {{v0[a], v0[b]}, {v0[a + 1], v0[b + 1]}, {v0[a + 2], v0[b + 2]}};
        const V2 pm[3] = {{ea[a] + ed[a], ea[b] + ed[b]},
                          {ea[a + 1] + ed[a + 1], ea[b + 1] + ed[b + 1]},
                          {ea[a + 2] + ed[a + 2], ea[b + 2] + ed[b + 2]}};
        V2 res[3];
        starOfDate(years2, r, v, pm, m, res, sqrt2);
        for (int c = 0; c < 3; ++c) {
            o[a + c] = res[c][0];
            o[b + c] = res[c][1];
        }
    }
#endif
    for (; i < n; ++i) {
        const std::size_t j = 3 * i;
        const double v[3] = {v0[j], v0[j + 1], v0[j + 2]};
        const double pm[3] = {ea[j] + ed[j], ea[j + 1] + ed[j + 1], ea[j + 2] + ed[j + 2]};
        double res[3];
        starOfDate(years, rr[i], v, pm, m, res, [](double x) { return std::sqrt(x); });
        o[j] = res[0];
        o[j + 1] = res[1];
        o[j + 2] = res[2];
    }
    return out;
}

Vec3 toHorizon(const Vec3& v, double lstDeg, double latDeg) {
    const double th = lstDeg * D2R, ph = latDeg * D2R;
    const double ct = std::cos(th), st = std::sin(th), cp = std::cos(ph), sp = std::sin(ph);
    const double xh = v.x * ct + v.y * st;  // cos dec cos H
    const double yh = v.x * st - v.y * ct;  // cos dec sin H
    return {-yh, v.z * cp - xh * sp, v.z * sp + xh * cp};
}

AltAz altAzDeg(const Vec3& h) {
    return {std::asin(std::clamp(h.z, -1.0, 1.0)) * R2D, norm360(std::atan2(h.x, h.y) * R2D)};
}

RaDec raDecDeg(const Vec3& v) {
    return {norm360(std::atan2(v.y, v.x) * R2D), std::asin(std::clamp(v.z, -1.0, 1.0)) * R2D};
}

Vec3 apply3(const Mat3& m, const Vec3& v) {
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
            m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

Vec3 eclToEq(const Vec3& v, double epsDeg) {
    const double e = epsDeg * D2R;
    return detail::eclToEqCS(v, std::cos(e), std::sin(e));
}

double eclLonOfVec(const Vec3& v, double epsDeg) {
    const double e = epsDeg * D2R;
    return norm360(std::atan2(v.y * std::cos(e) + v.z * std::sin(e), v.x) * R2D);
}

} // namespace sky
