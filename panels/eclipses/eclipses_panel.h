// The "Eclipses" section (`eclipsesec`): the eclipses of the calendar year on screen as seen
// from the place (`ecllist`, one `eclrow` each: icon, kind, local date and time of greatest
// eclipse, biblical date, what is seen here, the feast), greyed when past; "Previous" and
// "Next eclipse seen from here" (`eclprev`, `eclnext`), which search across the years in short
// pieces between events, with the busy cursor, and a Cancel (`eclcancel`) once a search has
// run for half a second. A row or a found eclipse glides to greatest eclipse as seen here,
// turns the camera to the body and opens the card (`eclcard`).
#pragma once

#include "panels/eclipses/eclipse_rows.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace caelora {

class EclipseCard;
class ViewModel;

inline constexpr int ECL_DELAY_MS = 150;
inline constexpr int ECL_CANCEL_AFTER_MS = 500;
// One piece of a seen-from-here search, between two turns of the event loop.
inline constexpr double ECL_SEARCH_PIECE_DAYS = 20 * 365.25;

class EclipsesPanel : public QWidget {
    Q_OBJECT
public:
    using Glide = std::function<void(const std::function<void()>&)>;

    EclipsesPanel(ViewModel& vm, EclipseCard& card, Glide glide, QWidget* parent = nullptr);

    // The list follows the year, the place, the clock and the month rule, 150 ms after a change.
    void scheduleUpdate();
    void runPendingUpdate();
    // Glides to the row's eclipse and opens its card.
    void choose(std::size_t row);
    void showEclipse(const EclipseRow& r);
    // The seen-from-here search; a search running is cancelled first.
    void search(bool forward);
    void cancelSearch();
    bool searching() const { return step_.isActive(); }

    const std::vector<EclipseRow>& rows() const { return rows_; }
    OffsetAt offset() const;

signals:
    void failed(const QString& text);
    void searchFinished();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void update();
    void restyle();
    void searchStep();
    void endSearch(const QString& note);
    QString key() const;

    ViewModel& vm_;
    EclipseCard& card_;
    Glide glide_;
    QLabel* head_;
    QWidget* list_;
    QVBoxLayout* listLay_;
    QPushButton* prev_;
    QPushButton* next_;
    QPushButton* cancel_;
    QLabel* note_;
    std::vector<EclipseRow> rows_;
    std::vector<QWidget*> rowWidgets_;
    QString key_;
    QTimer delay_;

    // The search running: where its next piece starts, which way, and since when.
    QTimer step_;
    QElapsedTimer clock_;
    double cursor_ = 0;
    bool forward_ = true;
    double lat_ = 0, lon_ = 0;
};

class SkyApp;
// Installs the section, the card and its place in the Escape chain; the jumps run in the glide
// of Skies to Visit when that is installed.
void installEclipses(SkyApp& app);

} // namespace caelora
