// The program's interface, assembled: settings store, view model, frame loop, window, panel,
// controls, keys, sky view and location, and the start-up sequence. Later features attach
// themselves through a Feature installer (panel slots, stage overlays, seams, loop tickers)
// before start() runs.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <memory>
#include <vector>

class QByteArray;
class QLabel;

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

struct AppOptions {
    QString settingsDir;    // empty: the platform's application-config folder
    bool headless = false;  // a one-picture render: no location request, no loop timer
};

class SkyApp : public QObject {
    Q_OBJECT
public:
    SkyApp(Catalogue& cat, const AppOptions& opts);
    ~SkyApp() override;

    Catalogue& catalogue() { return cat_; }
    CalmStore& store() { return *store_; }
    ViewModel& vm() { return *vm_; }
    FrameLoop& loop() { return *loop_; }
    MainWindow& window() { return *window_; }
    SidePanel& panel();
    SkyView& sky() { return *sky_; }
    Controls& controls() { return *controls_; }
    KeyFilter& keys() { return *keys_; }
    // Gives the keyboard back to the sky (after a town, a scene or a moment is chosen).
    void handFocusToSky();

    // The start-up sequence: first preset place at the present moment, controls shown, the
    // location asked for, the saved choices restored, the loop started.
    void start();
    void useMyLocation();

    // "Use my location and time": set by the places feature, which owns the location service.
    std::function<void()> requestLocation;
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

    Catalogue& cat_;
    AppOptions opts_;
    std::unique_ptr<CalmStore> store_;
    std::unique_ptr<ViewModel> vm_;
    std::unique_ptr<FrameLoop> loop_;
    std::unique_ptr<MainWindow> window_;
    SkyView* sky_ = nullptr;
    Controls* controls_ = nullptr;
    KeyFilter* keys_ = nullptr;
    SkyFocus* focus_ = nullptr;
    bool trueBlackShown_ = false;
};

using Feature = std::function<void(SkyApp&)>;

} // namespace caelora
