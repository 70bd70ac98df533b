// The checked scripture-and-sky scenes (`checks`): one scene each in the Skies to Visit
// group "What the text says about the sky: checked". The document keeps every field as
// text; the loader reads the numbers and the place once, and leaves out (with a line in
// Catalogue::droppedRows) a row whose number does not read or whose place is not one of
// the preset places, so that no scene is ever applied with a made-up value.
#pragma once

#include <string>

namespace caelora {

enum class CheckClock {
    LocalMeanTime,  // "lmt": local mean solar time of the place
    ZoneClock,      // "clock": the place's time-zone clock
};

struct CheckScene {
    std::string id;
    std::string title;
    std::string ref;      // the Bible passage the check concerns
    std::string verdict;  // the finding in a few words
    int year = 2000;      // `y`: astronomical year (-688 is 689 BC)
    int month = 1;        // `m`
    int day = 1;          // `d`
    double hours = 0;     // `h`: local hours, decimal
    std::string place;    // a preset place's label ("Jerusalem")
    CheckClock clock = CheckClock::LocalMeanTime;  // `mode`
    double azDeg = 0;     // `az`: camera azimuth from north through east
    double altDeg = 0;    // `alt`
    double fovDeg = 60;   // `fov`
    std::string face;     // a body to aim at ("Sun", "Moon"); "" for none
    std::string note;
};

} // namespace caelora
