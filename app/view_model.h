// The owner of the view state: `state`, `layers`, the view-wide values and the place list.
// Everything that changes what is seen goes through a named operation here, which sets
// `state.dirty` and asks the controls to show the state (syncRequested). GUI thread only.
#pragma once

#include "skylib/types.h"
#include "sky/city_search.h"
#include "sky/date_inputs.h"
#include "sky/place_list.h"
#include "app/prefs.h"
#include "sky/state.h"

#include <QObject>

#include <string>
#include <vector>

namespace caelora {

class CalmStore;

class ViewModel : public QObject {
    Q_OBJECT
public:
    explicit ViewModel(CalmStore* store = nullptr, QObject* parent = nullptr);

    // Read freely; write through the operations below (the frame loop alone eases
    // vw.effRate, vw.LABELA and advances state.jdUT).
    ViewState state;
    LayerSet layers;
    ViewWide vw;
    PlaceList places;
    std::size_t placeIndex = 0;  // the selected row of the Place list
    bool placeFromScene = false;
    bool ownFrame = false;       // "Use the scene's own framing"

    CalmStore* store() const { return store_; }

    void markDirty() { state.dirty = true; }
    void syncControls(bool force) { emit syncRequested(force); }

    // Local time.
    void setLocal(int Y, int M, double D, double hours);
    sky::CivilDate getLocal() const;
    double tzOffsetH() const;
    void fromInputs(const DateInputs& in);
    void fromInputsKeepUT();
    void step(double hours);
    void setJd(double jdUT);  // a jump to a moment (start-up, location, scenes)

    // Running time.
    void setPlay(bool on, int dir);
    void setSpeed(double secPerSec);

    // Ways of looking.
    void setNight(bool black);
    void setNightRed(bool on);  // "Red": deep red on black; off leaves "True black"
    void setProj(Proj p);
    void setFov(double fov);
    void setLim(double lim);
    void setLayer(bool LayerSet::*flag, bool on);
    void setLayers(const LayerSet& set);
    void lookTowardEquator();
    std::vector<Proj> offeredViews() const;

    // Place.
    void applyPlace(std::size_t i);
    void choosePlace(std::size_t i);  // the user picked a row of the Place list
    void setLatLon(double lat, double lon);
    void setTzMode(TzMode m);
    void setTz(double hours);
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

signals:
    void syncRequested(bool force);
    void crossfadeRequested(int ms);
    void relayoutRequested();
    void placesChanged();        // rebuildPlaces
    void frameClockReset();      // no time jump follows a pause

private:
    CalmStore* store_;
    PrefsTicker ticker_;
};

} // namespace caelora
