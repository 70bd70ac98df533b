// The text tables, read once after the star and figure tables, each from its own span of
// the document (the packed Bibles stay where they are). A missing optional table reads
// as empty; whether a required one is present was checked before.
#include "table_reader.h"

#include <algorithm>

namespace caelora {

namespace tables {

VerseText readVerseText(const Node& n) {
    VerseText v;
    v.ref = n.textField("ref");
    v.kjv = n.textField("text");
    v.bsb = n.textField("bsb");
    return v;
}

} // namespace tables

void readTextTables(Catalogue& c, std::string_view document, std::size_t capacity) {
    tables::TableParser parser;
    const auto readable = [&](std::string_view part) {
        return capacity - static_cast<std::size_t>(part.data() - document.data());
    };
    constexpr std::string_view KEYS[] = {"story", "verses", "versesAll", "corwent", "feastVerses", "seasons",
                                         "todayOpeners", "checks", "twoCounts", "cycles"};
    std::size_t largest = 0;
    for (std::string_view key : KEYS) largest = std::max(largest, c.rawTable(key).size());
    parser.reserve(largest);
    // Each table is read completely before the parser moves on to the next.
    const auto read = [&](std::string_view key, auto&& reader) {
        const std::string_view part = c.rawTable(key);
        if (!part.empty()) reader(parser.parse(key, part, readable(part)));
    };
    read("story", [&](const tables::Node& n) { c.story = tables::readStory(n); });
    read("verses", [&](const tables::Node& n) { c.verses = tables::readStoryVerses(n); });
    read("versesAll", [&](const tables::Node& n) { c.versesAll = tables::readStoryVerses(n); });
    read("corwent", [&](const tables::Node& n) { c.corwent = tables::readCorwent(n); });
    read("feastVerses", [&](const tables::Node& n) { c.feastVerses = tables::readFeastVerses(n); });
    read("seasons", [&](const tables::Node& n) { c.seasons = tables::readSeasons(n); });
    read("todayOpeners", [&](const tables::Node& n) { c.todayOpeners = tables::readTodayOpeners(n); });
    read("checks", [&](const tables::Node& n) { c.checks = tables::readChecks(n, c.droppedRows); });
    read("twoCounts", [&](const tables::Node& n) { c.twoCounts = tables::readTwoCounts(n); });
    read("cycles", [&](const tables::Node& n) { c.cycles = tables::readCycles(n); });
    if (const std::string_view part = c.rawTable("bible"); !part.empty())
        c.bible = tables::readBible(part, readable(part), parser);
}

} // namespace caelora
