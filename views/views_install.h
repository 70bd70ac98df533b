// The views of the band as a feature: the Orbit, Ring and Wheel diagram views registered for
// their ways of looking, the Wheel's rows, and the view note they write into.
#pragma once

namespace caelora {

class SkyApp;

// Registers the Orbit, Ring and Wheel views with diagramViews(), builds the Wheel's rows and
// provides the ViewNote.
void installViews(SkyApp& app);

} // namespace caelora
