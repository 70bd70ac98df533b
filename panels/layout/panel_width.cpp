/*
 * Keeps the side panel's width in layout pixels and writes it, times scale_, into the splitter's
 * first two sizes. chosen_ remembers the width asked for, so a resize can reapply it under the new
 * window bound; width_ is what that bound allowed. An application-wide event filter handles the
 * splitter's resizes and the handle's mouse and key input. setPanelWidth() is the single path that
 * asks for a relayout and, when told to, saves the width under "panelw".
 */
#include "panels/layout/panel_width.h"

#include "app/calm_store.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSplitter>

#include <algorithm>
#include <cmath>

namespace caelora {

int applyPanelWidth(double w, double windowWidthLayout) {
    // Examples: a 900-wide window gives hi = min(560, 450) = 450, so 500 becomes 450. A 400-wide
    // window gives hi = 200, and the 260 minimum wins.
    const double hi = std::min<double>(PANEL_MAX, windowWidthLayout * 0.5);
    return static_cast<int>(std::lround(std::max<double>(PANEL_MIN, std::min(w, hi))));
}

int storedPanelWidth(const CalmStore* store) {
    if (!store) return PANEL_DEFAULT;
    const auto v = store->get("panelw");
    if (!v) return PANEL_DEFAULT;
    bool ok = false;
    // Text that is not a number, or a non-finite value, gives the default. The stored number is
    // not clamped here; apply() clamps it.
    const double w = QString::fromStdString(*v).trimmed().toDouble(&ok);
    return ok && std::isfinite(w) ? static_cast<int>(std::lround(w)) : PANEL_DEFAULT;
}

PanelWidth::PanelWidth(QSplitter* splitter, CalmStore* store, QObject* parent)
    : QObject(parent), splitter_(splitter), store_(store) {
    QSplitterHandle* h = handle();
    splitterObj_ = splitter;
    handleObj_ = h;
    h->setObjectName("panelhandle");
    h->setFocusPolicy(Qt::StrongFocus);
    h->setToolTip(PANEL_HANDLE_LABEL);
    h->setAccessibleName(PANEL_HANDLE_LABEL);
    // Application-wide: the arrow keys step the time in an earlier application filter, and this
    // one, installed later, sees them first and keeps them for the focused handle. It also sees
    // the splitter's resizes: the window's width bounds the panel.
    qApp->installEventFilter(this);
}

QSplitterHandle* PanelWidth::handle() const { return splitter_->handle(1); }

// Window pixels divided by the interface scale; for example, 2560 at scale 2 gives 1280 layout
// pixels.
double PanelWidth::windowWidthLayout() const { return splitter_->window()->width() / scale_; }

int PanelWidth::apply(double w) {
    chosen_ = w;
    // Without a splitter only chosen_ is updated, and the last applied width is returned.
    if (!splitter_) return width_;
    width_ = applyPanelWidth(w, windowWidthLayout());
    QList<int> sizes = splitter_->sizes();
    if (sizes.size() >= 2) {
        // The two panes keep their total, so the stage gets whatever the panel gives up. For
        // example, a total of 1200 with 340 at scale 2 sets 680 and 520.
        const int total = sizes[0] + sizes[1];
        const int px = static_cast<int>(std::lround(width_ * scale_));
        sizes[0] = px;
        sizes[1] = std::max(0, total - px);
        splitter_->setSizes(sizes);
    }
    return width_;
}

void PanelWidth::setPanelWidth(double w, bool save) {
    apply(w);
    if (relayout) relayout();
    if (save && store_) store_->set("panelw", std::to_string(width_));
}

bool PanelWidth::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == nullptr) return false;
    if (obj == splitterObj_.data()) {
        // Resizes reapply chosen_, not width_, so narrowing the window and widening it again
        // restores the width asked for. The event is not consumed.
        if (ev->type() == QEvent::Resize) apply(chosen_);
        return false;
    }
    if (obj != handleObj_.data()) return false;
    switch (ev->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(ev);
        // Every mouse event on the handle is consumed, so the splitter's own dragging never runs,
        // and only a left press starts this one.
        if (m->button() != Qt::LeftButton) return true;
        dragging_ = true;
        handle()->setFocus(Qt::MouseFocusReason);
        return true;
    }
    case QEvent::MouseMove: {
        if (!dragging_) return true;
        auto* m = static_cast<QMouseEvent*>(ev);
        // The pointer's x is taken relative to the splitter in window pixels, then divided by the
        // scale. Saving waits until release.
        const double x = splitter_->mapFromGlobal(m->globalPosition()).x();
        setPanelWidth(x / scale_, false);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (dragging_) {
            dragging_ = false;
            setPanelWidth(width_, true);  // the width reached, not the pointer's overshoot
        }
        return true;
    case QEvent::MouseButtonDblClick:
        dragging_ = false;
        setPanelWidth(PANEL_DEFAULT, true);
        return true;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(ev);
        // Only Left, Right and Home are consumed. Any other key returns false and reaches later
        // handlers.
        if (k->key() == Qt::Key_Left) setPanelWidth(width_ - PANEL_KEY_STEP, true);
        else if (k->key() == Qt::Key_Right) setPanelWidth(width_ + PANEL_KEY_STEP, true);
        else if (k->key() == Qt::Key_Home) setPanelWidth(PANEL_DEFAULT, true);
        else return false;
        return true;
    }
    default: return false;
    }
}

} // namespace caelora
