/*
 * Reads the desktop's reduce-motion wish by running a settings program that prints GNOME's
 * enable-animations key and inverting its answer. ReduceMotionReader asks its MotionSource one
 * question at a time and hands only a definite answer to apply; followActivation asks again each
 * time the application becomes active.
 */
#include "app/reduce_motion.h"

#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace caelora {

// Surrounding spaces and line ends are trimmed, so "true\n" gives false (animations on, no
// reduction); any other text gives nothing.
std::optional<bool> reduceMotionFromGsettings(std::string_view output) {
    while (!output.empty() && (output.back() == '\n' || output.back() == ' ' || output.back() == '\r'))
        output.remove_suffix(1);
    while (!output.empty() && output.front() == ' ') output.remove_prefix(1);
    if (output == "true") return false;  // animations on
    if (output == "false") return true;
    return std::nullopt;
}

MotionSource gsettingsMotionSource(QObject* owner, const QString& program, int timeoutMs) {
    QPointer<QObject> guard(owner);
    return [guard, program, timeoutMs](MotionAnswer answer) {
        const QString exe = QStandardPaths::findExecutable(program);
        // With the owner gone or the program not found on the path, the answer is nothing, given
        // at once.
        if (!guard || exe.isEmpty()) {
            answer(std::nullopt);
            return;
        }
        auto* proc = new QProcess(guard.data());
        // One answer, whichever comes first: the output, a failure to start, or the time-out.
        auto once = std::make_shared<MotionAnswer>(std::move(answer));
        // The three handlers below share `once`; the first to reply empties it, so later ones
        // return, and the process is deleted later because this runs inside its own signals.
        auto reply = [proc, once](std::optional<bool> v) {
            if (!*once) return;
            const MotionAnswer a = std::move(*once);
            *once = nullptr;
            proc->deleteLater();
            a(v);
        };
        QObject::connect(proc, &QProcess::finished, proc, [proc, reply](int code, QProcess::ExitStatus status) {
            const QByteArray out = proc->readAllStandardOutput();
            if (status != QProcess::NormalExit || code != 0) return reply(std::nullopt);
            reply(reduceMotionFromGsettings(std::string_view(out.constData(), static_cast<std::size_t>(out.size()))));
        });
        QObject::connect(proc, &QProcess::errorOccurred, proc, [reply](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart) reply(std::nullopt);
        });
        // The timer belongs to the process, so it is dropped with it; firing first kills the
        // process and answers nothing.
        QTimer::singleShot(timeoutMs, proc, [proc, reply] {
            proc->kill();
            reply(std::nullopt);
        });
        proc->start(exe, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                          QStringLiteral("enable-animations")});
    };
}

ReduceMotionReader::ReduceMotionReader(MotionSource source, std::function<void(bool)> apply, QObject* parent)
    : QObject(parent), source_(std::move(source)), apply_(std::move(apply)) {}

void ReduceMotionReader::read() {
    // A read while a question is pending is dropped rather than queued.
    if (asking_ || !source_) return;
    asking_ = true;
    QPointer<ReduceMotionReader> self(this);
    source_([self](std::optional<bool> reduce) {
        // A reader destroyed before the answer ignores it; a nothing answer leaves the setting as
        // it was.
        if (!self) return;
        self->asking_ = false;
        if (reduce && self->apply_) self->apply_(*reduce);
    });
}

void ReduceMotionReader::followActivation() {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState st) {
        if (st == Qt::ApplicationActive) read();
    });
}

} // namespace caelora
