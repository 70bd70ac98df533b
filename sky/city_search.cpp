#include "sky/city_search.h"

#include "data/places.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>

namespace caelora {

namespace {
constexpr std::size_t MAX_HITS = 8;

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t j = s.find(' ', i);
        const std::size_t end = j == std::string_view::npos ? s.size() : j;
        if (end > i) out.push_back(s.substr(i, end - i));
        i = end + 1;
    }
    return out;
}

// Great-circle distance on a sphere of the Earth's mean radius (haversine).
double distKm(double lat1, double lon1, double lat2, double lon2) {
    constexpr double EARTH_MEAN_RADIUS_KM = 6371.0, RAD = 3.14159265358979323846 / 180.0;
    const double dLat = (lat2 - lat1) * RAD, dLon = (lon2 - lon1) * RAD;
    const double a = std::pow(std::sin(dLat / 2), 2) + std::cos(lat1 * RAD) * std::cos(lat2 * RAD) * std::pow(std::sin(dLon / 2), 2);
    return 2 * EARTH_MEAN_RADIUS_KM * std::asin(std::min(1.0, std::sqrt(a)));
}

bool atPreset(const CityRow& r) {
    for (const PresetPlace& p : PRESET_PLACES)
        if (p.hasCoords && std::abs(p.lat) < 89 && distKm(r.lat, r.lon, p.lat, p.lon) <= PRESET_NEAR_KM) return true;
    return false;
}

bool allIn(std::string_view hay, const std::vector<std::string_view>& ws) {
    for (std::size_t k = 1; k < ws.size(); ++k)
        if (hay.find(ws[k]) == std::string_view::npos) return false;
    return true;
}

// Letters that do not decompose into a base letter and marks, with their usual Latin
// spelling: without this they would become blanks, and "Tromso" would miss Tromsø, "Lodz"
// Łódź, "Diyarbakir" Diyarbakır. Folded on keys and queries alike, after decomposition (so
// that ǿ, ø with an acute, folds too), in the pass that drops the marks.
struct Fold {
    char16_t letter;
    const char16_t* latin;
};
constexpr Fold FOLDS[] = {
    {u'\u00F8', u"o"},  {u'\u00D8', u"O"},   // ø Ø
    {u'\u00E6', u"ae"}, {u'\u00C6', u"AE"},  // æ Æ
    {u'\u00DF', u"ss"}, {u'\u1E9E', u"SS"},  // ß ẞ
    {u'\u0142', u"l"},  {u'\u0141', u"L"},   // ł Ł
    {u'\u0111', u"d"},  {u'\u0110', u"D"},   // đ Đ
    {u'\u00F0', u"d"},  {u'\u00D0', u"D"},   // ð Ð (also written for Vietnamese Đ: "Ðà Lạt")
    {u'\u00FE', u"th"}, {u'\u00DE', u"TH"},  // þ Þ
    {u'\u0153', u"oe"}, {u'\u0152', u"OE"},  // œ Œ
    {u'\u0131', u"i"},                       // ı (dotless i; İ decomposes to I and a dot)
    {u'\u0127', u"h"},  {u'\u0126', u"H"},   // ħ Ħ
    {u'\u0259', u"a"},  {u'\u018F', u"A"},   // ə Ə (Azerbaijani: Gəncə, Ganja)
};

const Fold* foldOf(char16_t u) {
    if (u < 0x80) return nullptr;
    for (const Fold& f : FOLDS)
        if (f.letter == u) return &f;
    return nullptr;
}
} // namespace

std::string normName(std::string_view utf8) {
    const QString d = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))
                          .normalized(QString::NormalizationForm_D);
    QString low;
    low.reserve(d.size());
    for (QChar c : d) {
        const char16_t u = c.unicode();
        if (u >= 0x0300 && u <= 0x036F) continue;
        if (const Fold* f = foldOf(u)) low.append(QStringView(f->latin));
        else low.append(c);
    }
    low = low.toLower();
    std::string out;
    out.reserve(static_cast<std::size_t>(low.size()));
    bool blank = false;
    for (QChar c : low) {
        const char16_t u = c.unicode();
        const bool keep = (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
        if (keep) {
            if (blank && !out.empty()) out.push_back(' ');
            blank = false;
            out.push_back(static_cast<char>(u));
        } else {
            blank = true;  // any other character, white space included, is one separator
        }
    }
    return out;
}

std::string cityLabel(const Gazetteer& t, const CityRow& r) {
    std::string s = r.name;
    if (r.admin >= 0 && static_cast<std::size_t>(r.admin) < t.admins.size()) s += ", " + t.admins[r.admin];
    if (r.country >= 0 && static_cast<std::size_t>(r.country) < t.countries.size())
        s += ", " + t.countries[r.country];
    return s;
}

CitySearch::CitySearch(const Gazetteer& table) : table_(table) {
    keys_.reserve(table.rows.size());
    starts_.reserve(table.rows.size());
    for (const CityRow& r : table.rows) {
        const std::string key = normName(r.name);
        std::string tail;
        if (r.admin >= 0 && static_cast<std::size_t>(r.admin) < table.admins.size())
            tail += table.admins[r.admin] + ", ";
        if (r.country >= 0 && static_cast<std::size_t>(r.country) < table.countries.size())
            tail += table.countries[r.country];
        const std::string t = key + " " + normName(tail), l = key + " " + normName(cityLabel(table, r));
        const auto at = static_cast<std::uint32_t>(texts_.size());
        keys_.push_back({at, static_cast<std::uint32_t>(t.size()), static_cast<std::uint32_t>(at + t.size()),
                         static_cast<std::uint32_t>(l.size())});
        texts_ += t;
        texts_ += l;
        starts_.push_back(allKeys_.size());
        allKeys_ += '\n';
        allKeys_ += key;
        // A cheap box first: the full distance only for rows within a degree of some preset.
        if (std::any_of(PRESET_PLACES.begin(), PRESET_PLACES.end(), [&](const PresetPlace& p) {
                return p.hasCoords && std::abs(p.lat - r.lat) < 1 && std::abs(p.lon - r.lon) < 1.5;
            }) && atPreset(r))
            presetRows_.push_back(starts_.size() - 1);
    }
}



CityHit CitySearch::hit(std::size_t i) const {
    const CityRow& r = table_.rows[i];
    CityHit h;
    h.label = cityLabel(table_, r);
    h.lat = r.lat;
    h.lon = r.lon;
    if (r.zone >= 0 && static_cast<std::size_t>(r.zone) < table_.zones.size()) h.zone = table_.zones[r.zone];
    h.pop = r.population;
    return h;
}

std::vector<CityHit> CitySearch::search(std::string_view query) const {
    std::vector<CityHit> hits;
    const std::string q = normName(query);
    const auto ws = words(q);
    if (ws.empty()) return hits;
    const std::string_view first = ws[0];

    // Occurrences of `needle` in the keys, in row order, each row once; `take` judges a row.
    auto scan = [&](const std::string& needle, auto take) {
        const char* base = allKeys_.data();
        std::size_t from = 0, row = 0;
        while (hits.size() < MAX_HITS && from < allKeys_.size()) {
            const void* at = memmem(base + from, allKeys_.size() - from, needle.data(), needle.size());
            if (!at) break;
            // Matches come in increasing order, so the row cursor only moves forward.
            const auto pos = static_cast<std::size_t>(static_cast<const char*>(at) - base);
            while (row + 1 < starts_.size() && starts_[row + 1] <= pos) ++row;
            if (take(row)) hits.push_back(hit(row));
            if (++row >= starts_.size()) break;
            from = starts_[row];
        }
    };
    auto keyOf = [&](std::size_t row) {
        const std::size_t b = starts_[row] + 1;
        const std::size_t e = row + 1 < starts_.size() ? starts_[row + 1] : allKeys_.size();
        return std::string_view(allKeys_).substr(b, e - b);
    };

    // Pass 0: the towns at the preset places whose keys begin with the first word ("Bethlehem"
    // is the one in the West Bank before the larger ones elsewhere).
    std::vector<std::size_t> taken;
    for (std::size_t row : presetRows_) {
        if (hits.size() >= MAX_HITS) break;
        if (keyOf(row).starts_with(first) && allIn(withTail(row), ws)) {
            hits.push_back(hit(row));
            taken.push_back(row);
        }
    }
    const auto fresh = [&](std::size_t row) { return std::find(taken.begin(), taken.end(), row) == taken.end(); };
    // Pass 1: keys beginning with the first word ("\n" + first), most populous first.
    scan("\n" + std::string(first), [&](std::size_t row) { return fresh(row) && allIn(withTail(row), ws); });
    // Pass 2: a later word of the key begins with it.
    if (hits.size() < MAX_HITS && first.size() > 2) {
        scan(" " + std::string(first), [&](std::size_t row) {
            return !keyOf(row).starts_with(first) && allIn(withLabel(row), ws);
        });
    }
    return hits;
}

std::string popLabel(long long pop) {
    char buf[32];
    if (pop >= 1000000)
        std::snprintf(buf, sizeof buf, "%.1fM", pop / 1e6);
    else
        std::snprintf(buf, sizeof buf, "%lldk", static_cast<long long>(std::llround(pop / 1000.0)));
    return buf;
}

namespace {
QString signedNum(double v) {
    QString s = QString::number(std::abs(v), 'g', 8);
    return v < 0 ? QStringLiteral("\u2212") + s : s;
}
} // namespace

std::string pickNote(const CityHit& hit, int localYear, bool sunTime) {
    QString zone = QString::fromStdString(hit.zone);
    if (const auto u = zone.indexOf('_'); u >= 0) zone[u] = ' ';
    QString note = QString::fromStdString(hit.label) + ": " + signedNum(hit.lat) + "°, " + signedNum(hit.lon) +
                   "°, clock " + zone + ". ";
    if (sunTime)
        note += "The clock is set to Sun time: this place's own time by the Sun, with no daylight saving.";
    else if (localYear < 1900)
        note += "Before 1900 there were no standard time zones, so the clock follows this place's own Sun time.";
    else
        note += "The UTC offset follows the date on screen, daylight saving included, using today's rules "
                "for this zone (older rules can differ).";
    return note.toStdString();
}

} // namespace caelora
