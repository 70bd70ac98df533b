#include "app/red_night_widgets.h"

#include "view/red_night.h"

#include <QEvent>

namespace caelora {

namespace {
// A palette that sets the background alone: every other role still follows the window's.
QPalette windowOnly(const QColor& c) {
    QPalette p;
    p.setColor(QPalette::Window, c);
    return p;
}
} // namespace

RedNightWidgets::RedNightWidgets(QWidget* window, QWidget* sky, QObject* parent)
    : QObject(parent), window_(window), sky_(sky) {
    for (QWidget* w = sky; w; w = w->parentWidget()) {
        holders_.emplace_back(w);
        w->installEventFilter(this);
        if (w == window) break;
    }
}

void RedNightWidgets::cover(QWidget* holder) {
    for (QObject* o : holder->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) continue;
        // A dialog of the window (Save picture, the credits): no effect can cover a window,
        // so its contents are covered instead.
        if (w->isWindow()) {
            if (holder == window_) cover(w);
            continue;
        }
        if (w == sky_ || w->isAncestorOf(sky_)) continue;  // a holder: covered child by child
        const bool mine = qobject_cast<RedNightEffect*>(w->graphicsEffect()) != nullptr;
        // Another effect (an overlay's idle fade) gives way while the night is red.
        if (on_ && !mine) w->setGraphicsEffect(new RedNightEffect(w));
        if (!on_ && mine) w->setGraphicsEffect(nullptr);
    }
}

void RedNightWidgets::set(bool on) {
    if (on == on_) return;
    on_ = on;
    for (const auto& h : holders_)
        if (h) cover(h);
    if (on) {
        for (const auto& h : holders_) {
            if (!h || h == window_ || h == sky_ || !h->testAttribute(Qt::WA_SetPalette)) continue;
            saved_.emplace_back(h, h->palette().color(QPalette::Window));
            h->setPalette(windowOnly(Qt::black));
        }
    } else {
        for (auto& [w, colour] : saved_)
            if (w) w->setPalette(windowOnly(colour));
        saved_.clear();
    }
}

bool RedNightWidgets::eventFilter(QObject* obj, QEvent* ev) {
    if (on_ && ev->type() == QEvent::ChildPolished)
        if (auto* holder = qobject_cast<QWidget*>(obj)) cover(holder);
    return false;
}

} // namespace caelora
