// The ghost menu: the cycles of the cycle catalogue that the Wheel can show as a ghost
// arrangement, each a set of bodies that comes back near its own places (or its own shape)
// after some years by their mean motions. Built from the catalogue alone; no Qt.
#pragma once

#include "data/cycles.h"

#include <string>
#include <string_view>
#include <vector>

namespace caelora {

struct GhostEntry {
    std::string group;                 // "Two bodies", "Three bodies", "Four or more bodies"
    std::vector<std::string> members;  // in the catalogue's body order
    std::string mode;                  // "place" or "shape"
    double years = 0;
    double res = 0;                    // residual by mean motions, degrees
    std::string label;
    std::string id;                    // its position in the menu, as text
};

// The groups in menu order.
inline constexpr std::string_view GHOST_GROUPS[] = {"Two bodies", "Three bodies", "Four or more bodies"};

// The menu, sorted by group, then years, then label, numbered from 0. Entries that cannot be
// used as written (an unknown or repeated body, years that are not a positive number, a
// resonance without a meeting) are left out; an absent table gives an empty menu.
std::vector<GhostEntry> buildGhostMenu(const CyclesTable& cycles);

// The residual of a candidate: for "place" the largest |wrap180(rate · years · 365.25)| over
// the members; for "shape" the same of (rate − the reference's rate) over the others, the
// reference being the slowest member (a tie goes to the later). nullopt-like NaN never: an
// unknown member counts as not moving.
double ghostResidual(const CyclesTable& cycles, const std::vector<std::string>& members, std::string_view mode,
                     double years);

// The reference member of a "shape" cycle: the smallest |deg_per_day|, ties to the later.
std::size_t ghostReference(const CyclesTable& cycles, const std::vector<std::string>& members);

// "8", "39.498": the shortest decimal that reads back as the number.
std::string shortestDecimal(double v);

// The entry with that id, or null.
const GhostEntry* ghostEntry(const std::vector<GhostEntry>& menu, std::string_view id);

// The id the cycle choice starts on: `stored` when it names an entry; else the Sun and Venus
// entry of about 8 years; else "0"; empty for an empty menu.
std::string initialGhostId(const std::vector<GhostEntry>& menu, std::string_view stored);

} // namespace caelora
