// Lunar eclipses: greatest eclipse where the Moon's centre passes nearest the axis of the
// Earth's shadow, magnitudes and contacts in the shadow of the Explanatory Supplement (1992,
// 8.3) enlarged by 1.02 as the frame's eclipse test has it; gamma as in Meeus ch. 54, the
// least distance of the Moon's centre from the axis in equatorial Earth radii.
#include "detail_eclipse.h"
#include "detail_syzygy.h"

#include "eclipses.h"
#include "deltat.h"

#include <cmath>

namespace sky {

namespace {

using detail::EarthShadow;

using detail::kLunarLatLimitDeg;
// Half the longest penumbral eclipse is about 3 hours; contacts are sought within this.
constexpr double kContactWindowDays = 0.3;
// Greatest eclipse lies within an hour or so of opposition in longitude.
constexpr double kPeakWindowDays = 0.15;

EarthShadow shadowAt(double jdUT) { return detail::earthShadow(detail::sunMoonAt(jdUT)); }

// The instant where sep - radius(shadow) crosses zero on one side of the peak, looked for
// first where the parabola of the closest approach puts it.
template <class Radius>
double contact(const detail::Closest& c, const EarthShadow& atPeak, bool before, Radius radius) {
    const auto f = [&](double t) {
        const EarthShadow s = shadowAt(t);
        return s.sepRad - radius(s);
    };
    const double peak = c.at;
    const double guess = c.guess(radius(atPeak), before ? -1 : 1);
    const double far = before ? peak - kContactWindowDays : peak + kContactWindowDays;
    return before ? detail::rootNear(f, guess, far, peak) : detail::rootNear(f, guess, peak, far);
}

std::optional<LunarEclipseEvent> eclipseNear(double fullMoonUT) {
    const detail::Closest c = detail::closest([](double t) { return shadowAt(t).sepRad; }, fullMoonUT,
                                              fullMoonUT - kPeakWindowDays, fullMoonUT + kPeakWindowDays);
    const double peak = c.at;
    const detail::SunMoonAt p = detail::sunMoonAt(peak);
    const EarthShadow s = detail::earthShadow(p);
    if (s.penumbralMag() <= 0) return std::nullopt;

    LunarEclipseEvent e;
    e.peakUT = peak;
    e.peakTT = ttOf(peak);
    e.penumbralMag = s.penumbralMag();
    e.umbralMag = s.umbralMag();
    e.kind = e.umbralMag >= 1 ? LunarKind::Total : e.umbralMag > 0 ? LunarKind::Partial : LunarKind::Penumbral;
    // North or south of the axis by the Moon's offset from the anti-Sun.
    const double north = p.moon.z + p.sun.z;
    e.gamma = std::copysign(p.moonKm * std::sin(s.sepRad) / ECLIPSE_EARTH_RADIUS_KM, north);

    const auto penumbra = [](const EarthShadow& x) { return x.penumbraRad + x.moonRad; };
    const auto umbraOut = [](const EarthShadow& x) { return x.umbraRad + x.moonRad; };
    const auto umbraIn = [](const EarthShadow& x) { return x.umbraRad - x.moonRad; };
    e.p1 = contact(c, s, true, penumbra);
    e.p4 = contact(c, s, false, penumbra);
    if (e.umbralMag > 0) {
        e.u1 = contact(c, s, true, umbraOut);
        e.u4 = contact(c, s, false, umbraOut);
    }
    if (e.umbralMag >= 1) {
        e.u2 = contact(c, s, true, umbraIn);
        e.u3 = contact(c, s, false, umbraIn);
    }
    return e;
}

LunarEclipseEvent search(double jdUT, bool forward) {
    detail::SyzygySteps steps(jdUT, detail::Phase::Full, forward);
    for (;;) {
        const detail::Syzygy z = steps.next(kLunarLatLimitDeg);
        if (std::fabs(z.moonLatDeg) > kLunarLatLimitDeg) continue;
        const std::optional<LunarEclipseEvent> e = eclipseNear(z.jdUT);
        if (e && (forward ? e->peakUT > jdUT : e->peakUT < jdUT)) return *e;
    }
}

} // namespace

namespace detail {
std::optional<LunarEclipseEvent> lunarEclipseNear(double fullMoonUT, double moonLatDeg) {
    if (std::fabs(moonLatDeg) > kLunarLatLimitDeg) return std::nullopt;
    return eclipseNear(fullMoonUT);
}
} // namespace detail

std::string_view lunarKindName(LunarKind k) {
    switch (k) {
    case LunarKind::Penumbral: return "penumbral";
    case LunarKind::Partial: return "partial";
    case LunarKind::Total: return "total";
    }
    return "penumbral";
}

LunarEclipseEvent lunarEclipseAfter(double jdUT) { return search(jdUT, true); }
LunarEclipseEvent lunarEclipseBefore(double jdUT) { return search(jdUT, false); }

} // namespace sky
