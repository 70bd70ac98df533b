// First visibility of the lunar crescent: Yallop (1998) q test at the best time
// (sunset + 4/9 of the Moon's lag), threshold q >= -0.014 ("visible under perfect conditions").
//
// Checked on the young Moon of January 2024 at Jerusalem (tests/skylib/test_crescent.cpp):
// q within 0.05 of 0.38 with a lag of 65 minutes, first seen on the 12th. How the criterion
// fares against real sightings is Yallop's matter and is not measured here.
#pragma once

namespace sky {

struct CrescentTest {
    double q = -9;    // -9 when the Moon is already down at sunset
    double ss = 0;    // UT of the sunset
    double lag = 0;   // moonset - sunset, days
};

struct CrescentEvening {
    int day = 0;      // civil day number of the evening
    double ss = 0;    // UT of its sunset
    double q = -9;
};

CrescentTest crescentQ(int N, double lat, double lon);
CrescentEvening firstCrescent(double jdConj, double lat, double lon);

} // namespace sky
