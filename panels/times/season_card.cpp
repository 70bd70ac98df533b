/*
 * Shows one season row as a rich-text card floating over the sky widget, which is its parent.
 * setSeason fills and resizes it, placeBelow positions it inside the stage, and showCard raises
 * it. A pinned_ flag decides hiding: leaving the card hides it only when unpinned, togglePin flips
 * the flag and shows or hides, and dismiss always unpins and hides. The card filters its stage's
 * events, so a press on the sky dismisses it.
 */
#include "panels/times/season_card.h"

#include "data/calendar_texts.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace caelora {

namespace {
// Every catalogue text is HTML-escaped before it goes into the rich-text label.
QString esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped(); }
} // namespace

SeasonCard::SeasonCard(QWidget* stage) : QFrame(stage) {
    setObjectName("seasoncard");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("#seasoncard{background:rgba(12,16,30,230);border:1px solid #6b5a2e;border-radius:10px;}"
                  "#seasoncard QLabel{color:#c9d1e6;}");
    setFixedWidth(WIDTH);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 8, 12, 10);
    text_ = new QLabel(this);
    text_->setObjectName("seasontext");
    text_->setTextFormat(Qt::RichText);
    text_->setWordWrap(true);
    lay->addWidget(text_);
    // Watching the stage lets eventFilter see presses on the sky outside the card.
    if (stage) stage->installEventFilter(this);
    hide();
}

void SeasonCard::setSeason(const SeasonRow& row, const QString& closing) {
    QString html = "<b>" + esc(row.month) + "</b><span style=\"color:#8f9ab8\"> · about " + esc(row.approx) +
                   "</span><p>" + esc(row.line) + "</p>";
    QStringList refs;
    // The Scripture paragraph is written even for an empty list, whereas "Also" appears only when
    // there are other notes.
    for (const std::string& r : row.scripture) refs << esc(r);
    html += "<p><span style=\"color:#f2c264\">Scripture</span> " + refs.join("; ") + "</p>";
    if (!row.other.empty()) {
        html += "<p><span style=\"color:#f2c264\">Also</span></p><ul style=\"margin-left:-20px\">";
        for (const std::string& o : row.other) html += "<li>" + esc(o) + "</li>";
        html += "</ul>";
    }
    html += "<p style=\"color:#8f9ab8\">" + closing.toHtmlEscaped() + "</p>";
    text_->setText(html);
    // Lets the fixed-width card take the height of its new text.
    adjustSize();
}

void SeasonCard::placeBelow(QPoint at) {
    const QWidget* stage = parentWidget();
    if (!stage) return;
    adjustSize();
    // x is clamped between MARGIN and the stage width minus the card and MARGIN. std::max keeps
    // that upper bound from falling below MARGIN on a stage narrower than the card: a 250-wide
    // stage with the 300-wide card gives max(8, -58) = 8.
    const int x = std::clamp(at.x(), MARGIN, std::max(MARGIN, stage->width() - width() - MARGIN));
    move(x, at.y() + 6);
}

void SeasonCard::showCard() {
    show();
    raise();
}

void SeasonCard::hideUnlessPinned() {
    // The card stays while the pointer is still over it.
    if (!pinned_ && !underMouse()) hide();
}

void SeasonCard::togglePin() {
    if (pinned_) {
        pinned_ = false;
        hide();
        return;
    }
    pinned_ = true;
    showCard();
}

bool SeasonCard::dismiss() {
    // Reports the visibility before hiding, so Escape can tell whether it consumed the key.
    const bool shown = isVisible();
    pinned_ = false;
    hide();
    return shown;
}

bool SeasonCard::eventFilter(QObject* obj, QEvent* ev) {
    // A press on the sky outside the card unpins and hides it.
    if (obj == parentWidget() && ev->type() == QEvent::MouseButtonPress && isVisible()) dismiss();
    // Always false, so the press still reaches the sky after the card is dismissed.
    return false;
}

void SeasonCard::leaveEvent(QEvent*) { hideUnlessPinned(); }

} // namespace caelora
