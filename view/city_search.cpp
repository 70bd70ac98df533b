/*
 * Folds place names and queries to lower-case a-z and 0-9 words joined by single blanks, then
 * searches a gazetteer with them. CitySearch builds one Key per row at construction, stored at the
 * row's own index, so keys_ and table.rows stay parallel. search folds the query and scans those
 * keys in two passes, and hit turns each matching index into a CityHit. The table is held by
 * reference and must outlive the searcher.
 */
#include "view/city_search.h"

#include <QString>

#include <cmath>
#include <cstdio>

namespace caelora {

namespace {
constexpr std::size_t MAX_HITS = 8;

// Splits on single blanks and drops empty pieces, so "new york" gives {"new", "york"} and an empty
// string gives none.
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

// Starts at index 1 because search tests the first word separately as a prefix. Each later word
// only has to occur as a substring, so "yo" matches inside "york".
bool allIn(std::string_view hay, const std::vector<std::string_view>& ws) {
    for (std::size_t k = 1; k < ws.size(); ++k)
        if (hay.find(ws[k]) == std::string_view::npos) return false;
    return true;
}
} // namespace

std::string normName(std::string_view utf8) {
    const QString d = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))
                          .normalized(QString::NormalizationForm_D);
    QString low;
    low.reserve(d.size());
    for (QChar c : d) {
        const char16_t u = c.unicode();
        // After decomposition to form D, accents are separate combining marks in this block and
        // are skipped, so an accented e becomes a plain e.
        if (u >= 0x0300 && u <= 0x036F) continue;
        low.append(c);
    }
    low = low.toLower();
    std::string out;
    out.reserve(static_cast<std::size_t>(low.size()));
    bool blank = false;
    for (QChar c : low) {
        const char16_t u = c.unicode();
        // Letters still outside a-z after folding, such as those of other scripts, count as
        // separators just like punctuation.
        const bool keep = (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
        if (keep) {
            // A blank is written only before the next kept character and never first, so leading
            // and trailing separators vanish: " Saint-Étienne! " gives "saint etienne".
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
    // Negative or out-of-range division and country indices are skipped, leaving just the name or
    // "Name, Country".
    if (r.admin >= 0 && static_cast<std::size_t>(r.admin) < t.admins.size()) s += ", " + t.admins[r.admin];
    if (r.country >= 0 && static_cast<std::size_t>(r.country) < t.countries.size())
        s += ", " + t.countries[r.country];
    return s;
}

CitySearch::CitySearch(const Gazetteer& table) : table_(table) {
    keys_.reserve(table.rows.size());
    for (const CityRow& r : table.rows) {
        Key k;
        k.key = normName(r.name);
        std::string tail;
        if (r.admin >= 0 && static_cast<std::size_t>(r.admin) < table.admins.size())
            tail += table.admins[r.admin] + ", ";
        if (r.country >= 0 && static_cast<std::size_t>(r.country) < table.countries.size())
            tail += table.countries[r.country];
        // Every key field is built once here so search does only prefix and substring tests.
        // withLabel repeats the name after key, so later query words may also match the name
        // itself.
        k.withTail = k.key + " " + normName(tail);
        k.withLabel = k.key + " " + normName(cityLabel(table, r));
        k.spaced = " " + k.key;
        keys_.push_back(std::move(k));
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

    // Pass one keeps table row order and stops at MAX_HITS. For "san jose" a key must begin with
    // "san" and its withTail must contain "jose".
    for (std::size_t i = 0; i < keys_.size() && hits.size() < MAX_HITS; ++i) {
        const Key& k = keys_[i];
        if (k.key.starts_with(first) && allIn(k.withTail, ws)) hits.push_back(hit(i));
    }
    // Pass two runs only for first words of three or more characters. It finds the word at the
    // start of a later word by searching spaced for a blank plus the word. Keys that pass one
    // already tested are skipped by the prefix check, so no row appears twice.
    if (hits.size() < MAX_HITS && first.size() > 2) {
        const std::string spacedFirst = " " + std::string(first);
        for (std::size_t i = 0; i < keys_.size() && hits.size() < MAX_HITS; ++i) {
            const Key& k = keys_[i];
            if (k.key.starts_with(first)) continue;
            if (k.spaced.find(spacedFirst) != std::string::npos && allIn(k.withLabel, ws))
                hits.push_back(hit(i));
        }
    }
    return hits;
}

std::string popLabel(long long pop) {
    char buf[32];
    // From a million up the value is shown in millions with one decimal, so 24,900,000 gives
    // "24.9M". Below that it is rounded to thousands: 512,345 gives "512k" and 999,600 gives
    // "1000k".
    if (pop >= 1000000)
        std::snprintf(buf, sizeof buf, "%.1fM", pop / 1e6);
    else
        std::snprintf(buf, sizeof buf, "%lldk", static_cast<long long>(std::llround(pop / 1000.0)));
    return buf;
}

} // namespace caelora
