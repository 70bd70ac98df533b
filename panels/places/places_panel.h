// The gazetteer search of "Any Place": the search box `psearch`, the results `pres` and the
// note `pnote`. The desktop program never sends the online lookup.
#pragma once

#include "sky/city_search.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;

namespace caelora {

class SkyApp;
class ViewModel;

// False inside the desktop program: the interface is not served over the web.
constexpr bool onlineSearchOK() { return false; }

inline constexpr const char* NO_MATCH_NOTE =
    "No match among towns of 15,000 people or more. For a smaller place, find its latitude and longitude "
    "on a map and type them under Latitude and Longitude";
// Enter with no match: the desktop program has no online lookup to offer.
inline constexpr const char* NO_LOOKUP_NOTE =
    "No match among towns of 15,000 people or more. Type the place's latitude and longitude under Latitude "
    "and Longitude instead.";

class PlacesPanel : public QObject {
    Q_OBJECT
public:
    PlacesPanel(ViewModel& vm, const Gazetteer& gazetteer, QWidget* parentBox);

    void onTextChanged();
    void showHits(std::vector<CityHit> hits, const QString& emptyNote);
    void moveHighlight(int by);
    void pickHighlighted();
    void pickCity(const CityHit& hit);
    const std::vector<CityHit>& hits() const { return hits_; }
    // The search box's text (it names a searched place when a moment is saved).
    QString searchText() const;

    // After a town is picked, and on Escape with no list open (the program hands the keyboard
    // back to the sky).
    std::function<void()> picked;

signals:
    // "Use my location and time" was pressed.
    void locationAsked();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    const CitySearch& search();
    // At each showing of the state: the pick note goes when the place is no longer the town
    // picked, and is rewritten when the year shown crosses 1900 or the Clock changes (Sun time or
    // the zone).
    void keepPickNote();

    ViewModel& vm_;
    const Gazetteer& gazetteer_;
    std::unique_ptr<CitySearch> search_;  // the normalised keys, built at the first query
    QLineEdit* psearch_;
    QListWidget* pres_;
    QLabel* pnote_;
    std::vector<CityHit> hits_;
    // 0 the zone, 1 Sun time before 1900, 2 the Clock set to Sun time.
    int clockKind() const;
    std::optional<CityHit> picked_;  // the town the note speaks of, while it does
    int pickedClock_ = 0;  // which clock the note speaks of (clockKind)
};

// Installs the search into the "Any Place" section.
void installPlacesPanel(SkyApp& app);

} // namespace caelora
