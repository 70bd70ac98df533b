// Internal to the loader: the parse step and its raw-table spans.
#pragma once

#include "catalogue.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace caelora {

struct RawSpan {
    std::string key;
    std::size_t pos = 0, len = 0;  // the value's JSON text within the document
};

// Fills the structured tables of c from json, whose buffer is readable up to capacity
// bytes (simdjson reads past the end); records every top-level key's span in raw.
void parseTables(Catalogue& c, std::string_view json, std::size_t capacity,
                 std::vector<RawSpan>& raw);

// Parses the document held in text and builds the lookups (parseCatalogue without a copy).
Catalogue parseDocument(DocumentText text);

} // namespace caelora
