// Readers of `feastVerses`, `seasons` and `todayOpeners`.
#include "calendar_texts.h"
#include "table_reader.h"

namespace caelora::tables {
namespace {

// The upper bound of the month number that readSeasons accepts, which runs from 1 to 12.
constexpr int MONTHS = 12;

// Collects the text of each element of an array node, in array order; an empty array gives an
// empty list.
std::vector<std::string> textList(const Node& n) {
    std::vector<std::string> out;
    n.eachElement([&](const Node& x, std::size_t) { out.push_back(x.text()); });
    return out;
}

} // namespace

// Each member of the root object becomes one FeastVerses, in member order, with the member key as
// its id; each element of the member's array is one verse, with its role and a VerseText read from
// the same node.
std::vector<FeastVerses> readFeastVerses(const Node& root) {
    std::vector<FeastVerses> out;
    root.eachMember([&](std::string_view id, const Node& list) {
        FeastVerses f;
        f.id = std::string(id);
        list.eachElement([&](const Node& n, std::size_t) {
            FeastVerse v;
            const Node role = n.field("role");
            const std::string_view r = role.textView();
            if (r == "command") v.role = FeastRole::Command;
            else if (r == "alongside") v.role = FeastRole::Alongside;
            else role.fail("role \"" + std::string(r) + "\" is neither \"command\" nor \"alongside\"");
            v.verse = readVerseText(n);
            f.verses.push_back(std::move(v));
        });
        out.push_back(std::move(f));
    });
    return out;
}

std::vector<SeasonRow> readSeasons(const Node& root) {
    std::vector<SeasonRow> out;
    root.eachElement([&](const Node& n, std::size_t) {
        SeasonRow s;
        // The month number is kept as the node so that a failure can be reported against the `n`
        // field itself; for example, 13 gives "month 13 outside 1..12".
        const Node number = n.field("n");
        s.number = number.integer();
        if (s.number < 1 || s.number > MONTHS) number.fail("month " + std::to_string(s.number) + " outside 1..12");
        s.month = n.textField("month");
        s.approx = n.optionalText("approx");
        s.themes = n.optionalText("themes");
        s.line = n.optionalText("line");
        s.verse = readVerseText(n.field("verse"));
        // `scripture` and `other` are optional; when a row lacks them, the lists stay empty.
        if (auto list = n.find("scripture")) s.scripture = textList(*list);
        if (auto list = n.find("other")) s.other = textList(*list);
        out.push_back(std::move(s));
    });
    return out;
}

// Each array element is read as one VerseText, in order.
std::vector<VerseText> readTodayOpeners(const Node& root) {
    std::vector<VerseText> out;
    root.eachElement([&](const Node& n, std::size_t) { out.push_back(readVerseText(n)); });
    return out;
}

} // namespace caelora::tables
