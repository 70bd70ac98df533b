// The desktop's reduced-motion setting. GNOME and the other desktops that keep GTK's settings
// store it as the interface key "enable-animations": animations switched off ask for reduced
// motion. It is read without blocking start-up (gsettings runs as a child process with a short
// time-out) and read again whenever the program comes back to the front, so a change made in
// the desktop's settings meanwhile is followed. Where nothing answers, nothing changes.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>

namespace caelora {

// Reduced motion from the output of `gsettings get org.gnome.desktop.interface
// enable-animations` ("true" or "false"): asked for when animations are off. Nothing for any
// other text (a missing schema, an error).
std::optional<bool> reduceMotionFromGsettings(std::string_view output);

// A source of the setting: asked once, it answers once, later, with the setting or nothing.
using MotionAnswer = std::function<void(std::optional<bool> reduce)>;
using MotionSource = std::function<void(MotionAnswer answer)>;

// gsettings as a source: `program` (found on the PATH) runs under `owner`; no answer within
// timeoutMs, or none at all, counts as nothing.
MotionSource gsettingsMotionSource(QObject* owner, const QString& program = QStringLiteral("gsettings"),
                                   int timeoutMs = 1500);

class ReduceMotionReader : public QObject {
    Q_OBJECT
public:
    // `apply` gets each answer that is one.
    ReduceMotionReader(MotionSource source, std::function<void(bool reduce)> apply, QObject* parent = nullptr);

    // Asks the source, unless a question is still open.
    void read();
    // Asks again whenever the application becomes active.
    void followActivation();

private:
    MotionSource source_;
    std::function<void(bool)> apply_;
    bool asking_ = false;
};

} // namespace caelora
