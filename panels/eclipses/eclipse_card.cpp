/*
 * A framed rich-text card with a close button, shown over its parent widget, the stage. showHtml
 * sets the text, then sizes and places the card at the stage's top right and raises it. dismiss
 * hides it and reports whether it was showing. The card filters its stage's events, so a press on
 * the stage dismisses it and a resize of the stage re-places it while it is visible.
 */
#include "panels/eclipses/eclipse_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace caelora {

EclipseCard::EclipseCard(QWidget* stage) : QFrame(stage) {
    setObjectName("eclcard");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("#eclcard{background:rgba(12,16,30,235);border:1px solid #7a4a3a;border-radius:10px;}"
                  "#eclcard QLabel{color:#c9d1e6;}"
                  "#eclcard QToolButton{color:#c9d1e6;border:none;font-size:16px;}");
    setFixedWidth(WIDTH);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(12, 8, 6, 10);
    text_ = new QLabel(this);
    text_->setObjectName("ecltext");
    text_->setTextFormat(Qt::RichText);
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lay->addWidget(text_, 1);
    close_ = new QToolButton(this);
    close_->setObjectName("eclclose");
    close_->setText("×");
    close_->setToolTip("Close");
    close_->setCursor(Qt::PointingHandCursor);
    lay->addWidget(close_, 0, Qt::AlignTop);
    connect(close_, &QToolButton::clicked, this, &EclipseCard::dismiss);
    // Without a stage no filter is installed, and place returns early, so the card is neither
    // sized nor dismissed by the parent.
    if (stage) stage->installEventFilter(this);
    hide();
}

void EclipseCard::showHtml(const QString& html) {
    text_->setText(html);
    place();
    show();
    raise();
}

QString EclipseCard::text() const { return text_->text(); }

void EclipseCard::place() {
    const QWidget* stage = parentWidget();
    if (!stage) return;
    // As tall as the text needs at the card's width, within the stage.
    const int h = std::min(heightForWidth(WIDTH) > 0 ? heightForWidth(WIDTH) : sizeHint().height(),
                           std::max(120, stage->height() - 2 * MARGIN - 40));
    resize(WIDTH, h);
    // Pinned 40 pixels down; on a stage narrower than WIDTH plus two margins the left margin wins
    // and the card overhangs the right edge.
    move(std::max(MARGIN, stage->width() - WIDTH - MARGIN), 40);
}

bool EclipseCard::dismiss() {
    const bool shown = isVisible();
    hide();
    return shown;
}

bool EclipseCard::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == parentWidget()) {
        if (ev->type() == QEvent::MouseButtonPress && isVisible()) dismiss();
        if (ev->type() == QEvent::Resize && isVisible()) place();
    }
    // Events are only watched, never consumed, so the press still reaches the stage.
    return false;
}

} // namespace caelora
