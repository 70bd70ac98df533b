// Private to the engine and its tests: the pole of the equator and the locator integral
// behind the equation of the origins.
#pragma once

#include "types.h"

#include <cstdint>

namespace sky::detail {

// Calls to precessionMatrix and obliquityDeg that the one-entry cache answered without
// recomputing, since start; tests watch it.
std::uint64_t precessionCacheHits();

// Pole of the mean equator of date in the J2000 frame (Vondrak et al. 2011), unit vector.
Vec3 equatorPole(double T);

// I(T), the integral from 0 to T of (X dY - Y dX) / (1 + Z) along the equator's pole, as
// gmstDeg uses it. NaN for non-finite T or |T| beyond the model's 2000 centuries.
double locatorIntegral(double T);

// The same integral computed literally: the grid node nearest T plus the whole remainder in
// steps of at most 0.05 century. Slow far from J2000; kept as the reference the fast path
// is tested against.
double locatorIntegralReference(double T);

} // namespace sky::detail
