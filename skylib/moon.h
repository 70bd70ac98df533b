// Geocentric Moon in the mean ecliptic and equinox of date: truncated Meeus ch. 47
// (40 terms of longitude and distance, 30 of latitude, additive terms); no nutation.
//
// Accuracy (tests/skylib/test_moon.cpp): within 0.002° and 10 km of Meeus' full series
// (example 47.a), and within 36" in direction and 30 km in distance of ERFA's eraMoon98
// (Simon et al. 1994) from AD 1500 to 2500. Over the whole range, 13,001 BC to AD 12,800,
// only its physical bounds are checked (latitude within 5.32°, distance 356,000 to
// 407,000 km); no oracle measures the series that far from J2000.
#pragma once

namespace sky {

struct MoonEcl {
    double lon = 0;   // degrees [0, 360)
    double lat = 0;   // degrees
    double dist = 0;  // km, centre to centre
};

MoonEcl moonEcliptic(double T);

} // namespace sky
