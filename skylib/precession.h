// Long-term precession (Vondrak, Capitaine & Wallace 2011, A&A 534, A22, with the 2012
// corrigendum), obliquity of date and Greenwich mean sidereal time from the Earth
// rotation angle and the equation of the origins. T: Julian centuries of TT from J2000.
//
// Accuracy, against ERFA (tests/skylib/test_precession.cpp): the matrix equals eraLtp to
// 1e-12 in every element, and the obliquity the angle between ERFA's long-term poles to
// 1e-6", at epochs from 13,000 BC to AD 12,800; within 1,000 years of J2000 the obliquity is
// within 0.5" of IAU 2006 (eraObl06). GMST is within 0.3 s of time of eraGmst06 from 1000 BC
// to AD 3000; farther out the IAU 2006 polynomial itself drifts (1.3 s in 3760 BC). The model
// holds for 200,000 years either side of J2000; beyond that gmstDeg gives NaN.
#pragma once

#include "types.h"

namespace sky {

// J2000 mean equator/equinox -> mean equator/equinox of date. One-entry cache keyed on T:
// the reference stays valid until the same thread's next call with a different T.
const Mat3& precessionMatrix(double T);
double obliquityDeg(double T);
double gmstDeg(double jdUT);  // [0, 360)

} // namespace sky
