// The one Qt application of a benchmark program and the Qt objects that live with it.
// The program's main (bench/main/bench_main.cpp) makes the application, widgets-capable and
// off screen with the program's fonts, and deletes it before it returns. A benchmark's
// long-lived window or panel is a benchObject<T>(): built on first use and deleted as the
// application closes, never after it. A function-static widget would be destroyed after main
// returns, with the application and its platform already gone: a crash at exit.
#pragma once

#include "view/fonts.h"

#include <QApplication>

namespace caelora {

inline void ensureBenchApp() {
    if (QCoreApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QT_SCALE_FACTOR picks the device pixel ratio for the whole run.
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "1");
    static int argc = 1;
    static char name[] = "caelora-bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    loadFonts();
}

// The one T of the program, made on first use with the application; deleted by the
// application's own shutdown (a post routine runs first thing in ~QApplication).
template <class T>
T& benchObject() {
    static T* obj = nullptr;
    if (!obj) {
        ensureBenchApp();
        obj = new T;
        qAddPostRoutine([] {
            delete obj;
            obj = nullptr;
        });
    }
    return *obj;
}

} // namespace caelora
