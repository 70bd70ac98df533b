// `caelora-sky holds`: the story's geometry measured from the catalogue compiled into the
// program (skylib/holds.h), printed as "key value" lines. The "What holds up?" card quotes
// these figures by key.
#pragma once

#include "skylib/holds.h"

#include <iosfwd>
#include <span>
#include <string_view>
#include <vector>

namespace caelora {
class Catalogue;
}

namespace caelora::cli {

// The story figures of the catalogue with their chapters (the index of their sign in
// `signs`) and their stars' J2000 directions. Figures whose sign is not listed are left out.
std::vector<holds::StoryFigure> storyFigures(const Catalogue& cat);

// The report as printed: a heading line beginning with "#", then one "key value" line each.
void printHolds(const holds::Report& r, std::ostream& out);

int runHolds(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

} // namespace caelora::cli
