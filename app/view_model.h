// The owner of the view state: `state`, `layers`, the view-wide values and the place list.
// It is the only writer of the state, the layers and the view-wide values: everything that
// changes what is seen goes through a named operation here, which sets `state.dirty` and,
// where the controls show the change, asks them to show the state (syncRequested). Its
// signals are emitted by it alone. GUI thread only.
#pragma once

#include "skylib/types.h"
#include "sky/city_search.h"
#include "sky/date_inputs.h"
#include "sky/place_list.h"
#include "app/prefs.h"
#include "sky/framing.h"
#include "sky/state.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace caelora {

class CalmStore;

class ViewModel : public QObject {
    Q_OBJECT
public:
    explicit ViewModel(CalmStore* store = nullptr, QObject* parent = nullptr);

    // Read freely; every change goes through the operations below.
    const ViewState& state() const { return state_; }
    const LayerSet& layers() const { return layers_; }
    const ViewWide& wide() const { return wide_; }

    PlaceList places;
    std::size_t placeIndex = 0;  // the selected row of the Place list
    bool placeFromScene = false;
    bool ownFrame = false;       // "Use the scene's own framing"

    CalmStore* store() const { return store_; }

    // Counts the changes of place or moment made through the operations below (starting time
    // included). A late answer (the location) compares it with the count at its asking and
    // gives way when the user has moved on in between.
    std::uint64_t placeTimeGeneration() const { return placeTimeGen_; }

    // Marks the view to be drawn; the first mark after a picture says so (dirtied), which
    // wakes a sleeping frame loop whatever made the change.
    void markDirty() {
        if (!std::exchange(state_.dirty, true)) emit dirtied();
    }
    // Clears the redraw flag and says whether it was set; the frame loop alone calls it.
    bool takeDirty() { return std::exchange(state_.dirty, false); }
    void syncControls(bool force) {
        controlsBehind_ = false;
        emit syncRequested(force);
    }
    // For the features around the view: lay the sky view out again, fade from the picture
    // now shown, rebuild the Place list.
    void requestRelayout() { emit relayoutRequested(); }
    void requestCrossfade(int ms) { emit crossfadeRequested(ms); }
    void requestPlacesRebuild() { emit placesChanged(); }

    // One pass of the frame loop, dtSec after the last: the names fade toward hidden while
    // `busy` (a drag or a glide) or while time runs fast, and running time moves the moment
    // at the eased rate, the controls following at most ten times a second. A moment or place
    // set by an operation below whose caller did not sync the controls is shown in them here.
    void advance(double dtSec, double nowMs, bool busy);

    // Local time.
    void setLocal(int Y, int M, double D, double hours);
    sky::CivilDate getLocal() const;
    double tzOffsetH() const;
    void fromInputs(const DateInputs& in);
    void fromInputsKeepUT();
    // A step of the clock (the hour and day buttons and keys), held within JD_FIRST .. JD_LAST.
    void step(double hours);
    // A jump to a moment (start-up, location, scenes, saved moments, the glide), held within
    // JD_FIRST .. JD_LAST; a value that is not a number changes nothing.
    void setJd(double jdUT);
    // What the user is told when running time or a step met an end of the range (time then
    // stops there); empty while the moment is inside it.
    const QString& rangeNote() const { return rangeNote_; }

    // Running time.
    void setPlay(bool on, int dir);
    // Time runs forward at real speed from the moment shown, which is the present one (the
    // program opening on now): not a change of place or moment, so a late location answer
    // still applies.
    void runRealTime();
    bool runsRealTime() const { return state_.playing && state_.dir == 1 && state_.speed == 1; }
    void setSpeed(double secPerSec);

    // Ways of looking.
    void setNight(bool black);
    void setNightRed(bool on);  // "Red": deep red on black; off leaves "True black"
    // As chosen in the View list: a crossfade of 450 ms, the dome's field 170, the camera's
    // at most 110.
    void setProj(Proj p);
    // The same with the caller's fade (0: none); with keepView the field stays as it is.
    void setProj(Proj p, bool keepView, int fadeMs);
    void setFov(double fov);
    // Where the view looks (a drag, the Look list, the glide, a scene): no clamping here.
    void setLook(double az, double alt);
    void setLook(double az, double alt, double fov);
    void setLim(double lim);
    // The month rule every biblical date, feast and card of the window is worked out under.
    void setMonthRule(sky::MonthRule rule);
    void setLayer(bool LayerSet::*flag, bool on);
    void setLayers(const LayerSet& set);
    void lookTowardEquator();
    // A scene's own framing, while "Use the scene's own framing" is on; true when applied.
    bool applyFraming(const Framing& fr);
    void setRingTurn(double deg);  // the Ring view, turned by dragging
    std::vector<Proj> offeredViews() const;

    // The sky view's size in points and the screen's device pixels per point; the layout
    // size and dpr follow with the TV layout's interface scale.
    void setViewSize(double widthPt, double heightPt, double screenDpr);
    void setUiScale(double k);  // the TV layout's interface scale
    void setReduceMotion(bool on);

    // Place.
    void applyPlace(std::size_t i);
    void choosePlace(std::size_t i);  // the user picked a row of the Place list
    void setLatLon(double lat, double lon);
    void setTzMode(TzMode m);
    void setTz(double hours);
    // The moment stays, the clock shown follows: the clock mode; an offset with the zone
    // cleared; a whole place (a saved moment).
    void setTzModeKeepUT(TzMode m);
    void setTzKeepUT(double hours);
    void setPlaceKeepUT(double lat, double lon, double tz, std::optional<std::string> zone, TzMode m);
    // Applies a gazetteer hit; returns the pick note.
    std::string pickCity(const CityHit& hit);

    // What a user action may change, taken before it runs so that a failed action (an
    // engine error) leaves the view as it was.
    struct Snapshot {
        ViewState state;
        LayerSet layers;
        std::size_t placeIndex = 0;
        bool placeFromScene = false;
        bool ownFrame = false;
    };
    Snapshot snapshot() const;
    void restore(const Snapshot& snap);

    // Preferences.
    std::string prefsNow() const;
    void prefsTick(double nowMs);
    void prefsRestore();
    void prefsReset();
    bool calm = false;           // the calm first-visit view (prefs are neither read nor written)
    bool storyRuns = false;      // the story runs: the view it shows is not the user's to keep

signals:
    void syncRequested(bool force);
    void crossfadeRequested(int ms);
    void relayoutRequested();
    void placesChanged();        // rebuildPlaces
    void dirtied();              // the view needs a picture again (see markDirty)
    void frameClockReset();      // no time jump follows a pause
    void timeChanged();          // the moment shown moved
    void viewChanged();          // the way of looking, the heading, altitude or field changed

private:
    void placeTimeChanged() { ++placeTimeGen_; }
    void timeMoved();
    // A named operation moved the moment or the place: drawn, and the controls catch up at
    // the next pass unless the caller syncs them first.
    void momentSet();
    // Holds the moment within the range; true when it had left it (the note then says which end).
    bool holdInRange();
    void viewMoved();

    ViewState state_;
    LayerSet layers_;
    ViewWide wide_;
    CalmStore* store_;
    std::uint64_t placeTimeGen_ = 0;
    PrefsTicker ticker_;
    QString rangeNote_;
    bool controlsBehind_ = false;  // the date or place fields do not show the state yet
};

} // namespace caelora
