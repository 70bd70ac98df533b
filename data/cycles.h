// The cycle catalogue (`cycles`): arithmetic on the mean motions of the Sun, Moon and
// planets (whole orbits that nearly match, conjunctions that return, groups that come
// back near their places or their shape), from which the Wheel's ghost menu is built.
// The ghost menu reads `deg_per_day`, the resonances' `years` and `conjunctions`, and
// the groups' 5° returns; the other numbers are carried for completeness.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace caelora {

struct CycleBody {
    std::string name;        // "Sun", "Mercury", ..., "Moon", "Node", "Perigee"
    double degPerDay = 0;    // mean motion; negative for the regressing Node
    double periodDays = 0;
    double periodYears = 0;
};

// p orbits of the faster body against q of the slower.
struct OrbitResonance {
    int fastOrbits = 0;           // p
    int slowOrbits = 0;           // q
    int conjunctions = 0;         // p - q
    double years = 0;
    double mismatchDays = 0;      // p periods of the fast body minus q of the slow
    double mismatchDegOfSlow = 0; // that mismatch as degrees of the slow body's motion
};

struct ConjunctionReturn {
    int count = 0;  // `N`: conjunctions
    double years = 0;
    double residualDeg = 0;          // from the first, fixed ecliptic
    double tropicalResidualDeg = 0;  // with precession added
};

struct CyclePair {
    std::string key;                   // "Jupiter-Mars"
    std::vector<std::string> members;  // the key's two body names
    double synodicDays = 0;
    double synodicYears = 0;
    std::optional<double> conjunctionAdvanceDeg;  // none for "Moon-Sun"
    std::vector<OrbitResonance> orbitResonances;
    std::vector<ConjunctionReturn> conjunctionReturns;
};

// The first time every member is back within a tolerance.
struct GroupReturn {
    double toleranceDeg = 0;  // the map's key: 60, 30, 20, 10, 5, 3, 2 or 1
    double years = 0;
    double largestResidualDeg = 0;
};

struct CycleGroup {
    std::string key;                   // "Sun+Venus+Mars"
    std::vector<std::string> members;  // in the order Sun, Mercury, Venus, Mars, Jupiter, Saturn
    int size = 0;
    std::vector<GroupReturn> place;  // each member near its own place; in the document's order
    std::vector<GroupReturn> shape;  // the arrangement as a whole, turned by a common angle

    // The return within toleranceDeg in "place" or "shape"; nothing when none was found.
    static const GroupReturn* within(const std::vector<GroupReturn>& returns, double toleranceDeg);
};

struct CyclesTable {
    std::string label;
    std::string frame;
    double horizonYears = 0;
    std::vector<CycleBody> bodies;   // in the document's order
    std::vector<CyclePair> pairs;
    std::vector<CycleGroup> groups;

    bool empty() const { return bodies.empty(); }  // the table is absent
    const CycleBody* body(std::string_view name) const;
};

} // namespace caelora
