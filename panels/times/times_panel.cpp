/*
 * Builds the appointed-times section. It holds a list of the year's feasts, Sabbaths and Church
 * days around the view's moment, the month-rule choice with its note, toggles for the sky's
 * Hebrew-date and season lines, and the .ics export. The list updates lazily: each view sync calls
 * scheduleUpcoming, which waits on delay_ and caps the wait with maxWait_. update then reads
 * yearList, marks eclipses, and calls renderUpcoming only when something shown changed.
 * renderUpcoming reuses row widgets by id. Rows jump through CalendarJumps, via runJump when set.
 * hebrewLine, seasonLine and seasonOf answer the sky's lines from the same view state.
 */
#include "panels/times/times_panel.h"

#include "app/file_commit.h"
#include "app/view_model.h"
#include "cli/ics.h"
#include "data/catalogue.h"
#include "panels/times/calendar_jumps.h"
#include "sky/calendar_cards.h"
#include "skylib/calendar.h"
#include "skylib/eclipses.h"
#include "skylib/events.h"
#include "skylib/year_report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>

namespace caelora {

namespace {

// One choice of the rule list; a non-null group adds a disabled heading row before it in the combo
// box.
struct RuleChoice {
    const char* group;  // a heading before the choice, or null
    sky::MonthRule rule;
    const char* label;
    const char* note;   // MNOTES
    const char* lineLabel;
};
// This order is the combo's order; the first entry is choiceOf's fallback and the note shown at
// start.
constexpr RuleChoice RULES[] = {
    {"Moon-based months", sky::MonthRule::Observed, "By the seen new moon",
     "Each month starts with the first thin new moon that can be seen from your place. The first month, Nisan, is the "
     "first month whose 14th day falls on or after the spring equinox.",
     "seen new moon"},
    {nullptr, sky::MonthRule::ObservedLeap, "Seen new moon, fixed leap years",
     "Months start with the seen new moon, but leap years follow the 19-year pattern of today's Hebrew calendar "
     "instead of the equinox.",
     "seen new moon, fixed leap years"},
    {nullptr, sky::MonthRule::Fixed, "Today's Hebrew calendar",
     "The calculated Hebrew calendar in use today. It matches modern dates exactly and is carried backwards for "
     "earlier years.",
     "today's Hebrew calendar"},
    {"364-day year (no Moon in it)", sky::MonthRule::EnochA, "364-day year (Enoch), as written",
     "A year of exactly 52 weeks (364 days), counted from the spring equinox of creation and never adjusted. It slips "
     "about a day a year against the seasons, so the feasts drift through the year.",
     "as written"},
    {nullptr, sky::MonthRule::EnochB, "364-day year, with a corrected week",
     "The same 364-day count, with an extra week added whenever it falls a week behind the spring equinox. That fix is "
     "a proposal; no ancient text states it.",
     "corrected week"},
};

// Linear search; a rule missing from RULES gets the first entry.
const RuleChoice& choiceOf(sky::MonthRule r) {
    for (const RuleChoice& c : RULES)
        if (c.rule == r) return c;
    return RULES[0];
}

// UPKIN: how a Church day is kin to a feast.
struct Kin {
    // Rows whose id appears here get a rich-text date with the note in italics.
    std::string_view id, note;
};
constexpr Kin UPKIN[] = {{"easter", "keeps the Passover season"},
                         {"pentecost", "Greek “fiftieth”: Weeks"},
                         {"goodfriday", "Passover eve on John’s dating"},
                         {"ashwed", "46 days before Easter"}};

constexpr const char* HOW_WORKED_OUT =
    "The appointed times come from Leviticus 23. The dates here are calculated, not a calendar to keep: they show "
    "where each day falls under the way of counting months you choose. The ways of counting can differ by a day or "
    "two, and in some years by a whole month, because they disagree on when a month starts (a crescent seen from your "
    "place or the calculated calendar) and on which year gets a thirteenth month. The 364-day options have no Moon in "
    "them: they count 52 weeks from the spring equinox of creation, as written or with a week added whenever the count "
    "falls a week behind the equinox. Church days follow the Western computus, on the Julian calendar before 1582 and "
    "the Gregorian after; there is no Easter before AD 326, so the Church year is not shown for earlier years. The "
    "Moon's phases come from the same model that draws the sky: a seen new moon is the first evening a crescent passes "
    "Yallop's visibility test at your place, which the real Moon, the weather and the eye can move by a day.";

// Row colours by palette: a style sheet would be polished anew for every widget of every row.
const QColor INK{0xe8, 0xec, 0xf8};
// Palette colours for the rows: past rows take PAST, Church tags take CHURCH and other tags take
// JEWISH.
const QColor DIM{0x9a, 0xa6, 0xc6};
const QColor PAST{0x6b, 0x75, 0x94};
const QColor CHURCH{0x6f, 0xa8, 0xee};
const QColor JEWISH{0xf2, 0xc2, 0x64};

// Setting WindowText also sets Text, so both roles a widget may paint with take the colour; any
// other role is set alone.
void colour(QWidget* w, const QColor& c, QPalette::ColorRole role = QPalette::WindowText) {
    QPalette p = w->palette();
    p.setColor(role, c);
    if (role == QPalette::WindowText) p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

// Scales the widget's own font to 85%, so the size follows its inherited size.
void smaller(QWidget* w) {
    QFont f = w->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    w->setFont(f);
}

// Converts by the view's length, so the text needs no terminating zero.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// `evening`: the moment is after sunset, when the biblical day shown as "today" began at this
// sunset and the one before it ended there (the civil date on screen is still the earlier one).
QString distance(int n, bool evening) {
    // n of 3 gives "in 3 days" and n of -5 gives "5 days ago"; with evening set, only 0 and -1
    // read differently.
    if (evening && n == 0) return "began at sunset";
    if (evening && n == -1) return "ended at sunset";
    if (n == 0) return "today";
    if (n == 1) return "tomorrow";
    if (n == -1) return "yesterday";
    if (n > 1) return "in " + QString::number(n) + " days";
    return QString::number(std::abs(n)) + " days ago";
}

// A row of the list: activated by a click or by Enter and Space while focused.
class UpRow : public QFrame {
public:
    // An unset activated makes the row inert to both clicks and keys.
    std::function<void()> activated;
    using QFrame::QFrame;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Fires on release only while the pointer is still inside the row, so a press dragged out
        // of it does nothing.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && activated) activated();
    }
    void keyPressEvent(QKeyEvent* e) override {
        // Return, Enter and Space are consumed when activated is set; all other keys go on to
        // QFrame.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) && activated)
            return activated();
        QFrame::keyPressEvent(e);
    }
};

// The verses box keeps its clicks: reading is not a jump.
class VerseBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Accepting both stops the press and release from reaching the enclosing UpRow, whose release
    // would jump.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
};

// A word-wrapped label with no parent; it gets one when added to a layout.
QLabel* label(const char* id, const QString& text, const char* style = nullptr) {
    auto* l = new QLabel(text);
    l->setObjectName(id);
    l->setWordWrap(true);
    if (style) l->setStyleSheet(style);
    return l;
}

} // namespace

TimesPanel::TimesPanel(ViewModel& vm, const Catalogue& cat, VerseLinks& links, CalendarJumps& jumps, QWidget* parent)
    : QWidget(parent), vm_(vm), cat_(cat), links_(links), jumps_(jumps) {
    setObjectName("times");
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(6);

    upnote_ = label("upnote", {}, "color:#8f9ab8;font-size:12px;");
    lay->addWidget(upnote_);

    auto* chips = new QHBoxLayout;
    upj_ = new QCheckBox("Jewish feasts");
    upj_->setObjectName("upj");
    upj_->setToolTip("The Leviticus 23 appointed times and the weekly Sabbath");
    upj_->setChecked(true);
    upc_ = new QCheckBox("Church year");
    upc_->setObjectName("upc");
    upc_->setToolTip("The Western Church year: Epiphany to Christmas");
    upc_->setChecked(true);
    chips->addWidget(upj_);
    chips->addWidget(upc_);
    chips->addStretch(1);
    lay->addLayout(chips);

    uplist_ = new QScrollArea;
    uplist_->setObjectName("uplist");
    uplist_->setWidgetResizable(true);
    uplist_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    uplist_->setFrameShape(QFrame::NoFrame);
    // The list stays between 220 and 340 pixels high.
    uplist_->setMinimumHeight(220);
    uplist_->setMaximumHeight(340);
    listBody_ = new QWidget;
    listLay_ = new QVBoxLayout(listBody_);
    listLay_->setContentsMargins(0, 0, 0, 0);
    listLay_->setSpacing(2);
    // The stretch stays last in the layout, and every row is inserted before it.
    listLay_->addStretch(1);
    uplist_->setWidget(listBody_);
    lay->addWidget(uplist_);

    export_ = new QPushButton("Export to calendar (.ics)");
    export_->setObjectName("upics");
    export_->setToolTip("Save this year's months, feasts and Church days, under the way of counting chosen below, as "
                        "a file for your calendar program");
    lay->addWidget(export_);
    // The export's outcome beside its button: the panel's top is out of sight when it is pressed.
    exportNote_ = label("upicsnote", {}, "color:#e8c27a;font-size:12px;");
    exportNote_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    exportNote_->hide();
    lay->addWidget(exportNote_);

    lay->addWidget(label("upopts", "Options", "color:#e8ecf8;font-weight:600;margin-top:6px;"));
    // The list under its caption, so that it has the panel's whole width for its longer choices.
    auto* ruleRow = new QVBoxLayout;
    ruleRow->setSpacing(2);
    auto* ruleLabel = label("mrulelabel", "Counting months");
    ruleLabel->setWordWrap(false);
    ruleRow->addWidget(ruleLabel);
    mrule_ = new QComboBox;
    mrule_->setObjectName("mrule");
    // The longest choice must not widen the panel.
    mrule_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    mrule_->setMinimumContentsLength(12);
    // A standard model lets the headings be disabled items; they carry an empty UserRole, which
    // ruleChanged skips.
    auto* model = new QStandardItemModel(mrule_);
    for (const RuleChoice& c : RULES) {
        if (c.group) {
            auto* head = new QStandardItem(c.group);
            head->setFlags(Qt::NoItemFlags);
            head->setData(QString(), Qt::UserRole);
            model->appendRow(head);
        }
        // Choices are indented under their heading, and their UserRole holds monthRuleName's name
        // for the rule.
        auto* item = new QStandardItem(QString("   ") + c.label);
        item->setData(q(sky::monthRuleName(c.rule)), Qt::UserRole);
        model->appendRow(item);
    }
    mrule_->setModel(model);
    // Starts on "observed" to match RULES[0].note below; showRule later moves it to the view's
    // rule.
    mrule_->setCurrentIndex(mrule_->findData("observed", Qt::UserRole));
    ruleRow->addWidget(mrule_);
    lay->addLayout(ruleRow);
    mnote_ = label("mnote", RULES[0].note, "color:#8f9ab8;font-size:12px;");
    lay->addWidget(mnote_);
    hebon_ = new QCheckBox("Show the Hebrew date on the sky");
    hebon_->setObjectName("hebon");
    hebon_->setChecked(true);
    lay->addWidget(hebon_);
    seaon_ = new QCheckBox("Show the season’s rhythm beside the date");
    seaon_->setObjectName("seaon");
    seaon_->setToolTip("A few words beside the date for the rhythm of the season in the Land of Israel: tending, "
                       "sowing, harvesting, worship");
    seaon_->setChecked(true);
    lay->addWidget(seaon_);
    auto* todaySlot = new QWidget;
    todaySlot->setObjectName("todayonslot");
    auto* todayLay = new QVBoxLayout(todaySlot);
    todayLay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(todaySlot);

    auto* how = new QToolButton;
    how->setObjectName("uphow");
    how->setText("How these dates are worked out");
    how->setCheckable(true);
    how->setAutoRaise(true);
    how->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    how->setArrowType(Qt::RightArrow);
    lay->addWidget(how);
    auto* howText = label("uphowtext", HOW_WORKED_OUT, "color:#8f9ab8;font-size:12px;");
    howText->hide();
    lay->addWidget(howText);
    connect(how, &QToolButton::toggled, this, [how, howText](bool on) {
        howText->setVisible(on);
        how->setArrowType(on ? Qt::DownArrow : Qt::RightArrow);
    });

    // delay_ restarts on every new key, while maxWait_ is started once and not restarted, so a key
    // that changes at every sync still gets an update within UP_MAX_WAIT_MS.
    delay_.setSingleShot(true);
    delay_.setInterval(UP_DELAY_MS);
    maxWait_.setObjectName("upmaxwait");
    maxWait_.setParent(this);
    maxWait_.setSingleShot(true);
    maxWait_.setInterval(UP_MAX_WAIT_MS);
    connect(&delay_, &QTimer::timeout, this, &TimesPanel::update);
    connect(&maxWait_, &QTimer::timeout, this, &TimesPanel::update);

    // The filters redraw from the rows already in hand, without working out a new year.
    connect(upj_, &QCheckBox::toggled, this, [this] { renderUpcoming(false); });
    connect(upc_, &QCheckBox::toggled, this, [this] { renderUpcoming(false); });
    // currentIndexChanged applies every change, including showRule's; activated fires only for the
    // user's pick and emits ruleChosen for storage.
    connect(mrule_, &QComboBox::currentIndexChanged, this, &TimesPanel::ruleChanged);
    connect(mrule_, &QComboBox::activated, this,
            [this](int i) { emit ruleChosen(mrule_->itemData(i, Qt::UserRole).toString()); });
    // The two line toggles change nothing in the list: they mark the view dirty and announce new
    // lines.
    for (QCheckBox* c : {hebon_, seaon_})
        connect(c, &QCheckBox::toggled, this, [this] {
            vm_.markDirty();
            emit linesChanged();
        });
    connect(export_, &QPushButton::clicked, this, &TimesPanel::exportYear);
    // Each sync realigns the combo to the view's rule before scheduling the list.
    connect(&vm_, &ViewModel::syncRequested, this, [this] {
        showRule();
        scheduleUpcoming();
    });
    // A new translation sets rebuild_, so renderUpcoming drops all shown rows and builds them
    // again.
    links_.transChanged.add(0, [this] {
        rebuild_ = true;
        renderUpcoming(false);
    });
}

TimesPanel::~TimesPanel() = default;

void TimesPanel::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // An update skipped while hidden runs now; otherwise any pending timer's update runs at once
    // instead of waiting.
    if (std::exchange(hiddenUpdate_, false)) update();
    else runPendingUpdate();
}

// The rule is the view's: the choice shows the rule in force.
void TimesPanel::showRule() {
    // A rule missing from the combo (-1) leaves it alone, and an equal index sets nothing, so
    // ruleChanged is not run again.
    const int i = mrule_->findData(q(sky::monthRuleName(vm_.state().monthRule)), Qt::UserRole);
    if (i >= 0 && i != mrule_->currentIndex()) mrule_->setCurrentIndex(i);
}

bool TimesPanel::tooFast() const { return vm_.state().playing && vm_.state().speed > UP_PAUSE_SPEED; }

// The key is the civil day number, lat and lon to two decimals, and the local hour. x shifts UT by
// lon/360 plus half a day, so the day turns at local mean midnight. For example, jdUT 2451545.0 at
// lon 0 gives x 2451545.5, civ 2451545 and hour 12.
QString TimesPanel::key() const {
    const ViewState& s = vm_.state();
    const double x = s.jdUT + s.lon / 360 + 0.5;
    const double civ = std::floor(x);
    return QString::number(civ, 'f', 0) + "|" + QString::number(s.lat, 'f', 2) + "|" + QString::number(s.lon, 'f', 2) +
           "|" + QString::number(std::lround((x - civ) * 24));
}

void TimesPanel::scheduleUpcoming() {
    if (tooFast()) {
        upnote_->setText("paused at this Play speed");
        upKey_.clear();  // at a slower speed the list and its note come back
        delay_.stop();
        maxWait_.stop();
        return;
    }
    // An unchanged key needs no update; clearing upKey_, as ruleChanged does, forces one.
    if (key() == upKey_) return;
    // A key that changes at every sync (time running) would restart the delay for ever: the
    // update still comes within the maximum wait.
    delay_.start();
    if (!maxWait_.isActive()) maxWait_.start();
}

void TimesPanel::runPendingUpdate() {
    if (delay_.isActive() || maxWait_.isActive()) update();
}

void TimesPanel::update() {
    // Both timers stop here whichever one fired, so one update answers a burst of syncs.
    delay_.stop();
    maxWait_.stop();
    // A closed section builds no year and no rows: it does when it opens.
    if (!isVisible()) {
        hiddenUpdate_ = true;
        return;
    }
    const QString k = key();
    // Only the day field is compared, and it decides whether renderUpcoming scrolls to the next
    // row.
    const bool dayChanged = k.section('|', 0, 0) != upKey_.section('|', 0, 0);
    upKey_ = k;
    const ViewState& s = vm_.state();
    try {
        // upKey_ is already set, so after a SkyError the same key is not retried until it changes.
        std::vector<sky::YearListRow> rows = sky::yearList(s.monthRule, s.jdUT, s.lat, s.lon, "sunday");
        const double sunset = sky::sunsetOnDay(sky::civilDay(s.jdUT, s.lon), s.lat, s.lon);
        // A non-finite sunset never counts as evening.
        const bool evening = std::isfinite(sunset) && s.jdUT >= sunset;
        // Most updates are the hour turning: the same rows at the same distances need no new widgets.
        const bool same = !stale_ && evening == evening_ && rows.size() == rows_.size() && !listBody_->findChildren<QWidget*>().isEmpty() &&
                          std::equal(rows.begin(), rows.end(), rows_.begin(), [](const auto& a, const auto& b) {
                              // Rows match on id, kind, day and days only, so a change in any
                              // other field does not redraw.
                              return a.id == b.id && a.kind == b.kind && a.day == b.day && a.days == b.days;
                          });
        rows_ = std::move(rows);
        evening_ = evening;
        // The old marks are kept so that a change in the eclipses alone still redraws.
        const auto marked = eclipseDays_;
        markEclipses(s.lat, s.lon);
        stale_ = false;
        // The year shown is the calendar year of the first row's day; an empty list shows no note.
        upnote_->setText(rows_.empty() ? QString()
                                       : q(sky::fmtYear(sky::calOfDay(rows_.front().day).Y)) + " · past dates greyed");
        // Redrawn only when rows, evening or eclipse marks differ; the scroll to the next row
        // happens only on a new day.
        if (!same || marked != eclipseDays_) renderUpcoming(dayChanged);
    } catch (const sky::SkyError&) {
        upnote_->setText("not available for this date");
        // The old rows stay in view, but they belong to another year, rule or place.
        stale_ = true;
        // Disabling the list stops clicks, and the row jumps also check stale_.
        listBody_->setEnabled(false);
    }
}

// For every calendar year the rows span, clamped to -13000..12800, each eclipse's moment at this
// place is turned into its Hebrew day under the view's rule. The mark is stored by that day, and a
// later eclipse on the same day overwrites the earlier one.
void TimesPanel::markEclipses(double lat, double lon) {
    eclipseDays_.clear();
    if (rows_.empty()) return;
    const int y0 = sky::calOfDay(rows_.front().day).Y, y1 = sky::calOfDay(rows_.back().day).Y;
    for (int Y = std::max(y0, -13000); Y <= std::min(y1, 12800); ++Y) {
        for (const sky::EclipseEntry& e : sky::eclipsesOfYear(Y)) {
            std::optional<sky::BiblicalDate> d;
            try {
                d = sky::hebrewDate(vm_.state().monthRule, sky::eclipseMomentAt(e, lat, lon), lat, lon);
            } catch (const sky::SkyError&) {
                continue;  // before the rule's epoch: the list's own rows still stand
            }
            if (!d) continue;
            const QString kind = e.solar ? q(sky::solarKindName(e.solar->kind)) + " solar eclipse"
                                         : q(sky::lunarKindName(e.lunar->kind)) + " lunar eclipse";
            const QString text = e.solar ? QStringLiteral("☀ eclipse") : QStringLiteral("🌕 eclipse");
            // Text is the icon shown on the row; the second field is its tooltip.
            eclipseDays_[d->hebDay] = {text, "A " + kind + " falls on this day"};
        }
    }
}

// Heading rows carry an empty value and are ignored; an unknown name falls back to Observed.
// Clearing upKey_ makes the list update for the new rule even on the same day.
void TimesPanel::ruleChanged(int index) {
    const QString value = mrule_->itemData(index, Qt::UserRole).toString();
    if (value.isEmpty()) return;
    const sky::MonthRule rule = sky::monthRuleNamed(value.toStdString()).value_or(sky::MonthRule::Observed);
    mnote_->setText(choiceOf(rule).note);
    upKey_.clear();
    vm_.setMonthRule(rule);
    emit linesChanged();
    scheduleUpcoming();
}

void TimesPanel::styleRow(const RowParts& p, const sky::YearListRow& r, bool isNext) const {
    const bool past = r.days < 0;
    // upstate is "past" for negative days, "now" for 0, and "next" for the next row; any other row
    // gets an empty value.
    p.row->setProperty("upstate", past ? "past" : r.days == 0 ? "now" : isNext ? "next" : "");
    p.row->setProperty("next", isNext);
    p.row->setAutoFillBackground(r.days == 0);
    // Only today's row fills its background, with a faint tint of alpha 36.
    if (r.days == 0) colour(p.row, QColor(242, 194, 100, 36), QPalette::Window);
    p.row->setFrameShape(isNext ? QFrame::Box : QFrame::NoFrame);
    if (isNext) colour(p.row, QColor(0x6b, 0x5a, 0x2e));  // the frame's colour; the verse box sets its own
    colour(p.tag, past ? PAST : p.church ? CHURCH : JEWISH);
    colour(p.title, past ? PAST : INK);
    p.dist->setText(distance(r.days, evening_));
    colour(p.dist, past ? PAST : DIM);
    colour(p.date, past ? PAST : DIM);
}

TimesPanel::RowParts TimesPanel::buildRow(const sky::YearListRow& r, bool isNext, bool open) {
    const bool church = r.kind == "church";
    const std::string id(r.id);
    // upName's short form is used when it is not empty, otherwise the row's own name.
    const std::string_view shortName = upName(r.id);
    const QString name = q(shortName.empty() ? r.name : shortName);

    auto* row = new UpRow;
    row->setObjectName("uprow");
    row->setProperty("rowid", QString::fromStdString(id));
    row->setFocusPolicy(Qt::StrongFocus);
    row->setCursor(Qt::PointingHandCursor);
    row->setToolTip("Jump to " + name);
    auto* v = new QVBoxLayout(row);
    v->setContentsMargins(6, 3, 6, 3);
    v->setSpacing(1);

    auto* top = new QHBoxLayout;
    auto* tag = new QLabel(church ? "✝" : "✡");
    tag->setObjectName("uptag");
    top->addWidget(tag);
    auto* title = new QLabel(name);
    title->setObjectName("upname");
    // Short texts on one line: a wrapped label costs a layout pass per width asked.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    top->addWidget(title, 1);

    // A row with no verses gets no Verses button and never a verse box.
    const auto verses = cat_.feastVersesOf(r.id);
    QToolButton* versesBtn = nullptr;
    if (!verses.empty()) {
        versesBtn = new QToolButton;
        versesBtn->setObjectName("upverses");
        versesBtn->setText("Verses");
        versesBtn->setCheckable(true);
        versesBtn->setChecked(open);
        versesBtn->setAutoRaise(true);
        versesBtn->setToolTip("Verses to read as this day approaches or after it has passed");
        top->addWidget(versesBtn);
    }
    auto* dist = new QLabel;
    dist->setObjectName("updist");
    smaller(dist);
    // Eclipse marks go on feast rows only, looked up by the row's day.
    if (const auto e = eclipseDays_.find(r.day); !church && e != eclipseDays_.end()) {
        // An eclipse falls on this feast: its icon and kind, as the Eclipses section lists it.
        auto* mark = new QLabel(e->second.first);
        mark->setObjectName("upeclipse");
        mark->setToolTip(e->second.second);
        colour(mark, QColor(0xff, 0x9d, 0x7a));
        top->addWidget(mark);
    }
    top->addWidget(dist);
    v->addLayout(top);

    bool rich = false;
    // rich is true only for ids listed in UPKIN.
    for (const Kin& k : UPKIN) rich = rich || k.id == r.id;
    auto* date = new QLabel;
    date->setObjectName("update");
    date->setTextFormat(rich ? Qt::RichText : Qt::PlainText);
    date->setWordWrap(rich);
    // Plain dates ignore their width hint, as the title does, and stay on one line.
    if (!rich) date->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    smaller(date);
    v->addWidget(date);

    if (versesBtn) {
        // The box is built when first opened: most rows stay closed.
        const auto makeBox = [this, verses, v] {
            auto* box = new VerseBox;
            box->setObjectName("upversebox");
            // The verses read in the panel's ink: the next row's brown is for its frame only.
            colour(box, INK);
            box->setCursor(Qt::ArrowCursor);
            auto* bl = new QVBoxLayout(box);
            bl->setContentsMargins(14, 2, 0, 4);
            bl->setSpacing(2);
            for (const FeastVerse& fv : verses) {
                auto* head = new QHBoxLayout;
                auto* ref = new QLabel("<b>" + QString::fromStdString(fv.verse.ref).toHtmlEscaped() +
                                       "</b> <span style=\"color:#8f9ab8\">" +
                                       (fv.role == FeastRole::Command ? "the appointed day" : "read alongside") +
                                       "</span>");
                ref->setObjectName("upref");
                ref->setTextFormat(Qt::RichText);
                ref->setWordWrap(true);
                head->addWidget(ref, 1);
                head->addWidget(crefBtn(QString::fromStdString(fv.verse.ref), links_));
                bl->addLayout(head);
                auto* text = new QLabel(vtext(fv.verse, links_.trans));
                text->setObjectName("upvtext");
                text->setTextFormat(Qt::RichText);
                text->setWordWrap(true);
                bl->addWidget(text);
            }
            auto* close = label("upvclose", q(translationName(links_.trans)) +
                                                ". A choice of passages for reflection, not a finding.");
            colour(close, PAST);
            smaller(close);
            bl->addWidget(close);
            v->addWidget(box);
            return box;
        };
        // A row built open gets its box now; a closed one gets it on its first toggle on.
        QWidget* box = open ? makeBox() : nullptr;
        // The mutable lambda keeps its own box pointer, so the box is built once. While
        // settingOpen_ is set, the toggle is the list's own, and upOpen_ keeps the viewer's last
        // choice.
        connect(versesBtn, &QToolButton::toggled, this, [this, box, id, makeBox](bool on) mutable {
            if (!settingOpen_) upOpen_[id] = on;
            if (!box && on) box = makeBox();
            if (box) box->setVisible(on);
        });
    }

    RowParts parts{row, tag, title, dist, date, versesBtn, church, id, r.day};
    // Sets the date text and the jump before styling; renderUpcoming also calls setRowDay alone
    // when a kept row's day moves.
    setRowDay(parts, r);
    styleRow(parts, r, isNext);
    return parts;
}

void TimesPanel::setRowDay(RowParts& p, const sky::YearListRow& r) {
    // Rich text only where the kinship note needs its italics: plain labels lay out faster.
    QString second = q(civilStr(r.day));
    for (const Kin& k : UPKIN)
        if (k.id == r.id) second = second.toHtmlEscaped() + " · <i>" + q(k.note).toHtmlEscaped() + "</i>";
    p.date->setText(second);
    p.day = r.day;
    // The row is copied into the jump so it does not refer to rows_, which the next update
    // replaces.
    const sky::YearListRow copy = r;
    const bool church = p.church;
    static_cast<UpRow*>(p.row)->activated = [this, copy, church] {
        if (stale_) return;  // rows of a failed update are not offered
        const auto go = [this, copy, church] {
            // Church rows go to jumpToChurch and the "sabbath" row to jumpToSabbath with its day.
            // Any other feast goes to jumpToFestival with its year and year record, and "passover"
            // jumps to "passovernight".
            if (church) {
                jumps_.jumpToChurch({copy.id, copy.name, copy.day, copy.Y});
            } else if (copy.id == "sabbath") {
                jumps_.jumpToSabbath(copy.day);
            } else {
                jumps_.jumpToFestival(copy.id == "passover" ? "passovernight" : copy.id, nullptr, copy.Y,
                                      copy.yr ? &*copy.yr : nullptr);
            }
        };
        // With runJump set, the jump is handed to it; otherwise it runs at once.
        if (runJump) runJump(go);
        else go();
    };
}

void TimesPanel::renderUpcoming(bool scroll) {
    std::vector<const sky::YearListRow*> kept;
    for (const sky::YearListRow& r : rows_)
        if ((r.kind == "church" && upc_->isChecked()) || (r.kind == "jewish" && upj_->isChecked())) kept.push_back(&r);
    const sky::YearListRow* next = nullptr;
    const sky::YearListRow* firstComing = nullptr;
    const sky::YearListRow* justPassed = nullptr;
    for (const sky::YearListRow* r : kept) {
        // next is the first kept row today or later, firstComing is the same but skipping
        // Sabbaths, and justPassed is the last kept row whose days lie in -14..-1.
        if (!next && r->days >= 0) next = r;
        if (!firstComing && r->days >= 0 && r->id != "sabbath") firstComing = r;
        if (r->days >= -14 && r->days < 0) justPassed = r;
    }
    // A choice in upOpen_ wins; otherwise verses open for firstComing and justPassed only.
    const auto openOf = [&](const sky::YearListRow* r) {
        const auto choice = upOpen_.find(std::string(r->id));
        return choice != upOpen_.end() ? choice->second : (r == firstComing || r == justPassed);
    };

    // Rows are kept by id: a row still shown moves its day, distance, marks and verses in
    // place (the Sabbath row moves once a week); only rows new to the list are built. A new
    // translation builds every row again for its verses.
    if (rebuild_ || stale_) shown_.clear();
    // After a rebuild or a stale list shown_ is empty, so every kept row is built anew and the old
    // widgets are removed below.
    rebuild_ = false;
    listBody_->setEnabled(!stale_);
    std::map<std::string, RowParts> old;
    for (RowParts& p : shown_) old.emplace(p.id, p);
    // sameOrder holds when the kept ids match the shown ids position by position; the layout then
    // needs no reordering.
    const bool sameOrder = shown_.size() == kept.size() &&
                           std::equal(kept.begin(), kept.end(), shown_.begin(),
                                      [](const sky::YearListRow* r, const RowParts& p) { return p.id == r->id; });
    std::vector<RowParts> nextRows;
    nextRows.reserve(kept.size());
    QWidget* nextRow = nullptr;
    for (const sky::YearListRow* r : kept) {
        const auto it = old.find(std::string(r->id));
        // An old row is reused only when its kind still matches; otherwise a new one is built and
        // the old widget is removed below.
        if (it != old.end() && it->second.church == (r->kind == "church")) {
            RowParts p = it->second;
            old.erase(it);
            if (p.day != r->day) setRowDay(p, *r);
            // settingOpen_ brackets the programmatic toggle so the toggle handler leaves upOpen_
            // untouched.
            if (p.verses && p.verses->isChecked() != openOf(r)) {
                settingOpen_ = true;  // the list's own choice, not the viewer's
                p.verses->setChecked(openOf(r));
                settingOpen_ = false;
            }
            styleRow(p, *r, r == next);
            nextRows.push_back(p);
        } else {
            nextRows.push_back(buildRow(*r, r == next, openOf(r)));
        }
        // Remembers the next row's widget for the scroll below.
        if (r == next) nextRow = nextRows.back().row;
    }
    // Rows no longer in the list: out of it at once, deleted later, as one may be running its own click.
    for (auto& [id, p] : old) {
        p.row->hide();
        // Detaching at once keeps the row out of the layout count and out of listBody_'s children
        // before deletion.
        p.row->setParent(nullptr);
        p.row->deleteLater();
    }
    // Widgets left in the list that no row owns (a list cleared for a rebuild).
    std::vector<QWidget*> owned;
    for (const RowParts& p : nextRows) owned.push_back(p.row);
    // Walks from the end so takeAt does not shift items still to visit; the stretch has no widget
    // and stays.
    for (int i = listLay_->count() - 1; i >= 0; --i) {
        QWidget* w = listLay_->itemAt(i)->widget();
        if (w && std::find(owned.begin(), owned.end(), w) == owned.end()) {
            delete listLay_->takeAt(i);
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
    }
    shown_ = std::move(nextRows);
    // Reordering removes every widget item and reinserts the rows at indices 0..n-1, leaving the
    // stretch after them.
    if (!sameOrder) {
        // The rows in their new order, before the stretch at the end.
        for (int i = listLay_->count() - 1; i >= 0; --i)
            if (listLay_->itemAt(i)->widget()) delete listLay_->takeAt(i);
        for (std::size_t i = 0; i < shown_.size(); ++i) listLay_->insertWidget(static_cast<int>(i), shown_[i].row);
    }

    if (scroll && nextRow) {
        // After the new rows are laid out: the next row 6 pixels below the list's top.
        QPointer<QWidget> target = nextRow;
        const auto place = [this, target] {
            if (!target) return;
            listLay_->activate();
            uplist_->verticalScrollBar()->setValue(std::max(0, target->y() - 6));
        };
        // Placed once now and again after the event loop has laid out new rows.
        place();
        QTimer::singleShot(0, this, place);
    }
}

// Empty when the toggle is off, play is too fast, or the rule gives no date or throws. Otherwise
// the line reads "Hebrew date: <month> <day>", or the 364-day form, then any festival labels
// joined by " · ", all escaped, then the rule's lineLabel in italics.
QString TimesPanel::hebrewLine() const {
    if (!hebon_->isChecked() || tooFast()) return {};
    const ViewState& s = vm_.state();
    std::optional<sky::BiblicalDate> d;
    try {
        d = sky::hebrewDate(s.monthRule, s.jdUT, s.lat, s.lon);
    } catch (const sky::SkyError&) {
        return {};
    }
    if (!d) return {};
    const sky::MonthRule rule = s.monthRule;
    const bool enoch = sky::isEnochRule(rule);
    QString line = enoch ? "364-day calendar: " + QString::fromStdString(d->name) + ", day " + QString::number(d->day)
                         : "Hebrew date: " + QString::fromStdString(d->name) + " " + QString::number(d->day);
    QStringList labels;
    for (const std::string_view l : d->festival) labels << q(l);
    if (!labels.isEmpty()) line += " · " + labels.join(" · ");
    return line.toHtmlEscaped() + " <i>(" + QString(choiceOf(rule).lineLabel).toHtmlEscaped() + ")</i>";
}

// Under non-Enoch rules the month number comes from the Hebrew date. When that date is missing or
// throws, or the rule is Enoch, the Sun's longitude is passed instead, and bySun receives
// seasonPick's answer. With no season rows the result is null.
const SeasonRow* TimesPanel::seasonOf(double jdUT, double lat, double lon, bool* bySun) const {
    if (cat_.seasons.empty()) return nullptr;
    std::optional<int> month;
    const sky::MonthRule rule = vm_.state().monthRule;
    const bool enoch = sky::isEnochRule(rule);
    if (!enoch) {
        try {
            if (const auto d = sky::hebrewDate(rule, jdUT, lat, lon)) month = d->n;
        } catch (const sky::SkyError&) {
            // No date: the Sun chooses.
        }
    }
    const SeasonPick p = seasonPick(month, enoch, month ? 0.0 : sky::sunMoonLon(jdUT).sun);
    if (bySun) *bySun = p.bySun;
    return seasonRow(cat_.seasons, p.n);
}

QString TimesPanel::seasonLine() const {
    if (!seaon_->isChecked() || tooFast()) return {};
    const ViewState& s = vm_.state();
    const SeasonRow* row = seasonOf(s.jdUT, s.lat, s.lon, nullptr);
    if (!row || row->themes.empty()) return {};
    QString themes = QString::fromStdString(row->themes);
    // The first letter is raised to upper case; themes is known to be non-empty here.
    themes[0] = themes[0].toUpper();
    return ("Rhythm: " + themes).toHtmlEscaped();
}

// Empty text hides the note. Failures take the failure style and are also emitted as failed.
void TimesPanel::showExportNote(const QString& text, bool failure) {
    exportNote_->setStyleSheet(failure ? "color:#e8c27a;font-size:12px;" : "color:#8f9ab8;font-size:12px;");
    exportNote_->setText(text);
    exportNote_->setVisible(!text.isEmpty());
    // Scrolled into sight once laid out: the note may fall below the panel's visible part.
    QTimer::singleShot(0, exportNote_, [note = exportNote_] {
        for (QWidget* p = note->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) {
                area->ensureWidgetVisible(note, 0, 8);
                break;
            }
    });
    if (failure) emit failed(text);
}

void TimesPanel::exportYear() {
    const ViewState& s = vm_.state();
    const sky::MonthRule rule = s.monthRule;
    // The year is the first listed row's, or the view's local year when the list is empty.
    const int Y = rows_.empty() ? vm_.getLocal().Y : rows_.front().Y;
    // Years outside the .ics range are refused before any report is worked out.
    if (Y < cli::ICS_MIN_YEAR || Y > cli::ICS_MAX_YEAR) {
        showExportNote(QString("A calendar file holds the years AD %1 to %2 only.").arg(cli::ICS_MIN_YEAR).arg(cli::ICS_MAX_YEAR), true);
        return;
    }
    std::string text;
    std::size_t leftOut = 0;
    try {
        const sky::YearReport report = sky::yearReport(rule, Y, s.lat, s.lon, "sunday");
        // The current time, truncated to whole seconds, is passed to yearIcs, and leftOut receives
        // how many entries it did not include.
        const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
        text = cli::yearIcs(report, jumps_.placeName().toStdString(), now, &leftOut);
    } catch (const sky::SkyError& e) {
        showExportNote("No calendar file: " + QString::fromUtf8(e.what()) + ".", true);
        return;
    }
    // Spaces are removed from the formatted year, and the rule's name ends the suggested file
    // name.
    const QString suggested = QString("caelora-%1-%2.ics").arg(QString::fromStdString(sky::fmtYear(Y)).remove(' '),
                                                                q(sky::monthRuleName(rule)));
    QString path;
    // chooseFile, when set, replaces the save dialog.
    if (chooseFile) {
        path = chooseFile(suggested);
    } else {
        QString dir = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        // Falls back to the home folder when there is no Downloads folder or it does not exist.
        if (dir.isEmpty() || !QDir(dir).exists()) dir = QDir::homePath();
        path = QFileDialog::getSaveFileName(window(), "Export to calendar", QDir(dir).filePath(suggested),
                                            "iCalendar files (*.ics)");
    }
    // Returning here shows no note, so a cancel leaves the last note as it was.
    if (path.isEmpty()) return;  // cancelled
    QString error;
    // The file is written whole through commitFileWhole, and its error text is shown beside the
    // button.
    if (!commitFileWhole(path, QByteArray::fromStdString(text), diskWriteOps(), &error)) {
        showExportNote("The calendar file was not saved: " + error, true);
        return;
    }
    QString done = "Saved the calendar to " + QDir::toNativeSeparators(path) + ".";
    // The note also tells how many entries were left out, when there were any.
    if (leftOut > 0) done += " " + QString::fromStdString(cli::icsLeftOutNote(leftOut));
    showExportNote(done, false);
}

} // namespace caelora
