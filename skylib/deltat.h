// Delta T = TT - UT1 in seconds: Stephenson, Morrison & Hohenkerk (2016) spline from
// 720 BC to AD 2019, their long-term parabola outside it, joined by cubic Hermite
// curves over -1520..-720 and 2019..2800.
#pragma once

namespace sky {

double yearOfJd(double jd);      // 2000 + (jd - 2451545) / 365.25
double deltaT(double year);      // seconds
double ttOf(double jdUT);        // jdUT + deltaT(yearOfJd(jdUT)) / 86400

} // namespace sky
