// Reading one value out of an answer line by a path such as "result.months[0].start".
#pragma once

#include "cli/json.h"

#include <string>
#include <string_view>

namespace clitest {

// nullptr when the path does not lead anywhere.
const caelora::cli::Json* at(const caelora::cli::Json& root, std::string_view path);

// The answer line parsed; fails the test when it is not JSON.
caelora::cli::Json parsed(const std::string& line);

} // namespace clitest
