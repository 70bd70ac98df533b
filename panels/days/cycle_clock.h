// The cycle clock ("Rhythms"): six dials, each how far through a repeating cycle the moment is,
// read from the sky (●) or counted from the epoch at the cycle's average length (○). The
// readings are plain values; CycleDial paints one face.
#pragma once

#include <QString>
#include <QWidget>

#include <array>

namespace caelora {

struct CyclesTable;

struct CycleInput {
    double days = 0;    // the moment minus the epoch, days
    double jdUT = 0;
    double lonDeg = 0;  // the place's longitude (local mean solar time)
    // Geocentric ecliptic longitudes of date, degrees.
    double moon = 0, sun = 0, jupiter = 0, saturn = 0;
    double zero = 0;    // the seam's longitude
    // Mean motions, degrees a day.
    double rMoon = 0, rSun = 0, rJupiter = 0, rSaturn = 0;
};

struct DialReading {
    QString name;
    bool fromSky = true;  // ● read from the sky; ○ counted from the epoch
    double phase = 0;     // 0..1
    QString count;
    QString tip;
};

// The six dials of a set ("text" or "sky").
std::array<DialReading, 6> cycleDials(const CycleInput& in, bool skySet);
// Fills the mean motions from the cycle catalogue; false without it.
bool cycleRates(const CyclesTable& t, CycleInput& in);

// One dial's face: a ring, four ticks, a hand at phase × 360° clockwise from the top.
class CycleDial : public QWidget {
public:
    explicit CycleDial(QWidget* parent = nullptr);
    // Repaints only when the hand moved by 0.25° or more, or the colour changed.
    void setReading(double phase, bool fromSky);
    double shownPhase() const { return phase_; }
    int repaints() const { return repaints_; }
    QSize sizeHint() const override { return {64, 64}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double phase_ = -1;
    bool fromSky_ = true;
    int repaints_ = 0;
};

} // namespace caelora
