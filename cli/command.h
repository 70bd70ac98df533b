// The command line of caelora-sky: subcommands, options, help and exit status
// (0 done, 1 the engine could not answer, 2 a bad argument).
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace caelora::cli {

inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_FAILED = 1;
inline constexpr int EXIT_BAD_ARGUMENT = 2;

// args excludes the program name.
int runCommand(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
               std::ostream& err);

} // namespace caelora::cli
