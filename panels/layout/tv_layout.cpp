/*
 * Switches the TV layout by setting the window's font to a scaled copy of its font at
 * construction, and hands the scale to onScale. Because the base font is kept unchanged, repeated
 * scaling never compounds. The Screen list's second entry means on. While on, a resize of the
 * window recomputes the scale.
 */
#include "panels/layout/tv_layout.h"

#include "app/calm_store.h"

#include <QComboBox>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace caelora {

double tvScale(double windowW, double windowH) {
    // Examples: 1920×1080 gives 1.5; 1280×720 gives 1.0, raised to 1.4; 3840×2160 gives 3.
    return std::max(1.4, std::min(3.0, std::min(windowW / 1280, windowH / 720)));
}

TvLayout::TvLayout(QWidget* window, QComboBox* list, CalmStore* store, QObject* parent)
    : QObject(parent), window_(window), list_(list), store_(store), baseFont_(window->font()) {
    if (list_) {
        list_->setObjectName("tvmode");
        list_->setToolTip(TV_HINT);
        list_->addItem("Normal", "normal");
        list_->addItem("TV (large)", "tv");
        connect(list_, &QComboBox::activated, this, [this](int i) { setTV(i == 1, true); });
    }
    window_->installEventFilter(this);
}

void TvLayout::setTV(bool on, bool save, bool first) {
    on_ = on;
    scale_ = on ? tvScale(window_->width(), window_->height()) : 1.0;
    QFont f = baseFont_;
    // Uses the point size when the base font has one, else the pixel size rounded to nearest.
    if (baseFont_.pointSizeF() > 0) f.setPointSizeF(baseFont_.pointSizeF() * scale_);
    else if (baseFont_.pixelSize() > 0) f.setPixelSize(static_cast<int>(baseFont_.pixelSize() * scale_ + 0.5));
    window_->setFont(f);
    if (list_) list_->setCurrentIndex(on ? 1 : 0);
    if (save && store_) store_->set("tv", on ? "1" : "0");
    if (onScale) onScale(scale_, first);
}

void TvLayout::start(bool tvOption) {
    // Only a stored "1" counts as on.
    const bool stored = store_ && store_->get("tv") == std::optional<std::string>("1");
    setTV(tvOption || stored, false, true);
}

bool TvLayout::eventFilter(QObject* obj, QEvent* ev) {
    // A resize while on recomputes the scale without storing it.
    if (obj == window_ && ev->type() == QEvent::Resize && on_) {
        const double k = tvScale(window_->width(), window_->height());
        // Calls setTV() only when the scale really changed, and never saves.
        if (k != scale_) setTV(true, false);
    }
    return false;
}

} // namespace caelora
