/*
 * Computes six cycle-dial readings from a CycleInput whose mean motions cycleRates fills from the
 * cycle table, and paints one dial face. cycleDials returns either the text set (day, week, month,
 * year, Sabbath year, jubilee) or the sky set (month, Metonic, Saros, Jupiter–Saturn, triplicity,
 * Great Year). Each phase is a fraction of a turn. CycleDial keeps the last phase and colour, and
 * repaints only on a visible change.
 */
#include "panels/days/cycle_clock.h"

#include "data/cycles.h"
#include "sky/ecliptic.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace caelora {

namespace {

// The fractional part, always in [0,1): ph(-0.25) = 0.75.
double ph(double x) { return x - std::floor(x); }
// Whole cycles since the epoch, snapped so the count turns exactly when the phase passes 0.
double count(double days, double rate, double phase) { return std::round(days * rate / 360.0 - phase); }
// A count as the dials show it: comma thousands, a true minus sign (U+2212).
QString grouped(long long n) {
    // The sign comes off first; then commas are inserted every three digits from the right:
    // 1234567 -> "1,234,567".
    QString digits = QString::number(n < 0 ? -n : n);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return n < 0 ? QStringLiteral("\u2212") + digits : digits;
}
// whole floors and num truncates: whole(-0.3) is "−1", while num(-0.3) is "0".
QString whole(double v) { return grouped(static_cast<long long>(std::floor(v + 0.0))); }
QString num(double v) { return grouped(static_cast<long long>(v)); }
// The result is always in 0..n-1, even for negative a: floorMod(-1, 7) = 6.
long long floorMod(long long a, long long n) { return ((a % n) + n) % n; }

constexpr const char* WEEKDAY[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

} // namespace

// All four lookups come before any write, so a missing body returns false and leaves in unchanged.
bool cycleRates(const CyclesTable& t, CycleInput& in) {
    const CycleBody* m = t.body("Moon");
    const CycleBody* s = t.body("Sun");
    const CycleBody* j = t.body("Jupiter");
    const CycleBody* sa = t.body("Saturn");
    if (!m || !s || !j || !sa) return false;
    in.rMoon = m->degPerDay;
    in.rSun = s->degPerDay;
    in.rJupiter = j->degPerDay;
    in.rSaturn = sa->degPerDay;
    return true;
}

std::array<DialReading, 6> cycleDials(const CycleInput& in, bool skySet) {
    const double days = in.days;
    // The Moon's elongation from the Sun as a fraction of a turn, 0 at new moon.
    const double month = ph(wrap360(in.moon - in.sun) / 360.0);
    // Subtracting the phase leaves a near-whole number, so small errors in the rate round away.
    // For example, 10.97 cycles elapsed with phase 0.98 gives round(9.99) = 10.
    const double lunation = count(days, in.rMoon - in.rSun, month);
    const double js = ph(wrap360(in.jupiter - in.saturn) / 360.0);
    const double conj = count(days, in.rJupiter - in.rSaturn, js);
    // A triplicity shift is counted every 12 conjunctions, fractional part included.
    const double t = (conj + js) / 12.0;
    const double great = ph(wrap360(0.0 - in.zero) / 360.0);
    // These two have no sky reading: the count and the phase both come from the days elapsed over
    // the mean length.
    const double meton = days / 6939.6884, saros = days / 6585.3211;
    const double yearPh = ph(wrap360(in.sun) / 360.0);
    // The year count is snapped to the Sun's phase, in the same way as count().
    const double year = std::round(days / 365.24219 - yearPh);
    const double s = (year + yearPh) / 7.0, j = (year + yearPh) / 50.0;
    // Julian days begin at noon, so adding 0.5 puts the turn at local mean midnight. floor(L +
    // 0.5) mod 7 is 0 on a Monday, so the +1 makes 0 Sunday, matching WEEKDAY.
    const double L = in.jdUT + in.lonDeg / 360.0;
    const long long w = floorMod(static_cast<long long>(std::floor(L + 0.5)) + 1, 7);
    const double dayPh = ph(L + 0.5);
    const long long yearNo = static_cast<long long>(std::floor(year + yearPh));

    // The text set, whose Sabbath and jubilee positions are counted 1-based from yearNo.
    if (!skySet) {
        return {{
            {"Day", true, dayPh, "day " + whole(days), "local solar time, midnight at the top"},
            {"Week", true, (static_cast<double>(w) + dayPh) / 7.0,
             QString::fromLatin1(WEEKDAY[w]) + (w == 6 ? " (Sabbath)" : ""), "seven days; Sabbath is the seventh (Saturday)"},
            {"Month", true, month, "lunation " + num(lunation), "new moon at the top (Num 28:11)"},
            {"Year", true, yearPh, "year " + num(year),
             "Sun's place from the March equinox; Passover is the first Full Moon after it"},
            {"Sabbath year", false, ph(s), "year " + num(floorMod(yearNo, 7) + 1) + " of 7",
             "seven years (Lev 25:4), counted from the start"},
            {"Jubilee", false, ph(j), "year " + num(floorMod(yearNo, 50) + 1) + " of 50",
             "fifty years (Lev 25:10), counted from the start"},
        }};
    }
    // The sky set.
    return {{
        {"Month", true, month, "lunation " + num(lunation), "new Moon at the top"},
        {"Metonic", false, ph(meton), "cycle " + whole(meton), "19 years = 235 months"},
        {"Saros", false, ph(saros), "cycle " + whole(saros), "18 years 11 days"},
        {"Jupiter–Saturn", true, js, "conj. " + num(conj), "19.86 years"},
        {"Triplicity", true, ph(t), "shift " + whole(t), "12 conjunctions, 238 years"},
        {"Great Year", true, great, "equinox on the seam", "about 25,770 years"},
    }};
}

CycleDial::CycleDial(QWidget* parent) : QWidget(parent) {
    setFixedSize(64, 64);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// The change is measured the short way round the dial: going from 0.999 to 0.001 is 0.72°, not
// 359.28°, so it repaints. The initial phase_ of -1 forces the first reading to paint.
void CycleDial::setReading(double phase, bool fromSky) {
    const double moved = std::abs(phase - phase_) * 360.0;
    const double wrapped = std::min(moved, 360.0 - moved);
    if (phase_ >= 0 && wrapped < 0.25 && fromSky == fromSky_) return;
    phase_ = phase;
    fromSky_ = fromSky;
    ++repaints_;
    update();
}

// Drawing is done in a 64-unit box scaled to the widget. Angles run clockwise from the top: x uses
// sin and y uses -cos. The ticks are at the four quarters.
void CycleDial::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double k = std::min(width(), height()) / 64.0;
    p.scale(k, k);
    const QPointF c(32, 32);
    p.setPen(QPen(QColor("#262d3b"), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 28, 28);
    p.setPen(QPen(QColor("#5f6b86"), 1));
    for (int q = 0; q < 4; ++q) {
        const double a = q * M_PI / 2;
        p.drawLine(QPointF(c.x() + 27 * std::sin(a), c.y() - 27 * std::cos(a)),
                   QPointF(c.x() + 30 * std::sin(a), c.y() - 30 * std::cos(a)));
    }
    // A phase that has not been set (-1) draws the hand at the top.
    const double a = std::max(phase_, 0.0) * 2 * M_PI;
    p.setPen(QPen(QColor(fromSky_ ? "#f2c264" : "#6fa8ee"), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, QPointF(c.x() + 24 * std::sin(a), c.y() - 24 * std::cos(a)));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#e8ecf8"));
    p.drawEllipse(c, 2, 2);
}

} // namespace caelora
