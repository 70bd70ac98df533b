// The command line of `caelora`: nothing for the window; --screenshot and its options for a
// one-picture headless render; --settings for another settings folder; --help.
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

CliParse parseCli(const std::vector<std::string>& args);  // without the program name

std::string usageText();

} // namespace caelora
