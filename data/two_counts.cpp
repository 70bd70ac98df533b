// Reader of `twoCounts`.
#include "two_counts.h"
#include "table_reader.h"

namespace caelora {

// Linear search in vector order; because readTwoCounts refuses a repeated key, at most one moment
// matches. Returns nullptr for an unknown key.
const LapMoment* TwoCountsTable::moment(std::string_view key) const {
    for (const LapMoment& m : moments)
        if (m.key == key) return &m;
    return nullptr;
}

// Returns the first epoch with that key in document order, or nullptr.
const CountEpoch* TwoCountsTable::epoch(std::string_view key) const {
    for (const CountEpoch& e : epochs)
        if (e.key == key) return &e;
    return nullptr;
}

namespace tables {

namespace {

// Every element is visited, but only the first three are read, and the count is checked
// afterwards: [2, 6, 17, 0] fails with "expected [year, month, day]". The day is checked only
// against 1 to 31, so [-1, 2, 30] passes.
JulianYmd readYmd(const Node& n) {
    JulianYmd d;
    const std::size_t k = n.eachElement([&](const Node& part, std::size_t i) {
        if (i == 0) d.year = part.integer();
        if (i == 1) d.month = part.integer();
        if (i == 2) d.day = part.integer();
    });
    if (k != 3) n.fail("expected [year, month, day]");
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) n.fail("not a calendar date");
    return d;
}

// Half-open range: 0 and 0.748 pass, while 1.0 fails.
double fraction(const Node& n) {
    const double f = n.number();
    if (f < 0 || f >= 1) n.fail("a part of the day must lie in 0 to 1");
    return f;
}

// key, label and ymd are required. Inside view only hour is required, and lat and lon stay 0 when
// absent.
LapMoment readMoment(const Node& n) {
    LapMoment m;
    m.key = n.textField("key");
    m.label = n.textField("label");
    m.note = n.optionalText("note");
    m.status = n.optionalText("status");
    m.date = readYmd(n.field("ymd"));
    if (auto f = n.find("clock_fraction")) m.clockFraction = fraction(*f);
    if (auto v = n.find("view")) {
        LapView view;
        view.hour = v->field("hour").number();
        view.place = v->optionalText("place");
        if (auto lat = v->find("lat")) view.latDeg = lat->number();
        if (auto lon = v->find("lon")) view.lonDeg = lon->number();
        view.subtitle = v->optionalText("subtitle");
        m.view = std::move(view);
    }
    return m;
}

} // namespace

// clock_fraction is required here and replaces the struct's default; dim_opacity keeps 0.45 when
// absent and is not range-checked.
TwoCountsTable readTwoCounts(const Node& root) {
    TwoCountsTable t;
    t.note = root.optionalText("_note");
    t.clockFraction = fraction(root.field("clock_fraction"));
    t.clockNote = root.optionalText("clock_note");
    t.clockNoteMoments = root.optionalText("clock_note_moments");
    if (auto d = root.find("dim_opacity")) t.dimOpacity = d->number();
    const Node moments = root.field("moments");
    // Each new moment is compared with every earlier one: for keys a, b, a, the third is rejected
    // when i = 0 matches, and the error names that element.
    moments.eachElement([&](const Node& n, std::size_t) {
        t.moments.push_back(readMoment(n));
        for (std::size_t i = 0; i + 1 < t.moments.size(); ++i)
            if (t.moments[i].key == t.moments.back().key) n.fail("the key \"" + t.moments.back().key + "\" occurs twice");
    });
    // At least one moment is required.
    if (t.moments.empty()) moments.fail("no lap moment");
    // Each epoch's key comes from its member name; ymd is optional.
    root.field("epochs").eachMember([&](std::string_view key, const Node& n) {
        CountEpoch e;
        e.key = std::string(key);
        e.label = n.textField("label");
        e.note = n.optionalText("note");
        if (auto ymd = n.find("ymd")) e.date = readYmd(*ymd);
        t.epochs.push_back(std::move(e));
    });
    const Node words = root.field("words");
    // first, second and third are required; turn is "" when missing.
    t.words = {words.textField("first"), words.textField("second"), words.textField("third"),
               words.optionalText("turn")};
    if (auto v = root.find("poster_verse")) t.posterVerse = readVerseText(*v);
    return t;
}

} // namespace tables
} // namespace caelora
