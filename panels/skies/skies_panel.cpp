/*
 * Builds the travel section and sends every jump made from it through one Glide. Each scene group
 * adds its scenes to scen_ at once, so scene indexes and the quick buttons work from the start.
 * The rows for the list wait in pendingRows_ until the section first opens. Anchor groups follow
 * the same path through anchors_. Each row carries a key, either a scene index or "a" plus an
 * anchor index, and activate decodes it. installTravel creates the panel, registers it, its card
 * and its saved view as services, and hooks the glide into the frame loop; connectTravel runs
 * after it to use the places panel when that panel is present.
 */
#include "panels/skies/skies_panel.h"

#include "panels/places/places_panel.h"

#include "data/catalogue.h"
#include "app/note_card.h"
#include "panels/picture/save_picture.h"
#include "panels/saved/saved_view.h"
#include "panels/skies/scene_apply.h"
#include "panels/skies/scene_row.h"
#include "skylib/calendar.h"
#include "app/flow_layout.h"
#include "app/frame_loop.h"
#include "app/main_window.h"
#include "app/section.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/sky_view.h"
#include "app/view_model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace caelora {

namespace {
// The object name lets style sheets and findChild locate the label by id; word wrap keeps long
// notes inside the side panel's width.
QLabel* caption(const char* id, const QString& text, const char* style) {
    auto* l = new QLabel(text);
    l->setObjectName(id);
    l->setWordWrap(true);
    l->setStyleSheet(style);
    return l;
}

// fromStdString reads the bytes as UTF-8, so scene titles with non-ASCII letters come through
// intact.
QString q(const std::string& s) { return QString::fromStdString(s); }
} // namespace

// The star count is clamped at zero before the size_t cast, so a negative count gives empty
// buffers rather than a huge allocation.
SkiesPanel::SkiesPanel(ViewModel& vm, const Catalogue& cat, CalmStore* store, QVBoxLayout* section, QWidget* stage,
                       QVBoxLayout* quickbar, const SceneNotes* givenNotes)
    : QObject(stage), vm_(vm), cat_(cat), countBuffers_(static_cast<std::size_t>(std::max(0, cat.starCount))), glide_(vm) {
    // cross_ is built from the same notes as the list groups, so the quick Cross button and the
    // list describe the scene the same way.
    const SceneNotes& notes = givenNotes ? *givenNotes : builtinSceneNotes();
    cross_ = crossScene(notes);

    auto* box = new QWidget;
    box->setObjectName("skies");
    auto* lay = new QVBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(4);
    lay->addWidget(caption("jumpnote", SKIES_HEADING_NOTE, "color:#8f9ab8;font-size:12px;"));
    lay->addWidget(caption("savedhead", "My places and moments", "color:#e8ecf8;font-weight:600;"));
    saved_ = new SavedView(vm, store);
    // Jumps from the saved list take the same route as the scene rows: a glide, then the opened
    // hook when one is set.
    saved_->runJump = [this](std::function<void()> f) {
        glide(f);
        if (opened) opened();
    };
    lay->addWidget(saved_);
    auto* saveBtn = new QPushButton("+ Save this view");  // U+002B: the fonts have no full-width plus
    saveBtn->setObjectName("savebtn");
    lay->addWidget(saveBtn);
    // The searched place's text is saved with the view only when a searchText source is installed;
    // otherwise an empty name is passed.
    connect(saveBtn, &QPushButton::clicked, this, [this] {
        saved_->saveCurrent(searchText ? searchText().toStdString() : std::string());
    });
    lay->addWidget(caption("explorehead", "Explore", "color:#e8ecf8;font-weight:600;margin-top:6px;"));
    auto* scenlist = new QWidget;
    scenlist->setObjectName("scenlist");
    scenlist->setStyleSheet(SCENE_ROW_STYLE);
    list_ = new QVBoxLayout(scenlist);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(1);
    lay->addWidget(scenlist);
    // Index 0 places the box above the widgets the section already holds.
    if (section) section->insertWidget(0, box);  // before the framing check box
    // The rows of the scene list are built when the section first opens; the scenes and
    // anchors themselves are known from the start (the quick buttons, the tour).
    buildOnFirstOpen(box, [this] {
        // The flag is set before the queue is drained, so any addRows call made from here on runs
        // at once instead of being queued behind the drain.
        rowsBuilt_ = true;
        for (const auto& add : pendingRows_) add();
        pendingRows_.clear();
    });

    // Groups are added in order, so their scenes take consecutive indexes: a first group of three
    // scenes gets keys 0 to 2, and the next group starts at 3.
    for (SceneGroup& g : builtinSceneGroups(notes)) addSceneGroup(std::move(g));

    card_ = new NoteCard(stage);

    if (quickbar) {
        auto* row = new FlowLayout;  // side by side where they fit
        auto* nativity = new QPushButton("✶ The Nativity");
        nativity->setObjectName("nativitybtn");
        auto* crossBtn = new QPushButton("✝ The Cross");
        crossBtn->setObjectName("crossbtn");
        row->addWidget(nativity);
        row->addWidget(crossBtn);
        quickbar->addLayout(row);
        // The first scene whose title begins with "The Nativity" is applied; with no such scene
        // the click does nothing. applyScenario runs its own glide.
        connect(nativity, &QPushButton::clicked, this, [this] {
            for (std::size_t i = 0; i < scen_.size(); ++i)
                if (scen_[i]->t.starts_with("The Nativity")) return applyScenario(i);
        });
        // cross_ has no index in scen_, so this button glides to the stored scene object directly.
        connect(crossBtn, &QPushButton::clicked, this, [this] { glide([this] { applyScenarioObj(cross_); }); });
    }
    saved_->load();
}

void SkiesPanel::glide(const std::function<void()>& jump) { glide_.glide(jump); }

// An out-of-range index is ignored. sc points into groups_, a deque, so it stays valid when the
// glide runs the jump later, even if more groups are added in between.
void SkiesPanel::applyScenario(std::size_t index) {
    if (index >= scen_.size()) return;
    const Scene* sc = scen_[index];
    glide([this, sc] { applyScenarioObj(*sc); });
}

void SkiesPanel::applyScenarioObj(const Scene& sc) {
    // The namespace-qualified call reaches the free function that sets the view; an unqualified
    // call would recurse into this method.
    caelora::applyScenarioObj(vm_, sc);
    showCard(sc);
}

// Applies the scene straight away without a glide, then marks the view model dirty.
void SkiesPanel::goAnchor(const Scene& sc) {
    applyScenarioObj(sc);
    vm_.markDirty();
}

void SkiesPanel::showCard(const Scene& sc) {
    std::vector<QPointF> avoid;
    // Without bodyPoints the card gets an empty avoid list and places itself with no bodies to
    // keep clear of.
    if (bodyPoints) {
        const std::vector<sky::Body> bodies = sceneBodies(sc);
        avoid = bodyPoints(bodies);
    }
    card_->showCard(sceneCard(vm_, cat_, countBuffers_, sc), avoid);
}

void SkiesPanel::addSceneGroup(SceneGroup g) {
    // push_back on a deque leaves earlier elements in place, which keeps the scen_ pointers and
    // the reference captured in addGroupRows valid.
    groups_.push_back(std::move(g));
    addGroupRows(groups_.back());
}

void SkiesPanel::addRows(std::function<void()> add) {
    if (rowsBuilt_) add();
    else pendingRows_.push_back(std::move(add));
}

void SkiesPanel::addGroupRows(const SceneGroup& g) {
    // Indexes are assigned now from scen_.size(), not when the rows are built, so a row's key
    // matches its scene however late the section opens.
    const std::size_t first = scen_.size();
    for (const Scene& sc : g.items) scen_.push_back(&sc);
    // `g` lives in groups_, whose addresses are stable.
    addRows([this, &g, first] {
        list_->addWidget(sceneGroupHeading(q(g.label)));
        std::size_t i = first;
        for (const Scene& sc : g.items) {
            // With a ref the subtitle reads "ref · place"; without one it is the place alone. In
            // groups that show status, a non-empty status goes in front: "status · ref · place".
            QString sub = sc.ref.empty() ? q(sc.place) : q(sc.ref) + " · " + q(sc.place);
            if (g.showStatus && !sc.status.empty()) sub = q(sc.status) + " · " + sub;
            auto* row = new SceneRow(QString::number(i++), q(sc.t), sub, q(sky::fmtYear(sc.y)));
            connect(row, &SceneRow::activated, this, &SkiesPanel::activate);
            list_->addWidget(row);
        }
    });
}

void SkiesPanel::addAnchorGroup(const QString& label, std::vector<AnchorRow> rows) {
    struct Shown {
        QString title, sub, when;
    };
    std::vector<Shown> shown;
    // The go functions are stored at once under keys "a<first>", "a<first+1>" and so on. Only the
    // display texts are copied into the deferred builder, because the rows are moved from.
    const std::size_t first = anchors_.size();
    for (AnchorRow& r : rows) {
        anchors_.push_back(std::move(r.go));
        shown.push_back({r.title, r.sub, r.when});
    }
    addRows([this, label, shown = std::move(shown), first] {
        list_->addWidget(sceneGroupHeading(label));
        std::size_t i = first;
        for (const Shown& r : shown) {
            auto* row = new SceneRow("a" + QString::number(i++), r.title, r.sub, r.when);
            connect(row, &SceneRow::activated, this, &SkiesPanel::activate);
            list_->addWidget(row);
        }
    });
}

void SkiesPanel::activate(const QString& key) {
    // For key "a3", anchors_[3] is glided to if it exists and is non-empty. Any other key is
    // parsed as a scene index, which applyScenario checks against scen_.
    if (key.startsWith('a')) {
        const auto i = static_cast<std::size_t>(key.mid(1).toULongLong());
        if (i < anchors_.size() && anchors_[i]) glide(anchors_[i]);
    } else {
        applyScenario(static_cast<std::size_t>(key.toULongLong()));
    }
    // opened is called after every activation, including one whose index matched nothing.
    if (opened) opened();
}

void installTravel(SkyApp& app) {
    SidePanel& panel = app.panel();
    // The card is parented to the sky view, so it floats over the stage rather than sitting in the
    // side panel.
    auto* skies = new SkiesPanel(app.vm(), app.catalogue(), &app.store(), panel.slot("jumpsec"), &app.sky(),
                                 panel.slot("quickbar"));
    skies->setObjectName("skiespanel");
    app.services().provide(skies);
    app.services().provide(skies->card());
    app.services().provide(skies->saved());
    // The hook captures app by reference, so it relies on app outliving the panel.
    skies->opened = [&app] { app.handFocusToSky(); };
    skies->bodyPoints = [&app](std::span<const sky::Body> bodies) { return app.sky().bodyPoints(bodies); };
    // The search box is looked up by object name on each call, so a missing box gives an empty
    // name. connectTravel may replace this lookup.
    skies->searchText = [&app] {
        auto* box = app.window().findChild<QLineEdit*>("psearch");
        return box ? box->text() : QString();
    };

    // The glide moves first in each frame; a press or wheel turn on the sky cancels it.
    app.loop().addTicker(tick::glide, [skies](double dt) { skies->aimTick(dt); });
    app.sky().pointerDown.add(order::glide, [skies] { skies->cancelAim(); });
    // The loop counts as busy for as long as the glider reports that it is on.
    app.loop().busy.add(order::glide, [skies] { return skies->glider().on(); });
    // The reset button stops a glide in progress, so the glide cannot steer the view after the
    // reset.
    QObject::connect(app.resetButton(), &QPushButton::clicked, skies, &SkiesPanel::cancelAim);
    installSavePicture(app);
}

void connectTravel(SkyApp& app) {
    auto& skies = app.services().need<SkiesPanel>("Skies to Visit");
    // When no places panel is installed, the default search lookup and the card's behaviour stay
    // as installTravel left them.
    if (auto* places = app.services().find<PlacesPanel>()) {
        skies.searchText = [places] { return places->searchText(); };
        // A located place ends the scene: its card goes.
        QObject::connect(places, &PlacesPanel::locationAsked, skies.card(), &QWidget::hide);
    }
}

} // namespace caelora
