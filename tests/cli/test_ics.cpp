// The iCalendar writer: TEXT escaping, 75-octet folding that never splits a UTF-8 character,
// and the calendar of a real year (CRLF lines, one all-day event per day, stable UIDs). The
// file is also read back by an independent parser in test_calendar_ics.py.
#include "cli/ics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using caelora::cli::icsLine;
using caelora::cli::icsText;
using caelora::cli::yearIcs;

namespace {

// The physical lines of an iCalendar text, each checked to end with CRLF.
std::vector<std::string> physicalLines(const std::string& text) {
    // Splits on each CRLF in turn. An empty text gives no lines, and a tail without a CRLF is
    // reported as a failure and dropped rather than returned as a line.
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t crlf = text.find("\r\n", from);
        EXPECT_NE(crlf, std::string::npos) << "unterminated last line";
        if (crlf == std::string::npos) break;
        lines.push_back(text.substr(from, crlf - from));
        from = crlf + 2;
    }
    return lines;
}

// Undoes folding as RFC 5545 defines it: a physical line that starts with a space continues the
// one before, minus that space. Logical lines are joined with a bare \n so the result can be split
// with getline.
std::string unfolded(const std::string& text) {
    std::string out;
    for (const std::string& l : physicalLines(text)) {
        if (!l.empty() && l[0] == ' ') out += l.substr(1);
        else out += (out.empty() ? "" : "\n") + l;
    }
    return out;
}

std::set<std::string> uidsOf(const std::string& ics) {
    std::set<std::string> uids;
    for (const std::string& l : physicalLines(ics))
        if (l.rfind("UID:", 0) == 0) uids.insert(l);
    return uids;
}

} // namespace

TEST(Ics, TextEscaping) {
    struct Case {
        const char* in;
        const char* out;
    };
    static constexpr Case CASES[] = {
        {"plain: text (no change)", "plain: text (no change)"},
        {"Exodus 12:2; Numbers 28:11", "Exodus 12:2\\; Numbers 28:11"},
        {"Weeks, Shavuot", "Weeks\\, Shavuot"},
        {"a\\b", "a\\\\b"},
        {"two\nlines", "two\\nlines"},
        {"windows\r\nline", "windows\\nline"},
        {"\\;,\n", "\\\\\\;\\,\\n"},
        {"Leviticus 23:10\u201311", "Leviticus 23:10\u201311"},
    };
    for (const Case& c : CASES) EXPECT_EQ(icsText(c.in), c.out) << c.in;
}

TEST(Ics, FoldingAt75Octets) {
    const std::string e = "\u00e9";       // 2 octets
    const std::string dash = "\u2013";    // 3 octets
    struct Case {
        std::string in;
        std::vector<std::size_t> octets;  // of each physical line, without CRLF
    };
    // Continuation lines spend one octet on the leading space, so they hold 74 octets of text: 76
    // a's fold as 75, then " a" (2). A character that would cross octet 75 moves whole: 74 a's
    // plus the 3-octet dash make 77, so the dash starts the second line, giving 74, then space,
    // dash and x (5).
    const Case CASES[] = {
        {"", {0}},
        {std::string(75, 'a'), {75}},
        {std::string(76, 'a'), {75, 2}},
        {std::string(75 + 74, 'a'), {75, 75}},
        {std::string(75 + 75, 'a'), {75, 75, 2}},
        {std::string(74, 'a') + e, {74, 3}},            // the character goes whole to the next line
        {std::string(73, 'a') + e + "b", {75, 2}},
        {std::string(74, 'a') + dash + "x", {74, 5}},
        {std::string(73, 'a') + dash, {73, 4}},
    };
    for (const Case& c : CASES) {
        const std::string folded = icsLine(c.in);
        const std::vector<std::string> lines = physicalLines(folded);
        std::vector<std::size_t> octets;
        for (const std::string& l : lines) octets.push_back(l.size());
        EXPECT_EQ(octets, c.octets) << c.in.size() << " octets";
        // Every line after the first must open with the space that marks a fold.
        for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i][0], ' ');
        // Unfolding must give back the input exactly, so folding may add only CRLF and the space.
        EXPECT_EQ(unfolded(folded), c.in);
    }
}

TEST(Ics, AYearAsACalendar) {
    const sky::YearReport r = sky::yearReport(sky::MonthRule::Observed, 2024, 31.78, 35.21, "sunday");
    // This instant, 2 January 2025 at 03:04:05 UTC, is the DTSTAMP 20250102T030405Z expected
    // below.
    const auto stamp = std::chrono::sys_days{std::chrono::year{2025} / 1 / 2} + std::chrono::hours{3} +
                       std::chrono::minutes{4} + std::chrono::seconds{5};
    const std::string ics = yearIcs(r, "Jerusalem", stamp);

    const std::vector<std::string> lines = physicalLines(ics);
    // Physical lines have already lost their CRLF, so any '\n' left here was written without a CR
    // before it.
    for (const std::string& l : lines) {
        EXPECT_LE(l.size(), 75u) << l;
        EXPECT_EQ(l.find('\n'), std::string::npos) << "a bare line feed";
    }
    std::istringstream logical(unfolded(ics));
    std::vector<std::string> props;
    for (std::string l; std::getline(logical, l);) props.push_back(l);
    // At least four logical lines are needed before props[1], props[2] and back() may be read.
    ASSERT_GE(props.size(), 4u);
    EXPECT_EQ(props.front(), "BEGIN:VCALENDAR");
    EXPECT_EQ(props.back(), "END:VCALENDAR");
    EXPECT_EQ(props[1], "VERSION:2.0");
    EXPECT_EQ(props[2].rfind("PRODID:", 0), 0u);

    std::set<std::string> uids;
    std::size_t events = 0, stamps = 0;
    std::string passover;  // the Passover event's lines
    bool inPassover = false;
    // inPassover turns on at the Passover UID and off at the next UID, so passover holds that
    // event's properties from its UID line onward.
    for (const std::string& p : props) {
        if (p == "BEGIN:VEVENT") ++events;
        if (p == "DTSTAMP:20250102T030405Z") ++stamps;
        if (p.rfind("UID:", 0) == 0) {
            EXPECT_TRUE(uids.insert(p).second) << p;
            inPassover = p == "UID:2024-passover-observed-31.78_35.21@caelora-sky";
        }
        if (inPassover) passover += p + "\n";
    }
    // There is one VEVENT for each month, feast and church entry of the report, each stamped with
    // the fixed instant and each with a UID seen only once.
    EXPECT_EQ(events, r.months.size() + r.feasts.size() + r.church.size());
    EXPECT_EQ(stamps, events);
    EXPECT_EQ(uids.size(), events);
    // An all-day event ends on the following date, so the Passover of 25 March 2024 has DTEND
    // 20240326.
    EXPECT_NE(passover.find("DTSTART;VALUE=DATE:20240325\n"), std::string::npos) << passover;
    EXPECT_NE(passover.find("DTEND;VALUE=DATE:20240326\n"), std::string::npos) << passover;
    EXPECT_NE(passover.find("SUMMARY:Passover: the lamb is slain (Nisan 14)\n"), std::string::npos) << passover;
    // The description's newline and comma appear escaped, as icsText writes them.
    EXPECT_NE(passover.find("DESCRIPTION:Leviticus 23:5\\nBegins at sunset on Sunday 24 March 2024\\, "),
              std::string::npos) << passover;

    // Written again later: the same events, so an import updates them. Another rule: others.
    EXPECT_EQ(uidsOf(yearIcs(r, "Jerusalem", stamp + std::chrono::hours{48})), uids);
    const sky::YearReport fixed = sky::yearReport(sky::MonthRule::Fixed, 2024, 31.78, 35.21, "sunday");
    for (const std::string& uid : uidsOf(yearIcs(fixed, "Jerusalem", stamp))) EXPECT_EQ(uids.count(uid), 0u) << uid;
}
