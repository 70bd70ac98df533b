/*
 * Turns the cycle catalogue into the ghost menu. Each usable pair without the Moon yields one
 * "place" entry per orbit resonance, kept only within the year range and residual limit. Each
 * usable group of three or more yields up to one "place" and one "shape" entry, from the return
 * that CycleGroup::within accepts. Residuals are recomputed from the bodies' mean daily rates. The
 * finished list is sorted by group rank, years and label, then numbered, and lookups and the
 * starting choice work on those numbers.
 */
#include "views/ghost_menu.h"

#include "sky/wheel_geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

namespace caelora {

namespace {

// The pair limits are years between 1.4 and 2000 and a residual of at most 3°. Groups are capped
// at 2500 years, and kGroupTolerance is what CycleGroup::within is asked to match.
constexpr double kMinPairYears = 1.4, kMaxPairYears = 2000, kMaxPairResidual = 3;
constexpr double kMaxGroupYears = 2500;
constexpr double kGroupTolerance = 5;

// An unknown body or a non-finite rate counts as 0, so it adds nothing to a residual.
double rateOf(const CyclesTable& t, std::string_view name) {
    const CycleBody* b = t.body(name);
    return b && std::isfinite(b->degPerDay) ? b->degPerDay : 0;
}

// A name missing from the table gets the table's size and sorts after every known body.
std::size_t orderOf(const CyclesTable& t, std::string_view name) {
    for (std::size_t i = 0; i < t.bodies.size(); ++i)
        if (t.bodies[i].name == name) return i;
    return t.bodies.size();
}

// Every member a known, moving body, none twice.
bool usable(const CyclesTable& t, const std::vector<std::string>& members, std::size_t size) {
    if (members.size() != size) return false;
    // The views point into `members`, which outlives the set.
    std::set<std::string_view> seen;
    for (const std::string& m : members) {
        const CycleBody* b = t.body(m);
        if (!b || !std::isfinite(b->degPerDay) || b->degPerDay == 0 || !seen.insert(m).second) return false;
    }
    return true;
}

bool goodYears(double y) { return std::isfinite(y) && y > 0; }

std::string oneDecimal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string joined(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

// A group not among GHOST_GROUPS ranks 3, after all the named ones.
int groupRank(std::string_view g) {
    for (int i = 0; i < 3; ++i)
        if (GHOST_GROUPS[i] == g) return i;
    return 3;
}

} // namespace

std::string shortestDecimal(double v) {
    char buf[64];
    // to_chars without a format gives the shortest text that reads back as the same double.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::size_t ghostReference(const CyclesTable& cycles, const std::vector<std::string>& members) {
    std::size_t ref = 0;
    for (std::size_t i = 1; i < members.size(); ++i)
        if (std::abs(rateOf(cycles, members[i])) <= std::abs(rateOf(cycles, members[ref]))) ref = i;
    return ref;
}

double ghostResidual(const CyclesTable& cycles, const std::vector<std::string>& members, std::string_view mode,
                     double years) {
    // Years are converted with 365.25-day years.
    const double days = years * 365.25;
    double worst = 0;
    if (mode == "shape") {
        const std::size_t ref = ghostReference(cycles, members);
        const double rr = rateOf(cycles, members[ref]);
        for (std::size_t i = 0; i < members.size(); ++i)
            if (i != ref) worst = std::max(worst, std::abs(wrap180h((rateOf(cycles, members[i]) - rr) * days)));
    } else {
        // With "place", a rate of 0.9856°/day over 8 years (2922 days) gives 2879.92°, which wraps
        // to -0.08, a residual of 0.08°.
        for (const std::string& m : members) worst = std::max(worst, std::abs(wrap180h(rateOf(cycles, m) * days)));
    }
    return worst;
}

std::vector<GhostEntry> buildGhostMenu(const CyclesTable& t) {
    std::vector<GhostEntry> menu;
    if (t.empty()) return menu;
    for (const CyclePair& p : t.pairs) {
        if (!usable(t, p.members, 2)) continue;
        // Pairs with the Moon are dropped, even when otherwise usable.
        if (std::find(p.members.begin(), p.members.end(), "Moon") != p.members.end()) continue;
        std::vector<std::string> members = p.members;
        // The members are reordered into the table's body order, so labels and menu members read
        // in that order.
        std::sort(members.begin(), members.end(),
                  [&](const std::string& a, const std::string& b) { return orderOf(t, a) < orderOf(t, b); });
        for (const OrbitResonance& r : p.orbitResonances) {
            if (!goodYears(r.years) || r.conjunctions < 1) continue;
            if (r.years < kMinPairYears || r.years > kMaxPairYears) continue;
            const double res = ghostResidual(t, members, "place", r.years);
            if (res > kMaxPairResidual) continue;
            GhostEntry e;
            e.group = std::string(GHOST_GROUPS[0]);
            e.members = members;
            e.mode = "place";
            e.years = r.years;
            e.res = res;
            // The plural follows the count: 1 conjunction reads "1 meeting", 3 read "3 meetings".
            e.label = members[0] + " & " + members[1] + " · " + shortestDecimal(r.years) + " yr · " +
                      std::to_string(r.conjunctions) + " meeting" + (r.conjunctions > 1 ? "s" : "") + " · ±" +
                      oneDecimal(res) + "°";
            menu.push_back(std::move(e));
        }
    }
    for (const CycleGroup& g : t.groups) {
        if (g.members.size() < 3 || !usable(t, g.members, g.members.size())) continue;
        for (const char* mode : {"place", "shape"}) {
            const auto& returns = std::string_view(mode) == "place" ? g.place : g.shape;
            // At most one return per mode is taken. Unlike pairs, groups are not filtered by
            // residual; their residual only goes into the label.
            const GroupReturn* r = CycleGroup::within(returns, kGroupTolerance);
            if (!r || !goodYears(r->years) || r->years > kMaxGroupYears) continue;
            GhostEntry e;
            // Exactly three members go under "Three bodies"; more go under "Four or more bodies".
            e.group = std::string(GHOST_GROUPS[g.members.size() == 3 ? 1 : 2]);
            e.members = g.members;
            e.mode = mode;
            e.years = r->years;
            e.res = ghostResidual(t, g.members, mode, r->years);
            e.label = joined(g.members, " + ") + " · " + (e.mode == "place" ? "same places" : "same shape") + " · " +
                      shortestDecimal(r->years) + " yr · ±" + oneDecimal(e.res) + "°";
            menu.push_back(std::move(e));
        }
    }
    // Labels of equal years compare byte by byte (UTF-8).
    std::stable_sort(menu.begin(), menu.end(), [](const GhostEntry& a, const GhostEntry& b) {
        const int ga = groupRank(a.group), gb = groupRank(b.group);
        if (ga != gb) return ga < gb;
        if (a.years != b.years) return a.years < b.years;
        return a.label < b.label;
    });
    // The ids are assigned after sorting, so an id names a position in this menu and may point
    // elsewhere once the table changes.
    for (std::size_t i = 0; i < menu.size(); ++i) menu[i].id = std::to_string(i);
    return menu;
}

const GhostEntry* ghostEntry(const std::vector<GhostEntry>& menu, std::string_view id) {
    for (const GhostEntry& e : menu)
        if (e.id == id) return &e;
    return nullptr;
}

std::string initialGhostId(const std::vector<GhostEntry>& menu, std::string_view stored) {
    if (menu.empty()) return {};
    if (ghostEntry(menu, stored)) return std::string(stored);
    for (const GhostEntry& e : menu)
        if (e.members == std::vector<std::string>{"Sun", "Venus"} && std::abs(e.years - 8) <= 0.1) return e.id;
    return "0";
}

} // namespace caelora
