/*
 * The Find box in the quick bar: a line edit whose text is looked up in a lazily built FindIndex,
 * a list of up to eight hits, and a note for no match or for where the chosen object stands. Keys
 * typed into the field are caught by the panel's event filter to move the highlight, choose it or
 * close the list. Choosing computes a sky frame for the moment shown, aims with findAim and turns
 * the view, through the glide of Skies to Visit when installed. installFind also adds a
 * window-wide Ctrl+F shortcut and a place in the Escape chain.
 */
#include "panels/find/find_panel.h"

#include "panels/layout/immersive.h"
#include "panels/skies/skies_panel.h"

#include "app/keys.h"
#include "app/main_window.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "sky/find_aim.h"
#include "sky/frame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace caelora {

namespace {

// Both the search limit and the list's maximum height, at 24 pixels a row.
constexpr std::size_t MAX_HITS = 8;

QString rowText(const FindHit& h) {
    QString s = QString::fromStdString(h.label);
    if (!h.detail.empty()) s += QStringLiteral(" · ") + QString::fromStdString(h.detail);
    return s;
}

// Ctrl+F anywhere in the window, whatever has the focus.
class FindShortcut : public QObject {
public:
    FindShortcut(QWidget* window, std::function<void()> onFind)
        : QObject(window), window_(window), onFind_(std::move(onFind)) {
        // Filtering the whole application sees key presses before the focused widget does; presses
        // in other windows are let through.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress || !obj->isWidgetType()) return false;
        if (static_cast<QWidget*>(obj)->window() != window_) return false;
        // Only the Find key sequence is consumed; every other key passes on.
        if (!static_cast<QKeyEvent*>(ev)->matches(QKeySequence::Find)) return false;
        onFind_();
        return true;
    }

private:
    QWidget* window_;
    std::function<void()> onFind_;
};

} // namespace

FindPanel::FindPanel(ViewModel& vm, const Catalogue& cat, std::vector<StarDesignation> designations, QVBoxLayout* box,
                     Glide glide, QObject* parent)
    : QObject(parent), vm_(vm), cat_(cat), designations_(std::move(designations)), glide_(std::move(glide)) {
    field_ = new QLineEdit;
    field_->setObjectName("find");
    field_->setPlaceholderText(FIND_PLACEHOLDER);
    field_->setClearButtonEnabled(true);
    field_->setMaxLength(FIND_MAX_CHARS);
    field_->setToolTip("Part of a name: a star (Vega, α Lyr, alpha Lyr, 3 Lyr), a figure or constellation, the Sun, "
                       "the Moon or a planet. Up and Down choose, Enter turns the view there, Escape closes the list.");
    box->addWidget(field_);
    list_ = new QListWidget;
    list_->setObjectName("findres");
    list_->setFocusPolicy(Qt::NoFocus);  // the highlight is moved from the field
    list_->setMaximumHeight(static_cast<int>(MAX_HITS) * 24);
    list_->hide();
    box->addWidget(list_);
    note_ = new QLabel;
    note_->setObjectName("findnote");
    note_->setWordWrap(true);
    note_->hide();
    box->addWidget(note_);

    field_->installEventFilter(this);
    field_->setProperty(OWN_ESCAPE, true);  // the list closes before the field is left
    connect(field_, &QLineEdit::textChanged, this, &FindPanel::onTextChanged);
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        const int i = list_->row(it);
        if (i >= 0 && static_cast<std::size_t>(i) < hits_.size()) choose(hits_[static_cast<std::size_t>(i)]);
    });
}

const FindIndex& FindPanel::index() {
    // The index is built on the first search, not when the panel is made.
    if (!index_) index_ = std::make_unique<FindIndex>(cat_, designations_);
    return *index_;
}

void FindPanel::onTextChanged() {
    const QString q = field_->text().trimmed();
    // Whitespace-only text clears the hits without searching.
    hits_ = q.isEmpty() ? std::vector<FindHit>{} : index().search(q.toStdString(), MAX_HITS);
    list_->clear();
    for (const FindHit& h : hits_) list_->addItem(rowText(h));
    list_->setVisible(!hits_.empty());
    // The first hit is highlighted, so Enter right after typing chooses it.
    if (!hits_.empty()) list_->setCurrentRow(0);
    note_->setText(q.isEmpty() || !hits_.empty() ? QString() : QString(FIND_NO_MATCH));
    note_->setVisible(!note_->text().isEmpty());
}

void FindPanel::moveHighlight(int by) {
    const int n = static_cast<int>(hits_.size());
    if (n == 0) return;
    // Wraps both ways: with 5 hits, Up from row 0 gives ((0 − 1) % 5 + 5) % 5 = 4, and Down from
    // row 4 gives 0.
    list_->setCurrentRow(((list_->currentRow() + by) % n + n) % n);
}

void FindPanel::chooseHighlighted() {
    const int i = list_->currentRow();
    if (list_->isVisible() && i >= 0 && static_cast<std::size_t>(i) < hits_.size())
        choose(hits_[static_cast<std::size_t>(i)]);
}

void FindPanel::choose(const FindHit& hit) {
    // A star is told by its proper name when it has one, however it was found.
    std::string name = hit.label;
    if (hit.target.kind == FindKind::star)
        if (const std::string_view n = cat_.anyNameOf(hit.target.id); !n.empty()) name = n;
    {
        // The blocker keeps setText from emitting textChanged, which would search again and reopen
        // the list.
        const QSignalBlocker quiet(field_);
        field_->setText(QString::fromStdString(hit.label));
    }
    hits_.clear();
    list_->clear();
    list_->hide();

    // Where it stands at the moment shown.
    if (buffers_.hor.size() != 3 * static_cast<std::size_t>(std::max(cat_.starCount, 0)))
        buffers_ = FrameBuffers(static_cast<std::size_t>(std::max(cat_.starCount, 0)));
    // buffers_ are rebuilt above only when their size no longer matches three values per star, and
    // are reused between choices otherwise.
    const SkyFrame fr = computeFrame(vm_.state(), cat_.starSet, buffers_);
    const FindAim aim = findAim(hit.target, name, cat_, fr, buffers_, vm_.state());
    note_->setText(QString::fromStdString(aim.note));
    note_->setVisible(!aim.note.empty());
    // The answer is read under its field, not below the panel's edge: the note comes into view,
    // then the field above it.
    SidePanel::reveal(note_);
    SidePanel::reveal(field_);
    if (!aim.up) return;  // never turn underground
    // The altitude is clamped into 0..90 before it is handed to setLook.
    const double az = aim.az, alt = std::clamp(aim.alt, 0.0, 90.0);
    auto turn = [this, az, alt] {
        // The diagram views show no sky to turn: the camera does.
        if (isDiagram(vm_.state().proj)) vm_.setProj(Proj::camera);
        vm_.setLook(az, alt);
        vm_.syncControls(false);
    };
    if (glide_) glide_(turn);
    else turn();
}

bool FindPanel::closeList() {
    // false when the list is already hidden, so the field's Escape goes on to leaving the field.
    if (!list_->isVisible()) return false;
    list_->hide();
    return true;
}

void FindPanel::focusField() {
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
}

// Only key presses on the field are handled; returning true consumes Up, Down, Enter and Escape
// before the line edit sees them.
bool FindPanel::eventFilter(QObject* obj, QEvent* ev) {
    if (obj != field_ || ev->type() != QEvent::KeyPress) return false;
    switch (static_cast<QKeyEvent*>(ev)->key()) {
    case Qt::Key_Down: moveHighlight(1); return true;
    case Qt::Key_Up: moveHighlight(-1); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: chooseHighlighted(); return true;
    case Qt::Key_Escape:
        // The list first; with it closed, Escape leaves the field.
        if (!closeList()) {
            if (leave) leave();
            else field_->clearFocus();
        }
        return true;
    default: return false;
    }
}

void installFind(SkyApp& app) {
    Services& services = app.services();
    // The Skies panel is looked up on each turn, so one provided after Find is installed is still
    // used.
    auto glide = [&services](const std::function<void()>& turn) {
        if (auto* skies = services.find<SkiesPanel>()) skies->glide(turn);
        else turn();
    };
    auto* find = new FindPanel(app.vm(), app.catalogue(), embeddedDesignations(app.catalogue().starCount),
                               app.panel().slot("quickbar"), glide, &app.window());
    find->setObjectName("findpanel");
    // leave hands the focus to the sky; without it, Escape only clears the field's focus.
    find->leave = [&app] { app.handFocusToSky(); };
    new FindShortcut(&app.window(), [&services, find] {
        // A hidden panel comes back first (the layout's immersive view).
        if (auto* imm = services.find<Immersive>(); imm && imm->panelHidden()) imm->togglePanel();
        find->focusField();
    });
    // Escape with the focus elsewhere (the sky) closes the list before the cards under it.
    app.keys().escape.add(order::card, [find] { return find->closeList(); });
    services.provide(find);
}

} // namespace caelora
