#include "app/note_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace caelora {

QPoint keepInside(QPoint want, QSize card, QSize area) {
    const int x = std::clamp(want.x(), 0, std::max(0, area.width() - card.width()));
    const int y = std::clamp(want.y(), 0, std::max(0, area.height() - card.height()));
    return {x, y};
}

namespace {
QLabel* textLabel(const char* id, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(id);
    l->setTextFormat(Qt::PlainText);  // texts from the data are never read as markup
    l->setWordWrap(true);
    return l;
}
} // namespace

NoteCard::NoteCard(QWidget* stage) : QWidget(stage) {
    setObjectName("scard");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("#scard{background:rgba(12,16,30,225);border:1px solid #2b3552;border-radius:10px;}"
                  "#scref{color:#9aa6c6;font-size:11px;}"
                  "#sctitle{color:#e8ecf8;font-weight:600;}"
                  "#scstatus{color:#f2c264;border:1px solid #6b5a2e;border-radius:8px;padding:1px 6px;"
                  "font-size:11px;}"
                  "#scnote{color:#c9d1e6;}"
                  "#scnotearea,#scnotearea>QWidget,#scnotearea>QWidget>QWidget{background:transparent;border:none;}");
    setFixedWidth(WIDTH);
    setCursor(Qt::OpenHandCursor);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 8, 8, 10);
    lay->setSpacing(4);
    auto* top = new QHBoxLayout;
    ref_ = textLabel("scref", this);
    top->addWidget(ref_, 1);
    close_ = new QToolButton(this);
    close_->setObjectName("scardx");
    close_->setText("✕");
    close_->setAutoRaise(true);
    close_->setCursor(Qt::ArrowCursor);
    top->addWidget(close_, 0, Qt::AlignTop | Qt::AlignRight);
    lay->addLayout(top);
    title_ = textLabel("sctitle", this);
    lay->addWidget(title_);
    status_ = textLabel("scstatus", this);  // a pill as wide as its text; a long status wraps inside it
    auto* pill = new QHBoxLayout;
    pill->addWidget(status_);
    pill->addStretch(1);
    lay->addLayout(pill);
    noteArea_ = new QScrollArea(this);
    noteArea_->setObjectName("scnotearea");
    noteArea_->setFrameShape(QFrame::NoFrame);
    noteArea_->setWidgetResizable(true);
    noteArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    noteArea_->setFocusPolicy(Qt::NoFocus);
    noteArea_->viewport()->setAutoFillBackground(false);
    note_ = textLabel("scnote", noteArea_);
    note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    noteArea_->setWidget(note_);
    lay->addWidget(noteArea_);

    connect(close_, &QToolButton::clicked, this, &QWidget::hide);
    // The stage's size changes (window resize, panel hidden): stay inside it.
    if (stage) stage->installEventFilter(this);
    hide();
}

QPoint cardPlace(QSize card, QSize area, std::span<const QPointF> avoid) {
    const int w = card.width(), h = card.height(), m = NoteCard::AVOID_MARGIN, name = NoteCard::NAME_ROOM;
    const int right = area.width() - w - NoteCard::EDGE;
    const int bottom = area.height() - h - NoteCard::BOTTOM;
    const QPoint home = NoteCard::HOME;
    // A body's room: its dot with a margin, and its name to the right of it.
    std::vector<QRectF> rooms;
    for (const QPointF& p : avoid) rooms.emplace_back(p.x() - m, p.y() - m, m + name, 2 * m);
    // The corners first; then, in a small stage, beside or above and below each body.
    std::vector<QPoint> tries = {home, {right, home.y()}, {home.x(), bottom}, {right, bottom}};
    std::vector<int> xs = {home.x(), right, area.width() - w}, ys = {home.y(), bottom};
    for (const QRectF& r : rooms) {
        xs.push_back(static_cast<int>(std::ceil(r.right())) + 1);
        xs.push_back(static_cast<int>(std::floor(r.left())) - 1 - w);
        ys.push_back(static_cast<int>(std::ceil(r.bottom())) + 1);
        ys.push_back(static_cast<int>(std::floor(r.top())) - 1 - h);
    }
    std::vector<QPoint> near;
    for (int x : xs)
        for (int y : ys)
            // Inside the stage and below the compass tape.
            if (x >= 0 && x <= area.width() - w && y >= home.y() && y <= std::max(home.y(), bottom)) near.push_back({x, y});
    std::stable_sort(near.begin(), near.end(), [&home](QPoint a, QPoint b) {
        return (a - home).manhattanLength() < (b - home).manhattanLength();
    });
    tries.insert(tries.end(), near.begin(), near.end());

    // The first place that covers no room; failing that, the one covering least of them (the
    // dots count ten times their area: a hidden name is better than a hidden body).
    QPoint best = keepInside(home, card, area);
    double least = -1;
    for (const QPoint& want : tries) {
        const QPoint at = keepInside(want, card, area);
        const QRectF box(QRect(at, card));
        double covered = 0;
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            const QRectF part = box.intersected(rooms[i]);
            covered += part.width() * part.height();
            if (box.contains(avoid[i])) covered += 10.0 * (2 * m) * (2 * m);
        }
        if (covered == 0) return at;
        if (least < 0 || covered < least) {
            least = covered;
            best = at;
        }
    }
    return best;
}

void NoteCard::showCard(const std::optional<SceneCard>& card, std::span<const QPointF> avoid) {
    if (!card) {
        hide();
        return;
    }
    ref_->setText(QString::fromStdString(card->ref));
    ref_->setVisible(!card->ref.empty());
    title_->setText(QString::fromStdString(card->title));
    status_->setText(QString::fromStdString(card->status));
    status_->setVisible(!card->status.empty());
    note_->setText(QString::fromStdString(card->note));
    noteArea_->verticalScrollBar()->setValue(0);
    fit();
    const QSize area = parentWidget() ? parentWidget()->size() : size();
    avoid_.assign(avoid.begin(), avoid.end());
    dragged_ = false;
    move(cardPlace(size(), area, avoid_));
    show();
    raise();
}

void NoteCard::remeasure() {
    // Activating drops the cached heights of the nested rows too (invalidate alone keeps them).
    layout()->invalidate();
    layout()->activate();
}

void NoteCard::fit() {
    ensurePolished();  // the style sheet's fonts and padding, before anything is measured
    QLayout* lay = layout();
    const QMargins m = lay->contentsMargins();
    const int inner = WIDTH - m.left() - m.right();
    // The status pill as wide as its text on one line, at most the card's width (then it wraps);
    // then the note at its full height.
    status_->setWordWrap(false);
    const int oneLine = status_->sizeHint().width();
    status_->setWordWrap(true);
    status_->setFixedWidth(std::min(inner, oneLine));
    noteArea_->setFixedHeight(note_->heightForWidth(inner));
    remeasure();
    const int natural = lay->totalHeightForWidth(WIDTH);

    const int cap = parentWidget() ? static_cast<int>(parentWidget()->height() * MAX_STAGE_SHARE) : natural;
    if (natural > cap) {
        // Keep at least two lines of the note, and let it scroll.
        const int twoLines = 2 * note_->fontMetrics().lineSpacing();
        noteArea_->setFixedHeight(std::max(twoLines, note_->heightForWidth(inner) - (natural - cap)));
        remeasure();
    }
    setFixedSize(WIDTH, lay->totalHeightForWidth(WIDTH));
}

void NoteCard::wheelEvent(QWheelEvent* e) {
    // Past either end of the note (or with nothing to scroll) the turn stops here: the sky
    // under the card does not zoom.
    e->accept();
}

void NoteCard::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    grab_ = e->position().toPoint();
    setCursor(Qt::ClosedHandCursor);
    e->accept();
}

void NoteCard::mouseMoveEvent(QMouseEvent* e) {
    if (!grab_ || !parentWidget()) return;
    const QPoint want = mapToParent(e->position().toPoint()) - *grab_;
    dragged_ = true;
    move(keepInside(want, size(), parentWidget()->size()));
    e->accept();
}

void NoteCard::mouseReleaseEvent(QMouseEvent* e) {
    grab_.reset();
    setCursor(Qt::OpenHandCursor);
    e->accept();
}

bool NoteCard::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == parentWidget() && ev->type() == QEvent::Resize && isVisible()) {
        fit();  // the cap follows the stage
        // A card the user has not moved keeps clear of its bodies at its new height.
        move(dragged_ ? keepInside(pos(), size(), parentWidget()->size())
                      : cardPlace(size(), parentWidget()->size(), avoid_));
    }
    return false;
}

} // namespace caelora
