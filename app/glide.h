// The glide: a jump followed by a smooth turn of the view from the old direction to the
// new one; a short hop in time (15 minutes to 2 days) also runs the clock through the hours in
// between, so the Sun visibly moves. It computes where the view stands at each frame and moves
// it through the view model's operations; time is driven by the caller (the frame loop's dt),
// so tests step it explicitly.
#pragma once

#include "sky/state.h"

#include <functional>

namespace caelora {

class ViewModel;

inline constexpr double SWEEP_MAX = 2.0;         // days: a longer hop dissolves instead
inline constexpr double SWEEP_MIN = 1.0 / 96;    // days (15 minutes): a shorter one just turns
inline constexpr double DISSOLVE_MIN = 1.0 / 24; // days: a longer hop that does not sweep crossfades
inline constexpr int GLIDE_CROSSFADE_MS = 600;

// 4t³ for t < 0.5, else 1 − (−2t + 2)³ / 2: slow in, slow out.
double ease(double t);

// The shortest signed heading difference from `from` to `to`, in [−180, 180).
double headingDelta(double fromDeg, double toDeg);

struct Aim {
    bool on = false;
    double t = 0;    // progress 0..1
    double dur = 0;  // seconds
    struct From {
        double az = 0, alt = 0, fov = 0;
        Proj proj = Proj::camera;
    } from;
    struct To {
        double az = 0, alt = 0, fov = 0;
    } to;
    double d = 0;       // shortest signed heading difference
    bool sweep = false; // time runs through the hop
    double jd0 = 0, jd1 = 0;
    double jdNow = 0;   // the moment last set by the glide
};

class Glide {
public:
    explicit Glide(ViewModel& vm) : vm_(vm) {}

    // Runs `jump` (which changes the view model's state), then turns the view there smoothly.
    // Under reduced motion, or when the jump changed the view, the jump simply stands.
    void glide(const std::function<void()>& jump);

    // One frame: advances by dtSec. A sweep lets go when something else moved the moment or
    // time runs.
    void aimTick(double dtSec);

    // Any press or wheel turn on the sky, or a preference reset: a sweep jumps to its target
    // moment; any glide stops.
    void cancelAim();

    bool on() const { return aim_.on; }
    const Aim& aim() const { return aim_; }

private:
    ViewModel& vm_;
    Aim aim_;
};

} // namespace caelora
