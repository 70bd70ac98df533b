/*
 * Provides a dimmed full-window overlay holding one card with a close button and a scrolling body,
 * plus a blurred window grab for its backdrop and a helper that empties a layout. While visible,
 * the overlay re-places its card when its parent window resizes or its body asks for a new layout.
 * open shows, places, scrolls to the top, raises and may animate a rise. close hides, drops the
 * backdrop and emits closed. joinKeys lets Escape close the card and makes the overlay take every
 * key command while it is open.
 */
#include "panels/holds/overlay.h"

#include "app/keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace caelora {

namespace {
// One horizontal and one vertical running-sum box pass over a premultiplied ARGB32 image.
void boxPass(QImage& img, int r) {
    // Each output is the running sum over a window of 2r+1 pixels divided by d. The pixel leaving
    // the window is then subtracted and the next one added. Indices clamp at the edges, so border
    // pixels count several times: with r = 1, the row 0, 30, 60 starts from the sums of 0, 0 and
    // 30 and gives 10.
    const int w = img.width(), h = img.height();
    std::vector<int> acc(4);
    std::vector<QRgb> line(static_cast<std::size_t>(std::max(w, h)));
    auto run = [&](auto get, auto set, int n) {
        // The line is copied first because set writes into the same row or column that get reads.
        for (int i = 0; i < n; ++i) line[static_cast<std::size_t>(i)] = get(i);
        int s[4] = {0, 0, 0, 0};
        auto add = [&](QRgb p, int k) {
            s[0] += k * qAlpha(p);
            s[1] += k * qRed(p);
            s[2] += k * qGreen(p);
            s[3] += k * qBlue(p);
        };
        for (int i = -r; i <= r; ++i) add(line[static_cast<std::size_t>(std::clamp(i, 0, n - 1))], 1);
        const int d = 2 * r + 1;
        for (int i = 0; i < n; ++i) {
            set(i, qRgba(s[1] / d, s[2] / d, s[3] / d, s[0] / d));
            add(line[static_cast<std::size_t>(std::clamp(i - r, 0, n - 1))], -1);
            add(line[static_cast<std::size_t>(std::clamp(i + r + 1, 0, n - 1))], 1);
        }
    };
    // All rows are blurred first, then all columns.
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        run([row](int i) { return row[i]; }, [row](int i, QRgb v) { row[i] = v; }, w);
    }
    for (int x = 0; x < w; ++x)
        run([&img, x](int i) { return reinterpret_cast<const QRgb*>(img.constScanLine(i))[x]; },
            [&img, x](int i, QRgb v) { reinterpret_cast<QRgb*>(img.scanLine(i))[x] = v; }, h);
}
} // namespace

QImage blurredGrab(QWidget* w, double radius) {
    constexpr int DOWN = 4;
    // Rendering at a quarter of the size (at least 1 × 1) makes the blur cheaper; the black fill
    // shows where widgets paint nothing.
    QImage small(std::max(1, w->width() / DOWN), std::max(1, w->height() / DOWN), QImage::Format_ARGB32_Premultiplied);
    small.fill(Qt::black);
    {
        QPainter p(&small);
        p.scale(1.0 / DOWN, 1.0 / DOWN);
        w->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    // The radius is scaled to the small image, rounded and kept at least 1: a radius of 6 gives 6
    // / 4 + 0.5 = 2.0, so 2. Three box passes approximate a Gaussian blur.
    const int r = std::max(1, static_cast<int>(radius / DOWN + 0.5));
    for (int k = 0; k < 3; ++k) boxPass(small, r);
    return small;
}

void clearLayout(QLayout* lay) {
    // takeAt(0) until it returns null empties the layout front to back; a nested layout is emptied
    // recursively before it is deleted.
    while (QLayoutItem* it = lay->takeAt(0)) {
        if (QLayout* l = it->layout()) {
            clearLayout(l);
            delete l;  // the item is the layout itself
            continue;
        }
        if (QWidget* w = it->widget()) {
            // A button may be clearing its own card from its click: let it return first.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete it;
    }
}

Overlay::Overlay(QWidget* window, const QString& id, const QColor& dim, int maxWidth, double topFrac)
    : QWidget(window), dim_(dim), maxWidth_(maxWidth), topFrac_(topFrac) {
    setObjectName(id);
    setAttribute(Qt::WA_NoSystemBackground);
    card_ = new QWidget(this);
    card_->setObjectName(id + "card");
    card_->setAttribute(Qt::WA_StyledBackground);
    card_->setStyleSheet(QString("#%1card{background:#0d1120;border:1px solid #2a3350;border-radius:12px;}").arg(id));
    auto* outer = new QVBoxLayout(card_);
    outer->setContentsMargins(0, 0, 0, 0);
    close_ = new QToolButton(card_);
    close_->setText("✕");
    close_->setAccessibleName("Close");
    close_->setToolTip("Close");
    close_->setAutoRaise(true);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(8, 6, 8, 0);
    top->addStretch(1);
    top->addWidget(close_);
    outer->addLayout(top);
    scroll_ = new QScrollArea(card_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(id + "body");
    body_ = new QVBoxLayout(content);
    body_->setContentsMargins(24, 0, 24, 20);
    body_->setSpacing(10);
    scroll_->setWidget(content);
    content->installEventFilter(this);
    outer->addWidget(scroll_, 1);
    connect(close_, &QToolButton::clicked, this, &Overlay::close);
    window->installEventFilter(this);
    hide();
}

void Overlay::open() {
    // Shown before it is measured: the rows just built are hidden until their card shows, and a
    // hidden row counts for no height.
    show();
    place();
    scroll_->verticalScrollBar()->setValue(0);
    raise();
    if (risePx_ > 0 && riseMs_ > 0 && !(reduceMotion && reduceMotion())) {
        auto* rise = new QPropertyAnimation(card_, "pos", card_);
        rise->setStartValue(card_->pos() + QPoint(0, risePx_));
        rise->setEndValue(card_->pos());
        rise->setDuration(riseMs_);
        rise->setEasingCurve(QEasingCurve::OutCubic);
        rise->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void Overlay::close() {
    if (!isVisible()) return;
    hide();
    backdrop_ = {};
    emit closed();
}

void Overlay::place() {
    QWidget* w = parentWidget();
    setGeometry(0, 0, w->width(), w->height());
    // The card is at most maxWidth_ wide and leaves 16 px on each side: a 500 px window gives 468.
    const int cw = std::min(maxWidth_, w->width() - 32);
    const int maxH = w->height() - 32;
    // Wrapped texts: the content's height at the card's width.
    const int content = body_->hasHeightForWidth() ? body_->totalHeightForWidth(cw) : body_->totalSizeHint().height();
    const int want = close_->sizeHint().height() + 10 + content + 4;
    // A non-negative topFrac_ hangs the card from that fraction of the height; otherwise the card
    // is centred vertically. For example, a height of 800 with 0.06 puts the top at 48 and clamps
    // the height between 120 and 736.
    const int top = topFrac_ >= 0 ? static_cast<int>(w->height() * topFrac_) : 16;
    const int ch = std::clamp(want, 120, topFrac_ >= 0 ? w->height() - top - 16 : maxH);
    const int y = topFrac_ >= 0 ? top : (w->height() - ch) / 2;
    card_->setGeometry((w->width() - cw) / 2, y, cw, ch);
}

void Overlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!backdrop_.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), backdrop_);
    }
    // The dim is always painted over the backdrop, so without a grab only the dim shows.
    p.fillRect(rect(), dim_);
}

void Overlay::mousePressEvent(QMouseEvent* e) {
    // A press outside the card closes it; every press is accepted, so none reaches the window
    // below.
    if (!card_->geometry().contains(e->position().toPoint())) close();
    e->accept();
}

bool Overlay::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == parentWidget() && ev->type() == QEvent::Resize && isVisible()) place();
    // New rows while open (another topic): the card takes their height.
    if (obj == scroll_->widget() && ev->type() == QEvent::LayoutRequest && isVisible()) place();
    return QWidget::eventFilter(obj, ev);
}

void Overlay::joinKeys(KeyFilter& keys, int position) {
    // When closed the handler returns false, so Escape passes on to the next taker.
    keys.escape.add(position, [this] {
        if (!isOpen()) return false;
        close();
        return true;
    });
    // While open, the overlay swallows every command; play clicks the focused button when that
    // button lies inside the overlay.
    keys.commandTakers.add(position, [this](const KeyCommand& cmd) {
        if (!isOpen()) return false;
        if (cmd.action == KeyAction::play) {
            auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            if (b && isAncestorOf(b)) b->animateClick();
        }
        return true;
    });
}

} // namespace caelora
