/*
 * Builds the side panel's date block and the Numbered Days section, and refreshes them after each
 * painting pass. build() makes every widget and wires the controls to setEpoch, setMoment,
 * setRelative and setCset, which store the choice, mark the view dirty and run the link's change
 * hook through changed(). Each frame, updateHud sets the date block and the date overlay, then
 * updateTcode turns the instant into the counts, nine hands and time code, and then
 * updateCycleClock and My Days follow. The settings in set_ are read before build() because every
 * control starts from them.
 */
#include "panels/days/days_panel.h"

#include "panels/days/date_overlay.h"
#include "panels/days/hud_lines.h"
#include "panels/days/my_days.h"

#include "app/calm_store.h"
#include "app/section.h"
#include "app/main_window.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/sky_view.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "sky/ecliptic.h"
#include "sky/frame.h"
#include "sky/state.h"
#include "skylib/precession.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace caelora {

namespace {

// Index 0 is the Earth's turn, 1 to 7 are filled from HAND_BODIES in the same order, and 8 is the
// equinox, so this list and HAND_BODIES must keep matching orders.
constexpr const char* HAND_NAMES[] = {"Earth", "Moon", "Sun", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Equinox"};
// The bodies of the hands after the Earth, in the hands' order.
constexpr sky::Body HAND_BODIES[] = {sky::Body::Moon,  sky::Body::Sun,     sky::Body::Mercury, sky::Body::Venus,
                                     sky::Body::Mars, sky::Body::Jupiter, sky::Body::Saturn};
// The lap diamond turns this colour once the moment is past the lap, and INK is used before that.
constexpr const char* GOLD = "#f2c264";
constexpr const char* INK = "#8f9ab8";
// The opacity of the Promised side once the lap is passed, so the finished count recedes but stays
// readable.
constexpr double LEFT_FADED = 0.38;
constexpr const char* HANDS_NOTE =
    "Degrees along the ecliptic, counted eastward from the seam (15° past Leo's centre): where each body stands. "
    "Earth is its turn (sidereal time at Greenwich); Equinox is where the spring equinox stands. The time code "
    "below is the count, then these nine angles.";

QString q(const std::string& s) { return QString::fromStdString(s); }

// The id becomes the object name, which the other parts of this file use to find and style the
// label.
QLabel* label(const char* id, QWidget* parent = nullptr) {
    auto* l = new QLabel(parent);
    l->setObjectName(id);
    return l;
}

// The hint goes on both the caption and the field, so hovering either shows it.
QWidget* labelled(const QString& text, const QString& hint, QWidget* field) {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto* l = new QLabel(text);
    l->setToolTip(hint);
    field->setToolTip(hint);
    v->addWidget(l);
    v->addWidget(field);
    return box;
}

// A choice list that does not widen the panel to its longest option.
QComboBox* narrowCombo() {
    auto* c = new QComboBox;
    // The list sizes itself to twelve characters instead of to its widest item.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(12);
    return c;
}

// A tick box whose long text wraps with the panel's width; a press on the text ticks it too.
class WrapLabel : public QLabel {
public:
    WrapLabel(const QString& text, QCheckBox* box) : QLabel(text), box_(box) { setWordWrap(true); }

protected:
    // Any press on the text toggles the box, the way a normal check box's own text does.
    void mousePressEvent(QMouseEvent*) override { box_->toggle(); }

private:
    QCheckBox* box_;
};

// The box has no text of its own, so its accessible name carries the text. It is aligned to the
// top so it stays on the first line of wrapped text.
QCheckBox* wrappedCheck(const char* id, const QString& text, QVBoxLayout* into) {
    auto* row = new QHBoxLayout;
    auto* box = new QCheckBox;
    box->setObjectName(id);
    box->setAccessibleName(text);
    row->addWidget(box, 0, Qt::AlignTop);
    row->addWidget(new WrapLabel(text, box), 1);
    into->addLayout(row);
    return box;
}

// "from Day four, the lights set (Wed 17 Apr 3761 BC)" -> "from Day four, the lights set".
QString withoutTail(QString s) {
    // Only a text ending in ")" is cut. Because open must be above 0, a text that starts with " ("
    // is kept whole.
    if (s.endsWith(')')) {
        const qsizetype open = s.lastIndexOf(QStringLiteral(" ("));
        if (open > 0) s.truncate(open);
    }
    return s;
}

} // namespace

// For example, the hands are rewritten each frame but usually keep the same text, so this check
// skips the relayout.
void setTextIfChanged(QLabel* l, const QString& text) {
    if (l->text() != text) l->setText(text);
}

DaysPanel::DaysPanel(SkyApp& app) : QObject(&app), app_(app), nd_(app.catalogue()) {
    CalmStore& store = app.store();
    // The settings are read from the store through this getter and checked against the day table
    // before build() uses them.
    set_ = readDaySettings([&store](const std::string& k) { return store.get(k); }, nd_.table());
    build();

    // The link's functions read set_ when they are called, so other features always see the
    // current choice and not the one at construction.
    link_.epochJd = [this]() -> std::optional<double> { return nd_.tcEpoch(set_.epoch); };
    link_.epochKey = [this] { return set_.epoch; };
    link_.lapJdOf = [this](const std::string& key) { return nd_.lapJdOf(key); };
    link_.relative = [this] { return set_.relative; };
    // No story info while My Days is not attached or its story is off.
    link_.myStoryInfo = [this]() -> std::optional<MyStoryInfo> {
        if (!my_ || !my_->storyOn()) return std::nullopt;
        return my_->myStoryInfo();
    };
}

void DaysPanel::build() {
    SidePanel& panel = app_.panel();
    // The date block under the map.
    hud_ = label("hud");
    hud_->setTextFormat(Qt::RichText);
    hud_->setWordWrap(true);
    panel.slot("hud")->addWidget(hud_);
    // The season line is a link: a click (or Enter on it) opens the season card.
    hud_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Only the season link is handled. The calendar feature is looked up on each click and may be
    // absent or lack a card opener.
    connect(hud_, &QLabel::linkActivated, this, [this](const QString& link) {
        if (link != QLatin1String(HUD_SEASON_LINK)) return;
        if (const CalendarLines* cal = app_.services().find<CalendarLines>(); cal && cal->openSeasonCard)
            cal->openSeasonCard();
    });
    SkyView& sky = app_.sky();
    // The overlay sits on the sky, watches the panel's scroll area and the date block, and aligns
    // to the window's "tlabel" widget.
    dateOver_ = new DateOverlay(&sky, &panel, hud_, app_.window().findChild<QWidget*>("tlabel"));
    // The caption is looked up on each call among the sky's direct children, and it takes room
    // only while it is visible.
    dateOver_->bottomInset = [&sky] {
        const auto* caption = sky.findChild<QWidget*>("caption", Qt::FindDirectChildrenOnly);
        return caption && caption->isVisible() ? caption->height() : 0;
    };

    QVBoxLayout* sec = panel.slot("timecodesec");

    // The two counts, or the single time code.
    twocounts_ = new QWidget;
    twocounts_->setObjectName("twocounts");
    auto* tc = new QHBoxLayout(twocounts_);
    tc->setContentsMargins(0, 0, 0, 0);
    leftSide_ = new QWidget;
    auto* lv = new QVBoxLayout(leftSide_);
    lv->setContentsMargins(0, 0, 0, 0);
    tcw1_ = label("tcw1");
    tcn1_ = label("tcn1");
    lv->addWidget(tcw1_);
    lv->addWidget(tcn1_);
    // The effect lets updateTcode fade the Promised side as a whole once the lap is passed.
    leftFade_ = new QGraphicsOpacityEffect(leftSide_);
    leftFade_->setOpacity(1.0);
    leftSide_->setGraphicsEffect(leftFade_);
    tclap_ = label("tclap");
    tclap_->setText(QStringLiteral("◆"));
    auto* right = new QWidget;
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    tcw2_ = label("tcw2");
    tcn2_ = label("tcn2");
    rv->addWidget(tcw2_);
    rv->addWidget(tcn2_);
    for (QLabel* n : {tcn1_, tcn2_}) n->setStyleSheet("font-family:'IBM Plex Mono';font-weight:bold");
    // Equal stretch on both sides keeps the two counts in equal halves with the diamond between
    // them.
    tc->addWidget(leftSide_, 1);
    tc->addWidget(tclap_);
    tc->addWidget(right, 1);
    sec->addWidget(twocounts_);

    // The single time code, shown in place of the two counts while the counts are not relative.
    tcsolo_ = new QWidget;
    tcsolo_->setObjectName("tcsolo");
    auto* sv = new QVBoxLayout(tcsolo_);
    sv->setContentsMargins(0, 0, 0, 0);
    tcsolonum_ = label("tcsolonum");
    tcsolonum_->setStyleSheet("font-family:'IBM Plex Mono';font-weight:bold");
    tcsolofrom_ = label("tcsolofrom");
    sv->addWidget(tcsolonum_);
    sv->addWidget(tcsolofrom_);
    sec->addWidget(tcsolo_);

    // The settings.
    tcrel_ = wrappedCheck("tcrel", "Show relative to Christ (Days Promised, Fulfilled, Redeemed)", sec);
    tcrel_->setChecked(set_.relative);

    tcepoch_ = narrowCombo();
    tcepoch_->setObjectName("tcepoch");
    // Each item's data is its epoch key, which the setters and findData use. The shown text comes
    // from the day table.
    for (const std::string_view k : TC_EPOCHS) tcepoch_->addItem(q(nd_.optionText(k)), q(std::string(k)));
    tcepoch_->setCurrentIndex(tcepoch_->findData(q(set_.epoch)));
    sec->addWidget(labelled("Creation date", "Where the Promised count starts (day 0)", tcepoch_));

    tcmoment_ = narrowCombo();
    tcmoment_->setObjectName("tcmoment");
    for (const LapMoment& m : nd_.table().moments) tcmoment_->addItem(q(m.label + ": " + m.note), q(m.key));
    // If the stored moment is not in the list, the first moment is selected.
    tcmoment_->setCurrentIndex(std::max(0, tcmoment_->findData(q(set_.moment))));
    lapRow_ = labelled("The lap: where Promised ends",
                       "The moment where the Promised count stops and the Fulfilled count starts", tcmoment_);
    sec->addWidget(lapRow_);

    // The rhythm dials.
    auto* cyclebox = new QWidget;
    cyclebox->setObjectName("cyclebox");
    auto* cv = new QVBoxLayout(cyclebox);
    cv->setContentsMargins(0, 6, 0, 0);
    auto* head = new QLabel("Rhythms");
    head->setStyleSheet("font-weight:bold");
    cv->addWidget(head);
    cset_ = narrowCombo();
    cset_->setObjectName("cset");
    cset_->addItem("From the text: commanded times", "text");
    cset_->addItem("From the sky: conjunctions and eclipses", "sky");
    cset_->setCurrentIndex(cset_->findData(q(set_.cset)));
    cv->addWidget(cset_);
    auto* grid = new QWidget;
    grid->setObjectName("cgrid");
    auto* gl = new QGridLayout(grid);
    gl->setContentsMargins(0, 0, 0, 0);
    // Six dials in three columns make two rows: dial 4 goes to row 1, column 1.
    for (std::size_t i = 0; i < dials_.size(); ++i) {
        auto* cell = new QWidget;
        // Ignored width lets the grid share the panel's width instead of widening it to fit the
        // dials.
        cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* v = new QVBoxLayout(cell);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(1);
        DialCell& d = dials_[i];
        d.dial = new CycleDial;
        d.dial->setObjectName(QString("dial%1").arg(i));
        d.name = new QLabel;
        d.name->setObjectName(QString("dialname%1").arg(i));
        d.value = new QLabel;
        d.value->setObjectName(QString("dialvalue%1").arg(i));
        d.value->setStyleSheet("font-size:11px");
        d.value->setWordWrap(true);
        d.value->setAlignment(Qt::AlignHCenter);
        v->addWidget(d.dial, 0, Qt::AlignHCenter);
        v->addWidget(d.name, 0, Qt::AlignHCenter);
        v->addWidget(d.value, 0, Qt::AlignHCenter);
        gl->addWidget(cell, static_cast<int>(i / 3), static_cast<int>(i % 3));
    }
    cv->addWidget(grid);
    auto* howBtn = new QToolButton;
    howBtn->setText("How to read the dials");
    howBtn->setCheckable(true);
    howBtn->setAutoRaise(true);
    auto* how = new QLabel(
        "Each dial shows how far through a repeating cycle the moment is; the top is its start. "
        "● is read from the sky itself; ○ is counted from the Creation date at the cycle's average length. "
        "Under each dial: the part of the cycle passed, and which cycle it is.");
    how->setWordWrap(true);
    how->hide();
    connect(howBtn, &QToolButton::toggled, how, &QWidget::setVisible);
    cv->addWidget(howBtn, 0, Qt::AlignLeft);
    cv->addWidget(how);
    sec->addWidget(cyclebox);

    // One moment, in numbers: the hands and the copyable time code.
    auto* handsbox = new QWidget;
    handsbox->setObjectName("handsbox");
    auto* hv = new QVBoxLayout(handsbox);
    hv->setContentsMargins(0, 6, 0, 0);
    auto* tchands = new QWidget;
    tchands->setObjectName("tchands");
    auto* hg = new QGridLayout(tchands);
    hg->setContentsMargins(0, 0, 0, 0);
    hg->setHorizontalSpacing(6);
    // The nine hands form a three-by-three grid in HAND_NAMES order.
    for (std::size_t i = 0; i < hands_.size(); ++i) {
        hands_[i] = new QLabel;
        hands_[i]->setObjectName(QString("hand%1").arg(i));
        hands_[i]->setTextFormat(Qt::RichText);
        hg->addWidget(hands_[i], static_cast<int>(i / 3), static_cast<int>(i % 3));
    }
    hv->addWidget(tchands);
    auto* handsNote = label("handsnote");
    handsNote->setText(HANDS_NOTE);
    handsNote->setWordWrap(true);
    handsNote->setStyleSheet(QString("color:%1;font-size:11px").arg(INK));
    hv->addWidget(handsNote);
    auto* lineRow = new QHBoxLayout;
    tcline_ = label("tcline");
    tcline_->setStyleSheet("font-family:'IBM Plex Mono';font-size:11px");
    tcline_->setWordWrap(true);
    // Ignored width makes the long time code wrap at the panel's width, and it can be selected by
    // mouse for copying by hand.
    tcline_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    tcline_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    tccopy_ = new QPushButton("Copy");
    tccopy_->setObjectName("tccopy");
    lineRow->addWidget(tcline_, 1);
    lineRow->addWidget(tccopy_);
    hv->addLayout(lineRow);
    sec->addWidget(handsbox);

    tcnote_ = label("tcnote");
    tcnote_->setWordWrap(true);
    tcnote_->setStyleSheet(QString("color:%1").arg(INK));
    sec->addWidget(tcnote_);

    // After a copy, the button reads "Copied" for 1.2 s, then this timer restores it.
    copied_.setSingleShot(true);
    copied_.setInterval(1200);
    connect(&copied_, &QTimer::timeout, this, [this] { tccopy_->setText("Copy"); });
    connect(tccopy_, &QPushButton::clicked, this, &DaysPanel::copyTimeCode);
    connect(tcrel_, &QCheckBox::toggled, this, &DaysPanel::setRelative);
    // Each setter also moves its control back to the key. Because the setters return early on an
    // unchanged key, the signal this causes does not loop.
    connect(tcepoch_, &QComboBox::currentIndexChanged, this,
            [this](int) { setEpoch(tcepoch_->currentData().toString().toStdString()); });
    connect(tcmoment_, &QComboBox::currentIndexChanged, this,
            [this](int) { setMoment(tcmoment_->currentData().toString().toStdString()); });
    connect(cset_, &QComboBox::currentIndexChanged, this,
            [this](int) { setCset(cset_->currentData().toString().toStdString()); });

    // The section's open state is saved under "tcsec". It also gates the dials in
    // updateCycleClock.
    if (Section* s = panel.section("timecodesec")) {
        s->setOpen(set_.open);
        connect(s, &Section::toggled, this, [this](bool on) {
            set_.open = on;
            app_.store().set("tcsec", on ? "1" : "0");
            app_.vm().markDirty();
        });
    }
    // The starting visibility follows the stored choice, as setRelative does later.
    lapRow_->setVisible(set_.relative);
    twocounts_->setVisible(set_.relative);
    tcsolo_->setVisible(!set_.relative);
}

// The order is: store the value, mark the view for a redraw, then tell the linked features through
// the change hook.
void DaysPanel::changed(const char* key, const std::string& value) {
    app_.store().set(key, value);
    app_.vm().markDirty();
    link_.changed.run();
}

void DaysPanel::setEpoch(const std::string& key) {
    // Unknown keys and the key already in force are ignored, so the second call caused by the
    // combo's own signal ends here.
    if (!isTcEpoch(key) || key == set_.epoch) return;
    set_.epoch = key;
    const int i = tcepoch_->findData(q(key));
    if (tcepoch_->currentIndex() != i) tcepoch_->setCurrentIndex(i);
    // Finding the seam epoch once lets relabelSeam rename its option with the year.
    if (key == "seam") nd_.seamEpoch();  // found once; its option then names its year
    relabelSeam();
    changed("tcepoch", key);
}

void DaysPanel::setMoment(const std::string& key) {
    if (!nd_.table().moment(key) || key == set_.moment) return;
    set_.moment = key;
    const int i = tcmoment_->findData(q(key));
    if (tcmoment_->currentIndex() != i) tcmoment_->setCurrentIndex(i);
    changed("tcmoment", key);
}

void DaysPanel::setRelative(bool on) {
    // Setting the box emits toggled, which re-enters this method and does the change there. When
    // control comes back, on already equals set_.relative, so the work happens only once.
    if (tcrel_->isChecked() != on) tcrel_->setChecked(on);
    if (on == set_.relative) return;
    set_.relative = on;
    lapRow_->setVisible(on);
    twocounts_->setVisible(on);
    tcsolo_->setVisible(!on);
    changed("tcrel", on ? "1" : "0");
}

void DaysPanel::setCset(const std::string& set) {
    // Only the two rhythm sets the combo offers are accepted.
    if ((set != "text" && set != "sky") || set == set_.cset) return;
    set_.cset = set;
    const int i = cset_->findData(q(set));
    if (cset_->currentIndex() != i) cset_->setCurrentIndex(i);
    changed("cset", set);
}

void DaysPanel::relabelSeam() {
    // The seam option is renamed at most once, and only after the seam's date is known.
    if (seamLabelled_ || !nd_.seamKnown()) return;
    seamLabelled_ = true;
    tcepoch_->setItemText(tcepoch_->findData(QStringLiteral("seam")), q(nd_.optionText("seam")));
}

QString DaysPanel::epochOption() const {
    // For example, "from Day four, the lights set (Wed 17 Apr 3761 BC)" becomes "Day four, the
    // lights set".
    QString s = withoutTail(tcepoch_->itemText(tcepoch_->findData(q(set_.epoch))));
    if (s.startsWith(QStringLiteral("from "))) s.remove(0, 5);
    return s;
}

void DaysPanel::copyTimeCode() {
    QClipboard* cb = QGuiApplication::clipboard();
    // Without a clipboard or a time code built yet, nothing is copied and the button keeps its
    // text.
    if (!cb || tcode_.empty()) return;
    cb->setText(q(tcode_));
    tccopy_->setText("Copied");
    copied_.start();
}

double DaysPanel::seamLon(double jdTT) {
    // zeroAt_ starts as NaN, which never compares equal, so the first call always computes. Later
    // frames at the same instant reuse zero_.
    if (jdTT != zeroAt_) {
        // Leo's centre + 15°; longitude 0 without a Leo figure.
        const std::optional<double> leo = nd_.leoLon(jdTT);
        // For example, Leo's centre at 350° gives wrap360(365) = 5°.
        zero_ = leo ? wrap360(*leo + 15.0) : 0.0;
        zeroAt_ = jdTT;
    }
    return zero_;
}

void DaysPanel::updateHud(const SkyFrame& fr) {
    // The lines come from the view state and the frame, and the calendar feature's extra lines are
    // added before the HTML is built.
    HudInput in = hudInput(app_.vm().state(), fr);
    // The biblical date and the season's rhythm are extra lines: the calm first visit leaves them out.
    const CalendarLines* cal = app_.vm().calm ? nullptr : app_.services().find<CalendarLines>();
    if (cal) {
        if (cal->hebrewLine) in.hebrewLine = cal->hebrewLine();
        if (cal->seasonLine) in.seasonLine = cal->seasonLine();
    }
    setTextIfChanged(hud_, hudHtml(in));
    // The overlay gets the same local minute and biblical line as the block, so the two always
    // agree.
    dateOver_->setMoment(in.local, in.hebrewLine);
    updateTcode(fr);
}

void DaysPanel::updateTcode(const SkyFrame& fr) {
    // While calm or while the panel is hidden, nothing below is rebuilt, so tcode_ and the dials
    // keep the last values built.
    if (app_.vm().calm || app_.panel().isHidden()) return;
    const ViewState& s = app_.vm().state();
    const double zero = seamLon(fr.jdTT);
    // An angle counted east from the seam: with the seam at 165°, a body at 100° reads
    // wrap360(-65) = 295°.
    const auto A = [zero](double lon) { return wrap360(lon - zero); };

    // Days elapsed since the chosen Creation date; this is the count shown alone and the first
    // field of the time code.
    const double days = s.jdUT - nd_.tcEpoch(set_.epoch);
    relabelSeam();
    std::array<double, 9> hands{};
    // The Earth's hand is Greenwich sidereal time in degrees, not an ecliptic longitude, so it is
    // not measured from the seam.
    hands[0] = wrap360(sky::gmstDeg(s.jdUT));  // the Earth's turn, not measured from the seam
    for (std::size_t i = 0; i < std::size(HAND_BODIES); ++i) hands[i + 1] = A(lonOfVec(fr.bodies[HAND_BODIES[i]].v, fr));
    // The equinox is at ecliptic longitude 0, so its hand is 0 measured from the seam: with the
    // seam at 165°, it reads 195°.
    hands[8] = A(0);

    if (set_.relative) {
        const TwoCounts c = nd_.twoCounts(s.jdUT, set_.epoch, set_.moment);
        const CountWords& w = nd_.table().words;
        setTextIfChanged(tcw1_, q("Days " + w.first));
        setTextIfChanged(tcw2_, q("Days " + w.second));
        setTextIfChanged(tcn1_, q(countText(c.left)));
        setTextIfChanged(tcn2_, q(countText(c.right)));
        const int st = static_cast<int>(c.state);
        // lapState_ starts at -1, so the first relative frame always sets the fade, the diamond
        // colour and the state property.
        if (st != lapState_) {
            lapState_ = st;
            const bool passed = c.state == CountState::after;
            leftFade_->setOpacity(passed ? LEFT_FADED : 1.0);
            tclap_->setStyleSheet(QString("color:%1").arg(passed ? GOLD : INK));
            // The box's "state" property carries the count state's name for style rules that
            // select on it.
            twocounts_->setProperty("state", q(std::string(countStateName(c.state))));
        }
        const LapMoment* m = nd_.momentOr(set_.moment);
        setTextIfChanged(tcnote_, m ? q(m->label + ": " + m->note) : QString());
    } else {
        // The single code reads "T ", the signed day count, then " D".
        setTextIfChanged(tcsolonum_, "T " + q(signedDaysText(days)) + " D");
        setTextIfChanged(tcsolofrom_, withoutTail(tcepoch_->itemText(tcepoch_->currentIndex())));
        const CountEpoch* e = nd_.table().epoch(set_.epoch);
        setTextIfChanged(tcnote_, e ? q(e->note) : QString());
    }

    for (std::size_t i = 0; i < hands.size(); ++i) {
        QString angle = QString::number(handAngle(hands[i]), 'f', 1);
        while (angle.size() < 5) angle.prepend(QChar(0x00A0));
        setTextIfChanged(hands_[i], QStringLiteral("<span style=\"font-variant:small-caps;font-size:10px\">%1</span><br>"
                                                   "<span style=\"font-family:'IBM Plex Mono'\">%2°</span>")
                                        .arg(QLatin1String(HAND_NAMES[i]), angle));
    }
    // The time code is built from the day count and the nine hands, in the order the note under
    // the hands gives.
    tcode_ = timeCode(days, hands);
    setTextIfChanged(tcline_, q(tcode_));

    // The dials and My Days follow the time code, so they read the same day count for this frame.
    updateCycleClock(fr, days);
    if (my_) my_->updateMyStory();
}

void DaysPanel::updateCycleClock(const SkyFrame& fr, double days) {
    const CyclesTable& cycles = app_.catalogue().cycles;
    // With no cycles, a closed section, the calm state or a hidden panel, the dials keep their
    // last reading.
    if (cycles.empty() || !set_.open || app_.vm().calm || app_.panel().isHidden()) return;
    CycleInput in;
    // If the rates cannot be derived from the table, the dials are left as they are.
    if (!cycleRates(cycles, in)) return;
    const ViewState& s = app_.vm().state();
    in.days = days;
    in.jdUT = s.jdUT;
    in.lonDeg = s.lon;
    in.moon = lonOfVec(fr.bodies[sky::Body::Moon].v, fr);
    in.sun = lonOfVec(fr.bodies[sky::Body::Sun].v, fr);
    in.jupiter = lonOfVec(fr.bodies[sky::Body::Jupiter].v, fr);
    in.saturn = lonOfVec(fr.bodies[sky::Body::Saturn].v, fr);
    // The dials take the same seam zero as the hands, and seamLon's cache makes this second call
    // cost nothing.
    in.zero = seamLon(fr.jdTT);
    // The "sky" set reads phases from the body positions, and the other set counts them from the
    // day count.
    const auto readings = cycleDials(in, set_.cset == "sky");
    // The epoch's name is read once per frame and shared by all six tooltips.
    const QString from = epochOption();
    for (std::size_t i = 0; i < dials_.size(); ++i) {
        const DialReading& r = readings[i];
        DialCell& d = dials_[i];
        d.dial->setReading(r.phase, r.fromSky);
        const QString mark = r.fromSky ? QStringLiteral("●") : QStringLiteral("○");
        // Cycle names are escaped because the name label shows rich text.
        setTextIfChanged(d.name, mark + " <span style=\"font-variant:small-caps\">" + r.name.toHtmlEscaped() + "</span>");
        setTextIfChanged(d.value, QString::number(r.phase, 'f', 2) + " · " + r.count);
        const QString tip = r.name + ": " + r.tip;
        // Tooltips are replaced only when they differ, as setTextIfChanged does for texts.
        if (d.dial->toolTip() != tip) d.dial->setToolTip(tip);
        const QString countTip = r.count + ", counted from " + from;
        if (d.value->toolTip() != countTip) d.value->setToolTip(countTip);
    }
}

} // namespace caelora
