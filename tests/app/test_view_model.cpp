// The named operations of the view state: stepping, running time, places and town picks.
#include "data/places.h"
#include "skylib/calendar.h"
#include "sky/local_time.h"
#include "sky/moment_range.h"
#include "app/view_model.h"

#include <QSignalSpy>
#include <QTimeZone>

#include <cmath>

#include <gtest/gtest.h>

using namespace caelora;

namespace {
constexpr double kSecond = 1.0 / 86400;

CityHit tokyoHit() { return {"Tokyo, Tokyo, Japan", 35.69, 139.69, "Asia/Tokyo", 8336599}; }
CityHit nyHit() { return {"New York City, New York, United States", 40.71, -74.01, "America/New_York", 8804190}; }
} // namespace

TEST(ViewModel, StepMovesTheMomentMarksDirtyAndSyncsForced) {
    ViewModel vm;
    vm.setJd(2460000.5);
    EXPECT_TRUE(vm.takeDirty());
    EXPECT_FALSE(vm.takeDirty());
    QSignalSpy sync(&vm, &ViewModel::syncRequested);
    QSignalSpy time(&vm, &ViewModel::timeChanged);
    vm.step(-24);
    EXPECT_NEAR(vm.state().jdUT, 2459999.5, 1e-9);
    EXPECT_TRUE(vm.state().dirty);
    EXPECT_EQ(time.count(), 1);
    ASSERT_EQ(sync.count(), 1);
    EXPECT_TRUE(sync.at(0).at(0).toBool());
}

TEST(ViewModel, RunningRateRampsFromRestButEasesThroughDirectionChanges) {
    ViewModel vm;
    vm.setPlay(true, 1);
    EXPECT_EQ(vm.wide().effRate, 0);
    vm.advance(0.05, 50, false);  // the loop eases it up
    const double eased = vm.wide().effRate;
    EXPECT_GT(eased, 0);
    vm.setPlay(true, -1);       // Reverse while running: no stop
    EXPECT_EQ(vm.wide().effRate, eased);
    EXPECT_EQ(vm.state().dir, -1);
    vm.setSpeed(3600);          // a new speed keeps the rate too
    EXPECT_EQ(vm.wide().effRate, eased);
    vm.setPlay(false, -1);
    EXPECT_EQ(vm.wide().effRate, 0);
    EXPECT_FALSE(vm.state().playing);
}

TEST(ViewModel, ViewChangesSetTheirFields) {
    ViewModel vm;
    QSignalSpy fades(&vm, &ViewModel::crossfadeRequested);
    QSignalSpy views(&vm, &ViewModel::viewChanged);
    vm.setFov(140);
    vm.setProj(Proj::dome);
    EXPECT_EQ(vm.state().fov, 170);
    vm.setProj(Proj::camera);
    EXPECT_EQ(vm.state().fov, 110);
    EXPECT_EQ(fades.count(), 2);
    // A caller's own change of view: no fade and the field as it stands.
    vm.setProj(Proj::dome, true, 0);
    EXPECT_EQ(vm.state().proj, Proj::dome);
    EXPECT_EQ(vm.state().fov, 110);
    EXPECT_EQ(fades.count(), 2);
    EXPECT_EQ(views.count(), 4);
    vm.setFov(5);
    EXPECT_EQ(vm.state().fov, 5);
    vm.setFov(0.1);
    EXPECT_EQ(vm.state().fov, 0.5);
    vm.setLim(9);
    EXPECT_EQ(vm.state().lim, 6.5);
}

TEST(ViewModel, LatLonAreClampedAndMakeACustomPlace) {
    ViewModel vm;
    vm.setLatLon(123, -500);
    EXPECT_EQ(vm.state().lat, 90);
    EXPECT_EQ(vm.state().lon, -180);
    EXPECT_EQ(vm.placeIndex, vm.places.customIndex());
    vm.setLatLon(std::nan(""), 10);
    EXPECT_EQ(vm.state().lat, 0);
}

// A preset keeps the moment (the clock shown follows); a town keeps the clock reading.
TEST(ViewModel, PresetKeepsTheMomentTownKeepsTheClockTime) {
    ViewModel vm;
    vm.applyPlace(0);
    vm.setJd(sky::jdFromCal(2026, 6, 1, 2));  // 22:00 on 31 May in Orlando (-4)
    const double jd = vm.state().jdUT;
    vm.choosePlace(*vm.places.find("London"));
    EXPECT_EQ(vm.state().jdUT, jd);
    EXPECT_NEAR(vm.getLocal().hours, 3, 1e-6);

    vm.applyPlace(0);
    const std::string note = vm.pickCity(tokyoHit());
    const sky::CivilDate c = vm.getLocal();
    EXPECT_EQ(c.D, 31);
    EXPECT_NEAR(c.hours, 22, 1e-6);
    EXPECT_NEAR(vm.state().jdUT, sky::jdFromCal(2026, 5, 31, 13), kSecond);  // 22:00 JST
    EXPECT_EQ(vm.state().zone, "Asia/Tokyo");
    EXPECT_EQ(vm.state().tz, 9);
    EXPECT_EQ(vm.places[vm.placeIndex].label, SEARCHED_PLACE);
    EXPECT_EQ(note, "Tokyo, Tokyo, Japan: 35.69°, 139.69°, clock Asia/Tokyo. The UTC offset follows the date on "
                    "screen, daylight saving included, using today's rules for this zone (older rules can differ).");
}

// Chosen from the list, a preset follows its zone (daylight saving included), Sun time before
// 1900, and its listed offset only where no zone applies.
TEST(ViewModel, PresetsFollowTheirZoneLikeATown) {
    struct Case {
        const char* place;
        int Y, M, D;
        double hours;     // local clock reading
        double offsetH;   // expected offset in force, hours east
    };
    const Case cases[] = {
        {"London", 2024, 1, 15, 16 + 22 / 60.0, 0},  // its sunset that day: GMT, not summer time
        {"London", 2024, 7, 15, 21, 1},
        {"Jerusalem", 2024, 3, 25, 21, 2},           // summer time began on 29 March 2024
        {"Jerusalem", 2024, 4, 5, 21, 3},
        {"Orlando, Florida", 2024, 1, 15, 18, -5},
        {"Sydney", 2024, 1, 15, 21, 11},
        {"Sydney", 2024, 7, 15, 21, 10},
        {"Tokyo", 2024, 7, 15, 21, 9},
        {"London", 1850, 1, 1, 12, -0.13 / 15},       // before standard time: the place's Sun time
        {"North Pole", 2024, 1, 15, 12, 0},           // no zone: the listed offset
    };
    for (const Case& c : cases) {
        ViewModel vm;
        vm.choosePlace(*vm.places.find(c.place));
        vm.setLocal(c.Y, c.M, c.D, c.hours);
        EXPECT_NEAR(vm.tzOffsetH(), c.offsetH, 1e-12) << c.place << " " << c.Y << "-" << c.M;
        EXPECT_NEAR(vm.state().jdUT, sky::jdFromCal(c.Y, c.M, c.D, c.hours - c.offsetH), kSecond) << c.place;
        EXPECT_NEAR(vm.getLocal().hours, c.hours, 1e-6) << c.place;
    }
    for (const PresetPlace& p : PRESET_PLACES) {
        if (p.zone.empty()) continue;
        EXPECT_TRUE(QTimeZone(QByteArray(p.zone.data(), static_cast<qsizetype>(p.zone.size()))).isValid())
            << p.label << ": " << p.zone;
    }
}

TEST(ViewModel, SecondPickReplacesTheSearchedPlace) {
    ViewModel vm;
    vm.setJd(sky::jdFromCal(2026, 1, 1, 12));
    const std::size_t n = vm.places.size();
    vm.pickCity(tokyoHit());
    vm.pickCity(nyHit());
    EXPECT_EQ(vm.places.size(), n + 1);
    EXPECT_EQ(vm.places[vm.places.size() - 2].label, SEARCHED_PLACE);
    EXPECT_EQ(vm.places[vm.places.size() - 2].lat, 40.71);
    EXPECT_EQ(vm.places.entries().back().label, "Custom (edit lat/lon)");
}

TEST(ViewModel, PickBefore1900SpeaksOfSunTime) {
    ViewModel vm;
    vm.setJd(sky::jdFromCal(1850, 7, 1, 12));
    const std::string note = vm.pickCity(nyHit());
    EXPECT_NE(note.find("Before 1900 there were no standard time zones"), std::string::npos);
    EXPECT_NEAR(vm.tzOffsetH(), -74.01 / 15, 1e-12);
    EXPECT_NE(note.find("\u221274.01°"), std::string::npos);  // a true minus sign
}

TEST(ViewModel, ClockModeChangeKeepsTheReadingAndMovesTheMoment) {
    ViewModel vm;
    vm.applyPlace(*vm.places.find("Jerusalem"));
    vm.setLocal(2026, 4, 2, 20);
    vm.setTzMode(TzMode::lmt);
    EXPECT_NEAR(vm.getLocal().hours, 20, 1e-6);
    EXPECT_NEAR(vm.state().jdUT, sky::jdFromCal(2026, 4, 2, 20 - 35.21 / 15), kSecond);
    vm.setTzMode(TzMode::clock);
    vm.setTz(99);  // kept within -12..14
    EXPECT_EQ(vm.state().tz, 14);
    EXPECT_NEAR(vm.getLocal().hours, 20, 1e-6);
}

// A jump is held inside 13001 BC .. AD 12800; a date of 1e12 once threw "date out of range"
// from the controls that showed it.
TEST(ViewModel, SetJdHoldsTheMomentInsideTheRangeShown) {
    EXPECT_EQ(JD_FIRST, sky::jdFromCal(-13000, 1, 1, 0));
    EXPECT_EQ(JD_LAST, sky::jdFromCal(12801, 1, 1, 0));
    ViewModel vm;
    vm.setJd(1e12);
    EXPECT_EQ(vm.state().jdUT, JD_LAST);
    EXPECT_NO_THROW(vm.getLocal());
    vm.setJd(-1e12);
    EXPECT_EQ(vm.state().jdUT, JD_FIRST);
    EXPECT_NO_THROW(vm.getLocal());
    vm.setJd(2451545);
    vm.takeDirty();
    vm.setJd(std::nan(""));
    EXPECT_EQ(vm.state().jdUT, 2451545);
    EXPECT_FALSE(vm.state().dirty);
}

// Running time, in either direction, and the hour and day steps stop at the ends of the range
// and say which; starting again, or a jump, clears the note.
TEST(ViewModel, RunningTimeAndStepsHoldTheRange) {
    constexpr double kThousandYearsPerSec = 31557600000;
    struct Case {
        const char* what;
        double from;
        int dir;       // running: +1 or -1; 0 for a step
        double hours;  // the step
        double end;
        const char* note;
    };
    const char* const endNote = "Time stopped: the sky is shown up to the end of AD 12,800.";
    const char* const startNote = "Time stopped: the sky is shown from 13,001 BC on.";
    for (const Case& c : {
             Case{"forward at 1000 years / s", JD_LAST - 3650, 1, 0, JD_LAST, endNote},
             Case{"backward at 1000 years / s", JD_FIRST + 3650, -1, 0, JD_FIRST, startNote},
             Case{"+1 d at the end", JD_LAST - 0.5, 0, 24, JD_LAST, endNote},
             Case{"-1 h at the start", JD_FIRST, 0, -1, JD_FIRST, startNote},
         }) {
        ViewModel vm;
        vm.setReduceMotion(true);  // the rate at once
        vm.setJd(c.from);
        if (c.dir != 0) {
            vm.setSpeed(kThousandYearsPerSec);
            vm.setPlay(true, c.dir);
            QSignalSpy sync(&vm, &ViewModel::syncRequested);
            for (int i = 0; i < 60 && vm.state().playing; ++i) vm.advance(1.0 / 60, 1000 + i * 16.7, false);
            EXPECT_FALSE(vm.state().playing) << c.what;
            EXPECT_GE(sync.count(), 1) << c.what;
        } else {
            vm.step(c.hours);
        }
        EXPECT_EQ(vm.state().jdUT, c.end) << c.what;
        EXPECT_EQ(vm.rangeNote().toStdString(), c.note) << c.what;
        EXPECT_NO_THROW(vm.getLocal()) << c.what;
        vm.step(c.end == JD_LAST ? -1 : 1);
        EXPECT_TRUE(vm.rangeNote().isEmpty()) << c.what;
    }
}
