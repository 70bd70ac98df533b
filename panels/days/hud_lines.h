// The date block under the sky map (`hud`): the local date and time on screen, the clock and
// calendar, the place with the Sun's height and the Moon's phase, the biblical date and season
// lines, any eclipse, and the warnings about speed and accuracy. Built from plain inputs so
// that the text is the same in every view.
#pragma once

#include "sky/frame.h"

#include <QString>
#include <QStringList>

namespace caelora {

struct ViewState;

// The local reading shown, rounded to the minute before the date is read (23:59:40 reads as
// 00:00 of the next day).
struct LocalMinute {
    int Y = 0, M = 1, D = 1;
    int minute = 0;  // of the day, 0 .. 1439
};
LocalMinute localMinute(double jdUT, double offsetH);

struct HudInput {
    LocalMinute local;
    bool sunTime = false;    // the place's own Sun time
    double offsetH = 0;      // the clock's offset east of Greenwich
    double lat = 0, lon = 0;
    double sunAlt = 0;
    double moonLit = 0;      // 0..1
    QString hebrewLine, seasonLine;  // rich text or empty
    Eclipse eclipse;
    bool shadingHeld = false;  // time runs so fast that the sky's shading is held steady
    double year = 2000;        // the frame's decimal year
    double deltaTSec = 0;
};

// The inputs of the view state and its frame.
HudInput hudInput(const ViewState& s, const SkyFrame& fr);

// The first line ("14 Dec AD 2025, 21:05"), the clock line ("UT+3 · Gregorian calendar") and
// the place line, as plain text.
QString hudDateLine(const LocalMinute& m);
QString hudClockLine(const HudInput& in);
QString hudPlaceLine(const HudInput& in);
// The eclipse line and the warnings, plain text each; empty for none.
QString hudEclipseLine(const Eclipse& e);
QStringList hudWarnings(const HudInput& in);
// The link of the season line ("Rhythm: ..."), which opens the season card.
inline constexpr const char* HUD_SEASON_LINK = "season";

// The whole block as rich text; the biblical-date and season lines dimmed, the season line a
// link to HUD_SEASON_LINK.
QString hudHtml(const HudInput& in);

} // namespace caelora
