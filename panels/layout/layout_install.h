// Installs the layout features into the program: the panel-width handle, the TV layout with
// its Screen list and key T, the immersive view with `ptoggle`, key H and the idle fade, the
// Look list and the music chip.
#pragma once

namespace caelora {

class SkyApp;

// Whether the program was started with --tv (set by the host before the features install).
void setTvOption(bool on);

void installLayout(SkyApp& app);

} // namespace caelora
