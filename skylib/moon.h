// Geocentric Moon in the mean ecliptic and equinox of date: truncated Meeus ch. 47
// (40 terms of longitude and distance, 30 of latitude, additive terms); no nutation.
#pragma once

namespace sky {

struct MoonEcl {
    double lon = 0;   // degrees [0, 360)
    double lat = 0;   // degrees
    double dist = 0;  // km, centre to centre
};

MoonEcl moonEcliptic(double T);

} // namespace sky
