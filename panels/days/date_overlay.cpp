#include "panels/days/date_overlay.h"

#include "skylib/calendar.h"

#include <QEvent>
#include <QHash>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace caelora {

namespace {

constexpr const char* MONTH3[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int MARGIN = 8;
// The date block's lines that must be in sight: the date, the clock, the place and the biblical date.
constexpr int BLOCK_LINES = 4;

} // namespace

QString dateOverlayHtml(const LocalMinute& m, const QString& hebrewLine) {
    // The Julian calendar before the Gregorian reform of 15 October 1582, as the date block says.
    const bool julian = m.Y < 1582 || (m.Y == 1582 && (m.M < 10 || (m.M == 10 && m.D < 15)));
    const QString date = QStringLiteral("%1 %2 %3")
                             .arg(m.D)
                             .arg(QLatin1String(MONTH3[((m.M - 1) % 12 + 12) % 12]))
                             .arg(QString::fromStdString(sky::fmtYear(m.Y)));
    QString h = QStringLiteral("<b>") + date.toHtmlEscaped() + QStringLiteral("</b> · ") +
                (julian ? QStringLiteral("Julian") : QStringLiteral("Gregorian")) + QStringLiteral(" calendar");
    if (!hebrewLine.isEmpty()) h += QStringLiteral("<br>") + hebrewLine;
    return h;
}

bool dateBlockOutOfSight(const QScrollArea& area, const QWidget& block) {
    const QWidget* view = area.viewport();
    // Visible to the window, not on screen: a picture painted without showing the window asks too.
    if (!area.isVisibleTo(area.window()) || !block.isVisibleTo(area.window()) || view->width() <= 0) return true;
    const int lines = std::min(block.height(), block.fontMetrics().lineSpacing() * BLOCK_LINES);
    const QRect shown(block.mapTo(view, QPoint(0, 0)), QSize(std::max(1, block.width()), std::max(1, lines)));
    return !view->rect().contains(shown);
}

DateOverlay::DateOverlay(QWidget* sky, QScrollArea* panel, QWidget* block, QWidget* anchor)
    : QLabel(sky), panel_(panel), block_(block), anchor_(anchor) {
    setObjectName("dateover");
    setTextFormat(Qt::RichText);
    setAttribute(Qt::WA_TransparentForMouseEvents);  // the sky under it still takes the pointer
    setStyleSheet("QLabel#dateover{background:rgba(10,14,28,200);border:1px solid #2a3350;border-radius:6px;"
                  "color:#e8ecf6;padding:4px 8px}");
    hide();
    sky->installEventFilter(this);
    panel->installEventFilter(this);
    connect(panel->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { refresh(); });
}

void DateOverlay::setMoment(const LocalMinute& m, const QString& hebrewLine) {
    const QString h = dateOverlayHtml(m, hebrewLine);
    if (h != text()) setText(h);
    refresh();
}

void DateOverlay::refresh() {
    const bool show = panel_ && block_ && !text().isEmpty() && dateBlockOutOfSight(*panel_, *block_);
    if (show) place();
    if (show != isVisible()) setVisible(show);
}

void DateOverlay::place() {
    QWidget* sky = parentWidget();
    const int room = std::max(0, sky->width() - 2 * MARGIN);
    const QSize key(room, static_cast<int>(qHash(text())));
    if (key != placedFor_) {
        // On one line where the sky is wide enough, wrapped where it is not.
        setWordWrap(false);
        const QSize one = sizeHint();
        setWordWrap(one.width() > room);
        size_ = one.width() > room ? QSize(room, heightForWidth(room)) : one;
        placedFor_ = key;
    }
    // Right-aligned with the time of the transport bar under the sky, or with the sky's corner.
    int right = sky->width() - MARGIN;
    if (anchor_ && anchor_->isVisible())
        right = sky->mapFromGlobal(anchor_->mapToGlobal(QPoint(anchor_->width(), 0))).x();
    const int x = std::clamp(right - size_.width(), MARGIN, std::max(MARGIN, sky->width() - size_.width() - MARGIN));
    const int bottom = sky->height() - (bottomInset ? bottomInset() : 0) - MARGIN;
    setGeometry(x, bottom - size_.height(), size_.width(), size_.height());
    raise();
}

bool DateOverlay::eventFilter(QObject* obj, QEvent* ev) {
    switch (ev->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (obj == parentWidget() || obj == panel_) refresh();
        break;
    default: break;
    }
    return false;
}

} // namespace caelora
