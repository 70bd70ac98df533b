// The three checked eclipse scenes name the eclipse they show as the program's own eclipse
// list gives it: the sentence each note carries is rebuilt here from the engine's searches, so
// a note and the list cannot drift apart.
#include "data/catalogue.h"
#include "panels/skies/scenes.h"
#include "skylib/calendar.h"
#include "skylib/eclipses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// "07:47" of an instant, UT, rounded to the minute.
std::string clock(double jd) {
    // The instant is rounded to a whole minute (1/1440 day) before conversion, and only the time
    // of day is kept.
    const sky::CivilDate d = sky::calFromJd(std::round(jd * 1440) / 1440);
    // A time that rounds up to 1440 minutes wraps to 0, so 23:59:40 prints as "00:00" rather than
    // "24:00".
    const int m = static_cast<int>(std::lround(d.hours * 60)) % 1440;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", m / 60, m % 60);
    return buf;
}

// Magnitudes are compared at two decimals, so 1.2914 becomes "1.29".
std::string twoPlaces(double x) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2f", x);
    return buf;
}

// East longitude is positive; lon/360 days turns UT into local mean time, for Jerusalem 35.21/360
// ≈ 0.098 day, about 2 h 21 min.
constexpr double kJerusalemLat = 31.78, kJerusalemLon = 35.21;

// An unknown id yields text that cannot contain any expected sentence, so the check fails and
// prints the sentence it wanted.
std::string checkNote(const caelora::Catalogue& c, std::string_view id) {
    for (const auto& k : c.checks)
        if (k.id == id) return k.note;
    return "(no check " + std::string(id) + ")";
}

} // namespace

TEST(EclipseScenes, NotesNameTheListedEclipse) {
    const caelora::Catalogue cat = caelora::loadEmbeddedCatalogue();

    // The search starts on 10 April 2014 and returns the first lunar eclipse after it.
    const sky::LunarEclipseEvent passover = sky::lunarEclipseAfter(sky::jdFromCal(2014, 4, 10));
    const std::string s2014 = "the total lunar eclipse of 15 April 2014 in the program's own eclipse list, greatest at " +
                              clock(passover.peakUT) + " UT with umbral magnitude " + twoPlaces(passover.umbralMag) + ".";
    EXPECT_NE(checkNote(cat, "feast_eclipses").find(s2014), std::string::npos) << s2014;

    // Year -688 is the year the sentence writes as 689 BC; the kind is asserted because the
    // sentence calls the eclipse annular.
    const sky::SolarEclipseEvent hez = sky::solarEclipseAfter(sky::jdFromCal(-688, 1, 5));
    ASSERT_EQ(hez.kind, sky::SolarKind::Annular);
    const auto here = sky::localSolarCircumstances(hez, kJerusalemLat, kJerusalemLon);
    // The sentence needs the eclipse to be seen from Jerusalem, as well as its obscuration there.
    ASSERT_TRUE(here && here->seen);
    const std::string s689 = "the annular eclipse of 11 January 689 BC in the program's own eclipse list, greatest at " +
                             clock(hez.peakUT) + " UT, which covered " + std::to_string(std::lround(here->obscuration * 100)) +
                             "% of the Sun at Jerusalem at " + clock(here->max.jdUT + kJerusalemLon / 360) +
                             " local mean time.";
    EXPECT_NE(checkNote(cat, "hezekiah").find(s689), std::string::npos) << s689;

    const sky::LunarEclipseEvent ad33 = sky::lunarEclipseAfter(sky::jdFromCal(33, 4, 1));
    // The end of the umbral phase is optional and is read below, so it is required here.
    ASSERT_TRUE(ad33.u4);
    const std::string s33 = "the partial lunar eclipse of that day in the program's own eclipse list, greatest at " +
                            clock(ad33.peakUT) + " UT with umbral magnitude " + twoPlaces(ad33.umbralMag) +
                            ", its umbral phase ending at " + clock(*ad33.u4 + kJerusalemLon / 360) + " local mean time.";
    // This note belongs to a scene and lives in builtinSceneNotes under its scene id, not in the
    // catalogue's checks.
    const auto& notes = caelora::builtinSceneNotes();
    const auto it = notes.find("moon-eclipsed");
    ASSERT_NE(it, notes.end());
    EXPECT_NE(it->second.find(s33), std::string::npos) << s33;
}
