// When the frame loop runs its next pass. While anything moves or waits to be drawn it runs
// at the display's usual 60 Hz; once all is still it makes one more pass a little over a
// second after the last activity (so the once-a-second check of the preferences sees the last
// change) and then stops, until a change wakes it. A still window thus costs no timer at all.
// Something slow that runs (time at a low speed, a story holding a chapter) asks for its own
// later pass instead of a pass each frame.
#pragma once

#include <optional>

namespace caelora {

class FramePacer {
public:
    static constexpr int FRAME_MS = 16;
    static constexpr double LINGER_MS = 1100;

    // After a pass at nowMs; `busy`: something moves or waits to be drawn. The delay to the
    // next pass in ms, or nothing: stop until woken.
    std::optional<int> next(double nowMs, bool busy);
    // Something happened that the next passes should see (a change, a key, a click).
    void activity(double nowMs) { lastActive_ = nowMs; }

private:
    double lastActive_ = -1e300;
};

// The longest wait between two pictures while the sky turns at `rate` sky seconds per real
// second, drawn at `pxPerDeg` pixels per degree: the time the diurnal turn (360° per sidereal
// day, the fastest motion at low speeds) takes to move one pixel, between a frame and a second
// (the clock shown keeps up). At real speed over a 100° field that is one picture a second.
int runningPassMs(double rate, double pxPerDeg);

} // namespace caelora
