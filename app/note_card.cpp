#include "app/note_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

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
                  "#scnote{color:#c9d1e6;}");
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
    top->addWidget(close_, 0, Qt::AlignTop);
    lay->addLayout(top);
    title_ = textLabel("sctitle", this);
    lay->addWidget(title_);
    status_ = textLabel("scstatus", this);
    status_->setWordWrap(false);
    lay->addWidget(status_, 0, Qt::AlignLeft);
    note_ = textLabel("scnote", this);
    note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    noteScroll_ = new QScrollArea(this);
    noteScroll_->setObjectName("scnotescroll");
    noteScroll_->setFrameShape(QFrame::NoFrame);
    noteScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    noteScroll_->setWidgetResizable(true);
    noteScroll_->setStyleSheet("#scnotescroll{background:transparent;}");
    noteScroll_->viewport()->setAutoFillBackground(false);
    noteScroll_->setWidget(note_);
    note_->setAutoFillBackground(false);
    lay->addWidget(noteScroll_);

    connect(close_, &QToolButton::clicked, this, &QWidget::hide);
    // The stage's size changes (window resize, panel hidden): stay inside it.
    if (stage) stage->installEventFilter(this);
    hide();
}

void NoteCard::showCard(const std::optional<SceneCard>& card) {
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
    fitNote();
    const QSize area = parentWidget() ? parentWidget()->size() : size();
    move(keepInside(HOME, size(), area));
    show();
    raise();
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
    move(keepInside(want, size(), parentWidget()->size()));
    e->accept();
}

void NoteCard::mouseReleaseEvent(QMouseEvent* e) {
    grab_.reset();
    setCursor(Qt::OpenHandCursor);
    e->accept();
}

void NoteCard::fitNote() {
    // The note's whole height at the card's width; past the card's limit it scrolls.
    const QMargins m = layout()->contentsMargins();
    const int noteWidth = WIDTH - m.left() - m.right() - noteScroll_->verticalScrollBar()->sizeHint().width();
    const int noteH = note_->heightForWidth(noteWidth);
    note_->setFixedWidth(noteWidth);
    noteScroll_->setFixedHeight(0);
    adjustSize();
    const int rest = sizeHint().height();
    const int stageH = parentWidget() ? parentWidget()->height() - HOME.y() - 8 : MAX_HEIGHT;
    const int limit = std::max(rest + 60, std::min(MAX_HEIGHT, stageH));
    noteScroll_->setFixedHeight(std::max(0, std::min(noteH, limit - rest)));
    noteScroll_->verticalScrollBar()->setValue(0);
    adjustSize();
}

bool NoteCard::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == parentWidget() && ev->type() == QEvent::Resize && isVisible())
        move(keepInside(pos(), size(), parentWidget()->size()));
    return false;
}

} // namespace caelora
