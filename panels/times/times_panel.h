// The "Appointed times" section: the calendar year of the moment shown as a list of feasts,
// the next Sabbath and the Church days (`uplist`), the month rule (`mrule`), the two lines of
// the heads-up display (`hebon`, `seaon`), the export of the year to a calendar file, and the
// season card over the sky. The list follows the clock, the place and the rule, recomputed at
// most once per local mean hour, 150 ms after the change that caused it (1 s at the most while
// the change goes on), and only while the section is open.
#pragma once

#include "app/feature_links.h"
#include "skylib/festivals.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QFrame;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace caelora {

class CalendarJumps;
class Catalogue;
class ViewModel;
struct SeasonRow;

// Time runs too fast for the list and the lines above ten days a second.
inline constexpr double UP_PAUSE_SPEED = 864000;
inline constexpr int UP_DELAY_MS = 150;
inline constexpr int UP_MAX_WAIT_MS = 1000;

class TimesPanel : public QWidget {
    Q_OBJECT
public:
    TimesPanel(ViewModel& vm, const Catalogue& cat, VerseLinks& links, CalendarJumps& jumps, QWidget* parent = nullptr);
    ~TimesPanel() override;

    void scheduleUpcoming();
    void renderUpcoming(bool scroll);
    QString hebrewLine() const;
    QString seasonLine() const;
    const SeasonRow* seasonOf(double jdUT, double lat, double lon, bool* bySun) const;

    // A jump runs through this (the glide); unset: at once.
    std::function<void(std::function<void()>)> runJump;
    // The file an export is written to; unset: a Save As dialog in the Downloads folder. Empty: cancelled.
    std::function<QString(const QString& suggested)> chooseFile;

    // The pending update, for a caller that drives time itself.
    bool updatePending() const { return delay_.isActive(); }
    void runPendingUpdate();
    void exportYear();

    const std::vector<sky::YearListRow>& rows() const { return rows_; }

signals:
    void failed(const QString& text);  // an export that did not happen
    void linesChanged();               // the rule or a switch of the display's lines changed
    void ruleChosen(const QString& rule);  // the user chose a month rule ("observed" ...) in the list

protected:
    // Opening the section shows the list at once, without its pending delay.
    void showEvent(QShowEvent* e) override;

private:
    // The note beside the export button; a failure is also signalled.
    void showExportNote(const QString& text, bool failure);
    void update();
    void showRule();
    void ruleChanged(int index);
    QString key() const;
    bool tooFast() const;
    // The widgets of a row shown, for an update that only moves the day.
    struct RowParts {
        QFrame* row = nullptr;
        QLabel *tag = nullptr, *title = nullptr, *dist = nullptr, *date = nullptr;
        QToolButton* verses = nullptr;
        bool church = false;
        std::string id;
        int day = 0;
    };
    RowParts buildRow(const sky::YearListRow& r, bool isNext, bool open);
    // The biblical days of the rows' years on which an eclipse falls, by civil day number.
    void markEclipses(double lat, double lon);
    void styleRow(const RowParts& p, const sky::YearListRow& r, bool isNext) const;
    // The row's day: its date line and where it jumps.
    void setRowDay(RowParts& p, const sky::YearListRow& r);

    ViewModel& vm_;
    const Catalogue& cat_;
    VerseLinks& links_;
    CalendarJumps& jumps_;
    QLabel* upnote_;
    QCheckBox* upj_;
    QCheckBox* upc_;
    QScrollArea* uplist_;
    QWidget* listBody_;
    QVBoxLayout* listLay_;
    QComboBox* mrule_;
    QLabel* mnote_;
    QCheckBox* hebon_;
    QCheckBox* seaon_;
    QPushButton* export_;
    QLabel* exportNote_;  // `upicsnote`: what became of the last export, beside its button

    std::vector<sky::YearListRow> rows_;  // UPITEMS
    std::map<std::string, bool> upOpen_;  // the viewer's own choices, by row id
    std::map<int, std::pair<QString, QString>> eclipseDays_;  // mark and tooltip, by civil day
    QString upKey_;
    QTimer delay_, maxWait_;
    bool stale_ = false;  // the last update failed: the rows shown are old
    bool evening_ = false;  // the moment of the last update was after that day's sunset
    std::vector<RowParts> shown_;
    bool rebuild_ = false;  // the next render builds every row (the translation changed)
    bool hiddenUpdate_ = false;  // an update came while the section was closed
    bool settingOpen_ = false;  // the list opens or closes a row's verses: not the viewer's choice
};

} // namespace caelora
