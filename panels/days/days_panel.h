// The date block (`hud`) and the section "Numbered Days" (`timecodesec`): the Creation date,
// the lap, the two counts or the single time code, the hands, the copyable time code and the
// rhythm dials. The date block is rebuilt after every painting of any view (updateHud), then
// the Numbered Days display, the dials and My Days. Texts are set only when they change and a
// dial is repainted only when its hand moved, which keeps fast time travel cheap.
#pragma once

#include "app/feature_links.h"
#include "panels/days/cycle_clock.h"
#include "sky/numbered_days.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <limits>
#include <string>

class QCheckBox;
class QComboBox;
class QGraphicsOpacityEffect;
class QLabel;
class QPushButton;
class QWidget;

namespace caelora {

class DateOverlay;
class MyDays;
class SkyApp;
struct SkyFrame;

// Sets a label's text only when it differs (a layout pass per frame costs more than the check).
void setTextIfChanged(QLabel* l, const QString& text);

class DaysPanel : public QObject {
    Q_OBJECT
public:
    explicit DaysPanel(SkyApp& app);

    NumberedDays& days() { return nd_; }
    const DaySettings& settings() const { return set_; }
    DayCountsLink& link() { return link_; }
    bool tcRelative() const { return set_.relative; }
    // TCODE: the last time code built, for the Copy button.
    const std::string& tcode() const { return tcode_; }
    void setMyDays(MyDays* my) { my_ = my; }

    // The settings, as the controls change them (stored, redrawn, announced).
    void setEpoch(const std::string& key);
    void setMoment(const std::string& key);
    void setRelative(bool on);
    void setCset(const std::string& set);

    void updateHud(const SkyFrame& fr);
    void updateTcode(const SkyFrame& fr);
    void updateCycleClock(const SkyFrame& fr, double days);

    // The epoch's option text without "from " and without a parenthesised tail, as the counts'
    // tooltips and the single time code name it.
    QString epochOption() const;
    void copyTimeCode();

private:
    void build();
    void changed(const char* key, const std::string& value);
    void relabelSeam();
    // The seam's longitude of date (the hands' zero), kept for the last instant asked.
    double seamLon(double jdTT);

    SkyApp& app_;
    NumberedDays nd_;
    DaySettings set_;
    DayCountsLink link_;
    MyDays* my_ = nullptr;
    std::string tcode_;
    bool seamLabelled_ = false;

    QLabel* hud_ = nullptr;
    DateOverlay* dateOver_ = nullptr;  // the date over the sky while the block is out of sight
    QCheckBox* tcrel_ = nullptr;
    QComboBox* tcepoch_ = nullptr;
    QComboBox* tcmoment_ = nullptr;
    QWidget* lapRow_ = nullptr;
    QWidget* twocounts_ = nullptr;
    QWidget* leftSide_ = nullptr;
    QGraphicsOpacityEffect* leftFade_ = nullptr;
    QLabel *tcw1_ = nullptr, *tcn1_ = nullptr, *tcw2_ = nullptr, *tcn2_ = nullptr, *tclap_ = nullptr;
    QWidget* tcsolo_ = nullptr;
    QLabel *tcsolonum_ = nullptr, *tcsolofrom_ = nullptr;
    std::array<QLabel*, 9> hands_{};
    QLabel* tcline_ = nullptr;
    QPushButton* tccopy_ = nullptr;
    QTimer copied_;
    QLabel* tcnote_ = nullptr;
    QComboBox* cset_ = nullptr;
    struct DialCell {
        CycleDial* dial = nullptr;
        QLabel* name = nullptr;
        QLabel* value = nullptr;
    };
    std::array<DialCell, 6> dials_{};
    int lapState_ = -1;  // the counts box's state last shown
    double zero_ = 0;
    double zeroAt_ = std::numeric_limits<double>::quiet_NaN();
};

} // namespace caelora
