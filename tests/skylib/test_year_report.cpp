// The year report: the months of the cached year with their names and the sunsets that begin
// them, 12 or 13 of them as the next Nisan decides, the feasts with their moments, and the
// Church days, all under the rule asked for and not the global one.
#include "calendar_cases.h"
#include "skylib/year_report.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testcal::civilDayOf;
using testcal::kJerusalemLat;
using testcal::kJerusalemLon;

struct ReportCase {
    sky::MonthRule rule;
    int Y;
    std::size_t months;
    const char* lastName;
};

TEST(YearReport, MonthsFeastsAndChurchDaysOfTheRecord) {
    const ReportCase cases[] = {
        {sky::MonthRule::Observed, 2024, 13, "Adar II"},  // Nisan came early, on 12 March
        {sky::MonthRule::Fixed, 2023, 13, "Adar II"},  // 5784 is a leap year
        {sky::MonthRule::Fixed, 2024, 12, "Adar"},
        {sky::MonthRule::ObservedLeap, 2024, 12, "Adar"},
        {sky::MonthRule::EnochA, 2024, 12, "Month 12"},
        {sky::MonthRule::EnochB, 2024, 13, "Intercalary week"},  // a year with the added week
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(std::string(sky::monthRuleName(c.rule)) + " " + std::to_string(c.Y));
        const sky::YearReport r = sky::yearReport(c.rule, c.Y, kJerusalemLat, kJerusalemLon, "sunday");
        const auto yr = sky::cachedYear(c.rule, c.Y, kJerusalemLat, kJerusalemLon);
        EXPECT_EQ(r.rule, c.rule);
        EXPECT_EQ(r.equinox, yr->equinox);
        ASSERT_EQ(r.months.size(), c.months);
        EXPECT_EQ(r.months.back().name, c.lastName);
        for (std::size_t i = 0; i < r.months.size(); ++i) {
            EXPECT_EQ(r.months[i].start, yr->months[i].start);
            EXPECT_EQ(r.months[i].eve, yr->months[i].eve);
            EXPECT_EQ(r.months[i].q, yr->months[i].q);
            EXPECT_EQ(r.months[i].sunset, sky::sunsetOnDay(r.months[i].eve, kJerusalemLat, kJerusalemLon));
        }
        // The months listed run up to the next year's Nisan 1 (the 364-day year to its next New Year).
        const int next = sky::isEnochRule(c.rule) ? yr->months[13].start
                                                  : sky::cachedYear(c.rule, c.Y + 1, kJerusalemLat, kJerusalemLon)->months[0].start;
        EXPECT_EQ(yr->months[r.months.size()].start, next);

        const sky::FestivalList fl = sky::festivalsFor(*yr, "sunday");
        ASSERT_EQ(r.feasts.size(), fl.list.size());
        for (std::size_t i = 0; i < r.feasts.size(); ++i) {
            const sky::ReportFeast& f = r.feasts[i];
            EXPECT_EQ(f.rec.id, fl.list[i].id);
            EXPECT_EQ(f.rec.day, fl.list[i].day);
            EXPECT_EQ(f.shown, sky::festivalTime(f.rec.day, f.rec.kind, kJerusalemLat, kJerusalemLon));
            EXPECT_EQ(f.sunset, sky::sunsetOnDay(f.rec.day - 1, kJerusalemLat, kJerusalemLon));
        }
        EXPECT_EQ(r.church.size(), sky::churchYear(c.Y).size());
    }
}

TEST(YearReport, PassesErrorsOn) {
    const sky::YearReport r = sky::yearReport(sky::MonthRule::Fixed, 2024, kJerusalemLat, kJerusalemLon, "16nisan");
    EXPECT_EQ(r.months[0].start, civilDayOf(2024, 4, 9));
    EXPECT_EQ(r.feasts[4].rec.id, "firstfruits");
    EXPECT_EQ(r.feasts[4].rec.d, 16);
    EXPECT_THROW(sky::yearReport(sky::MonthRule::Fixed, -3761, kJerusalemLat, kJerusalemLon, "sunday"),
                 sky::SkyError);
    EXPECT_TRUE(sky::yearReport(sky::MonthRule::Observed, 100, kJerusalemLat, kJerusalemLon, "sunday").church.empty());
}

} // namespace
