/*
 * Draws a dimmed backdrop over the whole parent page and centres a card on it holding a title row
 * with the translation and close buttons, a meta line, a rich-text body and previous/next buttons.
 * The buttons only emit closeRequested, transRequested or stepRequested(-1 or +1); the owner
 * answers by calling showPage or showMessage. open() sizes the window to the page and centres the
 * card, and an event filter on the page repeats that sizing on each resize while the window is
 * visible. Key, mouse and Tab handling keep input inside the window while it is shown.
 */
#include "panels/reader/chapter_window.h"

#include "panels/reader/chapter_html.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <QVBoxLayout>

namespace caelora {

namespace {
// Upper bound on the card's width in pixels; narrower pages get a narrower card, never below 200.
constexpr int CARD_MAX_W = 720;
constexpr int SCROLL_MARGIN = 24;  // the highlighted verse stands this far below the top

// Makes a card button with an object name for styling and lookup; auto-default is off so it does
// not become a dialog's default button.
QPushButton* button(const QString& text, const char* id, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(id);
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}
} // namespace

ChapterWindow::ChapterWindow(QWidget* page) : QWidget(page) {
    setObjectName("chapter");
    // Mouse events the window does not use stop here instead of reaching the page underneath.
    setAttribute(Qt::WA_NoMousePropagation);
    setAccessibleName(QStringLiteral("Bible chapter"));
    card_ = new QWidget(this);
    card_->setObjectName("chcard");
    card_->setAttribute(Qt::WA_StyledBackground);
    card_->setStyleSheet(
        "#chcard{background:#0d1220;border:1px solid #2b3552;border-radius:12px;}"
        "#chtitle{color:#e8ecf8;font-size:18px;font-weight:600;}"
        "#chmeta{color:#8f9ab8;font-size:11px;}"
        "#chbody{background:transparent;border:none;color:#d8dcea;font-size:14px;}");
    auto* lay = new QVBoxLayout(card_);
    lay->setContentsMargins(18, 14, 18, 14);
    lay->setSpacing(8);

    auto* head = new QHBoxLayout;
    title_ = new QLabel(card_);
    title_->setObjectName("chtitle");
    trans_ = button(QString(), "chtrans", card_);
    close_ = button(QStringLiteral("\u2715"), "chclose", card_);
    close_->setToolTip(QStringLiteral("Close"));
    close_->setAccessibleName(QStringLiteral("Close"));
    head->addWidget(title_, 1);
    head->addWidget(trans_);
    head->addWidget(close_);
    lay->addLayout(head);

    meta_ = new QLabel(card_);
    meta_->setObjectName("chmeta");
    meta_->setWordWrap(true);
    lay->addWidget(meta_);

    body_ = new QTextBrowser(card_);
    body_->setObjectName("chbody");
    body_->setOpenLinks(false);
    body_->setFocusPolicy(Qt::StrongFocus);
    body_->setTabChangesFocus(true);
    lay->addWidget(body_, 1);

    auto* foot = new QHBoxLayout;
    prev_ = button(QStringLiteral("\u2190 Previous"), "chprev", card_);
    next_ = button(QStringLiteral("Next \u2192"), "chnext", card_);
    foot->addWidget(prev_);
    foot->addStretch(1);
    foot->addWidget(next_);
    lay->addLayout(foot);

    connect(close_, &QPushButton::clicked, this, &ChapterWindow::closeRequested);
    connect(trans_, &QPushButton::clicked, this, &ChapterWindow::transRequested);
    connect(prev_, &QPushButton::clicked, this, [this] { emit stepRequested(-1); });
    connect(next_, &QPushButton::clicked, this, [this] { emit stepRequested(+1); });

    // Lets eventFilter see the page's resizes, so the backdrop keeps covering it.
    page->installEventFilter(this);
    hide();
}

void ChapterWindow::open() {
    QWidget* page = parentWidget();
    setGeometry(page->rect());
    // Card size from the page size. For a 1000 x 700 page: w = min(720, max(200, 952)) = 720 and h
    // = max(200, 636) = 636, placed at (140, 32).
    const int w = std::min(CARD_MAX_W, std::max(200, width() - 48));
    const int h = std::max(200, height() - 64);
    card_->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
    show();
    raise();
    // Starting on the close button puts the keyboard inside the window at once, so
    // focusNextPrevChild and keyPressEvent can hold it there.
    close_->setFocus(Qt::OtherFocusReason);
}

void ChapterWindow::showPage(const ChapterPage& page) {
    title_->setText(page.title);
    meta_->setText(page.meta);
    trans_->setText(page.transLabel);
    trans_->setToolTip(page.transHint);
    body_->setHtml(page.body);
    // Both step buttons are enabled again on every page shown.
    prev_->setEnabled(true);
    next_->setEnabled(true);
    // Settles the layout first, so the body viewport has its final width before scrollToAnchor
    // lays the document out at that width; at a stale width the line offsets would be wrong.
    if (card_->layout()) card_->layout()->activate();
    if (page.scrollTo.isEmpty()) body_->verticalScrollBar()->setValue(0);
    else scrollToAnchor(page.scrollTo);
}

void ChapterWindow::showMessage(const QString& title, const QString& text) {
    title_->setText(title);
    body_->setPlainText(text);
    body_->verticalScrollBar()->setValue(0);
}

void ChapterWindow::scrollToAnchor(const QString& name) {
    QTextDocument* doc = body_->document();
    // Forces layout at the viewport width so block and line positions match what is drawn.
    doc->setTextWidth(body_->viewport()->width());
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Only a fragment whose character format names this anchor counts; the first one found
            // wins.
            if (!f.isValid() || !f.charFormat().anchorNames().contains(name)) continue;
            const QRectF r = doc->documentLayout()->blockBoundingRect(b);
            double y = r.top();
            if (const QTextLayout* tl = b.layout()) {
                // The anchor's line inside its block: the block's top plus the line's y gives the
                // anchor's height in the document.
                const QTextLine line = tl->lineForTextPosition(f.position() - b.position());
                if (line.isValid()) y += line.y();
            }
            // Leaves SCROLL_MARGIN pixels above the anchor, never below 0. A block at 400 with the
            // line at 36 gives 436 - 24 = 412.
            body_->verticalScrollBar()->setValue(std::max(0, static_cast<int>(y) - SCROLL_MARGIN));
            return;
        }
    }
    // No fragment carries the name: the body starts at the top.
    body_->verticalScrollBar()->setValue(0);
}

bool ChapterWindow::eventFilter(QObject* obj, QEvent* ev) {
    // Same sizing as open(), only while shown; a hidden window is resized when opened.
    if (obj == parentWidget() && ev->type() == QEvent::Resize && isVisible()) {
        setGeometry(parentWidget()->rect());
        const int w = std::min(CARD_MAX_W, std::max(200, width() - 48));
        const int h = std::max(200, height() - 64);
        card_->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
    }
    // The event is not consumed, so the page still handles its own resize.
    return QWidget::eventFilter(obj, ev);
}

void ChapterWindow::mousePressEvent(QMouseEvent* e) {
    // A press on the backdrop, outside the card, closes the window.
    if (!card_->geometry().contains(e->position().toPoint())) emit closeRequested();
    // Accepted either way, so nothing behind the window reacts to the press.
    e->accept();
}

void ChapterWindow::keyPressEvent(QKeyEvent* e) {
    // The text keeps the keys it uses; Escape reaches here from anywhere inside.
    if (e->key() == Qt::Key_Escape) {
        emit closeRequested();
        e->accept();
        return;
    }
    // Every other key is swallowed, including ones the body passes up unused.
    e->accept();  // modal: nothing behind the window sees a key
}

bool ChapterWindow::focusNextPrevChild(bool next) {
    // Modal: Tab cycles through the window's own controls and never leaves it.
    QWidget* from = QApplication::focusWidget();
    // Focus outside the window (or none) is pulled back to the close button.
    if (!from || !isAncestorOf(from)) {
        close_->setFocus(Qt::TabFocusReason);
        return true;
    }
    QWidget* w = from;
    do {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
    } while (w != from && !(isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)));
    w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Returning true stops Qt from moving the focus on its own.
    return true;
}

void ChapterWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A translucent dark fill (alpha 170 of 255) dims the page while the card, a child widget,
    // paints on top.
    p.fillRect(rect(), QColor(3, 5, 10, 170));
}

} // namespace caelora
