/*
 * Runs the holds command: reads its options, loads the catalogue compiled into the program,
 * reduces its story figures to star directions grouped by chapter, and prints the measured report
 * as "key value" lines. runHolds calls storyFigures, then holds::measure, then printHolds, and
 * hands each result straight to the next. Bad options end with EXIT_BAD_ARGUMENT before anything
 * is loaded. An exception thrown while loading or measuring becomes EXIT_FAILED, with its message
 * on err.
 */
#include "cli/holds.h"

#include "cli/command.h"
#include "data/catalogue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <numbers>
#include <ostream>
#include <string>

namespace caelora::cli {

namespace {

// The defaults named here (seed 20260 and 20,000 shuffles) and the 1 to 10,000,000 range are
// repeated as literals in runHolds, so a change must be made in both places.
constexpr std::string_view HOLDS_HELP =
    "Usage: caelora-sky holds [--seed N] [--shuffles N]\n"
    "\n"
    "Measures the constellation story against chance, from the catalogue compiled into the\n"
    "program: each figure reduced to the mean ecliptic longitude of its stars (J2000), then\n"
    "  decan_mean           mean distance along the band (degrees of longitude) from\n"
    "                       each decan to its own sign\n"
    "  random_mean          the same, averaged over the shuffled groupings\n"
    "  shuffles_as_good     shuffled groupings (each sign keeping its number of decans)\n"
    "                       whose mean is no larger than the story's\n"
    "  best_mean            the smallest mean any grouping allows\n"
    "  order_rho            rank correlation of chapter (Virgo first) with the decan's\n"
    "                       ecliptic longitude counted from the seam; best_order_rho the\n"
    "                       same for the best grouping\n"
    "  chapters_in_order    chapters whose decans, as listed, run in ecliptic order\n"
    "  gap_from, gap_to, gap  the widest gap (degrees) between neighbouring signs\n"
    "\n"
    "  --seed N      the shuffles' seed (default 20260)\n"
    "  --shuffles N  how many shuffles, 1 to 10,000,000 (default 20,000)\n"
    "\n"
    "The same seed gives the same figures on every machine.\n";

// Succeeds only when the whole text is decimal digits that fit an unsigned long long. from_chars
// refuses a sign, an empty string and a value too large, and the end check refuses trailing text
// such as "12x".
bool readCount(std::string_view s, unsigned long long& v) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

} // namespace

std::vector<holds::StoryFigure> storyFigures(const Catalogue& cat) {
    constexpr double DEG = std::numbers::pi / 180.0;
    std::vector<holds::StoryFigure> out;
    for (const Figure& f : cat.figures) {
        if (f.role == FigureRole::Other) continue;
        // A figure with no sign of its own is looked up by its own name, so a sign figure finds
        // its chapter under its name. A figure whose sign is not in cat.signs is dropped, and its
        // chapter is that sign's position, starting from 0.
        const std::string& sign = f.sign.empty() ? f.name : f.sign;
        const auto at = std::find(cat.signs.begin(), cat.signs.end(), sign);
        if (at == cat.signs.end()) continue;
        holds::StoryFigure s;
        s.name = f.name;
        s.sign = f.role == FigureRole::Sign;
        s.chapter = static_cast<int>(at - cat.signs.begin());
        for (int i : f.idx) {
            // Right ascension and declination in degrees become a unit vector; for example, ra 90
            // and dec 0 give (0, 1, 0).
            const double ra = cat.stars.ra[static_cast<std::size_t>(i)] * DEG;
            const double dec = cat.stars.dec[static_cast<std::size_t>(i)] * DEG;
            s.stars.push_back({std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)});
        }
        out.push_back(std::move(s));
    }
    return out;
}

void printHolds(const holds::Report& r, std::ostream& out) {
    out << "# The story's geometry, from the catalogue's figures (mean ecliptic longitudes of their stars, J2000)\n";
    for (const auto& [key, value] : holds::figures(r)) out << key << ' ' << value << '\n';
}

int runHolds(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    unsigned long long seed = 20260, shuffles = 20000;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--help" || a == "-h") {
            out << HOLDS_HELP;
            return EXIT_OK;
        }
        // Only --seed and --shuffles take values, and each fills its own counter; a repeated
        // option keeps the last value read.
        unsigned long long* target = a == "--seed" ? &seed : a == "--shuffles" ? &shuffles : nullptr;
        if (!target) {
            err << "caelora-sky holds: unexpected argument '" << a << "'\nTry 'caelora-sky holds --help'.\n";
            return EXIT_BAD_ARGUMENT;
        }
        // An option given as the last argument has no value and is refused in the same way as a
        // non-number.
        if (i + 1 >= args.size() || !readCount(args[i + 1], *target)) {
            err << "caelora-sky holds: " << a << " needs a whole number\nTry 'caelora-sky holds --help'.\n";
            return EXIT_BAD_ARGUMENT;
        }
        ++i;
    }
    // This is checked after every option is read, and the bound also keeps the cast to int below
    // exact.
    if (shuffles < 1 || shuffles > 10'000'000) {
        err << "caelora-sky holds: --shuffles must be 1 to 10,000,000\n";
        return EXIT_BAD_ARGUMENT;
    }
    try {
        const Catalogue cat = loadEmbeddedCatalogue();
        printHolds(holds::measure(storyFigures(cat), seed, static_cast<int>(shuffles)), out);
        return EXIT_OK;
    } catch (const std::exception& e) {
        err << "caelora-sky holds: " << e.what() << '\n';
        return EXIT_FAILED;
    }
}

} // namespace caelora::cli
