// The Today card (`today`): a short reading for the date on screen (its civil and biblical
// date, a verse for the day, the season's rhythm in the Land with its verse), opened from
// `todaybtn` and, when asked for, by itself once per local calendar day (`todayAuto`).
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace caelora {

class CalmStore;
class Catalogue;
class Overlay;
class SkyApp;
struct CalendarLines;
struct SeasonRow;
struct VerseLinks;
struct VerseText;

// The system's local date as "Y-M-D" without leading zeros ("2026-1-5").
std::string todayStamp();
std::string stampOf(int Y, int M, int D);

// The opener of day number N among k openers: ((N mod k) + k) mod k, so it is in range for
// negative N too.
std::size_t openerIndex(long long N, std::size_t k);

// The biblical tag of a date: "Nisan 14 · Passover" (or "Nisan, day 14" under the 364-day
// rules), "New Moon" kept only on day 1; empty when there is no date.
QString biblicalTag(const std::string& month, int day, const std::vector<std::string>& feasts, bool enoch);

class TodayCard : public QObject {
    Q_OBJECT
public:
    TodayCard(SkyApp& app);

    // todayPref: the stored wish to see the card once a day; set also ticks both boxes.
    bool prefGet() const;
    void prefSet(bool on);

    void todayOpen(bool open);
    // Once per start-up, after the start-up pause: opens when the once-a-day rule allows.
    void todayAuto();
    bool isOpen() const;
    Overlay* overlay() const { return overlay_; }
    QCheckBox* todayOnBox() const { return todayOn_; }

    // Set by connect: the calendar's lines when that feature is installed; whether the story
    // is running (then the card never opens by itself).
    CalendarLines* calendar = nullptr;
    std::function<bool()> storyRunning;

    // Where `todayon` goes: the appointed-times options' slot when there is one.
    void placeTodayOn(QWidget* slot);

private:
    void build();
    void addVerse(const VerseText& v);

    SkyApp& app_;
    Overlay* overlay_;
    QCheckBox* todayAuto_ = nullptr;  // on the card
    QCheckBox* todayOn_ = nullptr;    // in the Appointed times section
    QPushButton* enter_ = nullptr;
    QWidget* content_ = nullptr;      // rebuilt at each opening
};

void installToday(SkyApp& app);
void connectToday(SkyApp& app);

} // namespace caelora
