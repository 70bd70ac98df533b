// Delta T = TT - UT1 in seconds: Stephenson, Morrison & Hohenkerk (2016) spline from
// 720 BC to AD 2019, their long-term parabola outside it, joined by cubic Hermite
// curves over -1520..-720 and 2019..2800.
//
// Accuracy: the published coefficients are reproduced to 1e-9 s at the rows, and the joins
// are continuous in value and slope (tests/skylib/test_deltat.cpp). How well Delta T itself is
// known is the source's matter: against PyEphem's own Delta T the two differ by 270 s at
// AD 3000 (tests/cli/test_rise_set_pyephem.py).
#pragma once

namespace sky {

double yearOfJd(double jd);      // 2000 + (jd - 2451545) / 365.25
double deltaT(double year);      // seconds
double ttOf(double jdUT);        // jdUT + deltaT(yearOfJd(jdUT)) / 86400

} // namespace sky
