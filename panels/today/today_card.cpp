/*
 * Shows a reading card in an overlay, opened from a quickbar button or automatically once per
 * system day, and rebuilt from the view state at each opening: a head with the civil date and the
 * biblical date tag, a verse chosen by day number, and the season's rhythm when a season source is
 * wired. Whether it opens by itself is one stored switch, "1" or "0", mirrored in two checkboxes
 * that prefSet keeps in step. installToday must run first: it creates and provides the card, adds
 * the button and chains the start hook. connectToday then looks the card up and attaches the
 * optional calendar and story services.
 */
#include "panels/today/today_card.h"
#include "panels/story/story_mode.h"
#include "sky/calendar_cards.h"

#include "app/calm_store.h"
#include "app/feature_links.h"
#include "app/keys.h"
#include "app/main_window.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/view_model.h"
#include "data/calendar_texts.h"
#include "data/catalogue.h"
#include "panels/holds/overlay.h"
#include "skylib/biblical.h"
#include "skylib/calendar.h"
#include "sky/local_time.h"

#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace caelora {

namespace {
// ON_KEY holds the switch as "1" or "0"; SEEN_KEY holds the stamp of the day the card last opened
// by itself.
constexpr const char* ON_KEY = "todayOn";
constexpr const char* SEEN_KEY = "todaySeen";
constexpr const char* GOLD = "#f2c264";
constexpr const char* ORANGE = "#f08a5d";
constexpr const char* MUTED = "#8f9ab8";

const char* const WEEKDAYS[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A rich-text, word-wrapped label; the id and the style are optional, and an empty style leaves
// the stylesheet untouched.
QLabel* label(const QString& html, const char* id = nullptr, const QString& style = {}) {
    auto* l = new QLabel(html);
    if (id) l->setObjectName(id);
    l->setTextFormat(Qt::RichText);
    l->setWordWrap(true);
    if (!style.isEmpty()) l->setStyleSheet(style);
    return l;
}

QString q(const std::string& s) { return QString::fromStdString(s); }
} // namespace

// Unpadded, so (1, 3, 5) gives "1-3-5"; it is only compared for equality with a stamp made by the
// same function.
std::string stampOf(int Y, int M, int D) {
    return std::to_string(Y) + "-" + std::to_string(M) + "-" + std::to_string(D);
}

// Uses the system's local date, not the moment shown, so automatic opening is once per real day
// whatever the sky's clock says.
std::string todayStamp() {
    const QDate d = QDate::currentDate();
    return stampOf(d.year(), d.month(), d.day());
}

// A modulo that is never negative, so days before day zero still land in range: N=-1, k=3 gives
// (-1 + 3) % 3 = 2. k=0 returns 0 instead of dividing by zero.
std::size_t openerIndex(long long N, std::size_t k) {
    if (k == 0) return 0;
    const long long kk = static_cast<long long>(k);
    return static_cast<std::size_t>(((N % kk) + kk) % kk);
}

// The Enoch rule reads "month, day 5", the others "month 5"; "New Moon" is kept only on day 1. An
// empty month yields an empty tag, so the head then shows no parenthesis.
QString biblicalTag(const std::string& month, int day, const std::vector<std::string>& feasts, bool enoch) {
    if (month.empty()) return {};
    QString tag = enoch ? q(month) + ", day " + QString::number(day) : q(month) + " " + QString::number(day);
    for (const std::string& f : feasts) {
        if (f == "New Moon" && day != 1) continue;
        tag += " · " + q(f);
    }
    return tag;
}

// The content widget is emptied and refilled by build(); the row with the checkbox and Enter
// button sits after it in the body and stays across rebuilds.
TodayCard::TodayCard(SkyApp& app) : QObject(&app.window()), app_(app) {
    overlay_ = new Overlay(&app.window(), "today", QColor(5, 7, 13, static_cast<int>(0.82 * 255)), 600, 0.06);
    overlay_->closeButton()->setObjectName("todayx");
    overlay_->setRise(6, 900);
    overlay_->reduceMotion = [&app] { return app.vm().wide().reduceMotion; };
    content_ = new QWidget;
    content_->setObjectName("todaycontent");
    new QVBoxLayout(content_);
    content_->layout()->setContentsMargins(0, 0, 0, 0);
    overlay_->body()->addWidget(content_);

    todayAuto_ = new QCheckBox("Show once a day");
    todayAuto_->setObjectName("todayauto");
    enter_ = new QPushButton("Enter the sky");
    enter_->setObjectName("todayenter");
    enter_->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addWidget(todayAuto_);
    row->addStretch(1);
    row->addWidget(enter_);
    overlay_->body()->addLayout(row);
    overlay_->body()->addStretch(1);

    todayOn_ = new QCheckBox("Show Today once a day");
    todayOn_->setObjectName("todayon");

    const bool on = prefGet();
    todayAuto_->setChecked(on);
    todayOn_->setChecked(on);
    connect(todayAuto_, &QCheckBox::toggled, this, &TodayCard::prefSet);
    connect(todayOn_, &QCheckBox::toggled, this, &TodayCard::prefSet);
    connect(enter_, &QPushButton::clicked, this, [this] { todayOpen(false); });
}

// A missing key counts as off.
bool TodayCard::prefGet() const { return app_.store().get(ON_KEY).value_or("") == "1"; }

void TodayCard::prefSet(bool on) {
    app_.store().set(ON_KEY, on ? "1" : "0");
    // Without the blockers, setting one box would emit toggled and call prefSet again from the
    // other box.
    const QSignalBlocker a(todayAuto_), b(todayOn_);
    todayAuto_->setChecked(on);
    todayOn_->setChecked(on);
}

void TodayCard::placeTodayOn(QWidget* slot) {
    // Gives the slot a vertical layout if it has none, so addWidget has somewhere to go.
    if (!slot->layout()) new QVBoxLayout(slot);
    slot->layout()->addWidget(todayOn_);
}

bool TodayCard::isOpen() const { return overlay_->isOpen(); }

void TodayCard::addVerse(const VerseText& v) {
    // Without the VerseLinks service the text falls back to Bsb, and no reference button is added.
    VerseLinks* links = app_.services().find<VerseLinks>();
    const Translation t = links ? links->trans : Translation::Bsb;
    auto* box = new QWidget;
    box->setObjectName("todayverse");
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QString("#todayverse{border-left:3px solid %1;}").arg(GOLD));
    auto* lay = new QVBoxLayout(box);
    lay->setContentsMargins(12, 2, 0, 2);
    lay->addWidget(label(vtext(v, t), nullptr, "color:#e8ecf8;font-style:italic;"));
    auto* refRow = new QHBoxLayout;
    refRow->addWidget(label(q(v.ref).toHtmlEscaped(), nullptr, QString("color:%1;font-size:11px;").arg(MUTED)));
    if (links) refRow->addWidget(crefBtn(q(v.ref), *links));
    refRow->addStretch(1);
    lay->addLayout(refRow);
    content_->layout()->addWidget(box);
}

void TodayCard::build() {
    clearLayout(content_->layout());
    auto* lay = static_cast<QVBoxLayout*>(content_->layout());
    const ViewState& s = app_.vm().state();
    const sky::CivilDate c = getLocal(s);
    // The day number at local noon, rounded, is one integer per civil date. It drives both the
    // date heading and the verse choice, so the same date always shows the same verse.
    const int N = static_cast<int>(std::lround(sky::jdFromCal(c.Y, c.M, c.D, 12)));
    const QDate today = QDate::currentDate();
    // Compares the view's local date with the system date, choosing between "TODAY" and "ON THIS
    // DATE".
    const bool isToday = c.Y == today.year() && c.M == today.month() && c.D == today.day();

    // The head: the program's name over a hairline.
    lay->addWidget(label("CAELORA", "todaybrand", "font-size:20px;font-weight:600;letter-spacing:3px;color:#e8ecf8;"));
    auto* hair = new QWidget;
    hair->setFixedHeight(1);
    hair->setStyleSheet("background:#2a3350;");
    lay->addWidget(hair);
    lay->addWidget(label("<i>The heavens declare the glory of God</i> (Psalm 19:1). They don’t foretell your day; they "
                         "point to the One who made them. A reading rhythm, not a forecast.",
                         "todaynote", QString("color:%1;font-size:11px;").arg(MUTED)));

    QString tag;
    try {
        // An empty result and a thrown SkyError both leave the tag empty.
        if (const auto bd = sky::hebrewDate(s.monthRule, s.jdUT, s.lat, s.lon)) {
            std::vector<std::string> feasts(bd->festival.begin(), bd->festival.end());
            tag = biblicalTag(bd->name, bd->day, feasts, sky::isEnochRule(s.monthRule));
        }
    } catch (const sky::SkyError&) {
        // Before the epoch of the month rule: no biblical date.
    }
    QString head = isToday ? "TODAY" : "ON THIS DATE";
    // The tag is HTML-escaped because the head is rich text.
    if (!tag.isEmpty()) head += QString(" <span style=\"color:%1\">(%2)</span>").arg(MUTED, tag.toHtmlEscaped());
    lay->addWidget(label(head, "todaytag", QString("color:%1;font-size:11px;letter-spacing:1px;font-weight:600;").arg(ORANGE)));
    lay->addWidget(label(QString::fromStdString(civilStr(N)), "todayh", "font-size:22px;font-weight:600;color:#e8ecf8;"));

    const auto& openers = app_.catalogue().todayOpeners;
    if (!openers.empty()) {
        lay->addWidget(label("A verse for the day", "todayverseh", "font-weight:600;color:#c8d0e8;margin-top:6px;"));
        addVerse(openers[openerIndex(N, openers.size())]);
    }
    // calendar is set only by connectToday, and its seasonOf may be unset; either way the season
    // block is skipped.
    if (calendar && calendar->seasonOf) {
        bool bySun = false;
        if (const SeasonRow* row = calendar->seasonOf(s.jdUT, s.lat, s.lon, &bySun)) {
            lay->addWidget(label("The season’s rhythm", "todayseasonh", "font-weight:600;color:#c8d0e8;margin-top:6px;"));
            QString themes = q(row->themes);
            // Capitalises only the first letter of the themes, which then end in a full stop.
            if (!themes.isEmpty()) themes[0] = themes[0].toUpper();
            lay->addWidget(label(QString("<b style=\"color:%1\">%2.</b> %3.").arg(GOLD, themes.toHtmlEscaped(),
                                                                               q(row->line).toHtmlEscaped()),
                                 "todayseason"));
            addVerse(row->verse);
        }
    }
}

void TodayCard::todayOpen(bool open) {
    // Closing does not rebuild or touch the switch.
    if (!open) {
        overlay_->close();
        return;
    }
    build();
    {
        // Resyncs the card's checkbox with the store without emitting toggled, which would write
        // the value back.
        const QSignalBlocker b(todayAuto_);
        todayAuto_->setChecked(prefGet());
    }
    // The backdrop: one downscaled grab of the window, blurred once per opening.
    QWidget& w = app_.window();
    // Grabs only while the card is not already open, so reopening an open card keeps its backdrop
    // instead of blurring the card itself.
    if (w.isVisible() && !overlay_->isOpen()) overlay_->setBackdrop(blurredGrab(&w, 8));
    overlay_->open();
    enter_->setFocus(Qt::OtherFocusReason);
}

// Skips when the switch is off, a story is running, or the catalogue has no seasons. The stamp is
// written before opening, so any later call on the same system day returns early.
void TodayCard::todayAuto() {
    if (!prefGet()) return;
    if (storyRunning && storyRunning()) return;
    if (app_.catalogue().seasons.empty()) return;
    const std::string stamp = todayStamp();
    if (app_.store().get(SEEN_KEY).value_or("") == stamp) return;
    app_.store().set(SEEN_KEY, stamp);
    todayOpen(true);
}

void installToday(SkyApp& app) {
    // The key exists after the first run. Written only when missing or not a switch: a write
    // (a locked, synced file) at every start would cost more than the rest of the feature.
    if (const auto v = app.store().get(ON_KEY); v != "1" && v != "0") app.store().set(ON_KEY, "0");
    auto* card = new TodayCard(app);
    card->setObjectName("todaycard");
    card->overlay()->joinKeys(app.keys(), order::overlay);
    app.services().provide(card);

    auto* btn = new QPushButton("☀ Today: a short reading");
    btn->setObjectName("todaybtn");
    app.panel().slot("quickbar")->insertWidget(0, btn);
    QObject::connect(btn, &QPushButton::clicked, card, [card] { card->todayOpen(true); });

    auto previous = app.afterStart;
    // The previous hook runs first, then the automatic check, so earlier start work keeps its
    // order.
    app.afterStart = [card, previous] {
        if (previous) previous();
        card->todayAuto();
    };
}

void connectToday(SkyApp& app) {
    // Needs the card that installToday provided, so this must run after it.
    auto& card = app.services().need<TodayCard>("Today");
    card.calendar = app.services().find<CalendarLines>();
    if (auto* story = app.services().find<StoryMode>()) card.storyRunning = [story] { return story->active(); };
    if (auto* slot = app.window().findChild<QWidget*>("todayonslot")) card.placeTodayOn(slot);
    else app.panel().slot("timessec")->addWidget(card.todayOnBox());
}

} // namespace caelora
