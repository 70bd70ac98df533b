// Private to the engine's eclipse code: the new or full Moons one after another in either
// direction from an instant, each with the Moon's ecliptic latitude there, refusing to leave
// the searched range.
#pragma once

namespace sky::detail {

enum class Phase { New, Full };

struct Syzygy {
    double jdUT = 0;
    // The Moon's ecliptic latitude of date at jdUT; for a syzygy passed over unrefined, a value
    // no larger in size than the true one (so that a test against a limit stays sound).
    double moonLatDeg = 0;
};

class SyzygySteps {
public:
    // The first step gives the syzygy of `phase` nearest after (forward) or before jdUT,
    // counted from half a day before (after) it, so that a greatest eclipse just after jdUT
    // whose syzygy fell just before is not stepped over.
    SyzygySteps(double jdUT, Phase phase, bool forward);
    // Throws SkyError NONE_BEFORE_END / NONE_AFTER_START when the next one leaves the range.
    // A syzygy whose Moon is surely farther than `latLimitDeg` from the ecliptic is passed on
    // unrefined: its instant only estimated (to a few hours), its latitude a lower bound.
    Syzygy next(double latLimitDeg);

private:
    double cursor_;
    Phase phase_;
    bool forward_;
    double last_ = 0;    // the last syzygy given (refined or estimated)
    bool started_ = false;
};

// Throws "date out of range" for a NaN or an instant outside the searched range, and
// "not a place" for a latitude or longitude that is not one.
void checkInstant(double jdUT);
void checkPlace(double lat, double lon);

} // namespace sky::detail
