/*
 * Wraps each outermost event in the window's error boundary; events nested inside one, or arriving
 * before a boundary is set, go straight to QApplication.
 */
#include "app/guarded_application.h"

#include "app/error_boundary.h"

namespace caelora {

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    if (!boundary_ || depth_ > 0) return QApplication::notify(receiver, event);
    struct Depth {
        int& d;
        explicit Depth(int& d) : d(d) { ++d; }
        ~Depth() { --d; }
    } depth(depth_);
    bool handled = false;
    boundary_->run([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace caelora
