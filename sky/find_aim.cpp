/*
 * Works out where to point for a found object: its azimuth and altitude now and, when it is below
 * the horizon, a note. Stars and figures are placed by averaging their stars' vectors from the
 * frame buffers. The horizon vectors give the aim, and the date vectors feed the rise search.
 * Bodies instead read the azimuth and altitude already held in the frame's body records. For
 * objects that stay with the stars, riseNote asks for the next rise and localClock prints its time
 * in the viewer's zone.
 */
#include "sky/find_aim.h"

#include "data/catalogue.h"
#include "sky/local_time.h"
#include "sky/rise_search.h"
#include "skylib/calendar.h"
#include "skylib/stars.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace caelora {

namespace {

const Figure* figureOf(const Catalogue& cat, int id) {
    if (id < 0) return nullptr;
    const auto k = static_cast<std::size_t>(id);
    if (k < cat.figures.size()) return &cat.figures[k];
    // Ids past the figures index the others list: with 40 figures, id 42 is others[2]. Here k is
    // at least the figure count, so the subtraction cannot wrap.
    if (k - cat.figures.size() < cat.others.size()) return &cat.others[k - cat.figures.size()];
    return nullptr;
}

// The mean of the stars' vectors in a 3-per-star buffer, made a unit vector; none when empty.
std::optional<sky::Vec3> meanOf(std::span<const double> buf, std::span<const int> stars) {
    double x = 0, y = 0, z = 0;
    for (int i : stars) {
        const std::size_t k = static_cast<std::size_t>(i) * 3;
        // Negative or out-of-range stars are skipped, so a figure with some stars missing still
        // gets a direction from the rest.
        if (i < 0 || k + 2 >= buf.size()) continue;
        x += buf[k];
        y += buf[k + 1];
        z += buf[k + 2];
    }
    const double len = std::sqrt(x * x + y * y + z * z);
    // The negated test also catches NaN; an empty list, or a zero sum, gives no direction.
    if (!(len > 0)) return std::nullopt;
    return sky::Vec3{x / len, y / len, z / len};
}

std::string capitalised(std::string_view name) {
    std::string s(name);
    // Only an ASCII lower-case first letter is raised; other first characters are left as they
    // are.
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

// The note of an object that stays where the stars are: its next rise within a day.
std::string riseNote(std::string_view name, const sky::Vec3& vDate, const ViewState& s) {
    const std::string below = std::string(name) + " is below the horizon now";
    // A culmination below zero means the object never clears the horizon at this latitude, so no
    // rise search is run.
    if (culminationDeg(vDate, s.lat) < 0) return below + ": it never rises at this latitude";
    // The altitude function keeps the date vector fixed and varies only the date passed in.
    const auto rise = nextRise([&](double jd) { return altitudeAt(vDate, jd, s.lat, s.lon); }, s.jdUT);
    if (!rise) return below + " and does not rise within a day";
    return below + ": it rises at " + localClock(s, *rise);
}

} // namespace

std::string localClock(const ViewState& s, double jdUT) {
    const sky::CivilDate c = sky::calFromJd(jdUT + tzOffsetH(s, jdUT) / 24);
    // The same wrap as in showDate: a reading that rounds to 1440 minutes shows as 00:00.
    const long m = ((std::lround(c.hours * 60) % 1440) + 1440) % 1440;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld", m / 60, m % 60);
    return buf;
}

FindAim findAim(const FindTarget& t, std::string_view name, const Catalogue& cat, const SkyFrame& fr,
                const FrameBuffers& buf, const ViewState& s) {
    FindAim a;
    std::optional<sky::Vec3> h, v;  // horizon direction now; direction of date (stars, figures)
    switch (t.kind) {
    case FindKind::star: {
        const int one[] = {t.id};
        // A star is treated as a one-star list, so stars and figures share meanOf.
        h = meanOf(buf.hor, one);
        v = meanOf(buf.vDate, one);
        break;
    }
    case FindKind::figure:
        if (const Figure* f = figureOf(cat, t.id)) {
            h = meanOf(buf.hor, f->idx);
            v = meanOf(buf.vDate, f->idx);
        }
        break;
    case FindKind::body:
        if (t.id >= 0 && static_cast<std::size_t>(t.id) < fr.bodies.b.size()) {
            const BodyRec& b = fr.bodies.b[static_cast<std::size_t>(t.id)];
            a.az = b.az;
            a.alt = b.alt;
            a.up = b.alt >= 0;
            if (!a.up) {
                // The Sun and Moon get "The" before their name; other bodies are capitalised
                // instead.
                const bool sunOrMoon = t.id == static_cast<int>(sky::Body::Sun) || t.id == static_cast<int>(sky::Body::Moon);
                a.note = (sunOrMoon ? "The " + std::string(name) : capitalised(name)) + " is below the horizon now";
            }
        }
        // Bodies return here, so they never get a rise time; an id outside the records leaves a as
        // default-constructed.
        return a;
    }
    // No horizon vector means the stars were missing from the buffer, or the figure id was not
    // found.
    if (!h) {
        a.note = capitalised(name) + " has no place in the sky";
        return a;
    }
    const sky::AltAz aa = sky::altAzDeg(*h);
    a.az = aa.az;
    a.alt = aa.alt;
    a.up = aa.alt >= 0;
    // Without a date vector the note says only that the object is below the horizon.
    if (!a.up) a.note = v ? riseNote(capitalised(name), *v, s) : capitalised(name) + " is below the horizon now";
    return a;
}

} // namespace caelora
