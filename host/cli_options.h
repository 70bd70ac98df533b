// The command line of `caelora`: nothing for the window; --screenshot and its options for a
// one-picture headless render; --settings for another settings folder; --help. Qt takes its
// own arguments (-platform, -style, ...) first; parseCli sees what is left.
#pragma once

#include "app/screenshot.h"

#include <optional>
#include <string>
#include <vector>

namespace caelora {

struct CliOptions {
    enum class Mode { window, screenshot, listIds, help } mode = Mode::window;
    QString settingsDir;
    bool tv = false;  // start in the TV layout
    ShotOptions shot;
    std::optional<int> story;  // --story N: the story at step N (0 introduction .. 13 the end)
};

struct CliParse {
    std::optional<CliOptions> options;
    std::string error;  // names the bad argument when options is empty
};

// Without the program name, after Qt has taken its own arguments. A bare word (a file a
// launcher passes) is ignored when the window opens; for a render it is an error like any
// other argument that is not ours, and the error names it.
CliParse parseCli(const std::vector<std::string>& args);

// What must be known before Qt starts: --help and --version print without a display, and a
// render runs on the off-screen platform.
struct EarlyOptions {
    bool help = false;
    bool version = false;
    bool offscreen = false;  // --screenshot or --list-ids: no display needed
};
EarlyOptions earlyOptions(const std::vector<std::string>& args);

std::string usageText();

} // namespace caelora
