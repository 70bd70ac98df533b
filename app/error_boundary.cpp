/*
 * Catches sky::SkyError at the outermost run only: attempt snapshots the view model, runs the
 * action, and on an error restores the snapshot and emits failed with the error's text. run marks
 * that it is inside one, so any nested run calls its action directly.
 */
#include "app/error_boundary.h"

#include "app/view_model.h"
#include "skylib/types.h"

namespace caelora {

ErrorBoundary::ErrorBoundary(ViewModel& vm, QObject* parent) : QObject(parent), vm_(vm) {}

bool ErrorBoundary::run(const std::function<void()>& action) {
    if (inside_) {
        action();
        return true;
    }
    struct Inside {
        bool& flag;
        explicit Inside(bool& f) : flag(f) { flag = true; }
        // The destructor clears the flag on every exit, an exception passing through included.
        ~Inside() { flag = false; }
    } inside(inside_);
    return attempt([&] {
        action();
        return true;
    });
}

bool ErrorBoundary::attempt(const std::function<bool()>& action) {
    const ViewModel::Snapshot before = vm_.snapshot();
    try {
        return action();
    } catch (const sky::SkyError& e) {
        vm_.restore(before);
        emit failed(QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace caelora
