// The three typefaces compiled into the program (Space Grotesk 400-700, Inter 400-600 and
// italic 400, IBM Plex Mono 400) and the fonts the painters letter with.
#pragma once

#include <QFont>
#include <QStringList>

namespace caelora {

inline const QString GROTESK = QStringLiteral("Space Grotesk");
inline const QString INTER = QStringLiteral("Inter");
inline const QString PLEX_MONO = QStringLiteral("IBM Plex Mono");

enum class Face {
    grotesk,  // Space Grotesk, then Inter, then the system's sans-serif
    inter,    // Inter, then the system's sans-serif
    mono,     // IBM Plex Mono, then any monospace
};

// Registers the compiled-in faces with the application's font database (once; needs a
// QGuiApplication). Returns how many faces are registered.
int loadFonts();

// What is wrong with the shipped faces: one line per family and weight from 400 to 700 that
// does not resolve to its own family, or a shipped weight that resolves to another weight.
// Empty when every face is in place. Call after loadFonts().
QStringList fontProblems();

// A font of `pixelSize` layout pixels, `weight` (400, 500 ...) and absolute letter spacing.
QFont skyFont(Face face, int pixelSize, int weight = 400, double spacingPx = 0);

} // namespace caelora
