// The rows of the Eclipses section and the card's text: one calendar year's eclipses at a
// place, each with its local date and time in the calendar shown, its biblical date, what is
// seen there and the feast it falls on. Qt Core only, over the engine's eclipse searches.
#pragma once

#include "skylib/eclipses.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace caelora {

// Hours east of UT of the clock shown at a moment (the view's zone, offset or Sun time).
using OffsetAt = std::function<double(double jdUT)>;

struct EclipseRow {
    sky::EclipseEntry entry;
    std::optional<sky::LocalLunarEclipse> moon;
    std::optional<sky::LocalSolarEclipse> sun;  // solar eclipses whose shadow reaches the place
    double moment = 0;  // greatest eclipse as seen here (the local maximum of a solar one seen here), UT
    bool seen = false;
    QString icon;       // ☀ or 🌕
    QString kind;       // "Total solar eclipse"
    QString when;       // "Mon 8 Apr 2024, 13:42" in the clock shown
    QString biblical;   // "29 Adar II", empty before the rule's epoch
    QString here;       // "seen here: 62% of the Sun covered", "the Moon is below the horizon here"
    QString feast;      // "on Passover", empty for none
};

// Throws sky::SkyError for a year outside the range.
std::vector<EclipseRow> eclipseRows(int Y, double lat, double lon, sky::MonthRule rule, const OffsetAt& offset);
// One row for an eclipse found by the seen-from-here search.
EclipseRow eclipseRowOf(const sky::SeenEclipse& e, double lat, double lon, sky::MonthRule rule, const OffsetAt& offset);

// The card: title, the contacts in the clock shown with the body's altitude at each, the
// magnitudes, and the Delta T caution before about 700 BC. Rich text.
QString eclipseCardHtml(const EclipseRow& r, const OffsetAt& offset);

// "3:42 pm" style clock of the local reading used in the rows and the card ("14:42").
QString localClock(double jdUT, const OffsetAt& offset);

} // namespace caelora
