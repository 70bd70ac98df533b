// Story mode in the program: see story_mode.h.
#pragma once

namespace caelora {
class SkyApp;
void installStory(SkyApp& app);
} // namespace caelora
