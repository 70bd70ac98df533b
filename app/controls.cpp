/*
 * Builds the side panel's place, date, view and layer controls and the transport bar, and ties
 * each widget to the ViewModel. The constructor builds the sections, connects the model's
 * syncRequested to syncControls and placesChanged to rebuildPlaces, then fills the places and
 * syncs once. Each handler returns at once while syncing_ is set, so widgets changed by code here
 * do not send their values back into the model. The year and day fields, the era and month lists,
 * the year slider, the time field and the time slider all end in readDateFields, which hands the
 * whole date to the model in one call.
 */
#include "app/controls.h"

#include "sky/date_inputs.h"
#include "sky/moment_range.h"
#include "sky/utc_offset.h"
#include "app/fitted_field.h"
#include "app/flow_layout.h"
#include "app/side_panel.h"
#include "app/view_model.h"
#include "view/fonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QIntValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace caelora {

namespace {

// Short month names; readDateFields turns the list's 0-based index into the month number 1 to 12.
constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct ViewChoice {
    Proj proj;
    const char* label;
};
// The order here is the order of the View list; rebuildViewList adds only the views the model
// offers.
constexpr ViewChoice VIEW_CHOICES[] = {
    {Proj::camera, "Camera (look around)"},
    {Proj::dome, "Dome (whole sky)"},
    {Proj::orbit, "Orbit (the year from above)"},
    {Proj::ring, "Ring (the band around the Earth)"},
    {Proj::wheel, "Wheel (every ring in degrees)"},
};

template <class W>
W* named(W* w, const char* id) {
    w->setObjectName(QString::fromLatin1(id));
    return w;
}

// The buddy lets the label's shortcut move focus to its field.
QLabel* caption(const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text);
    l->setBuddy(buddy);
    return l;
}

// A list that takes the rest of its row.
QComboBox* growing(QComboBox* box) { return narrowList(box); }

QSlider* slider(const char* id, int lo, int hi) {
    auto* s = named(new QSlider(Qt::Horizontal), id);
    s->setRange(lo, hi);
    return s;
}

QPushButton* button(const char* id, const QString& text, const QString& hint) {
    auto* b = named(new QPushButton(text), id);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);  // Space must never press a transport button a second time
    // The shipped Inter has the symbols; only the family is set, so the size still follows the
    // window (the TV layout).
    QFont face;
    face.setFamilies({INTER});
    b->setFont(face);
    return b;
}

// A coordinate typed in a field: a number in range, or 0 and a note naming the field.
double readCoordinate(QLineEdit* field, double lo, double hi, const QString& name, QString& note) {
    bool ok = false;
    const double v = field->text().trimmed().toDouble(&ok);
    // A text that is not a number, or an infinite or NaN value, reads as 0 with a note. A number
    // out of range is clamped and the note says so: latitude "95" gives 90 and "Latitude is kept
    // within −90 to 90."
    if (!ok || !std::isfinite(v)) {
        note = name + QStringLiteral(" must be a number from ") + QString::number(lo).replace('-', QChar(0x2212)) +
               " to " + QString::number(hi) + "; read as 0.";
        return 0;
    }
    // The note is assigned, not appended, so when both coordinates are at fault the longitude
    // message replaces the latitude one.
    if (v < lo || v > hi) note = name + " is kept within " + QString::number(lo).replace('-', QChar(0x2212)) +
                                 " to " + QString::number(hi) + ".";
    return std::clamp(v, lo, hi);
}

} // namespace

// Parented to the panel, so it is deleted with it. The time slider is made in buildTransport,
// after buildDate; the date handlers run only later, and readDateFields checks for the slider
// anyway.
Controls::Controls(ViewModel& vm, SidePanel& panel, QWidget* transportParent) : QObject(&panel), vm_(vm) {
    buildPlace(panel);
    buildDate(panel);
    buildWays(panel);
    buildChips(panel);
    buildTransport(transportParent);
    connect(&vm_, &ViewModel::syncRequested, this, &Controls::syncControls);
    connect(&vm_, &ViewModel::placesChanged, this, &Controls::rebuildPlaces);
    rebuildPlaces();
    syncControls(true);
}

void Controls::buildPlace(SidePanel& panel) {
    auto* box = new QWidget;
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);  // a narrow panel puts the field under its label
    place_ = named(new QComboBox, "place");
    form->addRow(caption("Place", place_), place_);
    lat_ = named(new QLineEdit, "lat");
    lon_ = named(new QLineEdit, "lon");
    form->addRow(caption("Latitude", lat_), lat_);
    form->addRow(caption("Longitude", lon_), lon_);
    latNote_ = named(new QLabel, "latlonnote");
    latNote_->setWordWrap(true);
    latNote_->hide();
    form->addRow(latNote_);
    tzmode_ = named(new QComboBox, "tzmode");
    tzmode_->addItem("Time zone", "clock");
    tzmode_->addItem("Sun time", "lmt");
    form->addRow(caption("Clock", tzmode_), tzmode_);
    tzwrap_ = named(new QWidget, "tzwrap");
    auto* tzl = new QHBoxLayout(tzwrap_);
    tzl->setContentsMargins(0, 0, 0, 0);
    tz_ = named(new QLineEdit, "tz");
    tzl->addWidget(caption("Hours from UTC", tz_));
    tzl->addWidget(tz_);
    form->addRow(tzwrap_);
    panel.slot("placefields")->addWidget(box);

    connect(place_, &QComboBox::activated, this, [this](int i) {
        // activated comes only from the user's choice, not from setCurrentIndex in rebuildPlaces.
        if (syncing_ || i < 0) return;
        if (static_cast<std::size_t>(i) == vm_.places.customIndex()) {
            vm_.placeIndex = vm_.places.customIndex();  // choosing it changes nothing but the list
            return;
        }
        vm_.choosePlace(static_cast<std::size_t>(i));
    });
    // An edit to either field reads both. The model is left alone only when neither value changed
    // and no note was made; with a note, setLatLon is called even for equal values.
    auto onLatLon = [this] {
        if (syncing_) return;
        QString note;
        const double lat = readCoordinate(lat_, -90, 90, "Latitude", note);
        const double lon = readCoordinate(lon_, -180, 180, "Longitude", note);
        latNote_->setText(note);
        latNote_->setVisible(!note.isEmpty());
        if (lat == vm_.state().lat && lon == vm_.state().lon && note.isEmpty()) return;
        vm_.setLatLon(lat, lon);
    };
    connect(lat_, &QLineEdit::editingFinished, this, onLatLon);
    connect(lon_, &QLineEdit::editingFinished, this, onLatLon);
    connect(tzmode_, &QComboBox::activated, this, [this](int i) {
        // Index 1 is "Sun time", added second in the list above.
        if (!syncing_) vm_.setTzMode(i == 1 ? TzMode::lmt : TzMode::clock);
    });
    connect(tz_, &QLineEdit::editingFinished, this, [this] {
        if (syncing_) return;
        const auto v = parseUtcOffset(tz_->text().toStdString());
        if (!v) {
            // Nothing typed is applied: the note says why and the field shows the offset in force.
            latNote_->setText(QStringLiteral("Hours from UTC must look like +5:30 or \u22124; the offset stays ") +
                              QString::fromStdString(formatUtcOffset(vm_.tzOffsetH())) + ".");
            latNote_->show();
            vm_.syncControls(true);
            return;
        }
        latNote_->hide();
        if (std::abs(*v - vm_.tzOffsetH()) <= 0.5 / 60) return;  // unchanged, to the minute the field shows
        // Offsets are kept to quarter hours: +5:30 stays 5.5, while +5:40 (5.667 h) becomes 5.75.
        vm_.setTz(std::round(*v * 4) / 4);
    });
}

void Controls::buildDate(SidePanel& panel) {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    auto* row = new FlowLayout;
    year_ = named(new FittedField("00000"), "year");
    // The year is typed as a count from 1 with the era beside it; the slider below uses signed
    // astronomical years instead.
    year_->setValidator(new QIntValidator(1, 13201, year_));
    era_ = named(new QComboBox, "era");
    era_->addItems({"BC", "AD"});
    day_ = named(new FittedField("00"), "day");
    month_ = named(new QComboBox, "month");
    for (const char* m : MONTHS) month_->addItem(m);
    time_ = named(new FittedField("00:00"), "time");
    time_->setMaxLength(5);
    time_->setToolTip("The local time as shown, hours and minutes (21:30); Enter sets it on the same day");
    row->addWidget(flowGroup({caption("Year", year_), year_, era_}));
    row->addWidget(flowGroup({caption("Day", day_), day_}));
    row->addWidget(flowGroup({caption("Month", month_), month_}));
    row->addWidget(flowGroup({caption("Time", time_), time_}));
    v->addLayout(row);
    dateNote_ = named(new QLabel, "datenote");
    dateNote_->setWordWrap(true);
    dateNote_->hide();
    v->addWidget(dateNote_);
    // Astronomical years: 0 is 1 BC and −13000 is 13001 BC, matching the end labels.
    yslider_ = slider("yslider", -13000, 12800);
    v->addWidget(yslider_);
    auto* ends = new QHBoxLayout;
    ends->addWidget(new QLabel("13,001 BC"));
    ends->addStretch(1);
    ylab_ = named(new QLabel, "ylab");
    ends->addWidget(ylab_);
    ends->addStretch(1);
    ends->addWidget(new QLabel("AD 12,800"));
    v->addLayout(ends);
    panel.slot("datefields")->addWidget(box);

    // Each commit reads the whole date from every field and then asks the model to sync the
    // controls.
    auto commit = [this] {
        if (syncing_) return;
        readDateFields();
        vm_.syncControls(true);
    };
    connect(year_, &QLineEdit::editingFinished, this, commit);
    connect(day_, &QLineEdit::editingFinished, this, commit);
    connect(era_, &QComboBox::activated, this, commit);
    connect(month_, &QComboBox::activated, this, commit);
    connect(time_, &QLineEdit::editingFinished, this, [this] {
        if (syncing_) return;
        const std::optional<int> minute = parseTimeOfDay(time_->text().toStdString());
        if (!minute) {
            // Nothing typed is applied: the note says why and the field shows the time in force.
            dateNote_->setText(QStringLiteral("The time must look like 21:30 (hours 0 to 23, minutes 0 to 59); it stays ") +
                               tlabel_->text() + ".");
            dateNote_->show();
            vm_.syncControls(true);
            return;
        }
        dateNote_->hide();
        // Set under syncing_ so that the slider's own valueChanged handler does not read the date
        // a second time.
        syncing_ = true;
        tslider_->setValue(*minute);  // the minute the date fields are read with
        syncing_ = false;
        readDateFields();
        vm_.syncControls(true);
    });
    connect(yslider_, &QSlider::valueChanged, this, [this](int y) {
        if (syncing_) return;
        syncing_ = true;
        // A slider year y ≤ 0 is shown as 1 − y BC: 0 becomes 1 BC, and −13000 becomes 13001 BC.
        year_->setText(QString::number(y <= 0 ? 1 - y : y));
        era_->setCurrentIndex(y <= 0 ? 0 : 1);
        syncing_ = false;
        readDateFields();
        vm_.syncControls(false);
    });
}

void Controls::readDateFields() {
    DateInputs in;
    in.year = year_->text().toStdString();
    in.bc = era_->currentIndex() == 0;
    in.month = month_->currentIndex() + 1;
    in.day = day_->text().toStdString();
    // The minute of the day comes from the time slider; it is 0 while the transport bar is not
    // built yet.
    in.minute = tslider_ ? tslider_->value() : 0;
    vm_.fromInputs(in);
}

void Controls::buildWays(SidePanel& panel) {
    proj_ = named(new QComboBox, "proj");
    panel.slot("proj")->addLayout(captionedRow(caption("View", proj_), growing(proj_)));
    rebuildViewList();
    // The wheel's rows live in the slot's parent widget, which is hidden from the start.
    wheelRows_ = panel.slot("wheelrows")->parentWidget();
    wheelRows_->hide();
    viewnote_ = named(new QLabel, "viewnote");
    viewnote_->setWordWrap(true);
    viewnote_->hide();
    panel.slot("viewnote")->addWidget(viewnote_);

    night_ = named(new QComboBox, "night");
    night_->addItem("Dark blue", "normal");
    night_->addItem("True black", "black");
    night_->addItem("Red", "red");
    night_->setItemData(2, "Deep red on black, for use at the telescope: it keeps the eyes dark-adapted",
                        Qt::ToolTipRole);
    panel.slot("night")->addLayout(captionedRow(caption("Night", night_), growing(night_)));

    // Slider steps, not degrees: fieldOfStep maps each step to a field of view.
    fov_ = slider("fov", 0, FIELD_STEPS);
    fovl_ = named(new QLabel, "fovl");
    panel.slot("fov")->addLayout(captionedRow(caption("Field", fov_), fov_, fovl_));

    lim_ = slider("lim", 25, 65);  // tenths of a magnitude
    liml_ = named(new QLabel, "liml");
    panel.slot("lim")->addLayout(captionedRow(caption("Sky darkness", lim_), lim_, liml_));

    connect(proj_, &QComboBox::activated, this, [this](int i) {
        if (syncing_) return;
        if (auto p = projFromName(proj_->itemData(i).toString().toStdString())) vm_.setProj(*p);
    });
    connect(night_, &QComboBox::activated, this, [this](int i) {
        if (syncing_) return;
        // The crossfade is requested before the new colours are applied.
        vm_.requestCrossfade(300);
        const QString v = night_->itemData(i).toString();
        // Red has its own setter; the other two entries choose between true black and dark blue.
        if (v == "red") vm_.setNightRed(true);
        else vm_.setNight(v == "black");
    });
    connect(fov_, &QSlider::valueChanged, this, [this](int v) {
        if (!syncing_) vm_.setFov(fieldOfStep(v));
    });
    connect(lim_, &QSlider::valueChanged, this, [this](int v) {
        // Tenths of a magnitude: the range 25..65 gives a limit from 2.5 to 6.5.
        if (!syncing_) vm_.setLim(v / 10.0);
    });

    // The checkbox is made only when the panel provides a jumpsec slot.
    if (QVBoxLayout* jump = panel.slot("jumpsec")) {
        ownframe_ = named(new QCheckBox("Use the scene's own framing"), "ownframe");
        jump->addWidget(ownframe_);
        connect(ownframe_, &QCheckBox::toggled, this, [this](bool on) {
            if (!syncing_) vm_.ownFrame = on;
        });
    }
}

void Controls::rebuildViewList() {
    const auto offered = vm_.offeredViews();
    // syncing_ is restored rather than cleared, so a rebuild inside a sync keeps the guard up;
    // clearing and refilling the list must not reach the model.
    const bool was = syncing_;
    syncing_ = true;
    proj_->clear();
    for (const auto& c : VIEW_CHOICES)
        if (std::find(offered.begin(), offered.end(), c.proj) != offered.end())
            proj_->addItem(c.label, QString::fromUtf8(projName(c.proj).data()));
    syncing_ = was;
}

void Controls::buildChips(SidePanel& panel) {
    auto* box = new QWidget;
    auto* grid = new FlowLayout(box);
    grid->setGrid(true);  // two columns where they fit, one in a narrow panel
    for (std::size_t i = 0; i < LAYERS.size(); ++i) {
        const LayerInfo& L = LAYERS[i];
        // "&" would mark a shortcut letter: "Signs && decans" shows its ampersand.
        auto* chip = new QCheckBox(QString::fromUtf8(L.label.data(), L.label.size()).replace('&', "&&"));
        chip->setObjectName("L_" + QString::fromUtf8(L.key.data(), L.key.size()));
        // Each chip starts from the default layer set, read through the member pointer in its
        // LAYERS entry; chips_ keeps the same index as LAYERS.
        chip->setChecked(DEFAULT_LAYERS.*L.flag);
        grid->addWidget(chip);
        chips_[i] = chip;
        // The flag is captured for each chip, so each toggle sets its own layer.
        connect(chip, &QCheckBox::toggled, this, [this, flag = L.flag](bool on) {
            if (!syncing_) vm_.setLayer(flag, on);
        });
    }
    panel.slot("chips")->addWidget(box);
}

void Controls::buildTransport(QWidget* parent) {
    transport_ = named(new QWidget(parent), "transport");
    // Groups that wrap onto a second (or third) row when the stage is narrow or the TV layout
    // enlarges the lettering.
    auto* h = new FlowLayout(transport_, 10, 4);
    h->setContentsMargins(10, 6, 10, 6);
    auto* back1d = button("back1d", QStringLiteral("\u22121 d"), "Back one day (PageDown)");
    auto* back1h = button("back1h", QStringLiteral("\u22121 h"), "Back one hour (Shift+Left)");
    rplay_ = button("rplay", QString::fromUtf8(REVERSE_LABEL), "Play backward (R)");
    play_ = button("play", QString::fromUtf8(PLAY_LABEL), "Play / pause (Space)");
    auto* fwd1h = button("fwd1h", "+1 h", "Forward one hour (Shift+Right)");
    auto* fwd1d = button("fwd1d", "+1 d", "Forward one day (PageUp)");
    h->addWidget(flowGroup({back1d, back1h, rplay_}));
    h->addWidget(flowGroup({play_, fwd1h, fwd1d}));
    // The clock shown may be minutes old: say plainly when time stands.
    tstopped_ = named(new QLabel(QStringLiteral("Time stopped")), "tstopped");
    tstopped_->setStyleSheet("color:#f2c264;font-weight:600");
    h->addWidget(tstopped_);
    // Minutes of the day, 00:00 to 23:59.
    tslider_ = slider("tslider", 0, 1439);
    tslider_->setMinimumWidth(160);
    tlabel_ = named(new QLabel("00:00"), "tlabel");
    h->addWidget(flowGroup({tslider_, tlabel_}));
    speed_ = named(new QComboBox, "speed");
    // Each speed keeps its seconds-per-second as item data, which is read back when the user picks
    // one.
    for (const Speed& s : SPEEDS) speed_->addItem(QString::fromUtf8(s.label.data(), s.label.size()), s.secPerSec);
    h->addWidget(flowGroup({caption("Speed", speed_), speed_}));
    rangenote_ = named(new QLabel, "rangenote");
    rangenote_->setStyleSheet("color:#e8c27a;");
    rangenote_->hide();
    h->addWidget(rangenote_);

    // Step sizes are in hours: ±24 for a day and ±1 for an hour.
    connect(back1d, &QPushButton::clicked, this, [this] { vm_.step(-24); });
    connect(back1h, &QPushButton::clicked, this, [this] { vm_.step(-1); });
    connect(fwd1h, &QPushButton::clicked, this, [this] { vm_.step(1); });
    connect(fwd1d, &QPushButton::clicked, this, [this] { vm_.step(24); });
    connect(play_, &QPushButton::clicked, this, &Controls::playPressed);
    connect(rplay_, &QPushButton::clicked, this, &Controls::reversePressed);
    // Moving the time slider reads the whole date again with the new minute.
    connect(tslider_, &QSlider::valueChanged, this, [this] {
        if (syncing_) return;
        readDateFields();
        vm_.syncControls(false);
    });
    connect(speed_, &QComboBox::activated, this, [this](int i) {
        if (!syncing_) vm_.setSpeed(speed_->itemData(i).toDouble());
    });
}

void Controls::playPressed() {
    const ViewState& s = vm_.state();
    // Play pauses only when time already runs forward. In any other state, including reverse play,
    // it starts forward play; reversePressed mirrors this with −1.
    vm_.setPlay(!(s.playing && s.dir == 1), 1);
}

void Controls::reversePressed() {
    const ViewState& s = vm_.state();
    vm_.setPlay(!(s.playing && s.dir == -1), -1);
}

void Controls::rebuildPlaces() {
    const bool was = syncing_;
    // The guard is restored, not cleared, as in rebuildViewList. Each entry keeps its place index
    // as data, and the selection follows the model's placeIndex.
    syncing_ = true;
    place_->clear();
    for (std::size_t i = 0; i < vm_.places.size(); ++i)
        place_->addItem(QString::fromStdString(vm_.places[i].label), static_cast<int>(i));
    place_->setCurrentIndex(static_cast<int>(vm_.placeIndex));
    syncing_ = was;
}

} // namespace caelora
