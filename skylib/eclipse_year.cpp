// The eclipses of one calendar year: both searches run from the year's first instant to the
// next year's, merged in time order.
#include "detail_eclipse.h"
#include "detail_syzygy.h"

#include "calendar.h"
#include "eclipses.h"

#include <algorithm>

namespace sky {

// Each phase's syzygies are stepped forward from the year's start, rejected by the latitude test
// or refined, and kept when the peak falls in the year.
std::vector<EclipseEntry> eclipsesOfYear(int Y) {
    if (Y < -13000 || Y > 12800) throw SkyError("date out of range");
    const double start = jdFromCal(Y, 1, 1), end = jdFromCal(Y + 1, 1, 1);
    std::vector<EclipseEntry> out;
    for (const detail::Phase phase : {detail::Phase::Full, detail::Phase::New}) {
        // Starting no earlier than ECLIPSE_JD_FIRST keeps the constructor's range check from
        // throwing for a year that begins before the range.
        detail::SyzygySteps steps(std::max(start, ECLIPSE_JD_FIRST), phase, true);
        for (;;) {
            detail::Syzygy z;
            try {
                z = steps.next(phase == detail::Phase::Full ? detail::kLunarLatLimitDeg : detail::kSolarLatLimitDeg);
            } catch (const SkyError&) {
                break;  // the range ends within the year
            }
            // Syzygies come in rising order and a peak is sought within 0.15 day of its syzygy, so
            // one over a day past the end ends the pass.
            if (z.jdUT - 1 > end) break;
            EclipseEntry e;
            if (phase == detail::Phase::Full) {
                e.lunar = detail::lunarEclipseNear(z.jdUT, z.moonLatDeg);
                if (!e.lunar) continue;
                e.body = Body::Moon;
                e.peakUT = e.lunar->peakUT;
            } else {
                e.solar = detail::solarEclipseNear(z.jdUT, z.moonLatDeg);
                if (!e.solar) continue;
                e.body = Body::Sun;
                e.peakUT = e.solar->peakUT;
            }
            // The half-open year puts a peak at exactly midnight in one year only.
            if (e.peakUT >= start && e.peakUT < end) out.push_back(std::move(e));
        }
    }
    // The full-Moon pass fills the list before the new-Moon pass, so the two are merged here.
    std::sort(out.begin(), out.end(), [](const EclipseEntry& a, const EclipseEntry& b) { return a.peakUT < b.peakUT; });
    return out;
}

std::string_view eclipseFeast(const BiblicalDate& d) {
    for (const std::string_view label : d.festival)
        if (label != "Sabbath") return label;
    return {};
}

// Only a solar eclipse seen at the place uses its local maximum; a lunar one, one that misses the
// place, or one below the horizon falls back to the global peak.
double eclipseMomentAt(const EclipseEntry& e, double lat, double lon) {
    if (e.solar)
        if (const std::optional<LocalSolarEclipse> l = localSolarCircumstances(*e.solar, lat, lon); l && l->seen)
            return l->max.jdUT;
    return e.peakUT;
}

} // namespace sky
