/*
 * Puts the panel toggle on the stage, slides the side panel in or hides it, and runs the idle
 * look. Showing animates the panel's maximumWidth from 0 up to the width it had; hiding, or any
 * toggle while reduceMotion says yes, is immediate. An application-wide event filter and tick,
 * called once per frame, feed an IdleClock, and when its answer changes, fadeOverlays animates the
 * listed overlays' opacity. The owner sets the crossfade, relayout, reduceMotion and panelShown
 * callbacks, and any of them may be left empty.
 */
#include "panels/layout/immersive.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace caelora {

// The cursor position and the clock are set here, so the idle countdown starts at construction and
// the first tick does not count the starting pointer position as a move.
Immersive::Immersive(QWidget* window, QWidget* panel, QWidget* stage, std::function<double()> nowMs,
                     QObject* parent)
    : QObject(parent), window_(window), panel_(panel), now_(std::move(nowMs)) {
    button_ = new QToolButton(stage);
    button_->setObjectName("ptoggle");
    button_->setText("☰");
    button_->setToolTip(PTOGGLE_HINT);
    button_->setFocusPolicy(Qt::NoFocus);  // it never keeps the focus
    button_->setAutoRaise(true);
    button_->setStyleSheet("QToolButton{color:#e8ecf8;background:rgba(12,16,30,170);border-radius:6px;"
                           "padding:2px 7px;font-size:16px;}");
    button_->move(8, 40);
    button_->show();
    button_->raise();
    connect(button_, &QToolButton::clicked, this, &Immersive::togglePanel);
    cursor_ = QCursor::pos();
    clock_.moved(now_());
    // The filter watches the whole application, so input in any widget restarts the idle
    // countdown.
    qApp->installEventFilter(this);
}

bool Immersive::panelHidden() const { return panel_ && panel_->isHidden(); }

void Immersive::endSlide() {
    if (!slide_) return;
    slide_->stop();  // deletes it; its finished() does not come
    slide_ = nullptr;
    // Puts back the minimum saved when the slide began and lifts the maximum, so the splitter can
    // size the panel again.
    panel_->setMinimumWidth(restMinW_);
    panel_->setMaximumWidth(QWIDGETSIZE_MAX);
}

void Immersive::togglePanel() {
    if (!panel_) return;
    // Read before endSlide, which clears slide_.
    const bool sliding = slide_;
    endSlide();  // a press during the slide starts from the panel's own limits
    if (crossfade) crossfade(PANEL_FADE_MS);
    const bool show = panel_->isHidden();
    if (!show && !sliding) restWidth_ = panel_->width();  // mid-slide it is not yet its width
    if (show && !(reduceMotion && reduceMotion())) {
        // Slide in: the panel grows from nothing to the width it had.
        restMinW_ = panel_->minimumWidth();
        // A panel last 260 wide with a minimum of 200 slides to 260; one that was narrower than
        // its minimum slides to the minimum.
        const int target = std::max(restMinW_, restWidth_);
        // With both limits at 0 the panel appears with no width, and the animated maximum alone
        // lets it grow.
        panel_->setMinimumWidth(0);
        panel_->setMaximumWidth(0);
        panel_->show();
        auto* anim = new QPropertyAnimation(panel_, "maximumWidth", this);
        anim->setDuration(PANEL_SLIDE_MS);
        anim->setStartValue(0);
        anim->setEndValue(target);
        anim->setEasingCurve(QEasingCurve::OutCubic);
        connect(anim, &QPropertyAnimation::finished, this, [this] {
            slide_ = nullptr;
            panel_->setMinimumWidth(restMinW_);
            panel_->setMaximumWidth(QWIDGETSIZE_MAX);
            if (panelShown) panelShown();
            if (relayout) relayout();
        });
        slide_ = anim;
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        // Hiding, or showing with reduced motion, takes effect at once.
        panel_->setVisible(show);
        if (show && panelShown) panelShown();
    }
    // A toggle counts as activity: after hiding, the overlays stay for 3.5 s, and after showing,
    // tick fades them back straight away.
    clock_.moved(now_());
    if (relayout) relayout();
    tick();
}

void Immersive::tick() {
    const QPoint c = QCursor::pos();
    if (c != cursor_) {
        cursor_ = c;
        clock_.moved(now_());
    }
    // Example: last move at 1000 ms, now 4600 ms, panel hidden: 3600 > 3500, so the look is idle.
    const bool idle = clock_.idleAt(now_(), panelHidden());
    // Fades start only when the state changes, not on every frame.
    if (idle != idle_) {
        idle_ = idle;
        fadeOverlays(idle);
    }
}

void Immersive::fadeOverlays(bool out) {
    if (!window_) return;
    for (const char* id : IDLE_OVERLAYS) {
        for (QWidget* w : window_->findChildren<QWidget*>(id)) {
            auto* fx = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
            if (w->graphicsEffect() && (!fx || fx->objectName() != "idlefade")) continue;  // another's effect
            if (!fx) {
                fx = new QGraphicsOpacityEffect(w);
                fx->setObjectName("idlefade");
                fx->setOpacity(1);
                w->setGraphicsEffect(fx);
            }
            // The old fade is stopped and the new one has no start value, so a reversal continues
            // from the current opacity.
            for (auto* running : fx->findChildren<QPropertyAnimation*>()) running->stop();
            auto* anim = new QPropertyAnimation(fx, "opacity", fx);
            anim->setDuration(IDLE_FADE_MS);
            anim->setEndValue(out ? 0.0 : 1.0);
            anim->start(QAbstractAnimation::DeleteWhenStopped);
            // Faded overlays let clicks through to the sky beneath.
            w->setAttribute(Qt::WA_TransparentForMouseEvents, out);
        }
    }
}

// Always returns false, so the event still reaches its target; while idle, tick runs at once so
// the overlays return without waiting for the next frame.
bool Immersive::eventFilter(QObject*, QEvent* ev) {
    switch (ev->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        clock_.moved(now_());
        if (idle_) tick();
        break;
    default: break;
    }
    return false;
}

} // namespace caelora
