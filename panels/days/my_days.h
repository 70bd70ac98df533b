// My Days (`storysec`): the user's birthday and the day things shifted, kept as the two tagged
// saved moments, entered in two inline editors or taken from the view on screen, counted to
// today as Days Fulfilled and Days Redeemed, and shown on the Wheel when "Show my story on the
// Wheel" is on (the record "story").
#pragma once

#include "app/feature_links.h"
#include "panels/days/story_dates.h"
#include "panels/saved/saved_moments.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace caelora {

class CitySearch;
class DaysPanel;
class SavedView;
class SkyApp;
struct CityHit;

// The story record of a saved list: none unless both roles are tagged. The birthday counts
// from the local noon of its local date.
std::optional<MyStoryInfo> storyInfoOf(const SavedList& list);

// The "story" record: {"on": bool}; anything unreadable leaves it off.
bool storyOnOf(const std::optional<std::string>& text);

class MyDays : public QObject {
    Q_OBJECT
public:
    MyDays(SkyApp& app, DaysPanel& days, SavedView* saved);
    ~MyDays() override;

    bool storyOn() const { return on_; }
    void setStoryOn(bool on);
    std::optional<MyStoryInfo> myStoryInfo() const;

    // Tags saved moment i with the role (a toggle), through the saved list.
    void setRole(std::size_t i, Role r);
    // Saves the view on screen as a new moment named after the role, and tags it.
    void markView(Role r);
    // The editor's Save: checks the fields, replaces the moment of that role; false and the
    // note's text when a field is wrong.
    bool saveEntry(Role r);
    void updateMyStory();

    // The system clock as a UT Julian day (replaceable in tests).
    std::function<double()> now;
    // Switches the view to the Wheel (the View list's choice).
    std::function<void()> showWheel;

private:
    struct Editor {
        Role role;
        QWidget* box = nullptr;
        QLineEdit* date = nullptr;
        QLineEdit* time = nullptr;  // the turn only
        QLineEdit* place = nullptr;
        QListWidget* results = nullptr;
        QPushButton* save = nullptr;
        QLabel* note = nullptr;
        std::optional<PickedPlace> picked;
        std::vector<CityHit> hits;
        std::optional<double> shownJd;
        std::string shownName;
    };
    void buildEditor(Editor& e, QWidget* parent);
    void placeTyped(Editor& e);
    void pickHit(Editor& e, std::size_t i);
    void refreshEditor(Editor& e, const SavedMoment* m);
    const CitySearch& search();
    const SavedList* list() const;

    SkyApp& app_;
    DaysPanel& days_;
    SavedView* saved_;
    bool on_ = false;
    std::unique_ptr<CitySearch> search_;
    std::array<Editor, 2> ed_;  // birth, turn
    QCheckBox* storyon_ = nullptr;
    QLabel *birthLine_ = nullptr, *turnLine_ = nullptr;
    QWidget* counts_ = nullptr;
    QLabel *stw1_ = nullptr, *stn1_ = nullptr, *stw2_ = nullptr, *stn2_ = nullptr, *lap_ = nullptr;
    QLabel* storyline_ = nullptr;
    QPushButton* storywheel_ = nullptr;
    int lapLit_ = -1;
};

} // namespace caelora
