// The window's one error boundary. An engine error (sky::SkyError: "date out of range",
// "before the Hebrew epoch", ...) must never leave an event handler: Qt ends the program
// when an exception crosses its event loop. A user action runs through `run`, which takes a
// snapshot of the view first; on an engine error the view is put back as it was and the
// error's text is announced, for the panel's status line or the feature's own note. A run
// inside another (every event of the program runs in one) leaves the error to the outer one.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace caelora {

class ViewModel;

class ErrorBoundary : public QObject {
    Q_OBJECT
public:
    explicit ErrorBoundary(ViewModel& vm, QObject* parent = nullptr);

    // Runs `action`; false when the engine refused it (the state is then unchanged).
    bool run(const std::function<void()>& action);
    // A step of a larger action that may fail alone (a calendar jump): it is its own boundary
    // even inside a run, so the caller goes on after a refusal and no error unwinds through
    // Qt's frames. False when the engine refused it (its own changes undone, the error
    // announced) or when it found nothing to do and said so by returning false.
    bool attempt(const std::function<bool()>& action);

signals:
    void failed(const QString& text);

private:
    ViewModel& vm_;
    bool inside_ = false;  // a nested run leaves the error to the outer one
};

} // namespace caelora
