/*
 * Runs the calm first view, the guided tours and the Guide overlay for the sky window. The
 * constructor builds its widgets into the side panel and over the stage, and calmInit decides from
 * the store whether the calm view starts and whether a timer later offers the welcome card. Each
 * tour is a list of Steps in steps_ that tourShow shows one at a time: it runs the step's action,
 * fills the card, rings the step's element with the Halo and places the card. tourEnd closes
 * whichever kind is running and settles the store and the view. installWelcome must run before
 * connectWelcome, which wires the story and Today hooks that the tours consult.
 */
#include "panels/guide/welcome.h"

#include "panels/holds/holds_feature.h"
#include "panels/story/story_mode.h"

#include "app/calm_store.h"
#include "app/controls.h"
#include "app/flow_layout.h"
#include "app/keys.h"
#include "app/main_window.h"
#include "app/section.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/note_card.h"
#include "panels/guide/tour_place.h"
#include "panels/holds/overlay.h"
#include "panels/skies/scene_apply.h"
#include "panels/skies/skies_panel.h"
#include "panels/today/today_card.h"

#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace caelora {

namespace {
constexpr const char* GOLD = "#f2c264";
// Object names of the only panel sections left visible in the calm view; showCalmParts hides every
// other section while calm_ is set.
const QStringList CALM_SECTIONS = {"jumpsec", "placesec", "datesec"};
// Shown on the full page only.
const QStringList FULL_PAGE_ONLY = {"todaybtn", "nativitybtn", "crossbtn", "tourreplay", "guidebtn", "foot"};

// A gold ring drawn over the element a step points at; it lets the pointer through.
class Halo : public QWidget {
public:
    // Starts hidden; placeHalo later gives it the element's rectangle grown by 3 px and shows it.
    explicit Halo(QWidget* parent) : QWidget(parent) {
        setObjectName("tourhl");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(GOLD), 2));
        // Inset by 1 px so the 2 px pen, centred on the outline, stays whole inside the widget's
        // rectangle.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
};

// The object name and the style sheet are applied only when given.
QLabel* wrapped(const QString& text, const char* id = nullptr, const QString& style = {}) {
    auto* l = new QLabel(text);
    if (id) l->setObjectName(id);
    l->setWordWrap(true);
    if (!style.isEmpty()) l->setStyleSheet(style);
    return l;
}

QPushButton* button(const QString& text, const char* id) {
    auto* b = new QPushButton(text);
    b->setObjectName(id);
    return b;
}
} // namespace

// Keeps every field of `now` except the ones listed: stars, bodies and twi go on and the rest go
// off. setLayers starts from this set and then turns on only the layers that a step names.
LayerSet calmLayers(const LayerSet& now) {
    LayerSet l = now;
    l.stars = true;
    l.modern = false;
    l.scheme = false;
    l.names = false;
    l.bodies = true;
    l.twi = true;
    l.dstars = false;
    l.grid = false;
    l.ecl = false;
    l.eq = false;
    l.ruler = false;
    l.ashlame = false;
    l.tape = false;
    return l;
}

// Parented to the main window, so it is deleted with the window.
Welcome::Welcome(SkyApp& app, const GuideTexts& texts) : QObject(&app.window()), app_(app), texts_(texts) {
    SidePanel& panel = app.panel();

    // The calm bar: the tour and the way out of the calm view.
    calmBar_ = new QWidget;
    calmBar_->setObjectName("calmbar");
    auto* bar = new FlowLayout(calmBar_);  // side by side, or one under the other in a narrow panel
    bar->setContentsMargins(0, 0, 0, 0);
    auto* tourBtn = button("✦ Take the tour", "tourbtn");
    moreOpts_ = button("Show all options ›", "moreopts");
    bar->addWidget(tourBtn);
    bar->addWidget(moreOpts_);
    calmBar_->hide();
    panel.slot("calmbar")->addWidget(calmBar_);
    connect(tourBtn, &QPushButton::clicked, this, &Welcome::tourStart);
    // Leaving the calm view ends any shown tour as done and counts as having toured. The stamp is
    // written only the first time, so the one-day wait in walkthroughOffered runs from the first
    // exit, not the latest.
    connect(moreOpts_, &QPushButton::clicked, this, [this] {
        if (cardShown()) tourEnd(true);
        if (app_.store().get("toured").value_or("") != "1") {
            app_.store().set("toured", "1");
            app_.store().set("touredAt", std::to_string(QDateTime::currentMSecsSinceEpoch()));
        }
        exitCalm();
    });

    // Before "Reset my choices" and "Save picture".
    tourReplay_ = button("Replay the tour", "tourreplay");
    guideBtn_ = button("Guide: how everything works", "guidebtn");
    // Both buttons go in at index 0, so the later insert lands first: the replay button ends up
    // above the Guide button.
    panel.slot("buttons")->insertWidget(0, guideBtn_);
    panel.slot("buttons")->insertWidget(0, tourReplay_);
    connect(tourReplay_, &QPushButton::clicked, this, &Welcome::tourStart);
    connect(guideBtn_, &QPushButton::clicked, this, [this] { guideOpen(); });

    // The tour card over the stage.
    QWidget* stage = app.window().stage();
    card_ = new QWidget(stage);
    card_->setObjectName("tour");
    card_->setAttribute(Qt::WA_StyledBackground);
    card_->setStyleSheet("#tour{background:#111629;border:1px solid #3a4468;border-radius:10px;}");
    auto* lay = new QVBoxLayout(card_);
    lay->setContentsMargins(16, 12, 16, 12);
    title_ = wrapped({}, "ttitle", "font-size:16px;font-weight:600;color:#e8ecf8;");
    body_ = wrapped({}, "tbody", "color:#c8d0e8;");
    dots_ = wrapped({}, "tdots", QString("color:%1;letter-spacing:3px;").arg(GOLD));
    lay->addWidget(title_);
    lay->addWidget(body_);
    lay->addWidget(dots_);
    // The buttons side by side, or on two rows on a narrow stage.
    auto* buttons = new QWidget;
    buttons->setObjectName("tbuttons");
    auto* row = new FlowLayout(buttons);
    row->setContentsMargins(0, 4, 0, 0);
    back_ = button("Back", "tback");
    skip_ = button("Skip", "tskip");
    extra_ = button({}, "textra");
    next_ = button("Next", "tnext");
    row->addWidget(back_);
    row->addWidget(skip_);
    row->addWidget(extra_);
    row->addWidget(next_);
    lay->addWidget(buttons);
    card_->hide();
    card_->installEventFilter(this);  // a new text asks for a new size
    // The ring and the card follow the element they point at when the panel scrolls or is
    // laid out anew under them.
    follow_ = new QTimer(this);
    // A zero-delay single shot, so many moves in one pass of the event loop collapse into one
    // refollow after the layout has settled.
    follow_->setSingleShot(true);
    connect(follow_, &QTimer::timeout, this, &Welcome::refollow);
    // A scroll schedules a refollow only while a ring is up (hl_ set).
    connect(app.panel().verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (hl_) follow_->start(0);
    });
    // at_ is -1 while the welcome card shows, so Next there starts step 0; on the last step it
    // ends the tour as done.
    connect(next_, &QPushButton::clicked, this, [this] {
        if (at_ < 0) return tourShow(0);
        if (at_ + 1 >= static_cast<int>(steps_.size())) return tourEnd(true);
        tourShow(at_ + 1);
    });
    connect(back_, &QPushButton::clicked, this, [this] {
        if (at_ > 0) tourShow(at_ - 1);
    });
    connect(skip_, &QPushButton::clicked, this, [this] { tourEnd(false); });
    // The bounds check also covers at_ == -1 on the welcome card, and a step without an extra
    // action does nothing.
    connect(extra_, &QPushButton::clicked, this, [this] {
        if (at_ >= 0 && at_ < static_cast<int>(steps_.size()) && steps_[at_].extra) steps_[at_].extra();
    });

    halo_ = new Halo(&app.window());
    haloTimer_ = new QTimer(this);
    haloTimer_->setSingleShot(true);
    // When a timed ring runs out, highlight(nullptr) removes the ring together with its event
    // filters.
    connect(haloTimer_, &QTimer::timeout, this, [this] { highlight(nullptr); });

    welcomeTimer_ = new QTimer(this);
    welcomeTimer_->setObjectName("welcometimer");
    welcomeTimer_->setSingleShot(true);
    welcomeTimer_->setInterval(WELCOME_DELAY_MS);
    connect(welcomeTimer_, &QTimer::timeout, this, &Welcome::welcomeDue);

    walkTimer_ = new QTimer(this);
    walkTimer_->setSingleShot(true);
    walkTimer_->setInterval(WALKTHROUGH_DELAY_MS);
    connect(walkTimer_, &QTimer::timeout, this, &Welcome::walkthroughDue);
    // An opened section does not start a walkthrough at once; sectionOpened arms walkTimer_, and
    // walkthroughDue checks again when it fires.
    connect(&panel, &SidePanel::sectionToggled, this, &Welcome::sectionOpened);

    // A dark veil whose alpha is 0.78 × 255 = 198.9, truncated to 198.
    guide_ = new Overlay(&app.window(), "guide", QColor(5, 7, 13, static_cast<int>(0.78 * 255)), 720, -1);
    guide_->closeButton()->setObjectName("guidex");
    // Only sections already in the panel at this point get a `?` button.
    addHelpButtons();
}

// An empty id returns null at once, because findChild with an empty name matches a child of any
// name; steps without an element carry an empty hl.
QWidget* Welcome::find(const QString& id) const {
    if (id.isEmpty()) return nullptr;
    return app_.window().findChild<QWidget*>(id);
}

bool Welcome::cardShown() const { return showing_; }

// Starts from the calm set on every call, so layers an earlier step turned on go off again; then
// only the named members of LayerSet are switched on before the controls are synced.
void Welcome::setLayers(std::initializer_list<bool LayerSet::*> on) {
    LayerSet l = calmLayers(app_.vm().layers());
    for (bool LayerSet::*f : on) l.*f = true;
    app_.vm().setLayers(l);
    app_.vm().syncControls(true);
}

// Derives the panel entirely from calm_ and the two reveal flags, so it can be called any number
// of times. In calm, only CALM_SECTIONS and the calm bar show, plus the story button and the
// transport once the first tour has revealed them; outside calm, everything these lines touch is
// shown.
void Welcome::showCalmParts() {
    const bool c = calm_;
    for (Section* s : app_.panel().sections()) s->setVisible(!c || CALM_SECTIONS.contains(s->objectName()));
    for (const QString& id : FULL_PAGE_ONLY)
        if (QWidget* w = find(id)) w->setVisible(!c);
    if (QWidget* story = find("storybtn")) story->setVisible(!c || storyShown_);
    for (QWidget* q : helpButtons_) q->setVisible(!c);
    calmBar_->setVisible(c);
    app_.controls().transport()->setVisible(!c || transportShown_);
}

// Unlike exitCalm this leaves the store alone, so entering calm for a replay from the full page
// does not persist.
void Welcome::enterCalm() {
    calm_ = true;
    app_.vm().calm = true;
    setLayers();
    showCalmParts();
}

void Welcome::exitCalm() {
    app_.store().set("calm", "0");
    calm_ = false;
    app_.vm().calm = false;
    showCalmParts();
    // Leaving calm restores DEFAULT_LAYERS, not the layers that were on before calm began.
    app_.vm().setLayers(DEFAULT_LAYERS);
    app_.vm().syncControls(true);
}

// Returns whether the calm view is on. A stored value wins; with none stored, a returning user is
// settled as "0" and a new user as "1". E.g. a store holding only prefs: calm becomes "0", the
// full page shows and no welcome is timed. An empty store: calm becomes "1", the calm view shows,
// and the welcome card follows after WELCOME_DELAY_MS.
bool Welcome::calmInit() {
    CalmStore& st = app_.store();
    // A returning user: the Today card's keys, the saved choices or an ended tour.
    const bool returning = st.get("todaySeen") || st.get("todayOff") || st.get("prefs") || st.get("toured");
    if (!st.get("calm") && returning) st.set("calm", "0");
    if (st.get("calm").value_or("") == "0") {
        showCalmParts();
        return false;
    }
    if (!st.get("calm")) st.set("calm", "1");
    enterCalm();
    if (st.get("toured").value_or("") != "1") welcomeTimer_->start();
    return true;
}

// Yields to a card already shown or to an open Today card; nothing here retries the welcome
// afterwards.
void Welcome::welcomeDue() {
    if (cardShown() || (todayOpen && todayOpen())) return;
    kind_ = Kind::first;
    steps_ = firstTour();
    // -1 shows the welcome card itself, before step 0.
    tourShow(-1);
}

void Welcome::tourStart() {
    if (cardShown()) tourEnd(false);
    // A replay from the full page enters the calm view without storing it: the tour's end
    // then leaves it again.
    if (!calm_) enterCalm();
    else setLayers();
    kind_ = Kind::first;
    steps_ = firstTour();
    tourShow(0);
}

std::vector<Welcome::Step> Welcome::firstTour() {
    const auto& t = texts_.tour;
    std::vector<Step> s;
    // A missing text gives an empty step instead of a shorter tour, so the seven steps and their
    // actions keep their places.
    auto text = [&](std::size_t i) { return i < t.size() ? t[i] : StepText{}; };
    using L = LayerSet;
    s.push_back({text(0), {}, [this] { setLayers(); }});
    // The second step also reveals the transport controls and opens the place and date sections.
    Step two{text(1), "placesec", [this] {
                 setLayers();
                 transportShown_ = true;
                 showCalmParts();
                 for (const char* id : {"placesec", "datesec"})
                     if (Section* sec = app_.panel().section(id)) sec->setOpen(true);
             }};
    auto* skies = app_.services().find<SkiesPanel>();
    // The travel extra is offered only when the Skies panel has a scene whose title starts with
    // "The Nativity"; tourTravelToggle looks up the same scene.
    if (skies && std::any_of(skies->scenes().begin(), skies->scenes().end(),
                             [](const Scene* sc) { return sc->t.starts_with("The Nativity"); })) {
        two.extraLabel = "Try it: Bethlehem, 2 BC";
        two.extra = [this] { tourTravelToggle(); };
        // Marks the one step during which the time travel may stay on; tourShow undoes the travel
        // on every other step.
        two.travel = true;
    }
    s.push_back(two);
    s.push_back({text(2), {}, [this] { setLayers({&L::modern, &L::names}); }});
    s.push_back({text(3), {}, [this] { setLayers({&L::modern, &L::ecl}); }});
    s.push_back({text(4), {}, [this] { setLayers({&L::scheme, &L::names, &L::ecl}); }});
    Step six{text(5), "storybtn", [this] {
                 storyShown_ = true;
                 showCalmParts();
                 setLayers({&L::scheme, &L::names, &L::ecl});
             }};
    // storyStart is read when the list is built, so the extra appears only if connectWelcome has
    // already wired it.
    if (storyStart) {
        six.extraLabel = "Start the story";
        six.extra = [this] {
            // Ends the tour as done first, so the card is gone and toured is stored before the
            // story begins.
            tourEnd(true);
            storyStart();
        };
    }
    s.push_back(six);
    // Leaving calm first makes the Guide button visible, since it is hidden in calm; tourShow runs
    // this action before it looks up and tests the step's element.
    s.push_back({text(6), "guidebtn", [this] {
                     if (calm_) exitCalm();
                 }});
    return s;
}

// Each kept step reopens its section and, when marked, switches to the Wheel projection. An
// unknown key, or a list from which every step was filtered out, gives an empty result, which
// callers read as no walkthrough.
std::vector<Welcome::Step> Welcome::sectionTour(const QString& key) const {
    std::vector<Step> out;
    const auto it = texts_.sections.find(key);
    if (it == texts_.sections.end()) return out;
    // The Wheel exists when its own rows do.
    const bool wheel = find("wheelcenterw") != nullptr;
    for (const StepText& st : it->second) {
        // This also drops any step with an empty hl, because find returns null for it.
        if (!find(st.hl)) continue;  // its element is not in this program
        if (st.wheel && !wheel) continue;
        Step step{st, st.hl};
        step.on = [this, key, w = st.wheel] {
            if (Section* sec = app_.panel().section(key)) sec->setOpen(true);
            if (w) app_.vm().setProj(Proj::wheel);
        };
        out.push_back(std::move(step));
    }
    return out;
}

// i of -1 shows the welcome card; an index at or past the end is ignored and nothing changes.
void Welcome::tourShow(int i) {
    if (i >= static_cast<int>(steps_.size())) return;
    // The travel is undone on the welcome card and on each step not marked travel, before the new
    // step's action runs.
    if (travelFrom_ && !(i >= 0 && steps_[static_cast<std::size_t>(i)].travel)) travelBack();
    at_ = i;
    showing_ = true;
    QWidget* el = nullptr;
    if (i < 0) {
        title_->setText(texts_.welcome.t);
        body_->setText(texts_.welcome.b);
        dots_->hide();
        back_->hide();
        extra_->hide();
        next_->setText("Take the tour");
        skip_->setText("Just look around");
    } else {
        Step& s = steps_[static_cast<std::size_t>(i)];
        if (s.on) s.on();
        title_->setText(s.text.t);
        body_->setText(s.text.b);
        QString dots;
        // For 7 steps at i = 2 the dots read ○○●○○○○.
        for (int k = 0; k < static_cast<int>(steps_.size()); ++k) dots += k == i ? "●" : "○";
        dots_->setText(dots);
        dots_->setVisible(steps_.size() > 1);
        back_->setVisible(i > 0);
        skip_->setText("Skip");
        next_->setText(i + 1 == static_cast<int>(steps_.size()) ? "Done" : "Next");
        extra_->setVisible(!s.extraLabel.isEmpty());
        extra_->setText(s.extraLabel);
        el = find(s.hl);
        // An element that is hidden now, as in a collapsed section or the calm view, gets no ring,
        // and the card takes its home place.
        if (el && !el->isVisible()) el = nullptr;
    }
    // Kept so that refitCard and refollow place the card against the same element later.
    stepTarget_ = el;
    card_->show();
    card_->raise();
    highlight(el);
    placeCard(el);
}

// Adds each visible button's size hint plus 6 px of spacing. The width is at least CARD_WIDTH, at
// most the stage width less both margins, and never under 160; the height is what the layout needs
// at that width, so wrapped text and a two-row button strip are counted. E.g. a stage 150 px wide
// still gets a 160 px card.
QSize Welcome::cardSize() const {
    const QWidget* stage = app_.window().stage();
    QLayout* lay = card_->layout();
    const QMargins m = lay->contentsMargins();
    // Wide enough for the buttons on one row where the stage allows, never wider than the stage.
    int row = 0;
    for (const QPushButton* b : {back_, skip_, extra_, next_})
        if (!b->isHidden()) row += b->sizeHint().width() + 6;
    const int want = std::max(CARD_WIDTH, row + m.left() + m.right());
    const int w = std::max(std::min(want, stage->width() - 2 * CARD_MARGIN), 160);
    return {w, lay->totalHeightForWidth(w)};
}

// Story and section tours sit near the top, below the story's strip and note when these show; the
// welcome card and the first tour sit a fifth of the way down (120 px on a 600 px stage, never
// above 12). With an element, tourPlacement picks the side, and the result is then clamped so the
// card stays whole on the stage and never above topY.
void Welcome::placeCard(QWidget* el) {
    QWidget* stage = app_.window().stage();
    const QSize cs = cardSize();
    const bool top = kind_ == Kind::story || kind_ == Kind::section;
    int topY = CARD_MARGIN;
    // The story's guide sits under its chapter strip and its paused note, not over them.
    if (kind_ == Kind::story)
        for (const char* id : {"ribbon", "sstate"})
            if (QWidget* o = find(id); o && o->isVisible() && stage->isAncestorOf(o))
                topY = std::max(topY, o->mapTo(stage, QPoint(0, o->height())).y() + 8);
    const QPoint home((stage->width() - cs.width()) / 2, top ? topY : std::max(12, stage->height() / 5));
    CardPlace p{home};
    if (el) {
        // Both points are mapped through the window, because the element may live in the side
        // panel, outside the stage.
        const QPoint at = el->mapTo(&app_.window(), QPoint(0, 0)) - stage->mapTo(&app_.window(), QPoint(0, 0));
        p = tourPlacement(QRect(at, el->size()), app_.panel().isAncestorOf(el), cs, stage->size(), home);
    }
    // Whole on the stage, whatever the element's place.
    p.pos.setX(std::clamp(p.pos.x(), CARD_MARGIN, std::max(CARD_MARGIN, stage->width() - cs.width() - CARD_MARGIN)));
    p.pos.setY(std::clamp(p.pos.y(), topY, std::max(topY, stage->height() - cs.height() - CARD_MARGIN)));
    card_->setGeometry(QRect(p.pos, cs));
}

void Welcome::refitCard() {
    if (showing_) placeCard(stepTarget_);
}

// The ring is 3 px larger all round than the element. Inside the panel it is intersected with the
// viewport, also grown by 3 px, so a ring on an element scrolled out of view becomes empty and
// hides.
void Welcome::placeHalo() {
    if (!hl_ || !hl_->isVisible()) {
        halo_->hide();
        return;
    }
    const QPoint at = hl_->mapTo(&app_.window(), QPoint(0, 0));
    QRect r = QRect(at, hl_->size()).adjusted(-3, -3, 3, 3);
    // Within the panel the ring is cut to what the panel shows.
    if (app_.panel().isAncestorOf(hl_)) {
        QWidget* port = app_.panel().viewport();
        r &= QRect(port->mapTo(&app_.window(), QPoint(0, 0)), port->size()).adjusted(-3, -3, 3, 3);
    }
    halo_->setGeometry(r);
    halo_->setVisible(!r.isEmpty());
    halo_->raise();
}

// The card follows only when the ring sits on the step's own element; a ring from flashMoreOpts or
// from the Guide's Show me where moves alone.
void Welcome::refollow() {
    placeHalo();
    if (showing_ && hl_ == stepTarget_) placeCard(hl_);
}

// On the card, only a layout request (a new text) re-places it; on the watched chain, any move,
// resize, show, hide or relayout schedules one refollow. The event is never consumed.
bool Welcome::eventFilter(QObject* o, QEvent* e) {
    switch (e->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::LayoutRequest:
        if (o == card_) {
            if (e->type() == QEvent::LayoutRequest) refitCard();
        } else if (hl_) {
            follow_->start(0);
        }
        break;
    default: break;
    }
    return QObject::eventFilter(o, e);
}

// std::exchange empties watched_ before the old filters come off, so the previous chain loses its
// filters exactly once. With ms > 0 the ring clears itself after that many milliseconds; 0 leaves
// it up until the next highlight.
void Welcome::highlight(QWidget* el, int ms) {
    for (QObject* o : std::exchange(watched_, {}))
        if (o) o->removeEventFilter(this);
    hl_ = el;
    haloTimer_->stop();
    follow_->stop();
    if (!el) {
        halo_->hide();
        return;
    }
    // The element and every widget above it: a move of any of them (a section opening above,
    // the panel scrolling, a relayout) moves the element on the screen.
    for (QWidget* w = el; w && w != &app_.window(); w = w->parentWidget()) {
        w->installEventFilter(this);
        watched_.push_back(w);
    }
    if (app_.panel().isAncestorOf(el)) {
        // The panel's layout may still be pending (a section just opened): scroll once now and
        // once more when it has settled.
        app_.panel().ensureWidgetVisible(el);
        // The QPointer guard skips the second scroll if the element was deleted or the ring moved
        // on; refollow runs either way.
        QTimer::singleShot(0, this, [this, el = QPointer<QWidget>(el)] {
            if (el && hl_ == el) app_.panel().ensureWidgetVisible(el);
            refollow();
        });
    }
    placeHalo();
    if (ms > 0) haloTimer_->start(ms);
}

// Rings the way out of the calm view for ten seconds, and only when the button shows.
void Welcome::flashMoreOpts() {
    if (moreOpts_->isVisible()) highlight(moreOpts_, 10'000);
}

// A second press returns. The first press snapshots the whole view into travelFrom_ before
// applying the scene, so travelBack can restore it; if several scenes match, the last one wins.
void Welcome::tourTravelToggle() {
    if (travelFrom_) {
        travelBack();
        return;
    }
    auto* skies = app_.services().find<SkiesPanel>();
    if (!skies) return;
    const Scene* nat = nullptr;
    for (const Scene* sc : skies->scenes())
        if (sc->t.starts_with("The Nativity")) nat = sc;
    if (!nat) return;
    ViewModel& vm = app_.vm();
    travelFrom_ = vm.snapshot();
    // The Nativity's place, time and heading, in the camera, keeping the calm layers.
    caelora::applyScenarioObj(vm, *nat);
    vm.setProj(Proj::camera);
    setLayers();
    skies->card()->hide();
    vm.markDirty();
    vm.syncControls(true);
    // The body switches to the step's travel text only when the step has one, and the extra button
    // becomes the way back.
    if (at_ >= 0 && !steps_[static_cast<std::size_t>(at_)].text.travel.isEmpty())
        body_->setText(steps_[static_cast<std::size_t>(at_)].text.travel);
    extra_->setText("Back to where I was");
    refitCard();
}

// Does nothing without a snapshot, so tourShow and tourEnd can call it unconditionally; the card's
// texts are restored only while a step is current.
void Welcome::travelBack() {
    if (!travelFrom_) return;
    ViewModel& vm = app_.vm();
    vm.restore(*travelFrom_);
    travelFrom_.reset();
    vm.markDirty();
    vm.syncControls(true);
    if (at_ >= 0 && at_ < static_cast<int>(steps_.size())) {
        body_->setText(steps_[static_cast<std::size_t>(at_)].text.b);
        extra_->setText(steps_[static_cast<std::size_t>(at_)].extraLabel);
        refitCard();
    }
}

// `done` is true for Next on the last step, for the calm bar's exit and for starting the story; it
// is false for Skip, Escape and a tour replaced by another. Section tours restore the projection
// snapshotted at their start; story guides mark storytoured and resume the story if it was
// playing. The welcome card and the first tour store toured with a time stamp and withdraw what
// the tour revealed.
void Welcome::tourEnd(bool done) {
    travelBack();
    card_->hide();
    highlight(nullptr);
    showing_ = false;
    at_ = -1;
    const Kind kind = std::exchange(kind_, Kind::none);
    if (kind == Kind::section) {
        // Only the projection is compared and restored from the snapshot.
        if (sectionView_ && app_.vm().state().proj != sectionView_->state.proj) app_.vm().setProj(sectionView_->state.proj);
        sectionView_.reset();
        return;
    }
    if (kind == Kind::story) {
        app_.store().set("storytoured", "1");
        if (std::exchange(resumeStory_, false) && resumeStory) resumeStory();
        return;
    }
    storyShown_ = false;
    transportShown_ = false;
    app_.store().set("toured", "1");
    app_.store().set("touredAt", std::to_string(QDateTime::currentMSecsSinceEpoch()));
    // A replay from the full page finds calm stored as "0", so a skip returns to the full page; a
    // skip on a first visit keeps calm with its plain layers.
    if (calm_ && !done) {
        if (app_.store().get("calm").value_or("") == "0") exitCalm();
        else setLayers();
    }
    showCalmParts();
    // Still in calm: point at the way out.
    if (calm_) flashMoreOpts();
}

// Pairs the story texts by position with fixed element names: text 0 has no element, texts 1 to 4
// get the listed ones, and any later text gets none. A text whose element is missing is dropped,
// and with no texts left there is no guide.
void Welcome::storyGuide() {
    if (!storyRunning || !storyRunning() || cardShown()) return;
    std::vector<Step> steps;
    const char* els[] = {"", "storybarbox", "ribbon", "vtab", "sexit"};
    for (std::size_t i = 0; i < texts_.story.size(); ++i) {
        const QString hl = i < std::size(els) ? els[i] : "";
        if (!hl.isEmpty() && !find(hl)) continue;
        steps.push_back({texts_.story[i], hl});
    }
    if (steps.empty()) return;
    kind_ = Kind::story;
    steps_ = std::move(steps);
    // The story waits while its guide is read, and plays on after it if it was playing.
    resumeStory_ = pauseStory && pauseStory();
    tourShow(0);
}

// Offered only outside calm, while the global switch is on and this section's ft. flag is unset,
// and only if the section has steps here. A stamp less than DAY_MS old blocks the offer; a stamp
// in the future counts like a missing one and does not.
bool Welcome::walkthroughOffered(const QString& key) const {
    if (calm_) return false;
    const CalmStore& st = app_.store();
    if (st.get("ftouroff").value_or("") == "1") return false;
    if (st.get(("ft." + key).toStdString()).value_or("") == "1") return false;
    // Not on the day of the first tour; a missing, unreadable or future stamp counts as long ago.
    bool ok = false;
    const qint64 at = QString::fromStdString(st.get("touredAt").value_or("")).toLongLong(&ok);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (ok && at <= now && now - at < DAY_MS) return false;
    return !sectionTour(key).empty();
}

// Everything is checked again when the timer fires, since during the delay the section may have
// closed or the Guide, the Today card or a story may have opened; pendingSection_ is cleared
// either way.
void Welcome::walkthroughDue() {
    const QString key = std::exchange(pendingSection_, {});
    Section* sec = app_.panel().section(key);
    if (cardShown() || !sec || !sec->isOpen() || guide_->isOpen()) return;
    if ((todayOpen && todayOpen()) || (storyRunning && storyRunning())) return;
    featureTourStart(key);
}

// Each opening replaces pendingSection_ and restarts the timer, so only the last section opened
// within the delay gets its walkthrough.
void Welcome::sectionOpened(const QString& id, bool open) {
    if (!open || !walkthroughOffered(id)) return;
    pendingSection_ = id;
    walkTimer_->start();
}

// Needs a help topic whose tour is this key and which names a section, and at least one step;
// otherwise it returns false and changes nothing. It opens that section, snapshots the view for
// tourEnd, and sets the ft. flag so the automatic offer is not made again for this key.
bool Welcome::featureTourStart(const QString& key) {
    const auto topic = std::find_if(texts_.help.begin(), texts_.help.end(),
                                    [&](const HelpTopic& h) { return h.tour == key && !h.sec.isEmpty(); });
    if (topic == texts_.help.end()) return false;
    std::vector<Step> steps = sectionTour(key);
    if (steps.empty()) return false;
    if (cardShown()) tourEnd(false);
    if (Section* sec = app_.panel().section(topic->sec)) sec->setOpen(true);
    sectionView_ = app_.vm().snapshot();
    app_.store().set(("ft." + key).toStdString(), "1");
    kind_ = Kind::section;
    steps_ = std::move(steps);
    tourShow(0);
    return true;
}

// Adds a `?` to each section header that a help topic names. The button is 22×22, 26 px from the
// header's right edge and centred vertically: a 300×30 header puts it at (274, 4). The Follow
// filter is a child of the button, so the two are deleted together.
void Welcome::addHelpButtons() {
    for (const HelpTopic& h : texts_.help) {
        if (h.sec.isEmpty()) continue;
        Section* sec = app_.panel().section(h.sec);
        if (!sec) continue;
        QToolButton* head = sec->header();
        auto* q = new QToolButton(head);
        q->setObjectName("q_" + h.sec);
        q->setText("?");
        q->setToolTip("What is this? A plain explanation");
        q->setAccessibleName("Explain " + h.t);
        q->setAutoRaise(true);
        q->setProperty("guideq", true);
        const QString id = h.id;
        connect(q, &QToolButton::clicked, this, [this, id] { guideOpen(id); });
        auto placeQ = [q, head] { q->setGeometry(head->width() - 26, (head->height() - 22) / 2, 22, 22); };
        placeQ();
        // Follow the header's width.
        class Follow : public QObject {
        public:
            // Returning false lets the header still handle its own resize.
            Follow(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Resize) f_();
                return false;
            }
            std::function<void()> f_;
        };
        head->installEventFilter(new Follow(q, placeQ));
        helpButtons_.push_back(q);
    }
}

// The close button takes the focus, so the keyboard starts inside the Guide.
void Welcome::guideSet(bool open) {
    if (!open) return guide_->close();
    guide_->open();
    guide_->closeButton()->setFocus(Qt::OtherFocusReason);
}

// An unknown or empty id falls back to the topic list.
void Welcome::guideOpen(const QString& id) {
    const bool known = std::any_of(texts_.help.begin(), texts_.help.end(), [&](const HelpTopic& h) { return h.id == id; });
    if (known) guideTopic(id);
    else guideList();
    guideSet(true);
}

// Both pages are built on the first call only; later calls just refresh the checkbox and swap the
// pages. The topic page is emptied so that a stale topic is not left behind.
void Welcome::guideList() {
    if (!listPage_) {
        listPage_ = new QWidget;
        listPage_->setObjectName("guidelist");
        auto* b = new QVBoxLayout(listPage_);
        b->setContentsMargins(0, 0, 0, 0);
        b->addWidget(wrapped("How everything works", "guidelisth", "font-size:22px;font-weight:600;color:#e8ecf8;"));
        b->addWidget(wrapped("Written help for each part of the window. It is part of the program, so it stays "
                             "current as the program changes.",
                             "guidelede", "color:#9aa6c6;"));
        for (const HelpTopic& h : texts_.help) {
            auto* t = new QPushButton;
            t->setObjectName("gt_" + h.id);
            t->setFlat(true);
            auto* tl = new QVBoxLayout(t);
            tl->setContentsMargins(6, 4, 6, 4);
            auto* title = wrapped("<b>" + h.t.toHtmlEscaped() + "</b>");
            auto* line = wrapped(h.line, nullptr, "color:#9aa6c6;");
            title->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->setAttribute(Qt::WA_TransparentForMouseEvents);
            tl->addWidget(title);
            tl->addWidget(line);
            t->setMinimumHeight(tl->sizeHint().height());
            const QString id = h.id;
            connect(t, &QPushButton::clicked, this, [this, id] { guideTopic(id); });
            b->addWidget(t);
        }
        offer_ = new QCheckBox("Offer a short walkthrough the first time I open a section");
        offer_->setObjectName("guideoffer");
        // Checked means offers on; the store keeps the inverse as ftouroff.
        connect(offer_, &QCheckBox::toggled, this, [this](bool on) { app_.store().set("ftouroff", on ? "0" : "1"); });
        b->addWidget(offer_);
        auto* row = new QHBoxLayout;
        auto* replay = button("Replay the first tour", "guidereplay");
        auto* close = button("Close", "guideclose");
        row->addWidget(replay);
        row->addStretch(1);
        row->addWidget(close);
        b->addLayout(row);
        connect(replay, &QPushButton::clicked, this, [this] {
            guideSet(false);
            tourStart();
        });
        connect(close, &QPushButton::clicked, this, [this] { guideSet(false); });
        topicPage_ = new QWidget;
        topicPage_->setObjectName("guidetopic");
        new QVBoxLayout(topicPage_);
        topicPage_->layout()->setContentsMargins(0, 0, 0, 0);
        guide_->body()->addWidget(listPage_);
        guide_->body()->addWidget(topicPage_);
        guide_->body()->addStretch(1);
    }
    {
        // Blocks toggled so that syncing the box from the store does not write the store back.
        const QSignalBlocker block(offer_);
        offer_->setChecked(app_.store().get("ftouroff").value_or("") != "1");
    }
    topicPage_->hide();
    clearLayout(topicPage_->layout());
    listPage_->show();
}

// The page is rebuilt on each call. guideList runs first when the pages do not exist yet; it hides
// topicPage_, so the show comes after it.
void Welcome::guideTopic(const QString& id) {
    const auto it = std::find_if(texts_.help.begin(), texts_.help.end(), [&](const HelpTopic& h) { return h.id == id; });
    if (it == texts_.help.end()) return guideList();
    const HelpTopic h = *it;
    if (!listPage_) guideList();
    listPage_->hide();
    auto* b = static_cast<QVBoxLayout*>(topicPage_->layout());
    clearLayout(b);
    topicPage_->show();
    b->addWidget(wrapped(h.t, "guideh", "font-size:22px;font-weight:600;color:#e8ecf8;"));
    b->addWidget(wrapped(h.line, "guideline", "color:#9aa6c6;"));
    const QString head = "color:#f08a5d;font-size:12px;letter-spacing:1px;font-weight:600;margin-top:6px;";
    b->addWidget(wrapped("WHAT IT IS", nullptr, head));
    b->addWidget(wrapped(h.what, "guidewhat"));
    b->addWidget(wrapped("HOW TO USE IT", nullptr, head));
    QString how;
    for (const QString& s : h.how) how += "<li>" + s.toHtmlEscaped() + "</li>";
    auto* howL = wrapped("<ul style=\"margin-left:-20px\">" + how + "</ul>", "guidehow");
    howL->setTextFormat(Qt::RichText);
    b->addWidget(howL);
    b->addWidget(wrapped("REAL, OR THE TRADITION'S READING?", nullptr, head));
    b->addWidget(wrapped(h.real, "guidereal"));
    auto* row = new QHBoxLayout;
    auto* all = button("All topics", "guideall");
    row->addWidget(all);
    connect(all, &QPushButton::clicked, this, [this] { guideList(); });
    // A section target takes precedence over hl; Show me where appears only when one of the two
    // exists.
    QWidget* target = !h.sec.isEmpty() ? static_cast<QWidget*>(app_.panel().section(h.sec)) : find(h.hl);
    if (target) {
        auto* show = button("Show me where", "guideshow");
        row->addWidget(show);
        connect(show, &QPushButton::clicked, this, [this, h] {
            guideSet(false);
            if (Section* sec = app_.panel().section(h.sec)) {
                sec->setOpen(true);
                app_.panel().ensureWidgetVisible(sec->header());
                // The ring clears itself after 4.5 s.
                highlight(sec->header(), 4500);
            } else if (QWidget* el = find(h.hl)) {
                highlight(el, 4500);
            }
        });
    }
    // Offered only when the topic's tour has at least one step in this program.
    if (!h.tour.isEmpty() && !sectionTour(h.tour).empty()) {
        auto* walk = button("Walk me through it", "guidewalk");
        row->addWidget(walk);
        connect(walk, &QPushButton::clicked, this, [this, key = h.tour] {
            guideSet(false);
            featureTourStart(key);
        });
    }
    row->addStretch(1);
    b->addLayout(row);
}

// The Guide takes its keys one place before order::overlay. Escape ends a shown tour as skipped,
// but returns false, leaving the key untaken, while the Today card is open.
void installWelcome(SkyApp& app) {
    auto* w = new Welcome(app, builtinGuideTexts());
    w->setObjectName("welcome");
    app.services().provide(w);
    w->guide()->joinKeys(app.keys(), order::overlay - 1);
    app.keys().escape.add(order::tourCard, [w] {
        if (!w->cardShown() || (w->todayOpen && w->todayOpen())) return false;
        w->tourEnd(false);
        return true;
    });
    app.enterCalm = [w] { return w->calmInit(); };
}

// need<Welcome> relies on installWelcome having provided it. The hooks capture w by reference; it
// stays alive as long as the main window does.
void connectWelcome(SkyApp& app) {
    auto& w = app.services().need<Welcome>("Guide");
    if (auto* today = app.services().find<TodayCard>()) w.todayOpen = [today] { return today->isOpen(); };
    if (auto* story = app.services().find<StoryMode>()) {
        w.storyRunning = [story] { return story->active(); };
        w.storyStart = [story] { story->storyStart(); };
        w.pauseStory = [story] {
            // Reports whether the story was auto-advancing, and stops it only in that case.
            const bool playing = story->story().autoAdvance;
            if (playing) story->setAuto(false);
            return playing;
        };
        w.resumeStory = [story] {
            // Resumes only while the story is still active and paused.
            if (story->active() && !story->story().autoAdvance) story->setAuto(true);
        };
        story->openGuide = [&w] { w.storyGuide(); };
        story->closeGuide = [&w] {
            if (w.kind() == Welcome::Kind::story && w.cardShown()) w.tourEnd(false);
        };
        auto* guide = new QPushButton(QStringLiteral("How the Story works"));
        guide->setObjectName(QStringLiteral("sguide"));
        QObject::connect(guide, &QPushButton::clicked, guide, [&w] { w.storyGuide(); });
        story->storyBar()->addWidget(guide);
        if (auto* holds = app.services().find<HoldsCard>()) story->openHoldsUp = [holds] { holds->open(); };
    }
    // The calm view hides what the other features added to the panel.
    if (w.isCalm()) w.enterCalm();
}

} // namespace caelora
