// caelora-sky: the engine on the command line (see command.h).
#include "cli/command.h"
#include "cli/holds.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    // The one command that reads the catalogue; it lives in this program alone.
    if (!args.empty() && args[0] == "holds")
        return caelora::cli::runHolds(std::span(args).subspan(1), std::cout, std::cerr);
    return caelora::cli::runCommand(args, std::cin, std::cout, std::cerr);
}
