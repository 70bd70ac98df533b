// The interface's dark style: Fusion with a night palette, and its true-black variant
// (the night setting "True black"), in which every backdrop becomes pure black.
#pragma once

class QWidget;

namespace caelora {

// The application-wide style and palette (needs a QApplication).
void applyTheme();

// Switches a window between its night-blue and its true-black backdrops.
void setTrueBlackStyle(QWidget* window, bool black);

} // namespace caelora
