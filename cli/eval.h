// `caelora-sky eval`: one JSON request a line, {"fn": NAME, "args": {...}}, one JSON answer a
// line, {"result": ...} or {"error": TEXT}. Every public member of the engine is reachable by
// name through one table.
#pragma once

#include "cli/args.h"
#include "cli/json.h"
#include "skylib/month_rule.h"

#include <cstddef>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace caelora::cli {

// What one session of requests keeps from line to line: the month rule setMonthRule chose,
// which the calendar requests after it are answered under. The engine itself keeps no rule.
struct EvalSession {
    sky::MonthRule monthRule = sky::MonthRule::Observed;
};

struct EvalFunction {
    std::string_view name;
    std::string_view args;  // names separated by blanks; a trailing '?' marks an optional one
    Json (*run)(const Args&, EvalSession&);
};

std::span<const EvalFunction> evalFunctions();

// Longest request line read; a longer line is answered with an error and skipped.
inline constexpr std::size_t MAX_LINE_BYTES = 8u << 20;

// The answer to one request line, without the newline, in `session` or in a fresh one.
std::string evalLine(EvalSession& session, std::string_view line);
std::string evalLine(std::string_view line);

// Answers every non-blank line of `in` on `out` in one session, flushing after each answer.
void runEval(std::istream& in, std::ostream& out);

std::string evalHelp();

} // namespace caelora::cli
