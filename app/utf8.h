// One step through UTF-8 text by the well-formed table of Unicode 15, section 3.9, table 3-7.
// The salvage reader keeps the well-formed sequences and reads any other byte as Latin-1; the
// download's file-name cleaner counts one "_" per code point or maximal ill-formed part, as a
// lossy decoder would.
#pragma once

#include <cstddef>
#include <string_view>

namespace caelora {

struct Utf8Step {
    std::size_t bytes = 1;    // of the code point, or of the maximal ill-formed part: at least 1
    bool wellFormed = false;  // a whole well-formed sequence (ASCII included)
};

// The step starting at s[i], i < s.size().
Utf8Step utf8Step(std::string_view s, std::size_t i);

} // namespace caelora
