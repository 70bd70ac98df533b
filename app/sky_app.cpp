/*
 * Builds the program's interface and runs its start-up sequence. The constructor creates the parts
 * in dependency order: the settings store before the view model that takes it, the view model
 * before the frame loop, then the window, sky view, controls and key filter. It also wires Escape,
 * the night style, and the status and settings notes into the panel. Features are added in two
 * passes by installFeatures. start() then sets the first place and moment, reads the desktop's
 * motion setting, restores or skips the saved choices and starts the loop.
 */
#include "app/sky_app.h"

#include "data/catalogue.h"
#include "app/calm_store.h"
#include "app/error_boundary.h"
#include "app/controls.h"
#include "app/frame_loop.h"
#include "app/keys.h"
#include "sky/local_time.h"
#include "app/main_window.h"
#include "app/reduce_motion.h"
#include "app/red_night_widgets.h"
#include "app/side_panel.h"
#include "app/sky_focus.h"
#include "app/sky_view.h"
#include "app/star_card.h"
#include "app/startup_trace.h"
#include "view/theme.h"
#include "app/view_model.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace caelora {

namespace {
// The support page's address, shown as plain text (a setting of the build).
constexpr const char* SUPPORT_ADDRESS = "caelora.app/coffee";

// A word-wrapped label that carries an object name, so listIds names it.
QLabel* note(const char* id, const QString& text = {}) {
    auto* l = new QLabel(text);
    l->setObjectName(id);
    l->setWordWrap(true);
    return l;
}
} // namespace

SkyApp::SkyApp(const Catalogue& cat, const AppOptions& opts) : cat_(cat), opts_(opts) {
    applyTheme();
    services_.provide(&verses_);
    store_ = std::make_unique<CalmStore>(opts.settingsDir.isEmpty() ? CalmStore::defaultDir() : opts.settingsDir);
    vm_ = std::make_unique<ViewModel>(store_.get());
    loop_ = std::make_unique<FrameLoop>(*vm_);
    window_ = std::make_unique<MainWindow>();
    sky_ = new SkyView(*vm_, cat_, *loop_);
    window_->setSkyView(sky_);
    controls_ = new Controls(*vm_, *window_->panel(), window_->stage());
    window_->setTransport(controls_->transport());
    keys_ = new KeyFilter(window_.get(), *vm_, *controls_);
    // The pinned star card closes last: anything over it goes first.
    keys_->escape.add(order::starCard, [this] {
        // Returns false when neither a star nor a body is pinned, and true after unpinning one.
        if (!sky_->pinnedStar() && !sky_->pinnedBody()) return false;
        sky_->unpin();
        return true;
    });
    boundary_ = new ErrorBoundary(*vm_, this);
    connect(boundary_, &ErrorBoundary::failed, this, &SkyApp::showStatus);
    focus_ = new SkyFocus(sky_, this);
    keys_->toSky = [this] { focus_->handBack(); };
    auto* redWidgets = new RedNightWidgets(window_.get(), sky_, this);
    connect(vm_.get(), &ViewModel::syncRequested, this, [this, redWidgets] {
        // Red wins over true black, and true black over blue: with both redNight and trueBlack
        // set, the style is red. nightShown_ starts as blue, so the widgets are restyled only when
        // the chosen style differs from the one shown.
        const NightStyle style = vm_->wide().redNight ? NightStyle::red
                                 : vm_->wide().trueBlack ? NightStyle::black
                                                         : NightStyle::blue;
        if (style == nightShown_) return;
        nightShown_ = style;
        setNightStyle(window_.get(), style);
        redWidgets->set(style == NightStyle::red);
    });
    // Runs once the window and its panel exist, since it fills panel slots.
    buildPanelExtras();
    // A section's content may be drawn from the frame (the map, the counts): draw again.
    connect(window_->panel(), &SidePanel::sectionToggled, vm_.get(), &ViewModel::markDirty);
}

SkyApp::~SkyApp() = default;

SidePanel& SkyApp::panel() { return *window_->panel(); }

void SkyApp::buildPanelExtras() {
    SidePanel& p = panel();
    auto* title = note("brandtitle", "Caelora");
    title->setStyleSheet("font-size:22px;font-weight:600;");
    p.slot("brand")->addWidget(title);
    auto* verse = note("brandverse",
                       "“Let there be lights in the firmament of the heaven … and let them be for signs, and for "
                       "seasons, and for days, and years.” <span style=\"color:#9aa6c6\">Genesis 1:14</span>");
    verse->setTextFormat(Qt::RichText);
    p.slot("brand")->addWidget(verse);

    status_ = note("statusnote");
    status_->hide();
    p.slot("here")->addWidget(status_);
    // A status line describes the failed action only until the view changes again.
    connect(vm_.get(), &ViewModel::syncRequested, this, [this](bool force) {
        // Only a forced sync hides the status line.
        if (force) status_->hide();
    });
    // A damaged settings file was set aside at start (or later): say so where it is seen.
    auto* storeNote = note("storenote", store_->note());
    // The note stays hidden while the store reports no text.
    storeNote->setVisible(!store_->note().isEmpty());
    p.slot("here")->addWidget(storeNote);
    connect(store_.get(), &CalmStore::noteChanged, storeNote, [storeNote](const QString& text) {
        storeNote->setText(text);
        storeNote->setVisible(!text.isEmpty());
    });

    auto* reset = new QPushButton("Reset my choices");
    reset_ = reset;
    reset->setObjectName("resetprefs");
    reset->setToolTip("Put the view, layers, speed, star limit, field and night setting back to how they start. "
                      "The place and time are not touched.");
    p.slot("buttons")->addWidget(reset);
    connect(reset, &QPushButton::clicked, vm_.get(), &ViewModel::prefsReset);

    auto* support = note("support", QString("Caelora is free. If it has been useful to you, you can support the work "
                                            "with a coffee: <b>%1</b>.").arg(SUPPORT_ADDRESS));
    support->setTextFormat(Qt::RichText);
    p.slot("support")->addWidget(support);

    auto* stamp = note("stamp", QString::fromStdString(stampLine(cat_.build)));
    stamp->setStyleSheet("color:#6b7594;font-size:11px;");
    p.slot("stamp")->addWidget(stamp);
}

void SkyApp::showStatus(const QString& text) {
    status_->setText(text);
    // An empty text hides the line instead of leaving a blank row.
    status_->setVisible(!text.isEmpty());
}

void installFeatures(SkyApp& app, const std::vector<Feature>& features) {
    // Every install runs before any connect, so a connect finds every service whatever the order
    // of the list. A feature without connect is skipped in the second pass, and each step is
    // marked in the start-up trace.
    for (const Feature& f : features) {
        f.install(app);
        startupMark(QStringLiteral("install ") + f.name);
    }
    for (const Feature& f : features)
        if (f.connect) {
            f.connect(app);
            startupMark(QStringLiteral("connect ") + f.name);
        }
}
void SkyApp::handFocusToSky() { focus_->handBack(); }

void SkyApp::useMyLocation() {
    if (requestLocation) requestLocation();
}

void SkyApp::start() {
    ViewModel& vm = *vm_;
    vm.applyPlace(0);  // "Orlando, Florida"
    vm.requestPlacesRebuild();
    // The offset is that of the America/New_York zone, set keeping the universal time, before the
    // moment is set to now.
    vm.setTzKeepUT(zoneOffsetH("America/New_York"));
    vm.setJd(nowJd());
    vm.lookTowardEquator();
    vm.syncControls(true);
    sky_->relayout();

    // A headless render skips the motion reader, the location request, real-time running and the
    // loop timer.
    if (!opts_.headless) {
        // The desktop's reduced-motion setting, read in the background.
        auto* motion = new ReduceMotionReader(gsettingsMotionSource(this), [this](bool reduce) {
            // The setting is passed on only when it differs from the current one.
            if (vm_->wide().reduceMotion != reduce) vm_->setReduceMotion(reduce);
        }, this);
        motion->read();
        motion->followActivation();
        useMyLocation();
    }
    // When no enterCalm is set, the start is not calm and the saved choices are restored.
    const bool calm = enterCalm && enterCalm();
    vm.calm = calm;
    if (!calm) vm.prefsRestore();
    // The window opens on the present moment: the sky is live, time running at real speed.
    if (!opts_.headless) vm.runRealTime();
    // Every feature has built its lists by now; the sky starts with the keyboard.
    focus_->watchLists(window_.get());
    focus_->handBack();
    // Fires after the saved choices are restored, so listeners see the restored state.
    startupSettled.run();
    if (!opts_.headless) {
        loop_->start();
        // afterStart is checked when start() runs; nothing is scheduled if it is empty at that
        // moment.
        if (afterStart) QTimer::singleShot(600, this, [this] { afterStart(); });
    }
}

} // namespace caelora
