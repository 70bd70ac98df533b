// "My places and moments": the saved list `savedlist` with its rows and buttons, and the
// operations behind them (saveCurrent, applySaved, rename, remove, setRole), each stored at
// once under "saved" and re-rendered.
//
// Another window may change the same list. Each operation is therefore made on the list as
// stored at that instant (CalmStore::update, under the store's lock), finding its moment there
// by what the moment keeps from its saving, and the rows then show that list: a moment saved
// elsewhere is kept, one removed elsewhere stays removed.
#pragma once

#include "panels/saved/saved_moments.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace caelora {

class CalmStore;
class ViewModel;

inline constexpr const char* SAVED_EMPTY_TEXT =
    "Nothing saved yet. Look at a place and time you want to come back to, then press “Save this view”. "
    "Mark one ● as your birthday and one ◆ as the day things shifted, and My Days uses them.";

// The name a saved view takes: the Place list's text; for a searched place the search box's
// text up to its first comma; for a custom place (or none) the latitude and longitude.
std::string placeNameForSave(const std::string& placeLabel, const std::string& searchText, double lat, double lon);

// The note under the list: how many stored entries it cannot show (they are kept as stored)
// and, beyond SAVED_MAX moments, that the list is long and nothing is dropped; empty for neither.
QString savedNote(std::size_t shown, std::size_t unreadable);

// Revisits a moment: its place, view, heading, altitude, field and moment; time stops.
void applySaved(ViewModel& vm, const SavedMoment& m);

class SavedView : public QWidget {
    Q_OBJECT
public:
    SavedView(ViewModel& vm, CalmStore* store, QWidget* parent = nullptr);

    SavedList& list() { return list_; }

    // Loads the list, with the one-time carry-over of the older "story" dates.
    void load();
    // Stores the list as shown, whole (after changes made through list()).
    void save();
    // Applies `change` to the freshest stored list, stores it and keeps it as the list shown.
    void edit(const std::function<void(SavedList&)>& change);
    void renderSaved();

    // A new moment of the view on screen; `searchText` is the place search box's text.
    void saveCurrent(const std::string& searchText);
    void setRole(std::size_t i, Role r);
    void rename(std::size_t i);
    void remove(std::size_t i);

    // Asks for a new name ("Name this moment"); none when cancelled. Replaceable in tests.
    std::function<std::optional<QString>(const QString& current)> askName;
    // Runs a row's revisit (the panel wraps it in a glide).
    std::function<void(std::function<void()>)> runJump = [](std::function<void()> f) { f(); };

signals:
    void changed();  // the list or its roles changed (My Days listens)

private:
    ViewModel& vm_;
    CalmStore* store_;
    SavedList list_;
    QVBoxLayout* rows_;
    QLabel* empty_;
    QLabel* note_;  // `savednote`: entries not shown, a list beyond SAVED_MAX
};

} // namespace caelora
