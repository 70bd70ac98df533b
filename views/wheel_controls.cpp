/*
 * Builds the Wheel's rows in the panel slot "wheelrows" and keeps them in step with the settings
 * store and the view model. The constructor makes the two choices, five tick boxes read from the
 * store, and the hidden ghost cycle and direction rows. Each change stores its value where one is
 * kept and marks the view model dirty so the Wheel is drawn again. settings() reads the widgets
 * back into a WheelSettings when asked. syncGhostUI runs at construction and on every
 * syncRequested: it fills the cycle list once from the ghost menu and shows the cycle rows only
 * for the Wheel with the ghost ticked.
 */
#include "views/wheel_controls.h"

#include "app/calm_store.h"
#include "app/flow_layout.h"
#include "app/side_panel.h"
#include "app/view_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace caelora {

namespace {

// A captioned row: the list under its caption, so that its long choices have the panel's width.
QWidget* row(QLayout* box, const char* id, const QString& caption, QWidget* field) {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("row_") + QLatin1String(id));
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    if (!caption.isEmpty()) {
        auto* l = new QLabel(caption);
        // The buddy ties the caption to its field, so the caption's mnemonic moves focus to the
        // field.
        l->setBuddy(field);
        v->addWidget(l);
    }
    v->addWidget(field);
    box->addWidget(w);
    return w;
}

// The choices size to the panel, never to their longest text.
QComboBox* choice(const char* id, std::initializer_list<std::pair<const char*, const char*>> items) {
    auto* c = narrowList(new QComboBox);
    c->setObjectName(QLatin1String(id));
    // Each item's data is its Latin-1 value, and settings() compares that through currentData; the
    // shown text is only for reading.
    for (const auto& [value, text] : items) c->addItem(QString::fromUtf8(text), QString::fromLatin1(value));
    return c;
}

} // namespace

WheelControls::WheelControls(SidePanel& panel, CalmStore& store, ViewModel& vm, GhostMenu& menu, QObject* parent)
    : QObject(parent), store_(store), vm_(vm), menu_(menu) {
    QLayout* box = panel.slot(QStringLiteral("wheelrows"));
    // Neither choice is read from or written to the store, so both start on their first item every
    // time.
    zero_ = choice("wheelzero", {{"seam", "the seam (the end of Leo)"}, {"equinox", "the spring equinox"}});
    centre_ = choice("wheelcenter", {{"earth", "the Earth (the sky as you see it)"}, {"sun", "the Sun (the planets' own orbits)"}});
    row(box, "wheelzero", QStringLiteral("Count degrees from"), zero_);
    row(box, "wheelcenter", QStringLiteral("Centre the wheel on"), centre_);

    // The lambda captures by reference and is called only inside this constructor, while the
    // captures are live.
    const auto tick = [&](QCheckBox*& cb, const char* id, const char* text, const QString& tip) {
        cb = new QCheckBox(QString::fromUtf8(text));
        cb->setObjectName(QLatin1String(id));
        cb->setToolTip(tip);
        // "1" is ticked, anything else (or nothing stored) is not.
        cb->setChecked(store_.get(id).value_or("") == "1");
        return row(box, id, QString(), cb);
    };
    tick(dec_, "wheeldec", "Show the decans on the wheel",
         QStringLiteral("The three companion figures of each sign in a ring of their own. Starts switched off."));
    tick(story_, "wheelstory", "Show the story on the wheel",
         QStringLiteral("A short summary of each chapter beside its sign, and the story's three Books. The summaries "
                        "are our own short words, not the commentary's. Starts switched off."));
    tick(time_, "wheeltime", "Show the time ring",
         QStringLiteral("A ring outside the wheel counting days: 7,000 years once round from the Numbered Days "
                        "epoch. Starts switched off."));
    tick(red_, "wheelred", "Red letters on the time ring",
         QStringLiteral("Draws the Fulfilled bar and its counts in red. Needs the time ring."));
    // Only the ghost's row widget is kept: syncGhostUI hides it and settings() checks whether it
    // is hidden.
    ghostRow_ = tick(ghost_, "wheelghost", "Show a ghost arrangement",
                     QStringLiteral("The bodies faintly where they stood one repeat of a cycle away, joined to where "
                                    "they are now. Starts switched off."));

    cycle_ = narrowList(new QComboBox);
    cycle_->setObjectName(QStringLiteral("wheelghostc"));
    cycleRow_ = row(box, "wheelghostc", QStringLiteral("Cycle"), cycle_);
    dir_ = choice("wheelghostd", {{"1", "one cycle later"}, {"-1", "one cycle earlier"}});
    dirRow_ = row(box, "wheelghostd", QStringLiteral("The ghost is"), dir_);
    // The cycle and direction rows start hidden; syncGhostUI decides when they show.
    cycleRow_->hide();
    dirRow_->hide();

    for (QComboBox* c : {zero_, centre_})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { changed(); });
    const std::pair<QCheckBox*, const char*> ticks[] = {
        {dec_, "wheeldec"}, {story_, "wheelstory"}, {time_, "wheeltime"}, {red_, "wheelred"}, {ghost_, "wheelghost"}};
    for (const auto& [cb, key] : ticks)
        connect(cb, &QCheckBox::toggled, this, [this, key = key](bool on) {
            storeTick(key, on);
            // string_view compares the text, not the pointer, so any "wheelghost" literal matches.
            if (std::string_view(key) == "wheelghost") syncGhostUI();
            changed();
        });
    for (QComboBox* c : {cycle_, dir_})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            // While syncGhostUI adds items and sets the first index, currentIndexChanged fires;
            // this guard keeps those changes from overwriting the stored cycle or marking the view
            // dirty.
            if (!filled_) return;
            // Both lists come here, but only the cycle's id is stored: the direction is never
            // kept. Group titles carry no data, so an empty id is not stored.
            const QString id = cycle_->currentData().toString();
            if (!id.isEmpty()) store_.set("wheelghostc", id.toStdString());
            changed();
        });
    connect(&vm_, &ViewModel::syncRequested, this, [this](bool) { syncGhostUI(); });
    syncGhostUI();
}

void WheelControls::storeTick(const char* key, bool on) { store_.set(key, on ? "1" : "0"); }

void WheelControls::changed() { vm_.markDirty(); }

WheelSettings WheelControls::settings() const {
    WheelSettings s;
    s.fromEquinox = zero_->currentData().toString() == QLatin1String("equinox");
    s.sunCentred = centre_->currentData().toString() == QLatin1String("sun");
    s.decans = dec_->isChecked();
    s.story = story_->isChecked();
    s.timeRing = time_->isChecked();
    s.red = red_->isChecked();
    // The ghost counts only while its row is shown: with an empty ghost menu the row is hidden,
    // and s.ghost stays false even when ticked.
    s.ghost = ghost_->isChecked() && !ghostRow_->isHidden();
    s.ghostId = cycle_->currentData().toString().toStdString();
    // Any value but "-1" counts as one cycle later.
    s.ghostDir = dir_->currentData().toString() == QLatin1String("-1") ? -1 : 1;
    return s;
}

void WheelControls::syncGhostUI() {
    const std::vector<GhostEntry>& menu = menu_.get();
    // An empty menu hides all three ghost rows, whatever the tick says.
    if (menu.empty()) {
        ghostRow_->hide();
        cycleRow_->hide();
        dirRow_->hide();
        return;
    }
    // The list is filled once; later calls only change which rows are visible.
    if (!filled_) {
        auto* model = qobject_cast<QStandardItemModel*>(cycle_->model());
        // Groups follow GHOST_GROUPS' order; a group with no entries gets no title, and entries of
        // a group not listed there are left out.
        for (std::string_view group : GHOST_GROUPS) {
            bool titled = false;
            for (const GhostEntry& e : menu) {
                if (e.group != group) continue;
                if (!titled) {
                    cycle_->addItem(QString::fromUtf8(group.data(), static_cast<qsizetype>(group.size())));
                    // Titles are disabled so they cannot be chosen; if the model is not a
                    // QStandardItemModel they stay selectable.
                    if (model) model->item(cycle_->count() - 1)->setEnabled(false);
                    titled = true;
                }
                cycle_->addItem(QStringLiteral("  ") + QString::fromStdString(e.label), QString::fromStdString(e.id));
            }
        }
        // findData gives −1 when no item carries the chosen id, which leaves the list with no
        // current item.
        const std::string chosen = initialGhostId(menu, store_.get("wheelghostc").value_or(""));
        cycle_->setCurrentIndex(cycle_->findData(QString::fromStdString(chosen)));
        // Set only after the items and index are in place, so those changes neither stored nor
        // redrew anything.
        filled_ = true;
    }
    const bool show = vm_.state().proj == Proj::wheel && ghost_->isChecked();
    cycleRow_->setVisible(show);
    dirRow_->setVisible(show);
}

} // namespace caelora
