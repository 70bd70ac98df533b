// The days feature in the program: the date block, Numbered Days and My Days. It owns the
// painting pass's updateHud seam and provides DayCountsLink.
#pragma once

namespace caelora {

class SkyApp;

void installDays(SkyApp& app);
// My Days joins the saved moments (the skies feature) once every feature is installed.
void connectDays(SkyApp& app);

} // namespace caelora
