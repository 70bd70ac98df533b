// The program's interface, assembled: settings store, view model, frame loop, window, panel,
// controls, keys, sky view, the error boundary and the start-up sequence. Features attach
// themselves through installFeatures before start() runs: each fills its panel slots and
// overlays and provides its services, then, once all are installed, reaches the others by
// type through services() and joins the hook chains (Escape, pointer, tickers).
#pragma once

#include "app/extensions.h"
#include "view/theme.h"
#include "app/feature_links.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <memory>
#include <vector>

class QByteArray;
class QLabel;
class QPushButton;

namespace caelora {

class Catalogue;
class CalmStore;
class Controls;
class FrameLoop;
class KeyFilter;
class MainWindow;
class SidePanel;
class SkyFocus;
class SkyView;
class ViewModel;
class ErrorBoundary;

struct AppOptions {
    QString settingsDir;    // empty: the platform's application-config folder
    bool headless = false;  // a one-picture render: no location request, no loop timer
};

class SkyApp : public QObject {
    Q_OBJECT
public:
    SkyApp(const Catalogue& cat, const AppOptions& opts);
    ~SkyApp() override;

    const Catalogue& catalogue() const { return cat_; }
    CalmStore& store() { return *store_; }
    ViewModel& vm() { return *vm_; }
    FrameLoop& loop() { return *loop_; }
    MainWindow& window() { return *window_; }
    SidePanel& panel();
    SkyView& sky() { return *sky_; }
    Controls& controls() { return *controls_; }
    KeyFilter& keys() { return *keys_; }
    Services& services() { return services_; }
    ErrorBoundary& boundary() { return *boundary_; }
    // "Reset my choices": features that a reset also stops connect to it.
    QPushButton* resetButton() const { return reset_; }
    // The panel's status line: the text of a failed action, cleared by the next change.
    void showStatus(const QString& text);
    // Gives the keyboard back to the sky (after a town, a scene or a moment is chosen).
    void handFocusToSky();

    // The start-up sequence: first preset place at the present moment, controls shown, the
    // location asked for, the saved choices restored, the loop started.
    void start();
    void useMyLocation();

    // "Use my location and time": set by the places feature, which owns the location service.
    std::function<void()> requestLocation;
    // After start-up's own steps (place, moment, the saved choices): what changes from here
    // on is the user's doing.
    Broadcast<> startupSettled;
    // Called by start() after the choices are restored; a later feature (the calm first
    // visit) may replace it and return true to skip restoring.
    std::function<bool()> enterCalm;
    // 600 ms after start (the Today card).
    std::function<void()> afterStart;
    // The host's command dispatch ("save_download"): false and an error text, or true and the
    // result; set by the host.
    std::function<bool(const std::string& name, const QByteArray& body,
                       const std::map<std::string, std::string>& headers, std::string& result)>
        hostCommand;

private:
    void buildPanelExtras();

    const Catalogue& cat_;
    AppOptions opts_;
    std::unique_ptr<CalmStore> store_;
    std::unique_ptr<ViewModel> vm_;
    std::unique_ptr<FrameLoop> loop_;
    std::unique_ptr<MainWindow> window_;
    SkyView* sky_ = nullptr;
    Controls* controls_ = nullptr;
    KeyFilter* keys_ = nullptr;
    SkyFocus* focus_ = nullptr;
    NightStyle nightShown_ = NightStyle::blue;
    Services services_;
    VerseLinks verses_;  // provided to every feature
    ErrorBoundary* boundary_ = nullptr;
    QPushButton* reset_ = nullptr;
    QLabel* status_ = nullptr;
};

// A feature of the program. `install` builds its widgets and provides its services; `connect`
// runs after every feature is installed and asks for the services it needs (a missing one
// fails at start-up, naming itself, whatever the order of the list).
struct Feature {
    const char* name;
    std::function<void(SkyApp&)> install;
    std::function<void(SkyApp&)> connect = {};
};

void installFeatures(SkyApp& app, const std::vector<Feature>& features);

} // namespace caelora
