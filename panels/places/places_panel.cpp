#include "panels/places/places_panel.h"

#include "panels/places/location.h"

#include "data/catalogue.h"
#include "app/side_panel.h"
#include "app/keys.h"
#include "app/sky_app.h"
#include "app/view_model.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace caelora {

namespace {
// The note while the location service is asked; it stays until the answer (or failure) comes.
const QString LOCATING_NOTE = QStringLiteral("Finding where you are…");
} // namespace

PlacesPanel::PlacesPanel(ViewModel& vm, const Gazetteer& gazetteer, QWidget* parentBox)
    : QObject(parentBox), vm_(vm), gazetteer_(gazetteer) {
    auto* lay = parentBox->layout();
    psearch_ = new QLineEdit;
    psearch_->setObjectName("psearch");
    psearch_->setPlaceholderText("city or town");
    psearch_->setClearButtonEnabled(true);
    lay->addWidget(psearch_);
    pres_ = new QListWidget;
    pres_->setObjectName("pres");
    pres_->setFocusPolicy(Qt::NoFocus);  // the highlight is moved from the search box
    pres_->setMaximumHeight(8 * 24);
    pres_->hide();
    lay->addWidget(pres_);
    pnote_ = new QLabel;
    pnote_->setObjectName("pnote");
    pnote_->setWordWrap(true);
    lay->addWidget(pnote_);

    psearch_->installEventFilter(this);
    psearch_->setProperty(OWN_ESCAPE, true);
    connect(psearch_, &QLineEdit::textChanged, this, &PlacesPanel::onTextChanged);
    connect(&vm_, &ViewModel::syncRequested, this, &PlacesPanel::keepPickNote);
    connect(pres_, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        const int i = pres_->row(it);
        if (i >= 0 && static_cast<std::size_t>(i) < hits_.size()) pickCity(hits_[static_cast<std::size_t>(i)]);
    });
}

const CitySearch& PlacesPanel::search() {
    if (!search_) search_ = std::make_unique<CitySearch>(gazetteer_);
    return *search_;
}

void PlacesPanel::onTextChanged() {
    picked_.reset();  // the note now speaks of the search
    const QString q = psearch_->text().trimmed();
    if (q.size() < 2) {
        showHits({}, {});
        pnote_->clear();
        return;
    }
    QString empty = QString(NO_MATCH_NOTE) + (onlineSearchOK() ? ", or press Enter to look it up online." : ".");
    showHits(search().search(q.toStdString()), empty);
}

void PlacesPanel::showHits(std::vector<CityHit> hits, const QString& emptyNote) {
    hits_ = std::move(hits);
    pres_->clear();
    for (const CityHit& h : hits_) {
        QString label = QString::fromStdString(h.label);
        if (h.pop > 0) label += "  " + QString::fromStdString(popLabel(h.pop));
        pres_->addItem(label);
    }
    pres_->setVisible(!hits_.empty());
    if (!hits_.empty()) {
        pres_->setCurrentRow(0);
        pnote_->clear();
    } else {
        pnote_->setText(emptyNote);
    }
}

void PlacesPanel::moveHighlight(int by) {
    const int n = static_cast<int>(hits_.size());
    if (n == 0) return;
    pres_->setCurrentRow(((pres_->currentRow() + by) % n + n) % n);
}

void PlacesPanel::pickHighlighted() {
    const int i = pres_->currentRow();
    if (!hits_.empty() && i >= 0 && static_cast<std::size_t>(i) < hits_.size()) {
        pickCity(hits_[static_cast<std::size_t>(i)]);
        return;
    }
    // The online lookup, forced; never possible from the desktop program.
    if (psearch_->text().trimmed().isEmpty()) return;
    if (!onlineSearchOK()) pnote_->setText(NO_LOOKUP_NOTE);
}

void PlacesPanel::pickCity(const CityHit& hit) {
    picked_ = hit;  // a copy: `hit` may be one of the hits cleared below
    const std::string note = vm_.pickCity(*picked_);
    const QSignalBlocker block(psearch_);
    psearch_->setText(QString::fromStdString(picked_->label));
    hits_.clear();
    pres_->clear();
    pres_->hide();
    pnote_->setText(QString::fromStdString(note));
    pickedClock_ = clockKind();
    if (picked) picked();
}

void PlacesPanel::keepPickNote() {
    if (!picked_) return;
    const ViewState& s = vm_.state();
    if (s.lat != picked_->lat || s.lon != picked_->lon || s.zone != picked_->zone) {
        // Another place: the note no longer speaks of it. (A new pick writes its note after
        // the showing that announced it, so this never clears the new note.)
        picked_.reset();
        pnote_->clear();
        return;
    }
    const int kind = clockKind();
    if (kind == pickedClock_) return;
    pickedClock_ = kind;
    pnote_->setText(QString::fromStdString(pickNote(*picked_, vm_.getLocal().Y, s.tzmode == TzMode::lmt)));
}

int PlacesPanel::clockKind() const {
    if (vm_.state().tzmode == TzMode::lmt) return 2;
    return vm_.getLocal().Y < 1900 ? 1 : 0;
}

bool PlacesPanel::eventFilter(QObject* obj, QEvent* ev) {
    if (obj != psearch_ || ev->type() != QEvent::KeyPress) return false;
    auto* ke = static_cast<QKeyEvent*>(ev);
    switch (ke->key()) {
    case Qt::Key_Down: moveHighlight(1); return true;
    case Qt::Key_Up: moveHighlight(-1); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: pickHighlighted(); return true;
    case Qt::Key_Escape:
        // The list first; with it closed, Escape leaves the field for the sky.
        if (pres_->isVisible()) pres_->hide();
        else if (picked) picked();
        return true;
    default: return false;
    }
}

QString PlacesPanel::searchText() const { return psearch_->text(); }

void installPlacesPanel(SkyApp& app) {
    QVBoxLayout* slot = app.panel().slot("placesearch");
    auto* box = slot->parentWidget();
    auto* places = new PlacesPanel(app.vm(), app.catalogue().cities, box);
    app.services().provide(places);
    places->picked = [&app] { app.handFocusToSky(); };

    // "Use my location and time" and its note, over the location service.
    auto* here = new QPushButton("◎ Use my location and time");
    here->setObjectName("here");
    app.panel().slot("here")->addWidget(here);
    auto* locnote = new QLabel;
    locnote->setObjectName("locnote");
    locnote->setWordWrap(true);
    app.panel().slot("here")->addWidget(locnote);
    auto* locator = new Locator(app.vm(), locnote, &app);
    // The location note speaks of the place shown ("... the sky right now over Orlando"): it goes
    // when the place changes. Its own writes come after the showing of the place they speak of
    // (a failure applies the fallback place, then writes), so a change seen at a showing is
    // always a later one.
    QObject::connect(&app.vm(), &ViewModel::syncRequested, locnote,
                     [locnote, &vm = app.vm(), seen = std::pair{app.vm().state().lat, app.vm().state().lon}]() mutable {
                         const std::pair now{vm.state().lat, vm.state().lon};
                         if (now == seen) return;
                         seen = now;
                         if (!locnote->text().isEmpty() && locnote->text() != LOCATING_NOTE) locnote->clear();
                     });
    QObject::connect(here, &QPushButton::clicked, locator, &Locator::useMyLocation);
    QObject::connect(here, &QPushButton::clicked, places, &PlacesPanel::locationAsked);
    app.requestLocation = [locator] { locator->useMyLocation(); };
    app.services().provide(locator);
    // Start-up's own steps after the request are not the user's choices.
    app.startupSettled.add(0, [locator] { locator->rebase(); });
}

} // namespace caelora
