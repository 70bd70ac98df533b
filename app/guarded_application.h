// The application object with the window's error boundary around every event: an engine
// error raised by any slot or handler (a date beyond the supported range, a calendar that
// cannot be built) puts the view back as it was before the event and is shown in the panel's
// status line, instead of crossing Qt's event loop and ending the program.
#pragma once

#include <QApplication>

namespace caelora {

class ErrorBoundary;

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    // The boundary of the window; none before the window exists (events then pass as usual).
    void setBoundary(ErrorBoundary* b) { boundary_ = b; }
    static GuardedApplication* instance() { return dynamic_cast<GuardedApplication*>(QCoreApplication::instance()); }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    ErrorBoundary* boundary_ = nullptr;
    int depth_ = 0;  // only the outermost event is guarded: nested ones belong to it
};

} // namespace caelora
