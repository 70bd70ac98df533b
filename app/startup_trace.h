// The start-up budget, measured: with CAELORA_STARTUP_TRACE=1 each phase of the start
// (Qt, the catalogue, each feature's install and connect, the first layout, the first frame)
// is printed to stderr with its own wall time, the time since the process started and the
// processor time it took.
// CAELORA_STARTUP_TRACE=quit also ends the program once the first frame is on the screen:
// a whole-process figure of start to first frame. Unset, every call is one test of a flag.
#pragma once

#include <QString>

namespace caelora {

class SkyApp;

bool startupTracing();
// Prints `phase` with the time since the previous mark and since the process started.
void startupMark(const QString& phase);
// Watches the window for its first picture and the first frame painted with it, marking each.
void startupWatchFirstFrame(SkyApp& app);

} // namespace caelora
