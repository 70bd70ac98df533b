// The one Qt application of the benchmark program: widgets-capable, off screen, with the
// program's fonts. Every benchmark that paints or builds widgets calls ensureBenchApp first.
#pragma once

#include "view/fonts.h"

#include <QApplication>

namespace caelora {

inline void ensureBenchApp() {
    if (QCoreApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "caelora-bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    loadFonts();
}

} // namespace caelora
