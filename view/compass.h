// The compass tape along the top of the camera view: a heading scale linear in azimuth.
#pragma once

#include <array>
#include <string_view>

namespace caelora {

struct Canvas;

inline constexpr std::array<std::string_view, 8> COMPASS = {"N", "NE", "E", "SE",
                                                            "S", "SW", "W", "NW"};

// x of heading `azDeg` on a tape W wide centred on `facingAz` with `fovDeg` across it.
double tapeX(double azDeg, double facingAz, double fovDeg, double W);

// Paints the tape (the caller skips it in the dome or with the layer `tape` off).
void drawTape(Canvas& c, double facingAz, double fovDeg);

} // namespace caelora
