/*
 * The Eclipses section of the side panel. update rebuilds the list of one year's eclipse rows when
 * a key of year, place, clock offset and month rule changes, debounced by delay_ and deferred
 * while the section is hidden, and restyle greys rows whose moment has passed. Choosing a row or
 * finishing a search calls showEclipse, which jumps the view, through the glide when one is given,
 * and fills the shared EclipseCard. The Previous and Next searches run on a zero-interval timer
 * that scans one piece of years per event-loop turn, and each one that ends goes through
 * endSearch, which restores the cursor and emits searchFinished.
 */
#include "panels/eclipses/eclipses_panel.h"

#include "panels/eclipses/eclipse_card.h"

#include "app/view_model.h"
#include "sky/frame.h"
#include "sky/local_time.h"
#include "sky/moment_range.h"
#include "sky/state.h"
#include "skylib/calendar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace caelora {

namespace {

// Label colours are set through the palette: a past row takes PAST in every label, and an unseen
// row takes it in its detail lines.
const QColor INK{0xe8, 0xec, 0xf8};
const QColor DIM{0x9a, 0xa6, 0xc6};
const QColor PAST{0x6b, 0x75, 0x94};
const QColor SOLAR{0xff, 0xd3, 0x6e};
const QColor LUNAR{0xff, 0x9d, 0x7a};
const QColor FEAST{0xf2, 0xc2, 0x64};

// Where the camera looks for an eclipse: the body itself, or the horizon below it.
constexpr double AIM_MIN_ALT = 8;
// Aims are clamped between these: a body at −20° is looked at from 8°, one at 85° from 80°.
constexpr double AIM_MAX_ALT = 80;
constexpr double SOLAR_FOV = 20;  // narrow enough to see the Moon's disc on the Sun
constexpr double LUNAR_FOV = 50;

void colour(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

QLabel* small(const QString& text, const char* id) {
    auto* l = new QLabel(text);
    l->setObjectName(id);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 0.9);
    l->setFont(f);
    return l;
}

// A row answers a click and Enter.
class EclRow : public QFrame {
public:
    // onChoose_ runs on a left release inside the row, so a press dragged off the row chooses
    // nothing.
    explicit EclRow(std::function<void()> onChoose) : onChoose_(std::move(onChoose)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) onChoose_();
    }
    void keyPressEvent(QKeyEvent* e) override {
        // Enter, Return and Space choose; other keys fall through to QFrame.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) onChoose_();
        else QFrame::keyPressEvent(e);
    }

private:
    std::function<void()> onChoose_;
};

} // namespace

EclipsesPanel::EclipsesPanel(ViewModel& vm, EclipseCard& card, Glide glide, QWidget* parent)
    : QWidget(parent), vm_(vm), card_(card), glide_(std::move(glide)) {
    setObjectName("eclpanel");
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(6);
    head_ = small("", "eclhead");
    head_->setWordWrap(true);
    colour(head_, DIM);
    lay->addWidget(head_);

    list_ = new QWidget;
    list_->setObjectName("ecllist");
    listLay_ = new QVBoxLayout(list_);
    listLay_->setContentsMargins(0, 0, 0, 0);
    listLay_->setSpacing(2);
    lay->addWidget(list_);

    auto* buttons = new QHBoxLayout;
    prev_ = new QPushButton("Previous");
    prev_->setObjectName("eclprev");
    prev_->setToolTip("The eclipse seen from here before the moment shown, in any year");
    next_ = new QPushButton("Next eclipse seen from here");
    next_->setObjectName("eclnext");
    next_->setToolTip("The eclipse seen from here after the moment shown, in any year");
    buttons->addWidget(prev_);
    buttons->addWidget(next_, 1);
    lay->addLayout(buttons);
    cancel_ = new QPushButton("Cancel");
    cancel_->setObjectName("eclcancel");
    cancel_->hide();
    lay->addWidget(cancel_);
    note_ = small("", "eclnote");
    note_->setWordWrap(true);
    colour(note_, DIM);
    note_->hide();
    lay->addWidget(note_);

    delay_.setSingleShot(true);
    delay_.setInterval(ECL_DELAY_MS);
    // Each change within 150 ms restarts the single-shot delay, so a burst of changes rebuilds the
    // list once.
    connect(&delay_, &QTimer::timeout, this, &EclipsesPanel::update);
    // A zero interval fires on each turn of the event loop; each tick runs one searchStep piece.
    step_.setInterval(0);
    connect(&step_, &QTimer::timeout, this, &EclipsesPanel::searchStep);
    connect(prev_, &QPushButton::clicked, this, [this] { search(false); });
    connect(next_, &QPushButton::clicked, this, [this] { search(true); });
    connect(cancel_, &QPushButton::clicked, this, &EclipsesPanel::cancelSearch);
    // The list is rescheduled only if the key changed, but restyle runs on every sync because the
    // moment shown may have passed a row.
    connect(&vm_, &ViewModel::syncRequested, this, [this] {
        scheduleUpdate();
        restyle();
    });
}

OffsetAt EclipsesPanel::offset() const {
    const ViewState s = vm_.state();
    // The state is captured by value, so the returned offset keeps the view as it was when offset
    // was called.
    return [s](double jd) { return tzOffsetH(s, jd); };
}

QString EclipsesPanel::key() const {
    const ViewState& s = vm_.state();
    // Latitude, longitude and the offset are rounded to two places, so smaller changes do not
    // rebuild the list.
    return QString::number(vm_.getLocal().Y) + "|" + QString::number(s.lat, 'f', 2) + "|" +
           QString::number(s.lon, 'f', 2) + "|" + QString::number(tzOffsetH(s), 'f', 2) + "|" +
           QString::fromUtf8(sky::monthRuleName(vm_.state().monthRule).data(), static_cast<qsizetype>(sky::monthRuleName(vm_.state().monthRule).size()));
}

void EclipsesPanel::scheduleUpdate() {
    if (key() != key_) delay_.start();
}

void EclipsesPanel::runPendingUpdate() {
    // Runs at once an update that waits on the timer or was skipped while the section was hidden.
    if (delay_.isActive() || key() != key_) update();
}

void EclipsesPanel::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    runPendingUpdate();
}

void EclipsesPanel::update() {
    delay_.stop();
    // Built while the section is open; a closed one catches up when opened.
    if (!isVisible()) return;
    // The key is stored before building, so a later scheduleUpdate with the same view does
    // nothing.
    key_ = key();
    const ViewState& s = vm_.state();
    // Years outside −13000..12800 are clamped; if the engine still throws, the list is empty and
    // the heading says no eclipse.
    const int Y = std::clamp(vm_.getLocal().Y, -13000, 12800);
    // Old rows are deleted on a later event-loop turn, after the current event is done with them.
    for (QWidget* w : rowWidgets_) w->deleteLater();
    rowWidgets_.clear();
    try {
        rows_ = eclipseRows(Y, s.lat, s.lon, vm_.state().monthRule, offset());
    } catch (const sky::SkyError&) {
        rows_.clear();
    }
    const QString year = Y <= 0 ? QLocale(QLocale::English).toString(1 - Y) + " BC"
                                : Y < 1000 ? "AD " + QString::number(Y) : QString::number(Y);
    head_->setText(rows_.empty() ? "No eclipse in " + year
                                 : "Eclipses of " + year + " from here · greatest eclipse in the clock shown");
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const EclipseRow& r = rows_[i];
        // A row holds only its index into rows_, so rows_ and rowWidgets_ are rebuilt together and
        // choose checks the index.
        auto* row = new EclRow([this, i] { choose(i); });
        row->setObjectName("eclrow");
        row->setProperty("rowindex", static_cast<int>(i));
        row->setFocusPolicy(Qt::StrongFocus);
        row->setCursor(Qt::PointingHandCursor);
        row->setToolTip("Go to greatest eclipse as seen here");
        auto* v = new QVBoxLayout(row);
        v->setContentsMargins(6, 3, 6, 3);
        v->setSpacing(1);
        auto* top = new QHBoxLayout;
        auto* icon = new QLabel(r.icon);
        icon->setObjectName("eclicon");
        top->addWidget(icon);
        auto* title = new QLabel(r.kind);
        title->setObjectName("eclkind");
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        top->addWidget(title, 1);
        if (!r.feast.isEmpty()) {
            auto* feast = small(r.feast, "eclfeast");
            colour(feast, FEAST);
            top->addWidget(feast);
        }
        v->addLayout(top);
        auto* when = small(r.when + (r.biblical.isEmpty() ? QString() : " · " + r.biblical), "eclwhen");
        when->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        v->addWidget(when);
        auto* here = small(r.here, "eclhere");
        here->setWordWrap(true);
        v->addWidget(here);
        listLay_->addWidget(row);
        rowWidgets_.push_back(row);
    }
    restyle();
}

void EclipsesPanel::restyle() {
    const double now = vm_.state().jdUT;
    for (std::size_t i = 0; i < rowWidgets_.size() && i < rows_.size(); ++i) {
        const EclipseRow& r = rows_[i];
        const bool past = r.moment < now;
        QWidget* row = rowWidgets_[i];
        row->setProperty("past", past);
        for (QLabel* l : row->findChildren<QLabel*>()) {
            const QString id = l->objectName();
            // Icons keep their solar or lunar colour until past; detail labels are dimmed further
            // when the eclipse is not seen here.
            if (id == "eclicon") colour(l, past ? PAST : r.entry.solar ? SOLAR : LUNAR);
            else if (id == "eclkind") colour(l, past ? PAST : INK);
            else if (id == "eclfeast") colour(l, past ? PAST : FEAST);
            else colour(l, past ? PAST : r.seen ? DIM : PAST);
        }
    }
}

void EclipsesPanel::choose(std::size_t i) {
    if (i < rows_.size()) showEclipse(rows_[i]);
}

void EclipsesPanel::showEclipse(const EclipseRow& r) {
    // The moment is kept within the range the view can show.
    const double t = std::clamp(r.moment, JD_FIRST, JD_LAST);
    const sky::Body body = r.entry.solar ? sky::Body::Sun : sky::Body::Moon;
    const double fov = r.entry.solar ? SOLAR_FOV : LUNAR_FOV;
    auto jump = [this, t, body, fov] {
        vm_.setJd(t);
        vm_.setPlay(false, 1);
        if (isDiagram(vm_.state().proj)) vm_.setProj(Proj::camera);
        // Bodies are computed after setJd, so the aim uses the body's place at the eclipse moment.
        const SkyFrame fr = computeBodies(vm_.state());
        const BodyRec& b = fr.bodies[body];
        vm_.setLook(b.az, std::clamp(b.alt, AIM_MIN_ALT, AIM_MAX_ALT), fov);
        vm_.markDirty();
        vm_.syncControls(true);
    };
    if (glide_) glide_(jump);
    else jump();
    // The card is filled right after the jump is handed to the glide.
    card_.showHtml(eclipseCardHtml(r, offset()));
}

void EclipsesPanel::search(bool forward) {
    cancelSearch();
    const ViewState& s = vm_.state();
    // From a minute past the moment shown, so that the eclipse on screen is not found again.
    constexpr double kMinute = 1.0 / 1440;
    // Clamping keeps the start inside JD_FIRST..JD_LAST even when the moment shown sits at an end.
    cursor_ = std::clamp(s.jdUT + (forward ? kMinute : -kMinute), JD_FIRST, JD_LAST);
    forward_ = forward;
    // The place is copied so the whole search keeps the place it started from even if the view
    // moves.
    lat_ = s.lat;
    lon_ = s.lon;
    note_->hide();
    clock_.start();
    // Each search sets one override cursor, and endSearch restores it once.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    step_.start();
}

void EclipsesPanel::searchStep() {
    // After 500 ms of searching, Cancel and the progress note appear, once.
    if (clock_.elapsed() >= ECL_CANCEL_AFTER_MS && !cancel_->isVisible()) {
        cancel_->show();
        note_->show();
    }
    // Example: forward from JD 2451545 the piece ends 7305 days later, about twenty years, or at
    // JD_LAST if that comes first.
    const double to = forward_ ? std::min(cursor_ + ECL_SEARCH_PIECE_DAYS, JD_LAST)
                               : std::max(cursor_ - ECL_SEARCH_PIECE_DAYS, JD_FIRST);
    try {
        const std::optional<sky::SeenEclipse> e = sky::eclipseSeenWithin(cursor_, to, lat_, lon_);
        if (e) {
            const EclipseRow r = eclipseRowOf(*e, lat_, lon_, vm_.state().monthRule, offset());
            endSearch({});
            showEclipse(r);
            return;
        }
    } catch (const sky::SkyError& err) {
        endSearch(QString::fromUtf8(err.what()));
        return;
    }
    // A piece that reached the end of the range with nothing found ends the search with the
    // engine's message for that direction.
    if (to == (forward_ ? JD_LAST : JD_FIRST)) {
        endSearch(QString::fromUtf8(forward_ ? sky::NONE_BEFORE_END.data() : sky::NONE_AFTER_START.data()));
        return;
    }
    // The next piece begins where this one ended.
    cursor_ = to;
    if (note_->isVisible()) {
        const int Y = sky::calFromJd(cursor_).Y;
        note_->setText("Searching… " + (Y <= 0 ? QLocale(QLocale::English).toString(1 - Y) + " BC"
                                              : "AD " + QLocale(QLocale::English).toString(Y)));
    }
}

void EclipsesPanel::endSearch(const QString& note) {
    step_.stop();
    cancel_->hide();
    note_->setText(note);
    // An empty note hides the label, so a found eclipse leaves no note showing.
    note_->setVisible(!note.isEmpty());
    QApplication::restoreOverrideCursor();
    emit searchFinished();
}

void EclipsesPanel::cancelSearch() {
    // Nothing to do when no search runs, so search can call it first every time.
    if (!step_.isActive()) return;
    endSearch("Search cancelled.");
}

} // namespace caelora
