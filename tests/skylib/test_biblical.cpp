// Biblical years under the five month rules: the arithmetic Hebrew calendar against known
// dates of Rosh Hashanah, the crescent months of AD 33 and 2024 at Jerusalem, the 364-day
// count from the creation equinox, the biblical date around sunset, and the errors.
#include "calendar_cases.h"
#include "skylib/biblical.h"
#include "skylib/calendar.h"
#include "skylib/events.h"
#include "skylib/types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using testcal::kJerusalemLat;
using testcal::kJerusalemLon;
using testcal::civilDayOf;
using testcal::ruleNamed;
constexpr double kSecond = 1.0 / 86400;  // days
constexpr int kSaturday = 5, kWednesday = 2, kFriday = 4;


template <class F>
std::string errorOf(F&& f) {
    try {
        f();
    } catch (const sky::SkyError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(Biblical, MonthRuleNames) {
    for (std::string_view r : {"", "Observed", "enoch", "fixed "}) {
        EXPECT_FALSE(sky::monthRuleNamed(r).has_value()) << '"' << r << '"';
    }
    for (std::string_view r : sky::MONTH_RULE_NAMES) EXPECT_EQ(sky::monthRuleName(*sky::monthRuleNamed(r)), r);
}

// 1 Tishri (Rosh Hashanah) from published Hebrew calendars.
TEST(Biblical, HebrewNewYears) {
    struct Case {
        int hebrewYear, Y, M, D;
    } const cases[] = {
        {5760, 1999, 9, 11}, {5784, 2023, 9, 16}, {5785, 2024, 10, 3},
        {5786, 2025, 9, 23}, {5800, 2039, 9, 19}, {5660, 1899, 9, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hebrewYear);
        EXPECT_EQ(sky::hebNewYear(c.hebrewYear), civilDayOf(c.Y, c.M, c.D));
    }
}

// Over the whole range every year has one of the six lengths, and 1 Tishri never falls on a
// Sunday, Wednesday or Friday: the postponements at work.
TEST(Biblical, HebrewYearLengthsAndPostponements) {
    int prev = sky::hebNewYear(1);
    for (int y = 2; y <= 16600; ++y) {
        const int ny = sky::hebNewYear(y);
        const int len = ny - prev;
        ASSERT_TRUE(len == 353 || len == 354 || len == 355 || len == 383 || len == 384 || len == 385)
            << "year " << y - 1 << " has " << len << " days";
        const int w = sky::weekdayOf(ny);
        ASSERT_TRUE(w != 6 && w != kWednesday && w != kFriday) << "1 Tishri " << y << " on weekday " << w;
        prev = ny;
    }
}

TEST(Biblical, Fixed2024) {
    const sky::YearRecord yr = sky::fixedYear(2024);
    EXPECT_EQ(yr.rule, "fixed");
    EXPECT_EQ(yr.months[0].start, civilDayOf(2024, 4, 9));
    EXPECT_EQ(yr.months[1].start, civilDayOf(2024, 5, 9));
    EXPECT_EQ(yr.months[2].start, civilDayOf(2024, 6, 7));
    EXPECT_EQ(yr.months[6].start, civilDayOf(2024, 10, 3));
    EXPECT_EQ(sky::hebNewYear(5786) - sky::hebNewYear(5785), 355);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(yr.months[i].n, i + 1);
        EXPECT_EQ(yr.months[i].eve, yr.months[i].start - 1);
        EXPECT_FALSE(yr.months[i].conj.has_value());
        EXPECT_FALSE(yr.months[i].q.has_value());
    }
    // 5785 is a common year: month 13 is the next Nisan (2025-03-30).
    EXPECT_EQ(yr.months[12].start, civilDayOf(2025, 3, 30));
}

struct NisanCase {
    const char* rule;
    int Y;
    int M, D;  // Nisan 1
};

// The three lunar rules at Jerusalem. The observed Nisan of 2024 is the March month, whose
// 14th day (25 March) already falls after the equinox day (20 March); the fixed calendar's
// leap year 5784 puts Nisan a month later, and observedLeap follows it to the crescent.
TEST(Biblical, NisanUnderTheLunarRules) {
    const NisanCase cases[] = {
        {"observed", 33, 3, 21},
        {"observed", 2024, 3, 12},
        {"fixed", 2024, 4, 9},
        {"observedLeap", 2024, 4, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + std::to_string(c.Y));
        const sky::YearRecord& yr = sky::biblicalYear(ruleNamed(c.rule), c.Y, kJerusalemLat, kJerusalemLon);
        EXPECT_EQ(yr.Y, c.Y);
        EXPECT_EQ(yr.months[0].start, civilDayOf(c.Y, c.M, c.D));
        EXPECT_EQ(yr.rule, std::string_view(c.rule) == "observed" ? "" : c.rule);
        ASSERT_TRUE(yr.equinox.has_value());
        EXPECT_NEAR(*yr.equinox, sky::marchEquinox(c.Y), 1e-9);
        for (int i = 1; i < 14; ++i) {
            const int len = yr.months[i].start - yr.months[i - 1].start;
            EXPECT_TRUE(len == 29 || len == 30) << "month " << i << " has " << len << " days";
        }
    }
}

// The crucifixion year: Nisan 14 of AD 33 was Friday 3 April (Julian).
TEST(Biblical, ObservedAD33) {
    const sky::YearRecord& yr = sky::biblicalYear(sky::MonthRule::Observed, 33, kJerusalemLat, kJerusalemLon);
    const int nisan14 = yr.months[0].start + 13;
    EXPECT_EQ(nisan14, civilDayOf(33, 4, 3));
    EXPECT_EQ(sky::weekdayOf(nisan14), kFriday);
    for (const auto& m : yr.months) {
        EXPECT_EQ(m.eve, m.start - 1);
        ASSERT_TRUE(m.conj.has_value() && m.q.has_value());
        EXPECT_LE(*m.conj, m.eve + 0.5);  // the crescent follows its conjunction
    }
}

// Cached per rule, year and place with two decimals. A record a caller holds stays valid and
// unchanged however many years are added later, even once the cache has dropped it.
TEST(Biblical, YearCache) {
    constexpr auto kFixed = sky::MonthRule::Fixed;
    const std::shared_ptr<const sky::YearRecord> a = sky::cachedYear(kFixed, 1900, 31.781, 35.23);
    EXPECT_EQ(sky::cachedYear(kFixed, 1900, 31.779, 35.234), a);
    EXPECT_NE(sky::cachedYear(kFixed, 1900, 31.77, 35.23), a);
    EXPECT_NE(sky::cachedYear(sky::MonthRule::EnochA, 1900, 31.78, 35.23), a);  // another rule, another entry
    EXPECT_EQ(sky::biblicalYear(kFixed, 1900, 31.78, 35.23).months[0].start, a->months[0].start);
    const int nisan = a->months[0].start;
    for (int Y = 1000; Y < 1800; ++Y) sky::cachedYear(kFixed, Y, 31.78, 35.23);
    EXPECT_EQ(a->months[0].start, nisan);
    const std::shared_ptr<const sky::YearRecord> again = sky::cachedYear(kFixed, 1900, 31.78, 35.23);
    EXPECT_NE(again, a);  // dropped and built anew: an equal record
    EXPECT_EQ(again->months[0].start, nisan);
    EXPECT_EQ(again->Y, 1900);
}

// Scrubbing the clock through the whole span, 13,001 BC to AD 12,800, a year at a time asks
// for a new year at each step; the cache keeps the most recently used ones and memory stays
// flat. The fixed calendar answers from 3760 BC on (16,560 years), the steps before fail.
TEST(Biblical, YearCacheStaysBoundedOverAWholeScrub) {
    std::size_t largest = 0;
    int answered = 0;
    for (int Y = -13000; Y <= 12800; ++Y) {
        try {
            if (sky::hebrewDate(sky::MonthRule::Fixed, sky::jdFromCal(Y, 7, 1), kJerusalemLat, kJerusalemLon))
                ++answered;
        } catch (const sky::SkyError&) {
        }
        largest = std::max(largest, sky::yearCacheSize());
    }
    EXPECT_EQ(answered, 12800 + 3759 + 1);
    EXPECT_EQ(largest, sky::YEAR_CACHE_MAX);
    // The latest years are still there: asking again builds nothing.
    const auto last = sky::cachedYear(sky::MonthRule::Fixed, 12800, kJerusalemLat, kJerusalemLon);
    EXPECT_EQ(sky::cachedYear(sky::MonthRule::Fixed, 12800, kJerusalemLat, kJerusalemLon), last);
    EXPECT_EQ(sky::yearCacheSize(), sky::YEAR_CACHE_MAX);
}

// The rule is a value, so two threads may work out calendars under two rules at once. Each
// thread builds six years afresh (the year and sunset caches emptied first, at a place no other
// test uses) and gets exactly the years built one after the other.
TEST(Biblical, TwoRulesOnTwoThreadsAtOnce) {
    constexpr double kLat = 30.04, kLon = 31.24;  // Cairo
    constexpr sky::MonthRule kRules[] = {sky::MonthRule::Observed, sky::MonthRule::ObservedLeap};
    constexpr int kFirstYear = 2020, kYears = 6;
    using Years = std::vector<sky::YearRecord>;
    const auto build = [&](sky::MonthRule rule) {
        Years out;
        for (int Y = kFirstYear; Y < kFirstYear + kYears; ++Y) out.push_back(sky::biblicalYear(rule, Y, kLat, kLon));
        return out;
    };
    const auto emptyCaches = [] {
        for (int Y = 1; Y <= static_cast<int>(sky::YEAR_CACHE_MAX); ++Y)
            sky::cachedYear(sky::MonthRule::Fixed, Y, kJerusalemLat, kJerusalemLon);
        // The sunset cache empties itself when it outgrows 5,000 evenings.
        for (int n = 0; n <= 5001; ++n) sky::sunsetOnDay(2400000 + n, 0, 0);
    };
    const Years sequential[] = {build(kRules[0]), build(kRules[1])};
    emptyCaches();
    Years parallel[2];
    {
        std::thread a([&] { parallel[0] = build(kRules[0]); });
        std::thread b([&] { parallel[1] = build(kRules[1]); });
        a.join();
        b.join();
    }
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(std::string(sky::monthRuleName(kRules[r])));
        ASSERT_EQ(parallel[r].size(), sequential[r].size());
        for (std::size_t i = 0; i < sequential[r].size(); ++i) {
            const sky::YearRecord &p = parallel[r][i], &q = sequential[r][i];
            EXPECT_EQ(p.Y, q.Y);
            EXPECT_EQ(p.rule, q.rule);
            EXPECT_EQ(p.equinox, q.equinox);
            for (std::size_t m = 0; m < q.months.size(); ++m) {
                EXPECT_EQ(p.months[m].start, q.months[m].start) << q.Y << " month " << m + 1;
                EXPECT_EQ(p.months[m].conj, q.months[m].conj) << q.Y << " month " << m + 1;
                EXPECT_EQ(p.months[m].q, q.months[m].q) << q.Y << " month " << m + 1;
            }
        }
    }
    // The two rules differ here: the leap rule's 2024 begins a month later.
    EXPECT_NE(sequential[0][2024 - kFirstYear].months[0].start, sequential[1][2024 - kFirstYear].months[0].start);
}

TEST(Biblical, CreationEpoch) {
    const sky::CreationEpoch& ep = sky::enochEpoch();
    EXPECT_EQ(ep.shift, -3);
    EXPECT_EQ(ep.N0W, civilDayOf(-3760, 4, 17));
    EXPECT_EQ(sky::weekdayOf(ep.N0W), kWednesday);
    EXPECT_NEAR(ep.delta0, 3.96, 0.02);  // days
    EXPECT_NEAR(ep.E0, sky::marchEquinox(-3760) + 35.21 / 360, 1e-9);
    EXPECT_EQ(&sky::enochEpoch(), &ep);
}

TEST(Biblical, EnochYearLengths) {
    {
        constexpr auto kB = sky::MonthRule::EnochB;
        EXPECT_EQ(sky::enochYearObj(kB, 0).len, 364);
        EXPECT_EQ(sky::enochYearObj(kB, 1).len, 364);
        EXPECT_EQ(sky::enochYearObj(kB, 2).len, 371);
        // The mean equinox of every year lies within the first 7 days after its New Year.
        const sky::CreationEpoch& ep = sky::enochEpoch();
        for (int j = 0; j <= 16600; ++j) {
            const double offset = ep.E0 + 365.2422 * j - (sky::enochStart(kB, j) - 0.5);
            ASSERT_GE(offset, 0) << j;
            ASSERT_LT(offset, 7) << j;
            ASSERT_EQ(sky::weekdayOf(sky::enochStart(kB, j)), kWednesday) << j;
        }
    }
    for (int j : {0, 1, 2, 100, 5784}) EXPECT_EQ(sky::enochYearObj(sky::MonthRule::EnochA, j).len, 364) << j;
}

struct EnochNewYear {
    const char* rule;
    int Y, M, D;
};

TEST(Biblical, EnochNewYears2024) {
    const EnochNewYear cases[] = {
        {"enochB", 2024, 3, 13},  // tracks the equinox
        {"enochA", 2023, 6, 21},  // drifted three months in 5,784 years
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const sky::MonthRule rule = ruleNamed(c.rule);
        const sky::YearRecord& yr = sky::biblicalYear(rule, 2024, kJerusalemLat, kJerusalemLon);
        ASSERT_TRUE(yr.ny.has_value() && yr.j.has_value() && yr.len.has_value());
        EXPECT_EQ(*yr.ny, civilDayOf(c.Y, c.M, c.D));
        EXPECT_EQ(sky::weekdayOf(*yr.ny), kWednesday);
        EXPECT_EQ(yr.Y, 2024);
        EXPECT_EQ(yr.rule, c.rule);
        EXPECT_EQ(yr.months[0].start, *yr.ny);
        EXPECT_EQ(yr.months[3].start, *yr.ny + 91);
        EXPECT_EQ(yr.months[12].start, *yr.ny + 364);
        EXPECT_EQ(yr.months[13].start, *yr.ny + *yr.len);
        EXPECT_EQ(sky::enochYearOfDay(rule, *yr.ny), *yr.j);
        EXPECT_EQ(sky::enochYearOfDay(rule, *yr.ny - 1), *yr.j - 1);
    }
}

TEST(Biblical, EpochErrors) {
    EXPECT_EQ(errorOf([] { sky::fixedYear(-3760); }), "before the Hebrew epoch");
    EXPECT_NO_THROW(sky::fixedYear(-3759));
    constexpr auto kA = sky::MonthRule::EnochA;
    EXPECT_EQ(errorOf([] { sky::enochYearOfDay(kA, sky::enochEpoch().N0W - 1); }), "before the creation epoch");
    EXPECT_EQ(sky::enochYearOfDay(kA, sky::enochEpoch().N0W), 0);
    EXPECT_EQ(errorOf([] { sky::biblicalYear(sky::MonthRule::Fixed, -3760, kJerusalemLat, kJerusalemLon); }),
              "before the Hebrew epoch");
    EXPECT_EQ(errorOf([] { sky::biblicalYear(sky::MonthRule::ObservedLeap, -4000, kJerusalemLat, kJerusalemLon); }),
              "before the Hebrew epoch");
    EXPECT_EQ(errorOf([] { sky::biblicalYear(kA, -3761, kJerusalemLat, kJerusalemLon); }),
              "before the creation epoch");
    EXPECT_EQ(errorOf([] { sky::hebrewDate(kA, sky::jdFromCal(-3800, 1, 1), kJerusalemLat, kJerusalemLon); }),
              "before the creation epoch");
}

// The biblical day turns at sunset: one second before it the daylight's civil day, from the
// sunset instant on the next one.
TEST(Biblical, HebrewDateTurnsAtSunset) {
    constexpr auto kObserved = sky::MonthRule::Observed;
    const int n = civilDayOf(2024, 3, 24);
    const double ss = sky::sunsetOnDay(n, kJerusalemLat, kJerusalemLon);
    const auto before = sky::hebrewDate(kObserved, ss - kSecond, kJerusalemLat, kJerusalemLon);
    const auto at = sky::hebrewDate(kObserved, ss, kJerusalemLat, kJerusalemLon);
    ASSERT_TRUE(before && at);
    EXPECT_EQ(before->hebDay, n);
    EXPECT_EQ(at->hebDay, n + 1);
    // Observed 2024: Nisan 1 is 12 March, so 24 March is Nisan 13 and the evening starts
    // Passover, Nisan 14 (a Monday).
    EXPECT_EQ(before->name, "Nisan");
    EXPECT_EQ(before->day, 13);
    EXPECT_TRUE(before->festival.empty());
    EXPECT_EQ(at->n, 1);
    EXPECT_EQ(at->day, 14);
    EXPECT_EQ(at->Y, 2024);
    EXPECT_EQ(at->weekday, 0);
    ASSERT_EQ(at->festival.size(), 1u);
    EXPECT_EQ(at->festival[0], "Passover");
}

struct DateCase {
    const char* what;
    const char* rule;
    int Y, M, D;  // civil day whose noon is asked
    int Yb, n;
    std::string_view name;
    int day;
    std::vector<std::string_view> labels;
};

TEST(Biblical, HebrewDatesUnderEachRule) {
    const DateCase cases[] = {
        {"fixed: Rosh Hashanah 5785, a Thursday", "fixed", 2024, 10, 3, 2024, 7, "Tishri", 1,
         {"Trumpets", "New Moon"}},
        {"fixed: a Sabbath of Unleavened Bread", "fixed", 2024, 4, 27, 2024, 1, "Nisan", 19,
         {"Unleavened Bread", "Sabbath"}},
        {"fixed: Adar II of the leap year 5784", "fixed", 2024, 3, 11, 2023, 13, "Adar II", 1, {"New Moon"}},
        {"enochB: New Year's Day 2024", "enochB", 2024, 3, 13, 2024, 1, "Month 1", 1, {"New Moon"}},
        {"enochA: month 4 begins 91 days in", "enochA", 2023, 9, 20, 2023, 4, "Month 4", 1, {"New Moon"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto d = sky::hebrewDate(ruleNamed(c.rule), sky::jdFromCal(c.Y, c.M, c.D, 12) - kJerusalemLon / 360,
                                       kJerusalemLat, kJerusalemLon);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->hebDay, civilDayOf(c.Y, c.M, c.D));
        EXPECT_EQ(d->Y, c.Yb);
        EXPECT_EQ(d->n, c.n);
        EXPECT_EQ(d->name, c.name);
        EXPECT_EQ(d->day, c.day);
        EXPECT_EQ(d->festival, c.labels);
    }
}

// Under "enochB" a year with an added week ends with the intercalary week, days 365 to 371.
TEST(Biblical, IntercalaryWeek) {
    constexpr auto kB = sky::MonthRule::EnochB;
    const sky::YearRecord y2 = sky::enochYearObj(kB, 2);
    ASSERT_EQ(y2.len, 371);
    for (int k = 0; k < 7; ++k) {
        const int hd = *y2.ny + 364 + k;
        const auto d = sky::hebrewDate(kB, hd - kJerusalemLon / 360, kJerusalemLat, kJerusalemLon);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->hebDay, hd);
        EXPECT_EQ(d->n, 13);
        EXPECT_EQ(d->name, "Intercalary week");
        EXPECT_EQ(d->day, k + 1);
        EXPECT_EQ(d->festival.size(), sky::weekdayOf(hd) == kSaturday ? 1u : 0u);
    }
    const auto next = sky::hebrewDate(kB, *y2.ny + 371 - kJerusalemLon / 360, kJerusalemLat, kJerusalemLon);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->n, 1);
    EXPECT_EQ(next->day, 1);
}

// Every rule builds a sound year from the first year it accepts to the last of the range,
// at Jerusalem, far south and in the Arctic: months in order, each beginning the day after
// its evening; 364-day months of 30 or 31 days; lunar months of 29 or 30 days at Jerusalem,
// where the crescent is never missed for long, 28 to 31 days far south, where the fourth
// evening is sometimes needed, and 27 to 32 days at Svalbard (78° N), where the light summer
// nights and the low Moon shift the first sighting most (the span of every 13th year from
// 3760 BC to AD 12,799 under both lunar rules).
TEST(Biblical, YearsAcrossTheRange) {
    struct Place {
        double lat, lon;
        int minLunarDays, maxLunarDays;
    } const places[] = {{kJerusalemLat, kJerusalemLon, 29, 30}, {-54.8, -68.3, 28, 31}, {78.22, 15.65, 27, 32}};
    const int years[] = {-12999, -3759, -1445, 1, 1582, 2024, 9999, 12799};
    for (std::string_view rule : {"observed", "observedLeap", "fixed", "enochA", "enochB"}) {
        for (const Place& p : places) {
            for (int Y : years) {
                if (Y < -3759 && rule != "observed") continue;
                SCOPED_TRACE(std::string(rule) + " " + std::to_string(Y) + " lat " + std::to_string(p.lat));
                const sky::YearRecord& yr = sky::biblicalYear(ruleNamed(rule), Y, p.lat, p.lon);
                for (int i = 0; i < 14; ++i) {
                    EXPECT_EQ(yr.months[i].start, yr.months[i].eve + 1);
                    if (i == 0) continue;
                    const int len = yr.months[i].start - yr.months[i - 1].start;
                    if (sky::isEnochRule(rule)) {
                        // Month 14 is the next New Year: the same day as month 13, or a week on.
                        if (i == 13) {
                            EXPECT_TRUE(len == 0 || len == 7) << len;
                        } else {
                            EXPECT_TRUE(len == 30 || len == 31) << "month " << i << ": " << len;
                        }
                        continue;
                    }
                    EXPECT_GT(len, 0);
                    if (rule == "fixed") continue;
                    EXPECT_GE(len, p.minLunarDays) << "month " << i;
                    EXPECT_LE(len, p.maxLunarDays) << "month " << i;
                }
            }
        }
    }
}

TEST(Biblical, NotANumberIn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto kObserved = sky::MonthRule::Observed;
    EXPECT_THROW(sky::hebrewDate(kObserved, nan, kJerusalemLat, kJerusalemLon), sky::SkyError);
    EXPECT_THROW(sky::hebrewDate(kObserved, 2460390.0, nan, kJerusalemLon), sky::SkyError);
    EXPECT_THROW(sky::biblicalYear(kObserved, 2024, nan, kJerusalemLon), sky::SkyError);
    EXPECT_THROW(sky::biblicalYear(kObserved, 2024, kJerusalemLat, std::numeric_limits<double>::infinity()),
                 sky::SkyError);
}

} // namespace
