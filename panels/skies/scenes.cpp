/*
 * Holds the built-in scenes as compile-time rows and turns them into Scene values grouped for the
 * list. The note texts come separately: they are parsed once from a JSON resource, and each row
 * picks its note by noteKey as it is converted. builtinSceneGroups converts the three row tables
 * and rewrites the first tour to today's date. flatScenes and nativityScene then hand out pointers
 * into the groups they are given, valid only while those groups are unchanged.
 */
#include "panels/skies/scenes.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <array>
#include <cmath>
#include <limits>
#include <span>

namespace caelora {

namespace {

// A NaN limit marks a row with no star limit; toScene leaves the scene's optional empty for it.
constexpr double NO_LIM = std::numeric_limits<double>::quiet_NaN();

// Layer changes of the scenes, laid over DEFAULT_LAYERS.
constexpr LayerChange WITH_EQUATOR[] = {{"eq", true}};
constexpr LayerChange PLAIN_SKY[] = {{"scheme", false}, {"names", false}};
constexpr LayerChange BARE_SKY[] = {{"scheme", false}, {"names", false}, {"ecl", false}, {"ruler", false}};

// Each row table below lists its values in exactly this field order, as aggregate initialisation
// requires. This type is private to this file and unrelated to the row widget of scene_row.h.
struct SceneRow {
    std::string_view noteKey;
    std::string_view t, ref, status;
    int y, m, d;
    double h;  // local clock hours
    std::string_view place;
    TzMode mode;
    Proj proj;
    double az, alt, fov;
    double lim;  // NO_LIM: the scene names none
    std::span<const LayerChange> layers;
    std::string_view face;
};

constexpr auto LMT = TzMode::lmt;
constexpr auto CLOCK = TzMode::clock;
constexpr auto CAM = Proj::camera;

// The built-in groups. Dates are local (astronomical years); azimuth, altitude and field in
// degrees. Statuses say how firm each date is; a proposal names its proposer.
constexpr SceneRow SKY_TOURS[] = {
    {"orlando-today", "Orlando, 4:30 am today (EDT)", "", "", 2026, 10, 15, 4.5, "Orlando, Florida", CLOCK, CAM,
     156, 55, 100, NO_LIM, {}, ""},
    {"thuban-giza", "Thuban near the pole: 2800 BC, Giza", "", "", -2799, 9, 21, 22.0, "Giza (Egypt)", LMT, CAM, 0,
     32, 100, NO_LIM, WITH_EQUATOR, ""},
    {"crux-jerusalem", "Crux rises over Jerusalem: 1 BC", "", "", 0, 4, 15, 22.0, "Jerusalem", LMT, CAM, 180, 10, 90,
     NO_LIM, {}, ""},
    {"orion-midwinter", "Orion's belt: Orlando midwinter midnight", "", "", 2026, 1, 15, 22.0, "Orlando, Florida",
     CLOCK, CAM, 160, 40, 90, NO_LIM, {}, ""},
    {"south-pole", "Whole sky from the south pole (March)", "", "", 2026, 3, 20, 22.0, "South Pole", LMT, Proj::dome,
     0, 90, 170, NO_LIM, {}, ""},
};

// Years are astronomical: year 0 is 1 BC and −1 is 2 BC, so the BC year is 1 − y; for example, −6
// is 7 BC. Hours are decimal, so 9.75 is 9:45.
constexpr SceneRow BIBLE_MOMENTS[] = {
    {"creation", "Creation: the Hebrew calendar's epoch, 7 Oct 3761 BC", "Genesis 1", "Traditional reckoning", -3760,
     10, 7, 19.5, "Jerusalem", LMT, CAM, 250, 25, 110, NO_LIM, {}, ""},
    {"abraham", "Abraham counts the stars, about 2000 BC", "Genesis 15:5", "Date unknown: an illustrative night",
     -1999, 10, 7, 22.0, "Hebron", LMT, Proj::dome, 0, 90, 170, 6.4, BARE_SKY, ""},
    {"exodus-1446", "Passover night, the Exodus, 1446 BC", "Exodus 12", "Disputed date", -1445, 4, 24, 24.0,
     "Goshen (Pi-Ramesses, Egypt)", LMT, CAM, 180, 55, 100, NO_LIM, PLAIN_SKY, ""},
    {"amos-eclipse", "“The sun go down at noon”: 15 Jun 763 BC", "Amos 8:9", "A proposal", -762, 6, 15, 9.75,
     "Jerusalem", LMT, CAM, 0, 0, 10, NO_LIM, PLAIN_SKY, "Sun"},
    {"magi-7bc", "Magi: Jupiter and Saturn meet in Pisces, 7 BC", "Matthew 2:1–2", "A proposal (Johannes Kepler)",
     -6, 10, 6, 22.0, "Jerusalem", LMT, CAM, 0, 0, 45, NO_LIM, {}, "Jupiter"},
    {"nativity-2bc", "The Nativity: Jupiter and Venus together, 17 Jun 2 BC", "Luke 2:1–7",
     "A proposal (Ernest L. Martin)", -1, 6, 17, 20.3, "Bethlehem, West Bank", LMT, Proj::wheel, 295, 14, 45, NO_LIM,
     {}, ""},
    {"magi-2bc", "Magi: Jupiter and Venus together, 17 Jun 2 BC", "Matthew 2:1–2", "A proposal (Ernest L. Martin)",
     -1, 6, 17, 20.3, "Jerusalem", LMT, CAM, 295, 14, 45, NO_LIM, {}, ""},
    {"hour-has-come", "“Father, the hour has come”: Thursday 2 April AD 33", "John 17:1–2",
     "A proposed date; the hour is a guess", 33, 4, 2, 22.0, "Jerusalem", LMT, CAM, 150, 45, 100, NO_LIM, PLAIN_SKY,
     ""},
    {"darkness-noon", "The darkness at noon: Friday 3 April AD 33", "Mark 15:33", "A proposed date", 33, 4, 3, 12.5,
     "Jerusalem", LMT, CAM, 180, 55, 100, NO_LIM, PLAIN_SKY, ""},
    {"moon-eclipsed", "The Moon rises eclipsed: Friday 3 April AD 33", "Acts 2:20 (compare Joel 2:31)",
     "A proposal (Colin Humphreys and Graeme Waddington, 1983)", 33, 4, 3, 18.42, "Jerusalem", LMT, CAM, 100, 6, 60,
     NO_LIM, PLAIN_SKY, ""},
};

constexpr SceneRow RABBINIC_COUNT[] = {
    {"exodus-1313", "Passover night, the Exodus, 1313 BC", "Exodus 12", "Rabbinic count (year 2448 from creation)",
     -1312, 4, 22, 24.0, "Goshen (Pi-Ramesses, Egypt)", LMT, CAM, 180, 55, 100, NO_LIM, PLAIN_SKY, ""},
    {"first-temple", "The First Temple falls, 9 Av 423 BC", "2 Kings 25:8–9; Jeremiah 52:12–13",
     "Rabbinic count (year 3338 from creation)", -422, 8, 15, 20.5, "Jerusalem", LMT, CAM, 170, 35, 100, NO_LIM,
     PLAIN_SKY, ""},
    {"second-temple", "The Second Temple falls, 9 Av AD 68", "Daniel 9:26", "Rabbinic count (year 3828 from creation)",
     68, 7, 28, 20.5, "Jerusalem", LMT, CAM, 190, 35, 100, NO_LIM, PLAIN_SKY, ""},
};

// This scene is kept out of the groups and is reached only through crossScene.
constexpr SceneRow CROSS = {"cross", "The Cross: Friday 3 April AD 33", "Mark 15:33–37 · John 19:30",
                            "A proposed date", 33, 4, 3, 15.0, "Jerusalem", LMT, Proj::wheel, 180, 55, 100, NO_LIM,
                            {}, ""};

std::string str(std::string_view s) { return std::string(s); }

Scene toScene(const SceneRow& r, const SceneNotes& notes) {
    Scene s;
    s.t = str(r.t);
    s.y = r.y, s.m = r.m, s.d = r.d, s.h = r.h;
    s.place = str(r.place);
    s.mode = r.mode;
    s.proj = r.proj;
    s.az = r.az, s.alt = r.alt, s.fov = r.fov;
    if (!std::isnan(r.lim)) s.lim = r.lim;
    s.layers.assign(r.layers.begin(), r.layers.end());
    s.face = str(r.face);
    // The map's transparent comparator lets a string_view key be looked up without a copy. A key
    // absent from the notes leaves the note empty, and sceneCard then gives no card.
    if (auto it = notes.find(r.noteKey); it != notes.end()) s.note = it->second;
    s.ref = str(r.ref);
    s.status = str(r.status);
    return s;
}

SceneGroup group(std::string label, std::span<const SceneRow> rows, const SceneNotes& notes) {
    SceneGroup g{std::move(label), {}};
    for (const SceneRow& r : rows) g.items.push_back(toScene(r, notes));
    return g;
}

} // namespace

SceneNotes parseSceneNotes(std::string_view json) {
    SceneNotes out;
    // fromRawData does not copy, so the view only has to outlive this call; invalid JSON or a
    // non-object gives an empty map.
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray::fromRawData(json.data(), static_cast<qsizetype>(json.size())));
    if (!doc.isObject()) return out;
    const QJsonObject o = doc.object();
    // Values that are not strings are skipped rather than failing the whole document.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it.value().isString()) out.emplace(it.key().toStdString(), it.value().toString().toStdString());
    return out;
}

const SceneNotes& builtinSceneNotes() {
    // The notes are read once, on the first call; a resource that cannot be opened yields an empty
    // set for the rest of the run.
    static const SceneNotes notes = [] {
        QFile f(":/travel/scenes/notes.json");
        if (!f.open(QIODevice::ReadOnly)) return SceneNotes{};
        const QByteArray b = f.readAll();
        return parseSceneNotes(std::string_view(b.constData(), static_cast<std::size_t>(b.size())));
    }();
    return notes;
}

namespace {
// The scene of today: Orlando's date now, and the zone's abbreviation at the scene's moment.
void setToday(Scene& s, QDate today) {
    const QTimeZone zone("America/New_York");
    // With no date given, today is the current UTC instant converted to the zone, not the
    // machine's local date.
    if (!today.isValid()) today = QDateTime::currentDateTimeUtc().toTimeZone(zone).date();
    s.y = today.year();
    s.m = today.month();
    s.d = today.day();
    // With this set, applyScenarioObj skips resetting the zone for this scene.
    s.zoneClock = true;
    // The scene's hour becomes a clock time: 4.5 gives 270 minutes, or 4:30. The abbreviation is
    // asked for at that moment because it differs with daylight saving.
    const int minutes = static_cast<int>(std::lround(s.h * 60));
    const QDateTime at(today, QTime(minutes / 60, minutes % 60), zone);
    // A zone that is not valid, or a time that does not exist in it, leaves the title without its
    // bracket.
    const QString abbr = zone.isValid() && at.isValid() ? zone.abbreviation(at) : QString();
    s.t = "Orlando, 4:30 am today" + (abbr.isEmpty() ? std::string() : " (" + abbr.toStdString() + ")");
}
} // namespace

std::vector<SceneGroup> builtinSceneGroups(const SceneNotes& notes, QDate today) {
    SceneGroup tours = group("Sky tours", SKY_TOURS, notes);
    // front() is the first SKY_TOURS row, so that table's first entry must stay the scene of
    // today.
    setToday(tours.items.front(), today);
    return {
        std::move(tours),
        group("Memorable moments in the Bible (dates are proposals)", BIBLE_MOMENTS, notes),
        group("The rabbinic count behind 3761 BC (years are a reckoning)", RABBINIC_COUNT, notes),
    };
}

Scene crossScene(const SceneNotes& notes) { return toScene(CROSS, notes); }

// The pointers point into the given groups and are invalid once those groups are moved, grown or
// destroyed.
std::vector<const Scene*> flatScenes(const std::vector<SceneGroup>& groups) {
    std::vector<const Scene*> out;
    for (const SceneGroup& g : groups)
        for (const Scene& s : g.items) out.push_back(&s);
    return out;
}

const Scene* nativityScene(const std::vector<SceneGroup>& groups) {
    // The temporary vector holds pointers into groups, so the pointer returned stays valid after
    // the vector is gone; no match gives nullptr.
    for (const Scene* s : flatScenes(groups))
        if (s->t.starts_with("The Nativity")) return s;
    return nullptr;
}

} // namespace caelora
