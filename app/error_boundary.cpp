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
    const ViewModel::Snapshot before = vm_.snapshot();
    inside_ = true;
    try {
        action();
        inside_ = false;
        return true;
    } catch (const sky::SkyError& e) {
        inside_ = false;
        vm_.restore(before);
        emit failed(QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace caelora
