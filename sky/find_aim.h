// Where an object found by the search stands at the moment shown, and what the Find note says
// when it is below the horizon: a star's or a figure's next rise on the local clock.
#pragma once

#include "sky/find_index.h"
#include "sky/frame.h"
#include "sky/state.h"

#include <string>
#include <string_view>

namespace caelora {

class Catalogue;

struct FindAim {
    double az = 0, alt = 0;  // degrees: where the view turns
    bool up = false;         // above the horizon; the view never turns underground
    std::string note;        // empty when up
};

// `fr` is the frame of s's moment and place and `buf` the star buffers it filled. A figure
// stands at the mean direction of its stars.
FindAim findAim(const FindTarget& t, std::string_view name, const Catalogue& cat, const SkyFrame& fr,
                const FrameBuffers& buf, const ViewState& s);

// "19:42": the local clock reading of jdUT at s's place and clock, to the minute.
std::string localClock(const ViewState& s, double jdUT);

} // namespace caelora
