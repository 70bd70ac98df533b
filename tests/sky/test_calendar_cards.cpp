// The calendar's card texts against the engine's own days: the anchors under the month rules,
// the Church table, the conjunctions of 7 BC, weekdays far before the epoch and the 1582 switch.
#include "sky/calendar_cards.h"

#include "data/places.h"
#include "skylib/calendar.h"
#include "skylib/church.h"
#include "skylib/events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace caelora;

namespace {

// Scans PRESET_PLACES for an exact label match and throws std::logic_error when none matches, so a
// misspelled place name stops the test instead of yielding a reference to nothing.
const PresetPlace& place(std::string_view label) {
    for (const PresetPlace& p : PRESET_PLACES)
        if (p.label == label) return p;
    throw std::logic_error("no place");
}

int dayOf(int Y, int M, int D) { return static_cast<int>(std::lround(sky::jdFromCal(Y, M, D, 12))); }

// Builds the year's festival list under the given rule at the anchor's own place, takes the
// ANCHOR_FEAST record and renders it with an empty FeastSky, so the card's wording comes only from
// the calendar and the anchor.
CalendarCard anchorCard(const Anchor& a, sky::MonthRule rule) {
    const PresetPlace& p = place(a.place);
    const sky::FestivalList F = sky::festivals(rule, a.y, p.lat, p.lon, "sunday");
    const auto f = std::find_if(F.list.begin(), F.list.end(), [](const auto& r) { return r.id == ANCHOR_FEAST; });
    EXPECT_NE(f, F.list.end());
    return festCard(*f, F, FeastSky{}, &a, p.label, p.lat, p.lon);
}

} // namespace

TEST(CalendarCards, CivilStrReadsWeekdaysWithAFloorModuloAndNamesTheCalendar) {
    EXPECT_EQ(civilStr(dayOf(33, 4, 3)), "Friday 3 Apr AD 33");
    EXPECT_EQ(civilStr(dayOf(-1445, 4, 24)), "Friday 24 Apr 1446 BC");
    // Civil day 0 is a Monday; the days before it count back through Sunday, never out of range.
    EXPECT_TRUE(civilStr(-1).starts_with("Sunday "));
    EXPECT_TRUE(civilStr(-7).starts_with("Monday "));
    // The expected weekday index uses a floor modulo: in C++ -3027040 % 7 is -2, and adding 7 and
    // reducing again gives 5. A plain % would index WEEKDAYS with a negative number.
    EXPECT_TRUE(civilStr(-3027040).starts_with(std::string(sky::WEEKDAYS[static_cast<std::size_t>(((-3027040 % 7) + 7) % 7)])));
    EXPECT_EQ(calendarName(dayOf(1582, 10, 4)), "Julian");
    EXPECT_EQ(calendarName(dayOf(1582, 10, 15)), "Gregorian");
    EXPECT_EQ(dayOf(1582, 10, 15) - dayOf(1582, 10, 4), 1);
}

TEST(CalendarCards, PhaseAndTableWordings) {
    struct {
        double daysFromFull;
        const char* text;
    } const phases[] = {{-1.04, "1.0 day before full"}, {0.05, "at full"}, {-0.05, "at full"},
                        {2.5, "2.5 days past full"}, {-3.2, "3.2 days before full"}};
    // The first argument is the second plus 180 plus 12.19 per day from full, which is about the
    // Moon's mean daily gain on the Sun (360 / 29.53). For -1.04 days that is 267.32 against 100.
    // Within 0.05 days either side reads "at full", and other values keep one decimal.
    for (const auto& c : phases) EXPECT_EQ(phasePhrase(100 + 180 + c.daysFromFull * 12.19, 100), c.text) << c.daysFromFull;

    struct {
        int gap;
        const char* text;
    } const gaps[] = {{0, "same day as the table"},  {2, "within two days of the table"},
                      {-2, "within two days of the table"}, {3, "3 days from the table"},
                      {-25, "25 days from the table"}, {26, "a different month from the table"}};
    // The sign of the gap is ignored. A gap of 0 is "same day", 2 either way is "within two days",
    // 3 and 25 are counted in days, and 26 counts as another month.
    for (const auto& c : gaps) EXPECT_EQ(tableRelation(c.gap), c.text) << c.gap;
}

TEST(CalendarCards, AnchorsUnderEachRuleGiveTheEnginesDayDifferences) {
    struct Case {
        std::size_t anchor;
        sky::MonthRule rule;
        const char* status;
        const char* engineDay;  // empty: not checked
    };
    // Each case names an index into ANCHORS, a month rule, the exact status text and a fragment of
    // the note. The fragment carries the engine's day and whether it is earlier or later than the
    // anchor. The EnochA fragment stops before the rest of its sentence.
    const Case cases[] = {
        {0, sky::MonthRule::Observed, "Agrees with the anchor", "Friday 3 Apr AD 33, the same day"},
        {1, sky::MonthRule::Observed, "Agrees with the anchor", "Friday 7 Apr AD 30, the same day"},
        {2, sky::MonthRule::Observed, "Agrees with the anchor", "Friday 24 Apr 1446 BC, the same day"},
        {1, sky::MonthRule::Fixed, "Differs from the anchor by 2 days", "Wednesday 5 Apr AD 30, 2 days earlier"},
        {0, sky::MonthRule::EnochB, "Differs from the anchor by 3 days", "Tuesday 31 Mar AD 33, 3 days earlier"},
        {0, sky::MonthRule::EnochA, "Differs from the anchor by 18 days", "18 days later (the nearest occurrence"},
    };
    for (const Case& c : cases) {
        const CalendarCard card = anchorCard(ANCHORS[c.anchor], c.rule);
        EXPECT_EQ(card.status, c.status) << ANCHORS[c.anchor].key << " " << sky::monthRuleName(c.rule);
        EXPECT_NE(card.note.find(c.engineDay), std::string::npos) << card.note;
    }
    // Every claimed anchor under every rule says what it claims; the others say they claim nothing.
    for (const Anchor& a : ANCHORS) {
        // Conjunction anchors get their own card, tested in TheThreeConjunctionsOf7BC, so only
        // feast anchors are checked under every rule here.
        if (a.conj) continue;
        for (const std::string_view name : sky::MONTH_RULE_NAMES) {
            // Each name in MONTH_RULE_NAMES is turned back into a rule through monthRuleNamed. The
            // result is dereferenced directly, so every listed name must resolve.
            const CalendarCard card = anchorCard(a, *sky::monthRuleNamed(name));
            // An anchor with claimM above zero must carry the claim sentence. Any other anchor
            // must carry the no-claim sentence instead, and exactly one of the two appears.
            const bool claims = a.claimM > 0;
            EXPECT_EQ(card.note.find("Anchor claim: Nisan 14 on ") != std::string::npos, claims) << a.key << name;
            EXPECT_EQ(card.note.find("No date is claimed for this anchor; the engine's date is shown. ") != std::string::npos,
                      !claims)
                << a.key << name;
            // The note's opening follows the rule name. Names starting with "enoch" give the
            // 364-day wording, "fixed" gives the Hebrew calendar, "observedLeap" gives the
            // crescent, and any other rule gives "Nisan is placed".
            EXPECT_TRUE(card.note.starts_with(name.starts_with("enoch") ? "Dates follow the 364-day"
                                              : name == "fixed"         ? "Dates follow the fixed Hebrew calendar"
                                              : name == "observedLeap"  ? "Months start at the first crescent"
                                                                        : "Nisan is placed"))
                << card.note;
        }
    }
}

// A FestivalList is built by hand with one year, one month and one night feast. This way only
// FeastSky.sunAlt varies between cases.
TEST(CalendarCards, TheNightIsWordedFromTheSunsRealHeight) {
    sky::FestivalList F;
    F.yr.Y = 2024;
    F.yr.rule = "observed";
    F.yr.equinox = sky::jdFromCal(2024, 3, 20, 3.0);
    F.yr.months[0] = {1, 2460390.0, dayOf(2024, 4, 8), dayOf(2024, 4, 9), 0.25};
    // Fields of the feast record, in order: id, name, reference, month 1, day 14, the civil day 22
    // April 2024, and "night".
    const sky::FestivalRecord f{"passovernight", "Passover night", "Exodus 12:8", 1, 14, dayOf(2024, 4, 22), "night"};
    F.list.push_back(f);
    struct Case {
        std::optional<double> sunAlt;
        const char* shown;
    };
    // An unknown altitude and -3.2° both give the sunset wording. At -11.6° the altitude is
    // rounded to 12° and the night is called dusk. At -25° it is called the dark.
    const Case cases[] = {
        {std::nullopt, "Shown: just after sunset on the night that ends the day."},
        {-3.2, "Shown: just after sunset on the night that ends the day."},
        {-11.6, "Shown: the dusk of the night that ends the day, with the Sun 12° below the horizon."},
        {-25.0, "Shown: the dark of the night that ends the day, with the Sun 25° below the horizon."},
    };
    for (const Case& c : cases) {
        FeastSky sky;
        sky.sunAlt = c.sunAlt;
        // The anchor pointer is null, so the card has no anchor to compare and only the night
        // wording is checked.
        const std::string note = festCard(f, F, sky, nullptr, "Jerusalem", 31.78, 35.21).note;
        EXPECT_NE(note.find(c.shown), std::string::npos) << note;
    }
}

TEST(CalendarCards, AFallbackMonthIsNotASightingAndTheEquinoxIsThePlacesDay) {
    sky::FestivalList F;
    F.yr.Y = 2024;
    F.yr.rule = "observed";
    F.yr.equinox = sky::jdFromCal(2024, 3, 20, 23.0);  // 23:00 UT: already 21 March at 35° E
    // A q of -9.0 marks a month start taken as a fallback. The note must say so and must neither
    // quote a Yallop value nor claim a visible crescent.
    F.yr.months[0] = {1, 2460390.0, dayOf(2024, 4, 8), dayOf(2024, 4, 9), -9.0};
    const sky::FestivalRecord f{"passovernight", "Passover night", "Exodus 12:8", 1, 14, dayOf(2024, 4, 22), "night"};
    F.list.push_back(f);
    const CalendarCard moonDown = festCard(f, F, FeastSky{}, nullptr, "Jerusalem", 31.78, 35.21);
    EXPECT_NE(moonDown.note.find("(equinox here: 21 Mar)"), std::string::npos) << moonDown.note;
    EXPECT_NE(moonDown.note.find("as a fallback, not a sighting"), std::string::npos);
    EXPECT_EQ(moonDown.note.find("Yallop"), std::string::npos);
    EXPECT_EQ(moonDown.note.find("first crescent that could be seen"), std::string::npos);
    F.yr.months[0].q = -0.3;  // the Moon was up, but too faint on every evening tried
    EXPECT_EQ(festCard(f, F, FeastSky{}, nullptr, "Jerusalem", 31.78, 35.21).note.find("Yallop"), std::string::npos);
    F.yr.months[0].q = 0.25;
    // With q = 0.25 the sighting sentence names the place, the evening from the month's first
    // civil day (Monday 8 April) and the q value.
    const CalendarCard seen = festCard(f, F, FeastSky{}, nullptr, "Jerusalem", 31.78, 35.21);
    EXPECT_NE(seen.note.find("could be seen from Jerusalem, on the evening of Monday 8 Apr AD 2024 (Yallop q = 0.25;"),
              std::string::npos)
        << seen.note;
    // At longitude 0 the same 23:00 UT equinox stays on 20 March, while at 35.21° E local solar
    // time is about 2.35 h later. The form `== npos, false` asserts that the text is found.
    EXPECT_EQ(festCard(f, F, FeastSky{}, nullptr, "Greenwich", 51.5, 0).note.find("(equinox here: 20 Mar)") ==
                  std::string::npos,
              false);
}

TEST(CalendarCards, The1582SwitchLabelsFeastsAndChurchDays) {
    const PresetPlace& j = place("Jerusalem");
    const sky::FestivalList F = sky::festivals(sky::MonthRule::Observed, 1582, j.lat, j.lon, "sunday");
    for (const sky::FestivalRecord& f : F.list) {
        // Only feasts before 15 October are checked, because dates from that day on fall under the
        // Gregorian calendar.
        if (f.day >= dayOf(1582, 10, 15)) continue;
        const CalendarCard card = festCard(f, F, FeastSky{}, nullptr, j.label, j.lat, j.lon);
        EXPECT_NE(card.note.find(" (Julian calendar)"), std::string::npos) << f.id;
    }
    // The counter makes the loop fail if churchYear lacks any of the three ids, instead of passing
    // with nothing checked.
    int gregorian = 0;
    for (const sky::ChurchDay& c : sky::churchYear(1582)) {
        if (c.id != "allsaints" && c.id != "advent" && c.id != "christmas") continue;
        const CalendarCard card = churchCard({c.id, c.name, c.day, c.Y}, 50, sky::MonthRule::Observed, j.lat, j.lon);
        EXPECT_NE(card.note.find(" (Gregorian calendar)"), std::string::npos) << c.id;
        ++gregorian;
    }
    EXPECT_EQ(gregorian, 3);
    // Easter's table against the model's Nisan 14, in the wording of its gap.
    for (const sky::ChurchDay& c : sky::churchYear(2024))
        if (c.id == "easter") {
            // In 2024 Easter falls on 31 March, and the ecclesiastical full Moon, the real full
            // Moon and the model's Nisan 14 all fall on 25 March. That is a gap of 0, worded as
            // the same day.
            const CalendarCard card = churchCard({c.id, c.name, c.day, c.Y}, 50, sky::MonthRule::Observed, j.lat, j.lon);
            EXPECT_NE(card.note.find("Easter (Sunday 31 Mar AD 2024)"), std::string::npos) << card.note;
            EXPECT_NE(card.note.find("the ecclesiastical full Moon is Monday 25 Mar AD 2024; the real full Moon after the "
                                     "equinox is Monday 25 Mar AD 2024; Nisan 14 in the model is Monday 25 Mar AD 2024 "
                                     "(same day as the table)"),
                      std::string::npos)
                << card.note;
        }
}

TEST(CalendarCards, CalendarOfReadsTheObservedAndTheFixedRule) {
    const PresetPlace& j = place("Jerusalem");
    // Subtracting lon/360 days turns noon local solar time at Jerusalem into UT. At 35.2° E that
    // is about 0.098 day, or 2.35 h, earlier.
    const auto two = calendarOf(sky::jdFromCal(2024, 3, 25, 12) - j.lon / 360, j.lat, j.lon);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->observed.date, "Nisan 14");
    EXPECT_EQ(two->observed.nearest, "on Passover");
    EXPECT_EQ(two->fixed.date, "Adar II 15");  // the fixed calendar's leap year puts Nisan a month later
    // For astronomical year -3999 (4000 BC), calendarOf must throw sky::SkyError rather than
    // return an empty optional.
    EXPECT_THROW(calendarOf(sky::jdFromCal(-3999, 4, 1, 20), j.lat, j.lon), sky::SkyError);
}

TEST(CalendarCards, TheThreeConjunctionsOf7BC) {
    const Anchor& a = ANCHORS[4];
    ASSERT_TRUE(a.conj);
    const PresetPlace& j = place(a.place);
    // The search spans the whole anchor year, from 1 January at 0 h to 31 December at 24 h, and
    // must find exactly three Jupiter–Saturn conjunctions.
    const auto conj = sky::conjunctions("Jupiter", "Saturn", sky::jdFromCal(a.y, 1, 1, 0), sky::jdFromCal(a.y, 12, 31, 24));
    ASSERT_EQ(conj.size(), 3u);
    // Adding lon/360 days moves the middle conjunction to local solar time. Its local date must
    // fall between 1 and 10 October.
    const sky::CivilDate mid = sky::calFromJd(conj[1].jd + j.lon / 360);
    EXPECT_EQ(mid.M, 10);
    EXPECT_LE(mid.D, 10);
    const CalendarCard card = conjunctionCard(a, conj, j.label, j.lat, j.lon);
    EXPECT_EQ(card.status, "Modelled dates; no date is claimed");
    EXPECT_EQ(card.ref, "Matthew 2:1–2");
    EXPECT_TRUE(card.note.starts_with("The three Jupiter–Saturn conjunctions of 7 BC on the biblical calendar, at "
                                      "Jerusalem, under both month rules, each at 22:00 local solar time"));
    // One line per conjunction, each with both rules.
    std::size_t lines = 0;
    // Each conjunction line carries one " (observed)" reading, so counting those occurrences
    // counts the lines.
    for (std::size_t at = card.note.find(" (observed)"); at != std::string::npos; at = card.note.find(" (observed)", at + 1))
        ++lines;
    EXPECT_EQ(lines, 3u) << card.note;
    EXPECT_NE(card.note.find(" Oct ("), std::string::npos);
    // conjunctionEvening returns the UT of 22:00 local solar time on the conjunction's local day.
    // Adding lon/360 back must give that same day and exactly 22 h.
    const sky::CivilDate evening = sky::calFromJd(conjunctionEvening(conj[1], j.lon) + j.lon / 360);
    EXPECT_EQ(evening.D, mid.D);
    EXPECT_NEAR(evening.hours, 22.0, 1e-6);
}

TEST(CalendarCards, SeasonsByMonthOrBySunAndTheirClosingNote) {
    struct Case {
        std::optional<int> month;
        bool enoch;
        double sunLon;
        int n;
        bool bySun;
    } const cases[] = {
        {std::nullopt, true, 1.5, 12, true}, {std::nullopt, true, 2.0, 1, true},  {std::nullopt, false, 359.0, 12, true},
        {std::nullopt, true, 321.9, 11, true}, {std::nullopt, true, 322.0, 12, true}, {13, false, 10.0, 12, false},
        {3, false, 300.0, 3, false},          {3, true, 61.0, 3, true},
    };
    for (const Case& c : cases) {
        const SeasonPick p = seasonPick(c.month, c.enoch, c.sunLon);
        EXPECT_EQ(p.n, c.n) << c.sunLon;
        EXPECT_EQ(p.bySun, c.bySun) << c.sunLon;
    }
    // Rows are found by their number, whatever their order.
    std::vector<SeasonRow> rows(3);
    // The rows are deliberately out of order. seasonRow returns a pointer into the vector for a
    // matching number and nullptr when no row has that number.
    rows[0].number = 12, rows[1].number = 1, rows[2].number = 2;
    EXPECT_EQ(seasonRow(rows, 12), &rows[0]);
    EXPECT_EQ(seasonRow(rows, 2), &rows[2]);
    EXPECT_EQ(seasonRow(rows, 5), nullptr);

    // A negative latitude adds the southern-hemisphere sentence at the end. The fixed rule names
    // today's Hebrew calendar at the start.
    EXPECT_TRUE(seasonClosing(false, sky::MonthRule::Observed, -33.9, 18.4)
                    .ends_with("Your seasons are reversed (southern hemisphere). A rhythm to anchor the season, not a rule."));
    EXPECT_TRUE(seasonClosing(false, sky::MonthRule::Fixed, 31.78, 35.21)
                    .starts_with("Chosen by the Hebrew month (today’s Hebrew calendar). These are the seasons of this place."));
    EXPECT_TRUE(seasonClosing(true, sky::MonthRule::EnochA, 51.5, 0).find("Seasons at your place may differ.") !=
                std::string::npos);
}
