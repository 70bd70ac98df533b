/*
 * Converts between UT Julian dates and the clock of the view's place, under local mean time, a
 * named zone or a fixed offset. tzOffsetH picks the mode, and jdFromLocal and getLocal both rely
 * on it. Named-zone offsets come from QTimeZone and are cached by zone and UT hour.
 */
#include "sky/local_time.h"

#include "skylib/calendar.h"

#include <QDateTime>
#include <QTimeZone>

#include <chrono>
#include <cmath>
#include <unordered_map>

namespace caelora {

namespace {

// Single-threaded (GUI thread): offsets per "zone|UT hour", and one reader per zone name.
// Emptied whole past 5000 entries so a long run at high speed stays bounded.
constexpr std::size_t ZONE_CACHE_MAX = 5000;
std::unordered_map<std::string, double> g_offsets;
std::unordered_map<std::string, QTimeZone> g_readers;

const QTimeZone& readerFor(const std::string& zone) {
    auto it = g_readers.find(zone);
    if (it == g_readers.end())
        it = g_readers.emplace(zone, QTimeZone(QByteArray::fromStdString(zone))).first;
    return it->second;
}

} // namespace

double nowJd() {
    using namespace std::chrono;
    const double ms = static_cast<double>(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    return ms / 86400000.0 + JD_UNIX_EPOCH;
}

double zoneOffsetAt(const ViewState& s, const std::string& zone, double jd) {
    // Dates before JD_1900, and NaN, which fails the comparison, use local mean time: a longitude
    // of 15° gives +1 h.
    if (!(jd >= JD_1900)) return s.lon / 15;
    std::string key = zone;
    key += '|';
    // The first offset found in a UT hour is reused for the rest of that hour.
    key += std::to_string(static_cast<long long>(std::floor(jd * 24)));
    if (auto it = g_offsets.find(key); it != g_offsets.end()) return it->second;

    double off = s.tz;
    const QTimeZone& z = readerFor(zone);
    if (z.isValid()) {
        const auto t = static_cast<qint64>(std::floor((jd - JD_UNIX_EPOCH) * 86400));
        const int secs = z.offsetFromUtc(QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc()));
        // The offset is rounded to quarter hours: 19800 s gives 5.5.
        off = std::round(secs / 900.0) / 4.0;
    }
    if (g_offsets.size() > ZONE_CACHE_MAX) g_offsets.clear();
    g_offsets.emplace(std::move(key), off);
    return off;
}

double zoneOffsetH(const std::string& zone) {
    const QTimeZone z(QByteArray::fromStdString(zone));
    if (!z.isValid()) return -4;
    const int secs = z.offsetFromUtc(QDateTime::currentDateTimeUtc());
    // Here the offset is rounded to half hours, at the current moment.
    return std::round(secs / 1800.0) / 2.0;
}

double tzOffsetH(const ViewState& s, double jd) {
    if (s.tzmode == TzMode::lmt) return s.lon / 15;
    if (s.zone) return zoneOffsetAt(s, *s.zone, jd);
    return s.tz;
}

double jdFromLocal(const ViewState& s, int Y, int M, double D, double hours) {
    const double lj = sky::jdFromCal(Y, M, D, hours);
    double jd = lj - tzOffsetH(s) / 24;
    if (s.zone && s.tzmode == TzMode::clock) {
        // The offset depends on the instant being sought, so it is taken again at each guess; two
        // passes settle a date next to a daylight-saving change.
        jd = lj - tzOffsetH(s, jd) / 24;
        jd = lj - tzOffsetH(s, jd) / 24;
    }
    return jd;
}

sky::CivilDate getLocal(const ViewState& s) { return sky::calFromJd(s.jdUT + tzOffsetH(s) / 24); }

std::size_t zoneCacheSize() { return g_offsets.size(); }

} // namespace caelora
