/*
 * Runs a jump, puts the view back at its old direction, and eases it to the jump's result over
 * later frames, optionally running the clock from the old moment to the new one. glide() captures
 * start and target into the shared Aim, aimTick() interpolates each frame through ease(), and
 * cancelAim() ends early; every change goes through the view model.
 */
#include "app/glide.h"

#include "app/view_model.h"

#include <algorithm>
#include <cmath>

namespace caelora {

double ease(double t) {
    if (t < 0.5) return 4 * t * t * t;
    const double u = -2 * t + 2;
    return 1 - u * u * u / 2;
}

// Adding 540 is 360 plus 180, which keeps fmod's argument positive for ordinary headings; e.g. 350
// to 10 gives fmod(560, 360) = 200, minus 180 = 20.
double headingDelta(double fromDeg, double toDeg) {
    double d = std::fmod(toDeg - fromDeg + 540, 360.0);
    if (d < 0) d += 360;
    return d - 180;
}

namespace {
double norm360(double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360 : a;
}
} // namespace

void Glide::glide(const std::function<void()>& jump) {
    const ViewState& s = vm_.state();
    const bool reduceMotion = vm_.wide().reduceMotion;
    const Aim::From from{s.az, s.alt, s.fov, s.proj};
    const double jd0 = s.jdUT;
    jump();
    const double jd1 = s.jdUT;
    const double dj = std::abs(jd1 - jd0);

    const bool still = reduceMotion || s.proj != from.proj;
    const bool sweep = !still && dj > SWEEP_MIN && dj <= SWEEP_MAX;
    // Without a sweep a longer hop would cut from day to night: dissolve instead.
    if (!sweep && dj > DISSOLVE_MIN && !reduceMotion) vm_.requestCrossfade(GLIDE_CROSSFADE_MS);
    if (still) {
        aim_.on = false;
        return;
    }

    const double d = headingDelta(from.az, s.az);
    const double dAlt = s.alt - from.alt, dFov = s.fov - from.fov;
    const double dist = std::sqrt(d * d + dAlt * dAlt) + 0.5 * std::abs(dFov);
    if (dist < 0.5 && !sweep) {
        aim_.on = false;
        return;
    }

    aim_ = Aim{};
    aim_.from = from;
    aim_.to = {s.az, s.alt, s.fov};
    aim_.d = d;
    aim_.sweep = sweep;
    aim_.jd0 = jd0;
    aim_.jd1 = jd1;
    vm_.setLook(from.az, from.alt, from.fov);
    if (sweep) vm_.setJd(jd0);
    aim_.jdNow = s.jdUT;
    aim_.t = 0;
    // A turn lasts 0.4 + dist/300 s, at most 1 s, but a sweep lasts at least 0.5 + 0.4 s per day
    // hopped; e.g. dist 60 and a one-day hop give max(0.6, 0.9) = 0.9 s.
    aim_.dur = std::max(std::min(1.0, 0.4 + dist / 300), sweep ? 0.5 + 0.4 * dj : 0.0);
    aim_.on = true;
}

void Glide::aimTick(double dtSec) {
    if (!aim_.on) return;
    const ViewState& s = vm_.state();
    // A moment changed by anything else, or running time, ends the sweep where it stands.
    if (aim_.sweep && (s.jdUT != aim_.jdNow || s.playing)) {
        aim_.on = false;
        return;
    }
    aim_.t = std::min(1.0, aim_.t + dtSec / aim_.dur);
    const double e = ease(aim_.t);
    vm_.setLook(norm360(aim_.from.az + aim_.d * e), aim_.from.alt + (aim_.to.alt - aim_.from.alt) * e,
                aim_.from.fov + (aim_.to.fov - aim_.from.fov) * e);
    if (aim_.sweep) {
        vm_.setJd(aim_.t >= 1 ? aim_.jd1 : aim_.jd0 + (aim_.jd1 - aim_.jd0) * e);
        aim_.jdNow = s.jdUT;
    }
    if (aim_.t >= 1) aim_.on = false;
    if (aim_.sweep) vm_.syncControls(false);
}

void Glide::cancelAim() {
    if (!aim_.on) return;
    if (aim_.sweep) {
        vm_.setJd(aim_.jd1);
        vm_.syncControls(false);
    }
    aim_.on = false;
}

} // namespace caelora
