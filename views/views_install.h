// The views of the band as a feature: the Orbit and Ring diagram views registered for their
// ways of looking, and the view note they write into.
#pragma once

namespace caelora {

class SkyApp;

// Registers the Orbit and Ring views with diagramViews() and provides the ViewNote.
void installViews(SkyApp& app);

} // namespace caelora
