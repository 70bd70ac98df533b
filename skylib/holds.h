// What the constellation story's geometry shows when measured against chance: the figures of
// the twelve chapters (one sign and its decans each) reduced to their centres on the sky, and
// three measures with their base rates.
//
//  1. Decans beside their signs: the mean distance along the band (in ecliptic longitude)
//     from each decan's centre to its own sign's centre, against the same mean for seeded random regroupings (each sign
//     keeping its number of decans) and against the smallest mean any grouping allows (an
//     assignment problem, solved exactly).
//  2. Story order: the rank correlation (Spearman) between a decan's chapter (Virgo = 0 ...
//     Leo = 11) and its place along the ecliptic counted from the seam (the Leo figure's centre
//     + 15°); the same for the best grouping, which shows how much of the trend geometry alone
//     gives; and how many chapters list their decans in ecliptic order (1 in 6 by chance).
//  3. The widest gap between neighbouring sign centres along the ecliptic.
//
// A figure's centre is the circular mean of its stars' J2000 ecliptic longitudes (IAU 2006
// obliquity 84381.406", no proper motion), every star weighing the same, as the band views
// place figures; latitude plays no part. Plain C++20, no Qt.
#pragma once

#include "skylib/types.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace caelora::holds {

// One story figure: its chapter and its stars' J2000 equatorial unit directions.
struct StoryFigure {
    std::string name;
    bool sign = false;  // the chapter's sign; otherwise a decan
    int chapter = 0;    // 0 (Virgo) ... 11 (Leo)
    std::vector<sky::Vec3> stars;
};

struct Report {
    int decans = 0;
    double decanMeanDeg = 0;     // decans to their own signs
    double randomMeanDeg = 0;    // the average of the shuffled groupings' means
    int shuffles = 0;
    int shufflesAsGood = 0;      // shuffled groupings whose mean is at most the story's
    std::uint64_t seed = 0;
    double bestMeanDeg = 0;      // the smallest mean any grouping allows
    double orderRho = 0;         // Spearman: chapter against place from the seam
    double bestOrderRho = 0;     // the same for the best grouping
    int chaptersInOrder = 0;     // chapters whose decans, as listed, run in ecliptic order
    int chaptersWithDecans = 0;  // chapters with at least two decans
    std::string gapFrom, gapTo;  // the neighbouring signs of the widest gap, in ecliptic order
    double gapDeg = 0;
};

// Throws SkyError when there is no sign, a figure has no stars, a chapter has a
// decan but no sign, or shuffles < 1.
Report measure(std::span<const StoryFigure> figures, std::uint64_t seed = 20260, int shuffles = 20000);

// The report's figures as (key, text) pairs, in a fixed order and rounding; the command prints
// them and the "What holds up?" document quotes them by key.
std::vector<std::pair<std::string, std::string>> figures(const Report& r);

// The minimum-cost perfect matching of a square cost matrix (row-major, n × n): for each row
// its column. Hungarian method, O(n³).
std::vector<int> assignMin(std::span<const double> cost, int n);

} // namespace caelora::holds
