// The appointed-times feature in the program: the section, the calendar jumps and their cards,
// the anchors' group in Skies to Visit, the season card and the calendar's two lines.
#pragma once

namespace caelora {

class SkyApp;

void installTimes(SkyApp& app);
// Joins Skies to Visit when it is installed: the glide, the note card and the anchors' group.
void connectTimes(SkyApp& app);

} // namespace caelora
