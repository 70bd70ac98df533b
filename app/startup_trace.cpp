#include "app/startup_trace.h"

#include "app/frame_loop.h"
#include "app/main_window.h"
#include "app/sky_app.h"
#include "app/sky_view.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <string>

#include <time.h>
#include <unistd.h>

namespace caelora {

namespace {

enum class Mode { off, print, quit };

Mode mode() {
    static const Mode m = [] {
        const QByteArray v = qgetenv("CAELORA_STARTUP_TRACE");
        if (v.isEmpty() || v == "0") return Mode::off;
        return v == "quit" ? Mode::quit : Mode::print;
    }();
    return m;
}

double bootMs() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// When the process started, on the boot clock: field 22 of /proc/self/stat, in clock ticks
// (10 ms on most kernels, so the first row is that coarse). The command name in field 2 may
// hold spaces: the fields are counted after its closing parenthesis.
double processStartMs() {
    std::ifstream f("/proc/self/stat");
    std::string line;
    std::getline(f, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) return bootMs();
    std::size_t at = close + 2;
    for (int field = 3; field < 22 && at != std::string::npos; ++field) at = line.find(' ', at) + 1;
    if (at == 0 || at >= line.size()) return bootMs();
    const double ticks = std::stod(line.substr(at));
    return ticks * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The process's processor time (every thread): on a busy machine the wall time of a phase
// includes the waiting, its processor time does not.
double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

struct Clock {
    double start = processStartMs();
    double last = start;
    double lastCpu = 0;
};

Clock& clock() {
    static Clock c;
    return c;
}

// The first picture of the sky, then the frame it is painted in: a Paint of the sky view
// after a picture is drawn; the backing store is flushed to the screen before the event loop
// runs its next zero timer.
class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(SkyApp& app) : QObject(&app), app_(app) {
        connect(&app.loop(), &FrameLoop::drawRequested, this, [this] {
            // Connected after the sky view's own draw: the picture is made.
            if (pictured_) return;
            pictured_ = true;
            startupMark("first picture drawn");
        });
        app.sky().installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* ev) override {
        if (ev->type() != QEvent::Paint || !pictured_ || painted_) return false;
        painted_ = true;
        QTimer::singleShot(0, this, [this] {
            startupMark("first frame on screen");
            app_.sky().removeEventFilter(this);
            if (mode() == Mode::quit) QApplication::quit();
        });
        return false;
    }

private:
    SkyApp& app_;
    bool pictured_ = false;
    bool painted_ = false;
};

} // namespace

bool startupTracing() { return mode() != Mode::off; }

void startupMark(const QString& phase) {
    if (mode() == Mode::off) return;
    Clock& c = clock();
    const double now = bootMs();
    const double cpu = cpuMs();
    if (c.last == c.start) std::fprintf(stderr, "startup %-34s %8s %8s %8s\n", "phase", "ms", "total", "cpu ms");
    std::fprintf(stderr, "startup %-34s %8.1f %8.1f %8.1f\n", phase.toUtf8().constData(), now - c.last, now - c.start,
                 cpu - c.lastCpu);
    c.last = now;
    c.lastCpu = cpu;
}

void startupWatchFirstFrame(SkyApp& app) {
    if (mode() == Mode::off) return;
    new FirstFrameWatch(app);
}

} // namespace caelora
