// New and full Moons one after another for the eclipse searches: the engine's own
// newMoonAfter and fullMoonAfter, forward or backward, each with the Moon's latitude for the
// cheap test of Meeus ch. 54 (no eclipse when the Moon is far from its node).
#include "detail_syzygy.h"

#include "deltat.h"
#include "eclipses.h"
#include "events.h"
#include "moon.h"

#include <cmath>
#include <string>

namespace sky::detail {

namespace {

// Lunations last 29.27 to 29.83 days: a window of 30 days before an instant holds one or two
// syzygies of a phase.
constexpr double kLongestLunationDays = 30.0;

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

Syzygy SyzygySteps::next() {
    // Outside the range the search has nothing to give; the ends are refused before the
    // models are asked about a day they were not built for.
    if (forward_ && cursor_ > ECLIPSE_JD_LAST) throw SkyError(std::string(NONE_BEFORE_END));
    if (!forward_ && cursor_ < ECLIPSE_JD_FIRST) throw SkyError(std::string(NONE_AFTER_START));
    const double t = forward_ ? phaseAfter(phase_, cursor_) : phaseBefore(phase_, cursor_);
    if (forward_ && t > ECLIPSE_JD_LAST) throw SkyError(std::string(NONE_BEFORE_END));
    if (!forward_ && t < ECLIPSE_JD_FIRST) throw SkyError(std::string(NONE_AFTER_START));
    cursor_ = forward_ ? t + 1 : t - 1;
    const double T = (ttOf(t) - 2451545.0) / 36525;
    return {t, moonEcliptic(T).lat};
}

} // namespace sky::detail
