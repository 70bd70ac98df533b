/*
 * Builds and runs the My Days section of the side panel. The two dates live only in the
 * SavedView's list, as the moments tagged Role::birth and Role::turn. The editors hold just the
 * typed fields, the picked place and the search hits between typing and Save. saveEntry and
 * markView write to that list and emit its changed signal, and updateMyStory reads both tagged
 * moments back, refills the editors and counts to now(). The story flag is read from and written
 * to the store's "story" record. The object registers itself with the DaysPanel when built and
 * unregisters when destroyed.
 */
#include "panels/days/my_days.h"

#include "panels/days/days_panel.h"
#include "panels/places/places_panel.h"
#include "panels/saved/saved_view.h"

#include "app/calm_store.h"
#include "app/section.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "sky/city_search.h"
#include "sky/local_time.h"
#include "skylib/calendar.h"
#include "skylib/deltat.h"
#include "view/diagram_view.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace caelora {

namespace {

// Colour of the lap mark once today has reached the day things shifted; INK dims the mark before
// then and colours the explanatory texts.
constexpr const char* GOLD = "#f2c264";
constexpr const char* INK = "#8f9ab8";
// Shown in a count label when there is no story, or when Days Redeemed would be negative.
const QString DASH = QStringLiteral("\u2014");
constexpr const char* NO_STORY =
    "Enter your birthday and the day things shifted above (a date, and for the second a local solar time, plus a "
    "place). Or mark any saved moment in Jump to.";
constexpr const char* EXPLAIN =
    "The two dates live among your saved moments, where ● marks the birthday and ◆ the day things shifted. "
    "Days Redeemed counts from the birthday to today, Days Fulfilled from the lap to today. The sky turns against "
    "the stars by about 1° in 72 years. The dates never leave this computer.";

constexpr const char* WHY_TODAY =
    "Counted to today, not to the moment on screen: Numbered Days counts to the moment shown, so its Days "
    "Fulfilled differs unless the sky shows now.";

// The string_view overload converts by pointer and length, so the view needs no terminating null.
QString q(const std::string& s) { return QString::fromStdString(s); }
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The local offset of a saved moment, days.
double offsetDays(const SavedMoment& m) { return m.tzmode == TzMode::lmt ? m.lon / 360.0 : m.tz / 24.0; }

// Text before the first comma, or the whole string when there is none, because find gives npos and
// substr then takes everything; it cuts the time off a "date, time" reading.
std::string upToComma(const std::string& s) { return s.substr(0, s.find(',')); }

// A whole number with comma separators and a true minus.
QString wholeText(double v) {
    // Rounds to the nearest whole number, groups the digits of its magnitude and puts the sign
    // back afterwards. For 1234567 the digits have size 7: inserting at 4 gives 1234,567,
    // inserting at 1 gives 1,234,567, and the loop stops at -2, so no comma lands in front.
    const long long n = std::llround(v);
    QString digits = QString::number(n < 0 ? -n : n);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return n < 0 ? QStringLiteral("\u2212") + digits : digits;
}

// A word-wrapped label carrying the object name; it has no parent until a layout takes it.
QLabel* label(const char* id, const QString& text = {}) {
    auto* l = new QLabel(text);
    l->setObjectName(id);
    l->setWordWrap(true);
    return l;
}

} // namespace

std::optional<MyStoryInfo> storyInfoOf(const SavedList& list) {
    const SavedMoment* birth = list.withRole(Role::birth);
    const SavedMoment* turn = list.withRole(Role::turn);
    if (!birth || !turn) return std::nullopt;
    MyStoryInfo info;
    // The birth time is not asked: count from the local noon of the local date.
    const double off = offsetDays(*birth);
    // Shifting into local time, adding half a day and flooring lands on the integer Julian day of
    // the local date, which is its noon; the offset is then taken off again. With UT+3 (off 0.125)
    // and jd 2460000.2: local 2460000.325, the floor of 2460000.825 is 2460000, so birthUt is
    // 2459999.875, which is local noon.
    info.birthUt = std::floor(birth->jd + off + 0.5) - off;
    info.turnUt = turn->jd;
    // Terrestrial Time: UT plus ΔT for the turn's year. ΔT is in seconds, hence the division by
    // 86400.
    info.turnTt = turn->jd + sky::deltaT(sky::yearOfJd(turn->jd)) / 86400.0;
    info.turnDate = upToComma(turn->when);
    info.label = turn->name;
    return info;
}

// Off for an absent record, for text that is not a JSON object, and for an "on" field that is
// missing or not a boolean.
bool storyOnOf(const std::optional<std::string>& text) {
    if (!text) return false;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(*text));
    return doc.isObject() && doc.object().value("on").toBool(false);
}

MyDays::MyDays(SkyApp& app, DaysPanel& days, SavedView* saved)
    : QObject(&app), app_(app), days_(days), saved_(saved) {
    now = [] { return nowJd(); };
    on_ = storyOnOf(app.store().get("story"));
    // Roles are set before buildEditor, which reads them to choose object names and to decide
    // whether a time field is built.
    ed_[0].role = Role::birth;
    ed_[1].role = Role::turn;

    QVBoxLayout* sec = app.panel().slot("storysec");
    storyon_ = new QCheckBox("Show my story on the Wheel");
    storyon_->setObjectName("storyon");
    storyon_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // setChecked runs before the toggled connection, so building the panel does not write the
    // "story" record back.
    storyon_->setChecked(on_);
    connect(storyon_, &QCheckBox::toggled, this, &MyDays::setStoryOn);
    sec->addWidget(storyon_);

    birthLine_ = label("storybirthline");
    sec->addWidget(birthLine_);
    auto* birthBox = new QWidget;
    birthBox->setObjectName("sted-birth");
    buildEditor(ed_[0], birthBox);
    sec->addWidget(birthBox);
    auto* birthBtn = new QPushButton(QStringLiteral("or use the view on screen\nas my birthday"));  // two lines: the panel's narrowest column
    birthBtn->setObjectName("storybirthbtn");
    birthBtn->setAccessibleName("or use the view on screen as my birthday");
    birthBtn->setFlat(true);
    birthBtn->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    birthBtn->setStyleSheet("text-align:left;font-size:11px");
    connect(birthBtn, &QPushButton::clicked, this, [this] { markView(Role::birth); });
    sec->addWidget(birthBtn);

    turnLine_ = label("storyturnline0");
    sec->addWidget(turnLine_);
    auto* turnBox = new QWidget;
    turnBox->setObjectName("sted-turn");
    buildEditor(ed_[1], turnBox);
    sec->addWidget(turnBox);
    auto* turnBtn = new QPushButton(QStringLiteral("or use the view on screen\nas the day things shifted"));  // two lines: the panel's narrowest column
    turnBtn->setObjectName("storyturnbtn");
    turnBtn->setAccessibleName("or use the view on screen as the day things shifted");
    turnBtn->setFlat(true);
    turnBtn->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    turnBtn->setStyleSheet("text-align:left;font-size:11px");
    connect(turnBtn, &QPushButton::clicked, this, [this] { markView(Role::turn); });
    sec->addWidget(turnBtn);

    counts_ = new QWidget;
    counts_->setObjectName("storycountsbox");
    auto* ch = new QHBoxLayout(counts_);
    ch->setContentsMargins(0, 0, 0, 0);
    // Builds one column with the word over the number, and fills the member pointers passed by
    // reference: the left column becomes stw1_/stn1_, the right stw2_/stn2_.
    auto side = [&](const char* w, const char* n, QLabel*& wl, QLabel*& nl) {
        auto* box = new QWidget;
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        wl = label(w);
        nl = label(n);
        nl->setStyleSheet("font-family:'IBM Plex Mono';font-weight:bold");
        v->addWidget(wl);
        v->addWidget(nl);
        return box;
    };
    // Both columns stretch equally and the diamond keeps its natural width between them. stn1_
    // later shows the count from the lap, stn2_ the count from the birthday.
    ch->addWidget(side("stw1", "stn1", stw1_, stn1_), 1);
    lap_ = label("storylap", QStringLiteral("◆"));
    lap_->setWordWrap(false);
    ch->addWidget(lap_);
    ch->addWidget(side("stw2", "stn2", stw2_, stn2_), 1);
    sec->addWidget(counts_);
    storyline_ = label("storyline");
    sec->addWidget(storyline_);
    auto* why = label("storywhy", WHY_TODAY);
    why->setStyleSheet(QString("color:%1;font-size:11px").arg(INK));
    sec->addWidget(why);
    storywheel_ = new QPushButton("Show it on the Wheel");
    storywheel_->setObjectName("storywheel");
    storywheel_->setFlat(true);
    // showWheel is read when the button is clicked, not when it is connected, so the default set
    // below, or any replacement, is the one called. A null function skips the switch.
    connect(storywheel_, &QPushButton::clicked, this, [this] {
        setStoryOn(true);
        if (showWheel) showWheel();
    });
    sec->addWidget(storywheel_, 0, Qt::AlignLeft);
    auto* explain = label("storyexplain", EXPLAIN);
    explain->setStyleSheet(QString("color:%1").arg(INK));
    sec->addWidget(explain);

    // The lambda holds a reference to app, which is this object's QObject parent and so outlives
    // it.
    showWheel = [&app] { app.vm().setProj(Proj::wheel); };

    // The section's open state persists as "1" or "0"; anything else, or no record, starts it
    // closed. updateMyStory does nothing while the section is closed.
    if (Section* s = app.panel().section("storysec")) {
        s->setOpen(app.store().get("storysec") == std::optional<std::string>("1"));
        connect(s, &Section::toggled, this, [this](bool open) {
            app_.store().set("storysec", open ? "1" : "0");
            app_.vm().markDirty();
        });
    }
    // Any change of the saved list, including the changed signal this object emits after a save,
    // marks the view dirty and runs the days link's changed.
    if (saved_) {
        connect(saved_, &SavedView::changed, this, [this] {
            app_.vm().markDirty();
            days_.link().changed.run();
        });
    }
    // The destructor clears this registration, so the panel keeps no pointer to a destroyed
    // object.
    days_.setMyDays(this);
}

MyDays::~MyDays() { days_.setMyDays(nullptr); }

// Only the turn editor gets a time field, prefilled with 20:00. For the birthday e.time stays
// null, which saveEntry and refreshEditor test.
void MyDays::buildEditor(Editor& e, QWidget* box) {
    e.box = box;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    auto* row = new QHBoxLayout;
    const QString id = e.role == Role::birth ? "birth" : "turn";
    e.date = new QLineEdit;
    e.date->setObjectName("stdate-" + id);
    e.date->setPlaceholderText("YYYY-MM-DD");
    row->addWidget(e.date, 2);
    if (e.role == Role::turn) {
        e.time = new QLineEdit("20:00");
        e.time->setObjectName("sttime-" + id);
        e.time->setPlaceholderText("HH:MM");
        e.time->setToolTip("local solar time");
        row->addWidget(e.time, 1);
    }
    v->addLayout(row);
    e.place = new QLineEdit;
    e.place->setObjectName("stplace-" + id);
    e.place->setPlaceholderText("place: city, or lat, lon");
    v->addWidget(e.place);
    e.results = new QListWidget;
    e.results->setObjectName("stres-" + id);
    e.results->setMaximumHeight(6 * 22);
    e.results->hide();
    v->addWidget(e.results);
    const RoleInfo& r = roleInfo(e.role);
    e.save = new QPushButton("Save " + q(r.symbol));
    e.save->setObjectName("stsave-" + id);
    v->addWidget(e.save, 0, Qt::AlignLeft);
    e.note = label(e.role == Role::birth ? "stnote-birth" : "stnote-turn");
    e.note->hide();  // shown with its first text
    v->addWidget(e.note);

    // The editors live in the ed_ array member, so their addresses stay fixed for this object's
    // life and the lambdas can hold a pointer to one.
    Editor* ep = &e;
    connect(e.place, &QLineEdit::textEdited, this, [this, ep] { placeTyped(*ep); });
    // Enter takes the first hit only when nothing is picked yet, so coordinates already picked in
    // placeTyped are not replaced.
    connect(e.place, &QLineEdit::returnPressed, this, [this, ep] {
        if (!ep->picked && !ep->hits.empty()) pickHit(*ep, 0);
    });
    connect(e.results, &QListWidget::itemClicked, this,
            [this, ep](QListWidgetItem* it) { pickHit(*ep, static_cast<std::size_t>(ep->results->row(it))); });
    connect(e.save, &QPushButton::clicked, this, [this, ep] { saveEntry(ep->role); });
}

const CitySearch& MyDays::search() {
    // The city index is built on first use from the catalogue's cities and then kept.
    if (!search_) search_ = std::make_unique<CitySearch>(app_.catalogue().cities);
    return *search_;
}

void MyDays::placeTyped(Editor& e) {
    // Each edit drops the earlier pick, so Save cannot pair new text with an old place.
    e.picked.reset();
    e.hits.clear();
    e.results->clear();
    const QString t = e.place->text().trimmed();
    // Text that reads as two numbers becomes the place at once, without a search.
    if (auto ll = parseLatLon(t)) {
        e.picked = std::move(ll);
        e.results->hide();
        return;
    }
    // The search starts at two characters; shorter text leaves the list empty and hidden.
    if (t.size() >= 2) e.hits = search().search(t.toStdString());
    for (const CityHit& h : e.hits) e.results->addItem(q(h.label));
    e.results->setVisible(!e.hits.empty());
}

void MyDays::pickHit(Editor& e, std::size_t i) {
    if (i >= e.hits.size()) return;
    const CityHit& h = e.hits[i];
    // An empty zone becomes none, so localToUt falls back to the place's Sun time.
    e.picked = PickedPlace{q(h.label), h.lat, h.lon, h.zone.empty() ? std::nullopt : std::optional(h.zone)};
    // setText does not emit textEdited, so placeTyped does not run and the pick survives.
    e.place->setText(q(h.label));
    e.hits.clear();
    e.results->clear();
    e.results->hide();
}

const SavedList* MyDays::list() const { return saved_ ? &saved_->list() : nullptr; }

void MyDays::setStoryOn(bool on) {
    // When this is called from code, setChecked emits toggled, which re-enters with the same value
    // and does the work; the outer call then finds on == on_ and returns.
    if (storyon_->isChecked() != on) storyon_->setChecked(on);  // re-enters through toggled
    if (on == on_) return;
    on_ = on;
    QJsonObject o;
    o["on"] = on;
    // Persisted as the compact JSON object with one boolean "on", the form storyOnOf reads.
    app_.store().set("story", QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString());
    app_.vm().markDirty();
    days_.link().changed.run();
}

std::optional<MyStoryInfo> MyDays::myStoryInfo() const {
    const SavedList* l = list();
    return l ? storyInfoOf(*l) : std::nullopt;
}

void MyDays::setRole(std::size_t i, Role r) {
    if (saved_) saved_->setRole(i, r);
}

void MyDays::markView(Role r) {
    if (!saved_) return;
    const PlacesPanel* places = app_.services().find<PlacesPanel>();
    // Saves the current view first, with the Places search text as its place. The edit below
    // treats index 0 as the moment just saved and names it after the role and the place.
    saved_->saveCurrent(places ? places->searchText().toStdString() : std::string());
    saved_->edit([&](SavedList& l) {
        if (l.size() == 0) return;
        l.rename(0, std::string(roleInfo(r).name) + ", " + l[0].place);
        // The role is set only when the moment does not already carry it, since the saved list's
        // role setter is a toggle.
        if (l[0].role != r) l.setRole(0, r);
    });
    saved_->renderSaved();
    app_.vm().markDirty();
    emit saved_->changed();
}

bool MyDays::saveEntry(Role r) {
    Editor& e = ed_[r == Role::birth ? 0 : 1];
    const QString timeText = e.time ? e.time->text() : QString();
    // The birthday passes a null time, which keeps StoryEntry's noon default.
    const auto checked = checkEntry(e.date->text(), e.time ? &timeText : nullptr, e.picked);
    if (const QString* err = std::get_if<QString>(&checked)) {
        e.note->setText(*err);
        e.note->show();
        return false;
    }
    // Field errors are shown even without a SavedView; with none, valid input is not saved and no
    // note is set.
    if (!saved_) return false;
    const StoryEntry& in = std::get<StoryEntry>(checked);
    const UtOfLocal ut = localToUt(in.date.Y, in.date.M, in.date.D, in.hours, in.place.lon, in.place.zone);
    SavedMoment m;
    // A town is named by its first part ("Nazareth, Northern District, Israel"); typed
    // coordinates keep both numbers.
    m.place = (parseLatLon(in.place.label) ? in.place.label.trimmed()
                                           : in.place.label.section(QLatin1Char(','), 0, 0).trimmed())
                  .toStdString();
    std::string when = whenText(in.date.Y, in.date.M, in.date.D, in.hours);
    // The birthday keeps only the date part, since its time is not asked.
    if (r == Role::birth) when = upToComma(when);
    m.when = when;
    m.yr = sky::fmtYear(in.date.Y);
    m.lat = in.place.lat;
    m.lon = in.place.lon;
    m.tz = ut.offsetH;
    m.tzmode = ut.mode;
    m.zone = in.place.zone;
    m.jd = ut.jd;
    m.role = r;
    // A new moment takes the projection and direction of the view on screen; a moment that
    // replaces an older one keeps the older one's, copied in the loop below.
    const ViewState& s = app_.vm().state();
    m.proj = s.proj;
    m.az = s.az;
    m.alt = s.alt;
    m.fov = s.fov;
    const std::string name = std::string(roleInfo(r).name) + ", " + m.place;
    // Only the first moment with this role is removed. The new one goes to the front, where rename
    // gives it its name.
    saved_->edit([&](SavedList& l) {
        for (std::size_t i = 0; i < l.size(); ++i) {
            if (l[i].role != r) continue;
            m.proj = l[i].proj;
            m.az = l[i].az;
            m.alt = l[i].alt;
            m.fov = l[i].fov;
            l.remove(i);
            break;
        }
        l.insertFront(m);
        l.rename(0, name);  // cut to the names' limit
    });
    saved_->renderSaved();
    // changed reaches the constructor's handler, which marks the view dirty and runs the days
    // link. The note, the story flag and updateMyStory follow so that the panel shows the new date
    // at once.
    emit saved_->changed();
    e.note->setText("Saved.");
    e.note->show();
    setStoryOn(true);
    app_.vm().markDirty();
    updateMyStory();
    return true;
}

void MyDays::refreshEditor(Editor& e, const SavedMoment* m) {
    if (!m) return;
    // Skips when the same instant and name are already shown, so updates do not overwrite what is
    // being typed.
    if (e.shownJd && *e.shownJd == m->jd && e.shownName == m->name) return;
    e.shownJd = m->jd;
    e.shownName = m->name;
    // The civil date is read at the moment's own local offset, taken from its longitude or its
    // zone.
    const sky::CivilDate c = sky::calFromJd(m->jd + offsetDays(*m));
    // Years outside 0 to 9999 do not fit the four-digit field and leave it blank.
    e.date->setText(c.Y >= 0 && c.Y <= 9999
                        ? QString("%1-%2-%3").arg(c.Y, 4, 10, QLatin1Char('0')).arg(c.M, 2, 10, QLatin1Char('0')).arg(c.D, 2, 10, QLatin1Char('0'))
                        : QString());
    if (e.time) {
        // Hours rounded to the minute; the modulo turns 1440 into 0, so the field never shows
        // 24:00.
        const long mi = std::lround(c.hours * 60) % 1440;
        e.time->setText(QString("%1:%2").arg(mi / 60, 2, 10, QLatin1Char('0')).arg(mi % 60, 2, 10, QLatin1Char('0')));
    }
    e.place->setText(q(m->place));
    // The saved place becomes the pick, so Save works without the place being typed again.
    e.picked = PickedPlace{q(m->place), m->lat, m->lon, m->zone};
    e.results->hide();
}

void MyDays::updateMyStory() {
    const Section* sec = app_.panel().section("storysec");
    if (sec && !sec->isOpen()) return;
    // The button shows only when a Wheel diagram view exists.
    storywheel_->setVisible(diagramViews().find(Proj::wheel) != nullptr);
    counts_->setVisible(days_.tcRelative());
    const SavedList* l = list();
    const SavedMoment* birth = l ? l->withRole(Role::birth) : nullptr;
    const SavedMoment* turn = l ? l->withRole(Role::turn) : nullptr;
    refreshEditor(ed_[0], birth);
    refreshEditor(ed_[1], turn);

    const RoleInfo& rb = roleInfo(Role::birth);
    const RoleInfo& rt = roleInfo(Role::turn);
    setTextIfChanged(birthLine_, q(rb.symbol) + " " +
                                     (birth ? "Birthday: " + q(birth->name) + " (" + q(upToComma(birth->when)) + ")"
                                            : QStringLiteral("No birthday yet. Enter it below.")));
    setTextIfChanged(turnLine_, q(rt.symbol) + " " +
                                    (turn ? "The day things shifted: " + q(turn->name) + " (" + q(turn->when) + ")"
                                          : QStringLiteral("No day things shifted yet. Enter it below.")));
    // The words come from the days table: stw1_ names the count from the lap, stw2_ the count from
    // the birthday.
    const CountWords& w = days_.days().table().words;
    setTextIfChanged(stw1_, q("Days " + w.second));
    setTextIfChanged(stw2_, q("Days " + w.third));

    const std::optional<MyStoryInfo> info = l ? storyInfoOf(*l) : std::nullopt;
    if (!info) {
        setTextIfChanged(stn1_, DASH);
        setTextIfChanged(stn2_, DASH);
        setTextIfChanged(storyline_, NO_STORY);
        // lapLit_ starts at -1, so the first call always sets the mark's style, and later calls
        // only when the state changes.
        if (lapLit_ != 0) {
            lapLit_ = 0;
            lap_->setStyleSheet(QString("color:%1").arg(INK));
        }
        return;
    }
    const double today = now();
    const DaySettings& set = days_.settings();
    // The lap count runs to today with the panel's epoch and moment, not to the moment on screen.
    const TwoCounts c = days_.days().twoCounts(today, set.epoch, set.moment);
    setTextIfChanged(stn1_, q(countText(c.right)));
    // The birthday counts as day 1: one day after birth noon gives 2. The value is negative only
    // when birth noon is more than a day ahead of now.
    const double redeemed = today - info->birthUt + 1;
    setTextIfChanged(stn2_, redeemed < 0 ? DASH : q(countText(redeemed)));
    const int lit = today >= info->turnUt ? 1 : 0;
    if (lit != lapLit_) {
        lapLit_ = lit;
        lap_->setStyleSheet(QString("color:%1").arg(lit ? GOLD : INK));
    }
    const LapMoment* lapM = days_.days().momentOr(set.moment);
    // Without a lap moment in the settings, the turn itself serves as the lap, and its day number
    // below is then 1.
    const double lap = lapM ? lapJdOf(days_.days().table(), *lapM) : info->turnUt;
    // Both day numbers count the start day as 1. With birthUt 2451545.0 and turnUt 2451554.3 the
    // difference plus one is 10.3, which wholeText rounds to 10. birth is not null here, because
    // storyInfoOf returns a value only when both roles are tagged.
    const QString line = "Counted to today. " + q(w.turn) + ", " + q(info->turnDate) + " (" + q(info->label) +
                         "): day " + wholeText(info->turnUt - info->birthUt + 1) + " of " + q(w.third) + "; day " +
                         wholeText(info->turnUt - lap + 1) + " of " + q(w.second) + ". " + q(w.third) +
                         " counted from " + q(upToComma(birth->when)) + ".";
    setTextIfChanged(storyline_, line);
}

} // namespace caelora
