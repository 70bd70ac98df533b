// The Sun of bodies() (Standish's elements, mean equinox of date) at the first of each month.
#include "sky/month_lon.h"

#include "skylib/calendar.h"
#include "skylib/deltat.h"
#include "skylib/planets.h"
#include "sky/ecliptic.h"

#include <algorithm>
#include <optional>

namespace caelora {

std::array<double, 12> monthLons(int Y, double epsDeg) {
    std::array<double, 12> out{};
    for (int m = 1; m <= 12; ++m) {
        const double jdUT = sky::jdFromCal(Y, m, 1, 0);
        out[static_cast<std::size_t>(m - 1)] = eclOfVec(sky::sunOfDate(sky::ttOf(jdUT)).v, epsDeg).lon;
    }
    return out;
}

namespace {

// MONTHLON: one year's longitudes.
struct MonthLonCache {
    std::optional<int> Y;
    std::array<double, 12> lon{};
};
MonthLonCache& cache() {
    static MonthLonCache c;
    return c;
}

} // namespace

double monthLon(int i, int Y, double epsDeg) {
    MonthLonCache& c = cache();
    if (c.Y != Y) {
        c.lon = monthLons(Y, epsDeg);
        c.Y = Y;
    }
    return c.lon[static_cast<std::size_t>(std::clamp(i, 0, 11))];
}

} // namespace caelora
