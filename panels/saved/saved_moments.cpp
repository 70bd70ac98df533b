/*
 * Converts saved moments to and from JSON, keeps the rules of the saved list, and moves the dates
 * of an older story record into tagged moments. SavedList holds the readable moments in list_ and,
 * in unread_, each stored entry it could not read together with the index of the moment it stood
 * before; insertFront and remove shift those indices so toJson writes every unread entry back in
 * its old place. fromJson checks each element through fromObject and keeps the rest as text, and
 * carryOverStory builds moments with whenText and adds them with insertFront. setRole leaves at
 * most one moment carrying the role it sets.
 */
#include "panels/saved/saved_moments.h"

#include "skylib/calendar.h"
#include "app/json_salvage.h"
#include "sky/date_inputs.h"
#include "sky/moment_range.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cmath>

namespace caelora {

namespace {

constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Only a JSON number counts here, and only when finite; strings, null and missing keys give
// nullopt.
std::optional<double> finiteNumber(const QJsonValue& v) {
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    return std::isfinite(d) ? std::optional(d) : std::nullopt;
}

// A number or a numeric text, as the older record may hold either.
std::optional<double> readableNumber(const QJsonValue& v) {
    if (auto d = finiteNumber(v)) return d;
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d)) return d;
    }
    return std::nullopt;
}

// The view fields and offset are written as numbers; a missing zone is written as JSON null, and
// role is written only when set.
QJsonObject toObject(const SavedMoment& m) {
    QJsonObject o;
    o["name"] = QString::fromStdString(m.name);
    o["place"] = QString::fromStdString(m.place);
    o["when"] = QString::fromStdString(m.when);
    o["yr"] = QString::fromStdString(m.yr);
    o["lat"] = m.lat;
    o["lon"] = m.lon;
    o["tz"] = m.tz;
    o["zone"] = m.zone ? QJsonValue(QString::fromStdString(*m.zone)) : QJsonValue();
    o["tzmode"] = m.tzmode == TzMode::lmt ? "lmt" : "clock";
    o["jd"] = m.jd;
    o["proj"] = q(projName(m.proj));
    o["az"] = m.az;
    o["alt"] = m.alt;
    o["fov"] = m.fov;
    if (m.role) o["role"] = q(roleInfo(*m.role).key);
    return o;
}

// A moment is kept only when its place, moment and offset lie in the ranges the program can
// show: a date far outside them once ended the program at the click on its row. The view
// fields are brought into range instead; they do not make the moment.
std::optional<SavedMoment> fromObject(const QJsonObject& o) {
    // A missing, non-numeric or infinite lat, lon or jd rejects the whole entry, which fromJson
    // then keeps unread.
    const auto lat = finiteNumber(o["lat"]), lon = finiteNumber(o["lon"]), jd = finiteNumber(o["jd"]);
    if (!lat || !lon || !jd) return std::nullopt;
    if (std::fabs(*lat) > LAT_LIMIT_DEG || std::fabs(*lon) > LON_LIMIT_DEG || !inShownRange(*jd)) return std::nullopt;
    // A missing offset reads as 0 hours; one present but outside TZ_MIN_H .. TZ_MAX_H rejects the
    // entry.
    const double tz = finiteNumber(o["tz"]).value_or(0);
    if (tz < TZ_MIN_H || tz > TZ_MAX_H) return std::nullopt;
    SavedMoment m;
    m.name = o["name"].toString().toStdString();
    m.place = o["place"].toString().toStdString();
    m.when = o["when"].toString().toStdString();
    m.yr = o["yr"].toString().toStdString();
    m.lat = *lat;
    m.lon = *lon;
    m.jd = *jd;
    m.tz = tz;
    // An empty zone string counts as no zone.
    if (o["zone"].isString() && !o["zone"].toString().isEmpty()) m.zone = o["zone"].toString().toStdString();
    m.tzmode = o["tzmode"].toString() == "lmt" ? TzMode::lmt : TzMode::clock;
    // An unknown projection name falls back to the camera view instead of rejecting the moment.
    m.proj = projFromName(o["proj"].toString().toStdString()).value_or(Proj::camera);
    // Heading wrapped by norm360, altitude and field clamped; the defaults 180, 45 and 100 match
    // SavedMoment's.
    m.az = sky::norm360(finiteNumber(o["az"]).value_or(180));
    m.alt = std::clamp(finiteNumber(o["alt"]).value_or(45), -90.0, 90.0);
    m.fov = std::clamp(finiteNumber(o["fov"]).value_or(100), FOV_MIN_DEG, FOV_MAX_DEG);
    // An unknown or absent role key leaves the moment untagged.
    m.role = roleFromKey(o["role"].toString().toStdString());
    return m;
}

struct YMD {
    int Y, M, D;
};

// "Y-M-D": three numbers joined by hyphens, the year possibly negative.
std::optional<YMD> parseDate(const QJsonValue& v) {
    // Up to six year digits with an optional minus, then one- or two-digit month and day;
    // dayExists then rejects impossible days such as 2023-02-30.
    static const QRegularExpression re(R"(^\s*(-?\d{1,6})-(\d{1,2})-(\d{1,2})\s*$)");
    const auto mt = re.match(v.toString());
    if (!mt.hasMatch()) return std::nullopt;
    const YMD d{mt.captured(1).toInt(), mt.captured(2).toInt(), mt.captured(3).toInt()};
    if (!dayExists(d.Y, d.M, d.D)) return std::nullopt;
    return d;
}

// "HH:MM" as decimal hours.
std::optional<double> parseTime(const QJsonValue& v) {
    static const QRegularExpression re(R"(^\s*(\d{1,2}):(\d{2})\s*$)");
    const auto mt = re.match(v.toString());
    if (!mt.hasMatch()) return std::nullopt;
    const int h = mt.captured(1).toInt(), mi = mt.captured(2).toInt();
    // Minutes are two digits; for example "7:05" gives 7 + 5/60 = 7.0833 hours, while "24:00" is
    // refused.
    if (h > 23 || mi > 59) return std::nullopt;
    return h + mi / 60.0;
}

// The first of the keys present wins, even when its value is null or of the wrong type; none
// present gives an undefined value.
QJsonValue firstOf(const QJsonObject& o, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (o.contains(k)) return o[k];
    return {};
}

QString degrees2(double v) { return QString::number(v, 'f', 2) + "°"; }

} // namespace

// ROLES is indexed by the enum's value, so its entries must stay in the enum's order.
const RoleInfo& roleInfo(Role r) { return ROLES[static_cast<std::size_t>(r)]; }

std::optional<Role> roleFromKey(std::string_view key) {
    for (const RoleInfo& r : ROLES)
        if (r.key == key) return r.role;
    return std::nullopt;
}

std::string whenText(int Y, int M, int D, double hours) {
    // Round the instant first, then read the day: 23:59:30 is 00:00 of the next day.
    long minute = std::lround(hours * 60);
    // A rounded minute of 1440 is past midnight: the day number from jdFromCal plus one goes back
    // through calOfDay to a calendar date, and the minute restarts at 0.
    if (minute >= 1440) {
        const sky::CivilDate next = sky::calOfDay(static_cast<int>(std::floor(sky::jdFromCal(Y, M, D) + 0.5)) + 1);
        Y = next.Y, M = next.M, D = next.D;
        minute -= 1440;
    }
    const QString t = QString("%1 %2 %3, %4:%5")
                          .arg(D)
                          .arg(MONTHS[std::clamp(M, 1, 12) - 1])
                          .arg(QString::fromStdString(sky::fmtYear(Y)))
                          .arg(minute / 60, 2, 10, QChar('0'))
                          .arg(minute % 60, 2, 10, QChar('0'));
    return t.toStdString();
}

SavedMoment momentOf(const ViewState& s, const std::string& name, int Y, int M, int D, double hours) {
    SavedMoment m;
    m.name = name;
    // The place text starts out the same as the name; rename later changes only the name.
    m.place = name;
    m.when = whenText(Y, M, D, hours);
    m.yr = sky::fmtYear(Y);
    m.lat = s.lat;
    m.lon = s.lon;
    m.tz = s.tz;
    m.zone = s.zone;
    m.tzmode = s.tzmode;
    m.jd = s.jdUT;
    m.proj = s.proj;
    m.az = s.az;
    m.alt = s.alt;
    m.fov = s.fov;
    return m;
}

void SavedList::insertFront(SavedMoment m) {
    list_.insert(list_.begin(), std::move(m));
    // Each unread entry keeps standing before the same moment, now one index further on.
    for (Unread& u : unread_) ++u.before;
}

bool SavedList::rename(std::size_t i, std::string_view answer) {
    if (i >= list_.size()) return false;
    QString name = q(answer).trimmed();
    if (name.isEmpty()) return false;
    // Lengths count UTF-16 units.
    if (name.size() > SAVED_NAME_MAX) {
        // Never split a character that needs two UTF-16 units.
        const qsizetype cut = name.at(SAVED_NAME_MAX - 1).isHighSurrogate() ? SAVED_NAME_MAX - 1 : SAVED_NAME_MAX;
        name.truncate(cut);
    }
    list_[i].name = name.toStdString();
    return true;
}

void SavedList::remove(std::size_t i) {
    if (i >= list_.size()) return;
    list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(i));
    // Entries before a later moment move down one index; an entry that stood before the removed
    // moment now stands before the one that took its place.
    for (Unread& u : unread_)
        if (u.before > i) --u.before;
}

void SavedList::setRole(std::size_t i, Role r) {
    if (i >= list_.size()) return;
    // Whether moment i already has the role decides between taking it away and giving it.
    const bool had = list_[i].role == r;
    for (SavedMoment& m : list_)
        if (m.role == r) m.role.reset();
    if (!had) list_[i].role = r;
}

const SavedMoment* SavedList::withRole(Role r) const {
    for (const SavedMoment& m : list_)
        if (m.role == r) return &m;
    return nullptr;
}

bool SavedList::anyRole() const {
    for (const SavedMoment& m : list_)
        if (m.role) return true;
    return false;
}

std::optional<std::size_t> SavedList::find(const SavedMoment& m, std::size_t hint) const {
    auto same = [&m](const SavedMoment& o) {
        // Name and role are left out because they change after saving; doubles are compared
        // exactly, so only an unchanged copy matches.
        return o.place == m.place && o.when == m.when && o.yr == m.yr && o.lat == m.lat && o.lon == m.lon &&
               o.tz == m.tz && o.zone == m.zone && o.tzmode == m.tzmode && o.jd == m.jd && o.proj == m.proj &&
               o.az == m.az && o.alt == m.alt && o.fov == m.fov;
    };
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < list_.size(); ++i) {
        if (!same(list_[i])) continue;
        const auto dist = [hint](std::size_t k) { return k > hint ? k - hint : hint - k; };
        // The nearest match to hint wins; on a tie the earlier index stays.
        if (!best || dist(i) < dist(*best)) best = i;
    }
    return best;
}

std::string SavedList::toJson() const {
    // Written by hand so that an unread entry goes back byte for byte as it was stored.
    std::string out = "[";
    auto put = [&out](const std::string& entry) {
        // A comma before every entry but the first, since out starts as "[".
        if (out.size() > 1) out += ',';
        out += entry;
    };
    std::size_t u = 0;
    // Runs one step past the last moment so that unread entries with before == size() are written
    // at the end; with two moments and one entry before index 1 the output is moment 0, the entry,
    // moment 1.
    for (std::size_t k = 0; k <= list_.size(); ++k) {
        for (; u < unread_.size() && unread_[u].before <= k; ++u) put(unread_[u].json);
        if (k < list_.size()) put(QJsonDocument(toObject(list_[k])).toJson(QJsonDocument::Compact).toStdString());
    }
    out += ']';
    return out;
}

SavedList SavedList::fromJson(const std::optional<std::string>& text) {
    SavedList out;
    if (!text) return out;
    const QByteArray bytes = QByteArray::fromStdString(*text);
    const SalvagedArray read = salvageArray(bytes);
    for (const QByteArray& element : read.elements) {
        const QJsonDocument one = QJsonDocument::fromJson(element);
        // An element that is not a JSON object, or fails fromObject's checks, is kept with its
        // exact bytes before the next moment to be read.
        auto m = one.isObject() ? fromObject(one.object()) : std::nullopt;
        if (m) out.list_.push_back(std::move(*m));
        else out.unread_.push_back({out.list_.size(), element.toStdString()});
    }
    if (read.clean) return out;
    // What follows the fault (or a text that is no list at all) is kept as one text entry.
    QByteArray rest = read.elements.empty() ? bytes : bytes.mid(read.readTo);
    rest = rest.trimmed();
    if (rest.startsWith(',')) rest = rest.mid(1).trimmed();
    // A remainder that holds nothing but a closing bracket, null or an empty list adds no entry.
    if (rest.isEmpty() || rest == "]" || rest == "null" || rest == "[]") return out;
    // The remainder is wrapped as a JSON string in a one-element array; stripping the brackets
    // leaves that quoted string, which toJson writes back as one valid array entry.
    const QJsonArray wrapped{QString::fromUtf8(rest)};
    const QByteArray json = QJsonDocument(wrapped).toJson(QJsonDocument::Compact);
    out.unread_.push_back({out.list_.size(), json.mid(1, json.size() - 2).toStdString()});
    return out;
}

std::optional<std::string> SavedList::carryOverStory(const std::optional<std::string>& storyText) {
    // A list with any tagged moment means the carry-over already happened or the user chose roles,
    // so the story record is left alone.
    if (!storyText || anyRole()) return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(*storyText));
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    const auto birth = parseDate(o["birth"]);
    const auto turn = parseDate(o["turn"]);
    if (!birth && !turn) return std::nullopt;

    std::size_t carried = 0;
    auto carry = [&](Role role, const YMD& d, double hours, std::string name) {
        const char* latKey = role == Role::birth ? "birthLat" : "turnLat";
        const char* lonKey = role == Role::birth ? "birthLon" : "turnLon";
        // The role's own key is tried before the shared "lat"/"lon" key; numbers stored as text
        // are accepted, and a missing value reads as 0.
        const double lat = readableNumber(firstOf(o, {latKey, "lat"})).value_or(0);
        const double lon = readableNumber(firstOf(o, {lonKey, "lon"})).value_or(0);
        SavedMoment m;
        m.name = std::move(name);
        m.place = (degrees2(lat) + ", " + degrees2(lon)).toStdString();
        m.when = whenText(d.Y, d.M, d.D, hours);
        m.yr = sky::fmtYear(d.Y);
        m.lat = lat;
        m.lon = lon;
        m.tz = 0;
        m.tzmode = TzMode::lmt;
        // Local Sun time: the local reading less the longitude's share of a day.
        m.jd = sky::jdFromCal(d.Y, d.M, d.D, hours) - lon / 360;
        // Such a moment could not be read back by fromObject, so it is not added.
        if (!inShownRange(m.jd) || std::fabs(lat) > LAT_LIMIT_DEG || std::fabs(lon) > LON_LIMIT_DEG) return;
        m.proj = Proj::camera;
        m.az = 180;
        m.alt = 45;
        m.fov = 100;
        m.role = role;
        insertFront(std::move(m));
        ++carried;
    };
    // The turn goes in first so that the birthday ends up at the very front.
    if (turn) {
        const QString label = firstOf(o, {"turnLabel", "label"}).toString().trimmed();
        // A turn without a time is placed at 20:00, and one without a label takes the role's
        // display name.
        carry(Role::turn, *turn, parseTime(firstOf(o, {"turnTime", "time"})).value_or(20.0),
              label.isEmpty() ? std::string(roleInfo(Role::turn).name) : label.toStdString());
    }
    // A birthday is always placed at noon.
    if (birth) carry(Role::birth, *birth, 12.0, std::string(roleInfo(Role::birth).name));
    if (carried == 0) return std::nullopt;  // dates outside the range shown: the record stays as it was

    QJsonObject rest;
    // Only the "on" flag survives in the rewritten record, defaulting to false, so the dates are
    // not carried over a second time.
    rest["on"] = o["on"].toBool(false);
    return QJsonDocument(rest).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace caelora
