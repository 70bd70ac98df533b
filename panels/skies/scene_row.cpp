/*
 * Builds the clickable rows and group headings of the scene list and makes rows answer the
 * keyboard. Each row reports its key through activated. It does so on a left click released inside
 * it or, while it has focus, on Enter or Space. Those keys are caught by one application-wide
 * filter, which the first row's construction installs.
 */
#include "panels/skies/scene_row.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace caelora {

namespace {

// The transport keys are taken application-wide (Space is Play); a focused row keeps Enter and
// Space for itself. Installed after the transport filter, so it sees the keys first.
class RowKeys : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress) return false;
        // Events of every object pass through here. Only a row is handled, and a row receives a
        // key only while it holds focus; keys with Control, Alt or Meta go on untouched.
        auto* row = qobject_cast<SceneRow*>(obj);
        const auto* k = static_cast<QKeyEvent*>(ev);
        if (!row || k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        if (k->key() != Qt::Key_Space && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
        emit row->activated(row->key());
        // Returning true consumes the key, so the transport never sees this Space.
        return true;
    }
};

void installRowKeys() {
    // The static is initialised once, so every later row reuses the same filter; parented to the
    // application, it lives as long as the application does.
    static RowKeys* keys = [] {
        auto* f = new RowKeys;
        f->setParent(qApp);
        qApp->installEventFilter(f);
        return f;
    }();
    (void)keys;
}

QLabel* plain(const QString& text, const char* id) {
    auto* l = new QLabel(text);
    l->setObjectName(id);
    l->setTextFormat(Qt::PlainText);
    return l;
}
} // namespace

SceneRow::SceneRow(const QString& key, const QString& title, const QString& sub, const QString& when,
                   QWidget* parent)
    : QFrame(parent), key_(key) {
    setObjectName("row_" + key);
    setFocusPolicy(Qt::StrongFocus);
    installRowKeys();
    setCursor(Qt::PointingHandCursor);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(6, 4, 6, 4);
    h->setSpacing(6);
    auto* text = new QVBoxLayout;
    text->setSpacing(1);
    auto* t = plain(title, "rowtitle");
    t->setWordWrap(true);
    text->addWidget(t);
    if (!sub.isEmpty()) {
        auto* s = plain(sub, "rowsub");
        s->setWordWrap(true);
        text->addWidget(s);
    }
    h->addLayout(text, 1);
    auto* w = plain(when, "rowwhen");
    h->addWidget(w, 0, Qt::AlignTop);
    tail_ = new QHBoxLayout;
    tail_->setSpacing(2);
    h->addLayout(tail_);
}

void SceneRow::mouseReleaseEvent(QMouseEvent* e) {
    // A press dragged off the row and released outside it does nothing.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit activated(key_);
}

// Style sheets write a namespaced class as caelora--SceneRow; the # selectors match the object
// names given to the labels.
const char* SCENE_ROW_STYLE =
    "caelora--SceneRow{border-radius:6px;}"
    "caelora--SceneRow:hover,caelora--SceneRow:focus{background:rgba(111,168,238,40);}"
    "#rowtitle{color:#e8ecf8;} #rowsub{color:#8f9ab8;font-size:11px;} #rowwhen{color:#9aa6c6;font-size:11px;}"
    "#scengroup{color:#f2c264;font-size:11px;font-weight:600;margin-top:6px;}";

QWidget* sceneGroupHeading(const QString& label) {
    auto* l = new QLabel(label);
    l->setObjectName("scengroup");
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

} // namespace caelora
