// Motion aiming on phones: where the back of the device points, and how orientation readings
// (the W3C DeviceOrientation angles) turn into a smoothed, compass-corrected aim.
// Pure maths, no Qt: the window wires the sensor, the notes and the view to it.
#pragma once

#include <optional>

namespace caelora {

// A horizon direction in degrees: azimuth 0 to 360 from north through east, altitude.
struct AzAlt {
    double az = 0;
    double alt = 0;
};

// The direction of the device's back for the angles alpha (heading, counter-clockwise),
// beta (front-back tilt) and gamma (left-right tilt), all degrees: Rz(alpha)·Rx(beta)·Ry(gamma)
// applied to (0, 0, -1) in (east, north, up). The altitude is clamped to -5 … 90.
AzAlt gyroAim(double alphaDeg, double betaDeg, double gammaDeg);

// One orientation reading as the platform delivers it; a missing angle is nullopt.
struct GyroReading {
    std::optional<double> alpha, beta, gamma;
    bool absolute = false;                  // an absolute (earth-referenced) reading
    std::optional<double> compassHeading;  // degrees clockwise from north, where given
};

// The motion-aiming record.
struct GyroState {
    bool on = false;
    std::optional<double> az, alt;  // smoothed aim; unset until the first reading
    bool abs = false;               // an absolute reading has been seen
    bool got = false;               // any reading has been used
    std::optional<double> off;      // compass correction in degrees, once known
    bool warned = false;            // the no-compass note has been shown
};

struct GyroStep {
    bool aimed = false;          // the aim changed: the view follows it and is marked dirty
    bool noCompassNote = false;  // show, once, that the sky may be turned without a compass
};

// Applies one reading to the record: compass correction, then the aim smoothed by 0.3 of the
// shortest difference (first reading: set outright).
GyroStep gyroReading(GyroState& g, const GyroReading& r);

// Clears the aim and the correction as a fresh start does; `on` is left to the caller.
void gyroReset(GyroState& g);

}  // namespace caelora
