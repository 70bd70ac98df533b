// Eclipses at a place, in the frame's own geometry (sky/frame.cpp): the Sun's geometric
// direction, the Moon's lowered in altitude by its parallax, and the overlap of the two discs.
// Greatest eclipse here is the least distance of the two centres; the contacts are where that
// distance equals the sum (first, last) or the difference (second, third) of the semidiameters.
#include "detail_eclipse.h"
#include "detail_syzygy.h"

#include "eclipses.h"
#include "calendar.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

namespace sky {

namespace {

using detail::DiscPair;

// The local maximum lies within a few hours of greatest eclipse on Earth.
constexpr double kLocalWindowDays = 0.2;
constexpr double kContactWindowDays = 0.25;
// For "is it up at some moment": steps between the contacts when none of them is up.
constexpr double kVisibilityStepDays = 10.0 / 1440;
// The cheap test of a place before any refinement: the discs' separation sampled every 1.5 h
// within 4.5 h of the conjunction. Their centres close in by at most 0.85° an hour (0.57° of
// the Moon's own motion, up to 0.26° of parallax turned by the Earth), so a miss by more than
// 0.65° at every sample is a miss everywhere in the window.
constexpr double kSampleStepDays = 1.5 / 24;
constexpr int kSamplesEachSide = 3;
constexpr double kSampleMarginRad = 0.65 * D2R;

DiscPair discs(double jdUT, double lat, double lon) {
    return detail::discsAt(detail::sunMoonAt(jdUT), lat, lon);
}

LocalMoment sunMoment(double t, double lat, double lon) { return {t, discs(t, lat, lon).sunAltDeg}; }
LocalMoment moonMoment(double t, double lat, double lon) { return {t, discs(t, lat, lon).moonAltDeg}; }

// Whether the body is above the horizon at some moment of [a, b], given its altitude at the
// moments already known.
template <class Alt>
bool upWithin(double a, double b, std::initializer_list<LocalMoment> known, Alt alt) {
    for (const LocalMoment& m : known)
        if (m.up()) return true;
    for (double t = a + kVisibilityStepDays; t < b; t += kVisibilityStepDays)
        if (alt(t) > 0) return true;
    return false;
}

bool mayReach(double conjUT, double lat, double lon) {
    for (int k = -kSamplesEachSide; k <= kSamplesEachSide; ++k) {
        const DiscPair d = discs(conjUT + k * kSampleStepDays, lat, lon);
        if (d.sepRad < d.sunRad + d.moonRad + kSampleMarginRad) return true;
    }
    return false;
}

} // namespace

std::optional<LocalSolarEclipse> localSolarCircumstances(const SolarEclipseEvent& e, double lat, double lon) {
    detail::checkPlace(lat, lon);
    const auto sep = [&](double t) { return discs(t, lat, lon).sepRad; };
    const detail::Closest c = detail::closest(sep, e.peakUT, e.peakUT - kLocalWindowDays, e.peakUT + kLocalWindowDays);
    const double tMax = c.at;
    const DiscPair at = discs(tMax, lat, lon);
    if (at.sepRad >= at.sunRad + at.moonRad) return std::nullopt;

    LocalSolarEclipse out;
    out.global = e;
    out.max = {tMax, at.sunAltDeg};
    out.obscuration = detail::discObscuration(at.sepRad, at.sunRad, at.moonRad);
    out.magnitude = (at.sunRad + at.moonRad - at.sepRad) / (2 * at.sunRad);
    out.total = at.moonRad >= at.sunRad && at.sepRad <= at.moonRad - at.sunRad;
    out.annular = at.moonRad < at.sunRad && at.sepRad <= at.sunRad - at.moonRad;

    const auto outer = [&](double t) {
        const DiscPair d = discs(t, lat, lon);
        return d.sepRad - (d.sunRad + d.moonRad);
    };
    const auto inner = [&](double t) {
        const DiscPair d = discs(t, lat, lon);
        return d.sepRad - std::fabs(d.sunRad - d.moonRad);
    };
    const double sum = at.sunRad + at.moonRad, diff = std::fabs(at.sunRad - at.moonRad);
    out.first = sunMoment(detail::rootNear(outer, c.guess(sum, -1), tMax - kContactWindowDays, tMax), lat, lon);
    out.last = sunMoment(detail::rootNear(outer, c.guess(sum, 1), tMax, tMax + kContactWindowDays), lat, lon);
    if (out.total || out.annular) {
        out.secondContact = sunMoment(detail::rootNear(inner, c.guess(diff, -1), out.first.jdUT, tMax), lat, lon);
        out.thirdContact = sunMoment(detail::rootNear(inner, c.guess(diff, 1), tMax, out.last.jdUT), lat, lon);
    }
    out.seen = upWithin(out.first.jdUT, out.last.jdUT, {out.first, out.max, out.last},
                        [&](double t) { return discs(t, lat, lon).sunAltDeg; });
    return out;
}

LocalLunarEclipse localLunarCircumstances(const LunarEclipseEvent& e, double lat, double lon) {
    detail::checkPlace(lat, lon);
    LocalLunarEclipse out;
    out.global = e;
    out.p1 = moonMoment(e.p1, lat, lon);
    out.peak = moonMoment(e.peakUT, lat, lon);
    out.p4 = moonMoment(e.p4, lat, lon);
    const auto at = [&](const std::optional<double>& t) -> std::optional<LocalMoment> {
        if (!t) return std::nullopt;
        return moonMoment(*t, lat, lon);
    };
    out.u1 = at(e.u1);
    out.u2 = at(e.u2);
    out.u3 = at(e.u3);
    out.u4 = at(e.u4);
    // The main phase: the umbral one where there is one.
    const LocalMoment& a = out.u1 ? *out.u1 : out.p1;
    const LocalMoment& b = out.u4 ? *out.u4 : out.p4;
    out.seen = upWithin(a.jdUT, b.jdUT, {a, out.peak, b}, [&](double t) { return discs(t, lat, lon).moonAltDeg; });
    return out;
}

namespace detail {

std::optional<LocalSolarEclipse> solarSeenWithin(double from, double to, double lat, double lon) {
    checkPlace(lat, lon);
    const bool forward = to >= from;
    SyzygySteps steps(from, Phase::New, forward);
    for (;;) {
        Syzygy z;
        try {
            z = steps.next(kSolarLatLimitDeg);
        } catch (const SkyError&) {
            return std::nullopt;  // off the range: the callers say which end
        }
        if (forward ? z.jdUT - 1 > to : z.jdUT + 1 < to) return std::nullopt;
        if (std::fabs(z.moonLatDeg) > kSolarLatLimitDeg || !mayReach(z.jdUT, lat, lon)) continue;
        const std::optional<SolarEclipseEvent> e = solarEclipseNear(z.jdUT, z.moonLatDeg);
        if (!e) continue;
        const std::optional<LocalSolarEclipse> l = localSolarCircumstances(*e, lat, lon);
        if (!l || !l->seen) continue;
        const double t = l->max.jdUT;
        if (forward ? t > to : t < to) return std::nullopt;
        if (forward ? t > from : t < from) return l;
    }
}

std::optional<LocalLunarEclipse> lunarSeenWithin(double from, double to, double lat, double lon) {
    checkPlace(lat, lon);
    const bool forward = to >= from;
    SyzygySteps steps(from, Phase::Full, forward);
    for (;;) {
        Syzygy z;
        try {
            z = steps.next(kLunarLatLimitDeg);
        } catch (const SkyError&) {
            return std::nullopt;  // off the range: the callers say which end
        }
        if (forward ? z.jdUT - 1 > to : z.jdUT + 1 < to) return std::nullopt;
        const std::optional<LunarEclipseEvent> e = lunarEclipseNear(z.jdUT, z.moonLatDeg);
        if (!e) continue;
        const LocalLunarEclipse l = localLunarCircumstances(*e, lat, lon);
        if (!l.seen) continue;
        const double t = e->peakUT;
        if (forward ? t > to : t < to) return std::nullopt;
        if (forward ? t > from : t < from) return l;
    }
}

} // namespace detail

LocalSolarEclipse localSolarEclipseAfter(double jdUT, double lat, double lon) {
    detail::checkInstant(jdUT);
    const std::optional<LocalSolarEclipse> e = detail::solarSeenWithin(jdUT, ECLIPSE_JD_LAST, lat, lon);
    if (!e) throw SkyError(std::string(NONE_BEFORE_END));
    return *e;
}

LocalSolarEclipse localSolarEclipseBefore(double jdUT, double lat, double lon) {
    detail::checkInstant(jdUT);
    const std::optional<LocalSolarEclipse> e = detail::solarSeenWithin(jdUT, ECLIPSE_JD_FIRST, lat, lon);
    if (!e) throw SkyError(std::string(NONE_AFTER_START));
    return *e;
}

std::optional<SeenEclipse> eclipseSeenWithin(double from, double to, double lat, double lon) {
    detail::checkInstant(from);
    detail::checkPlace(lat, lon);
    to = std::clamp(to, ECLIPSE_JD_FIRST, ECLIPSE_JD_LAST);
    SeenEclipse out;
    out.lunar = detail::lunarSeenWithin(from, to, lat, lon);
    // The solar search need go no further than the lunar eclipse found.
    const double solarTo = out.lunar ? out.lunar->global.peakUT : to;
    out.solar = detail::solarSeenWithin(from, solarTo, lat, lon);
    if (out.solar) out.lunar.reset();
    if (!out.lunar && !out.solar) return std::nullopt;
    return out;
}

SeenEclipse nextEclipseSeenFrom(double jdUT, double lat, double lon) {
    const std::optional<SeenEclipse> e = eclipseSeenWithin(jdUT, ECLIPSE_JD_LAST, lat, lon);
    if (!e) throw SkyError(std::string(NONE_BEFORE_END));
    return *e;
}

SeenEclipse previousEclipseSeenFrom(double jdUT, double lat, double lon) {
    const std::optional<SeenEclipse> e = eclipseSeenWithin(jdUT, ECLIPSE_JD_FIRST, lat, lon);
    if (!e) throw SkyError(std::string(NONE_AFTER_START));
    return *e;
}

} // namespace sky
