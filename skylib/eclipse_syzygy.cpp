// New and full Moons one after another for the eclipse searches: the engine's own
// newMoonAfter and fullMoonAfter, forward or backward, each with the Moon's latitude for the
// cheap test of Meeus ch. 54 (no eclipse when the Moon is far from its node).
#include "detail_syzygy.h"

#include "deltat.h"
#include "eclipses.h"
#include "events.h"
#include "calendar.h"
#include "moon.h"
#include "planets.h"
#include "precession.h"
#include "stars.h"

#include <cmath>
#include <string>

namespace sky::detail {

namespace {

// Lunations last 29.27 to 29.83 days: a window of 30 days before an instant holds one or two
// syzygies of a phase.
constexpr double kLongestLunationDays = 30.0;

constexpr double kSynodicMonthDays = 29.530588861;
constexpr double kElongationRateDegPerDay = 12.19;
// The Moon's latitude changes by at most 5.15° x 13.23°/day in radians: 1.19° a day.
constexpr double kMaxLatRateDegPerDay = 1.19;
// One Newton step on the elongation with its mean rate leaves a quarter of the step (the
// rate runs from 10 to 15°/day), and a lunation's syzygy lies within 0.7 days of the mean.
constexpr double kNewtonResidualShare = 0.25;
constexpr double kNewtonResidualFloorDays = 0.02;

double phaseAfter(Phase p, double jdUT) { return p == Phase::New ? newMoonAfter(jdUT) : fullMoonAfter(jdUT); }

// The last syzygy of the phase before jdUT.
double phaseBefore(Phase p, double jdUT) {
    double t = phaseAfter(p, jdUT - kLongestLunationDays);
    for (double u = phaseAfter(p, t + 1); u < jdUT; u = phaseAfter(p, t + 1)) t = u;
    return t;
}

} // namespace

void checkInstant(double jdUT) {
    if (!(jdUT >= ECLIPSE_JD_FIRST && jdUT <= ECLIPSE_JD_LAST)) throw SkyError("date out of range");
}

void checkPlace(double lat, double lon) {
    if (!(std::fabs(lat) <= 90) || !(std::fabs(lon) <= 180)) throw SkyError("not a place");
}

SyzygySteps::SyzygySteps(double jdUT, Phase phase, bool forward)
    : cursor_(forward ? jdUT - 0.5 : jdUT + 0.5), phase_(phase), forward_(forward) {
    checkInstant(jdUT);
}

Syzygy SyzygySteps::next(double latLimitDeg) {
    // Outside the range the search has nothing to give; the ends are refused before the
    // models are asked about a day they were not built for.
    if (forward_ && cursor_ > ECLIPSE_JD_LAST) throw SkyError(std::string(NONE_BEFORE_END));
    if (!forward_ && cursor_ < ECLIPSE_JD_FIRST) throw SkyError(std::string(NONE_AFTER_START));
    if (started_) {
        // One lunation on from the last, one Newton step on the elongation: a single look at
        // the Sun and Moon. Far from a node that is all; near one the syzygy is refined.
        const double guess = last_ + (forward_ ? kSynodicMonthDays : -kSynodicMonthDays);
        const double tt = ttOf(guess);
        const double T = (tt - 2451545.0) / 36525;
        const MoonEcl m = moonEcliptic(T);
        const double sunLon = eclLonOfVec(sunOfDate(tt).v, obliquityDeg(T));
        const double off = wrap180(m.lon - sunLon - (phase_ == Phase::New ? 0.0 : 180.0));
        const double step = -off / kElongationRateDegPerDay;
        const double est = guess + step;
        const double reach = std::fabs(step) * (1 + kNewtonResidualShare) + kNewtonResidualFloorDays;
        const double latBound = std::fabs(m.lat) - kMaxLatRateDegPerDay * reach;
        if (latBound > latLimitDeg && est <= ECLIPSE_JD_LAST && est >= ECLIPSE_JD_FIRST) {
            last_ = est;
            cursor_ = forward_ ? est + 1 : est - 1;
            return {est, std::copysign(latBound, m.lat)};
        }
        cursor_ = est + (forward_ ? -2 : 2);
    }
    const double t = forward_ ? phaseAfter(phase_, cursor_) : phaseBefore(phase_, cursor_);
    if (forward_ && t > ECLIPSE_JD_LAST) throw SkyError(std::string(NONE_BEFORE_END));
    if (!forward_ && t < ECLIPSE_JD_FIRST) throw SkyError(std::string(NONE_AFTER_START));
    cursor_ = forward_ ? t + 1 : t - 1;
    last_ = t;
    started_ = true;
    const double T = (ttOf(t) - 2451545.0) / 36525;
    return {t, moonEcliptic(T).lat};
}

} // namespace sky::detail
