// Long-term precession (Vondrak, Capitaine & Wallace 2011, A&A 534, A22, with the 2012
// corrigendum), obliquity of date and Greenwich mean sidereal time from the Earth
// rotation angle and the equation of the origins. T: Julian centuries of TT from J2000.
#pragma once

#include "types.h"

namespace sky {

// J2000 mean equator/equinox -> mean equator/equinox of date. One-entry cache keyed on T:
// the reference stays valid until the same thread's next call with a different T.
const Mat3& precessionMatrix(double T);
double obliquityDeg(double T);
double gmstDeg(double jdUT);  // [0, 360)

} // namespace sky
