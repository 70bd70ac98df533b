// The interface's dark style: Fusion with a night palette, its true-black variant (the night
// setting "True black"), in which every backdrop becomes pure black, and its red variant (the
// night setting "Red"), deep red on black.
#pragma once

class QWidget;

namespace caelora {

enum class NightStyle { blue, black, red };

// The application-wide style and palette (needs a QApplication).
void applyTheme();

// Switches a window between its night-blue and its true-black backdrops.
void setTrueBlackStyle(QWidget* window, bool black);

// The window's palette for a night setting; the red one is the application's too, so that
// popups, tooltips and dialogs follow it.
void setNightStyle(QWidget* window, NightStyle style);

} // namespace caelora
