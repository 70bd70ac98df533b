// The command line: every option read, every bad argument named.
#include "host/cli_options.h"

#include <gtest/gtest.h>

using namespace caelora;

// Every screenshot option in one call. The --at value begins with a minus, yet it is read as year
// -1000 and not as a flag.
TEST(CliOptions, ScreenshotWithEveryOption) {
    const CliParse p = parseCli({"--screenshot", "out.png", "--size", "1000x700", "--place", "31.78,35.21", "--at",
                                 "-1000-03-21T19:30", "--view", "dome", "--az", "90", "--alt", "10", "--fov", "60",
                                 "--layer", "grid=on", "stars=off", "--caption", "--settings", "/tmp/s"});
    ASSERT_TRUE(p.options) << p.error;
    const CliOptions& o = *p.options;
    EXPECT_EQ(o.mode, CliOptions::Mode::screenshot);
    EXPECT_EQ(o.shot.file, "out.png");
    EXPECT_EQ(o.shot.size, QSize(1000, 700));
    // Two comma-separated numbers after --place become latitude and longitude.
    EXPECT_EQ(o.shot.latLon, (std::pair{31.78, 35.21}));
    // The --at value splits into year, month, day, hour and minute.
    EXPECT_EQ(o.shot.at, (std::array<int, 5>{-1000, 3, 21, 19, 30}));
    EXPECT_EQ(o.shot.view, "dome");
    EXPECT_EQ(o.shot.az, 90);
    EXPECT_EQ(o.shot.alt, 10);
    EXPECT_EQ(o.shot.fov, 60);
    ASSERT_EQ(o.shot.layers.size(), 2u);
    // Layers keep their command-line order, and "off" reads as false.
    EXPECT_EQ(o.shot.layers[1], (std::pair<std::string, bool>{"stars", false}));
    EXPECT_EQ(o.settingsDir, "/tmp/s");
    EXPECT_TRUE(o.shot.caption);
    // --caption is a switch, so leaving it out means false.
    EXPECT_FALSE(parseCli({"--screenshot", "a.png"}).options->shot.caption);
    EXPECT_EQ(parseCli({"--screenshot", "a.png", "--fov", "0.5"}).options->shot.fov, 0.5);  // the narrowest field
}

TEST(CliOptions, PlaceNamesAndModes) {
    // No arguments opens the window, and --help picks a mode of its own.
    EXPECT_EQ(parseCli({}).options->mode, CliOptions::Mode::window);
    EXPECT_EQ(parseCli({"--help"}).options->mode, CliOptions::Mode::help);
    EXPECT_EQ(parseCli({"--settings", "d"}).options->settingsDir, "d");
    EXPECT_TRUE(parseCli({"--tv"}).options->tv);
    // A --place that is not two numbers is kept as a place name and leaves latLon empty.
    const CliParse p = parseCli({"--screenshot", "a.png", "--place", "New York"});
    ASSERT_TRUE(p.options);
    EXPECT_EQ(p.options->shot.placeName, "New York");
    EXPECT_FALSE(p.options->shot.latLon);
    // Story 13 is accepted, while 14, -1 and 2.5 are refused below; without --story the field
    // stays empty.
    EXPECT_EQ(parseCli({"--screenshot", "a.png", "--story", "13"}).options->story, 13);
    EXPECT_FALSE(p.options->story);
    // The window may open straight into the story.
    const CliParse story = parseCli({"--story", "3"});
    ASSERT_TRUE(story.options);
    EXPECT_EQ(story.options->mode, CliOptions::Mode::window);
    EXPECT_EQ(story.options->story, 3);
}

TEST(CliOptions, BadArgumentsNameThemselves) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    // Each error must begin with the option at fault. Size 100x100 is refused where 1000x700
    // passes, and fov 0.4 is refused where 0.5 passes. Latitude 95, longitude 181, non-finite
    // numbers and dates that do not exist are all refused. --place, --open and --caption without
    // --screenshot are errors too.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--screenshot"}, "--screenshot"},
        {{"--screenshot", "a.png", "--size", "100x100"}, "--size"},
        {{"--screenshot", "a.png", "--size", "wide"}, "--size"},
        {{"--screenshot", "a.png", "--place", "95,10"}, "--place"},
        {{"--screenshot", "a.png", "--at", "2026-13-01T10:00"}, "--at"},
        {{"--screenshot", "a.png", "--at", "2026-01-01 10:00"}, "--at"},
        {{"--screenshot", "a.png", "--at", "2024-02-30T12:00"}, "--at"},
        {{"--screenshot", "a.png", "--at", "2023-02-29T12:00"}, "--at"},
        {{"--screenshot", "a.png", "--at", "2024-04-31T12:00"}, "--at"},
        {{"--screenshot", "a.png", "--at", "1582-10-10T12:00"}, "--at"},
        {{"--screenshot", "a.png", "--place", "nan,nan"}, "--place"},
        {{"--screenshot", "a.png", "--place", "inf,0"}, "--place"},
        {{"--screenshot", "a.png", "--place", "31.7, -infinity"}, "--place"},
        {{"--screenshot", "a.png", "--place", "10,181"}, "--place"},
        {{"--screenshot", "a.png", "--place", "1e999,0"}, "--place"},
        {{"--screenshot", "a.png", "--view", "sideways"}, "--view"},
        {{"--open"}, "--open"},
        {{"--open", "timessec"}, "--open"},  // only with --screenshot
        {{"--screenshot", "a.png", "--alt", "100"}, "--alt"},
        {{"--screenshot", "a.png", "--fov", "abc"}, "--fov"},
        {{"--screenshot", "a.png", "--fov", "0.4"}, "--fov"},
        {{"--screenshot", "a.png", "--fov", "nan"}, "--fov"},
        {{"--screenshot", "a.png", "--az", "nan"}, "--az"},
        {{"--screenshot", "a.png", "--layer", "grid=maybe"}, "--layer"},
        {{"--screenshot", "a.png", "--layer", "nosuch=on"}, "--layer"},
        {{"--screenshot", "a.png", "--layer"}, "--layer"},
        {{"--place", "London"}, "--place"},  // only with --screenshot
        {{"--screenshot", "a.png", "--story", "14"}, "--story"},
        {{"--screenshot", "a.png", "--story", "2.5"}, "--story"},
        {{"--story", "-1"}, "--story"},
        {{"--caption"}, "--caption"},
    };
    for (const Case& c : cases) {
        const CliParse p = parseCli(c.args);
        EXPECT_FALSE(p.options) << c.named;
        // rfind at position 0 returning 0 is a starts-with test.
        EXPECT_EQ(p.error.rfind(c.named, 0), 0u) << p.error;
    }
}

// Qt has taken its own arguments by the time these are read; a file a launcher adds is no
// error for the window, but a render names it.
TEST(CliOptions, ALaunchersFileIsIgnoredByTheWindowAndNamedByARender) {
    // In window mode a bare path is skipped without error, and the options after it are still
    // read.
    const CliParse window = parseCli({"/home/me/Desktop/notes.txt", "--settings", "/tmp/s"});
    ASSERT_TRUE(window.options) << window.error;
    EXPECT_EQ(window.options->mode, CliOptions::Mode::window);
    EXPECT_EQ(window.options->settingsDir, "/tmp/s");

    // In a render the same kind of stray argument fails, and the error begins with its name.
    const CliParse shot = parseCli({"--screenshot", "a.png", "stray.png"});
    EXPECT_FALSE(shot.options);
    EXPECT_EQ(shot.error.rfind("stray.png", 0), 0u) << shot.error;
    const CliParse single = parseCli({"-bogus"});  // not Qt's, not ours
    EXPECT_FALSE(single.options);
    EXPECT_EQ(single.error.rfind("-bogus", 0), 0u) << single.error;
}

TEST(CliOptions, WhatMustBeKnownBeforeQtStarts) {
    // earlyOptions scans the raw arguments, so --help is still found after "-style fusion", and -h
    // counts as help too.
    EXPECT_TRUE(earlyOptions({"-style", "fusion", "--help"}).help);
    EXPECT_TRUE(earlyOptions({"-h"}).help);
    EXPECT_TRUE(earlyOptions({"--tv", "--version"}).version);
    // A screenshot turns on offscreen even when "-platform xcb" is given, and so does --list-ids.
    EXPECT_TRUE(earlyOptions({"--screenshot", "a.png", "-platform", "xcb"}).offscreen);
    EXPECT_TRUE(earlyOptions({"--list-ids"}).offscreen);
    // --settings with its value and --tv set none of the three flags.
    const EarlyOptions none = earlyOptions({"--settings", "d", "--tv"});
    EXPECT_FALSE(none.help);
    EXPECT_FALSE(none.version);
    EXPECT_FALSE(none.offscreen);
}
