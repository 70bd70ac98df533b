// Reader of `cycles`.
#include "cycles.h"
#include "table_reader.h"

namespace caelora {

// Tolerances are compared exactly and the first match wins, so asking for 5.0 finds a return
// stored under the key "5".
const GroupReturn* CycleGroup::within(const std::vector<GroupReturn>& returns, double toleranceDeg) {
    for (const GroupReturn& r : returns)
        if (r.toleranceDeg == toleranceDeg) return &r;
    return nullptr;
}

// A linear search by exact name that returns the first match, or null.
const CycleBody* CyclesTable::body(std::string_view name) const {
    for (const CycleBody& b : bodies)
        if (b.name == name) return &b;
    return nullptr;
}

namespace tables {
namespace {

// A missing key yields the fallback; the caller uses 0 to mean "not given".
double numberOr(const Node& n, std::string_view key, double fallback) {
    const auto v = n.find(key);
    return v ? v->number() : fallback;
}

// "Sun+Venus+Mars" -> its members, each a body of the table.
std::vector<std::string> membersOf(const Node& n, std::string_view key, char sep, const CyclesTable& t) {
    // Splits the key on sep: "Sun+Venus+Mars" with '+' gives Sun, Venus and Mars. Each piece must
    // already be in t.bodies, so the bodies have to be read before pairs and groups. An empty
    // piece, as in "Sun++Mars", fails the lookup.
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = key.find(sep, from);
        std::string name(key.substr(from, at == std::string_view::npos ? at : at - from));
        if (!t.body(name)) n.fail("\"" + name + "\" is not one of the bodies");
        out.push_back(std::move(name));
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    return out;
}

// Each member's key is a tolerance in degrees that must parse as a positive number. Its value must
// be exactly [years, largest residual]; for example "5": [123.4, 4.8].
std::vector<GroupReturn> readReturns(const Node& n) {
    std::vector<GroupReturn> out;
    n.eachMember([&](std::string_view tolerance, const Node& pair) {
        GroupReturn r;
        const auto tol = parseNumber(tolerance);
        if (!tol || *tol <= 0) n.fail("tolerance \"" + std::string(tolerance) + "\" is not a number of degrees");
        r.toleranceDeg = *tol;
        // eachElement returns how many elements it visited, which checks the pair's length after
        // the values are taken.
        const std::size_t k = pair.eachElement([&](const Node& x, std::size_t i) {
            if (i == 0) r.years = x.number();
            if (i == 1) r.largestResidualDeg = x.number();
        });
        if (k != 2) pair.fail("expected [years, largest residual]");
        out.push_back(r);
    });
    return out;
}

// A pair's key names its two bodies joined by '-', as in "Jupiter-Mars". The synodic figures
// default to 0, and the conjunction advance stays empty when absent. The resonance and return
// lists are optional, but inside each record only the mismatch and residual numbers may be left
// out.
CyclePair readPair(std::string_view key, const Node& n, const CyclesTable& t) {
    CyclePair p;
    p.key = std::string(key);
    p.members = membersOf(n, key, '-', t);
    if (p.members.size() != 2) n.fail("a pair names two bodies");
    p.synodicDays = numberOr(n, "synodic_days", 0);
    p.synodicYears = numberOr(n, "synodic_years", 0);
    if (auto a = n.find("conjunction_advance_deg")) p.conjunctionAdvanceDeg = a->number();
    if (auto list = n.find("orbit_resonances")) {
        list->eachElement([&](const Node& r, std::size_t) {
            OrbitResonance o;
            o.fastOrbits = r.field("fast_orbits").integer();
            o.slowOrbits = r.field("slow_orbits").integer();
            o.conjunctions = r.field("conjunctions").integer();
            o.years = r.field("years").number();
            o.mismatchDays = numberOr(r, "mismatch_days", 0);
            o.mismatchDegOfSlow = numberOr(r, "mismatch_deg_of_slow", 0);
            p.orbitResonances.push_back(o);
        });
    }
    if (auto list = n.find("conjunction_returns")) {
        list->eachElement([&](const Node& r, std::size_t) {
            ConjunctionReturn c;
            c.count = r.field("N").integer();
            c.years = r.field("years").number();
            c.residualDeg = numberOr(r, "residual_deg", 0);
            c.tropicalResidualDeg = numberOr(r, "tropical_residual_deg", 0);
            p.conjunctionReturns.push_back(c);
        });
    }
    return p;
}

} // namespace

// The bodies are required and read first, because membersOf checks pair and group names against
// them. Pairs and groups are optional and keep the document's order.
CyclesTable readCycles(const Node& root) {
    CyclesTable t;
    t.label = root.optionalText("label");
    t.frame = root.optionalText("frame");
    t.horizonYears = numberOr(root, "horizon_years", 0);
    root.field("bodies").eachMember([&](std::string_view name, const Node& n) {
        CycleBody b;
        b.name = std::string(name);
        b.degPerDay = n.field("deg_per_day").number();
        // A zero mean motion is rejected, so every body read here moves.
        if (b.degPerDay == 0) n.field("deg_per_day").fail("a body must move");
        b.periodDays = numberOr(n, "period_days", 0);
        b.periodYears = numberOr(n, "period_years", 0);
        t.bodies.push_back(std::move(b));
    });
    if (auto pairs = root.find("pairs"))
        pairs->eachMember([&](std::string_view key, const Node& n) { t.pairs.push_back(readPair(key, n, t)); });
    if (auto groups = root.find("groups")) {
        groups->eachMember([&](std::string_view key, const Node& n) {
            CycleGroup g;
            g.key = std::string(key);
            g.members = membersOf(n, key, '+', t);
            // "size" is optional and defaults to the number of names in the key. When given it
            // must agree, so "Sun+Venus+Mars" with size 4 is rejected.
            g.size = n.find("size") ? n.field("size").integer() : static_cast<int>(g.members.size());
            if (g.size != static_cast<int>(g.members.size()))
                n.fail("size " + std::to_string(g.size) + ", but the key names " + std::to_string(g.members.size()));
            if (auto place = n.find("place")) g.place = readReturns(*place);
            if (auto shape = n.find("shape")) g.shape = readReturns(*shape);
            t.groups.push_back(std::move(g));
        });
    }
    return t;
}

} // namespace tables
} // namespace caelora
