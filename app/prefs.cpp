/*
 * Builds the preference record as compact JSON from the present view, layers and night setting,
 * and reads a stored record back into a PrefsRestore that keeps each choice only when its JSON
 * type and range check out. prefsFov pulls out the field alone, and PrefsTicker remembers the last
 * text it saw and when it last compared one.
 */
#include "app/prefs.h"

#include "sky/moment_range.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace caelora {

namespace {

// Whole degrees, tenths below 10°: a zoomed field keeps its size across runs.
double fieldStored(double fov) { return fov < 10 ? std::round(fov * 10) / 10 : std::round(fov); }

} // namespace

std::string prefsNow(const ViewState& s, const LayerSet& layers, std::optional<double> prefFov,
                     bool ownFrame, bool trueBlack, bool red) {
    QJsonObject o;
    o.insert("proj", QString::fromUtf8(projName(s.proj).data(), projName(s.proj).size()));
    QJsonObject lo;
    for (const auto& L : LAYERS)
        lo.insert(QString::fromUtf8(L.key.data(), L.key.size()), layers.*L.flag);
    o.insert("layers", lo);
    o.insert("speed", s.speed);
    // Tenths are enough for the star limit: 4.46 is stored as 4.5.
    o.insert("lim", std::round(s.lim * 10) / 10);
    // In the camera the present field is stored (fieldStored turns 7.34 into 7.3 and 23.6 into
    // 24); in other views the field last stored, prefFov, is carried over so it is not lost.
    if (s.proj == Proj::camera)
        o.insert("fov", fieldStored(s.fov));
    else if (prefFov)
        o.insert("fov", *prefFov);
    o.insert("own", ownFrame);
    // Black is written true whenever red is on, so a reader that ignores "red" falls back to true
    // black.
    o.insert("black", trueBlack || red);
    if (red) o.insert("red", true);
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

std::optional<double> prefsFov(const std::string& json) {
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    // A text that does not parse reads as an empty object here, so it gives nothing, as does a
    // missing or non-number field.
    if (!o.value("fov").isDouble()) return std::nullopt;
    return o.value("fov").toDouble();
}

std::optional<PrefsRestore> parsePrefs(const std::string& json, std::span<const Proj> offered) {
    if (json.empty()) return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    PrefsRestore r;

    const QJsonObject lo = o.value("layers").toObject();
    for (const auto& L : LAYERS) {
        const QJsonValue v = lo.value(QString::fromUtf8(L.key.data(), L.key.size()));
        // A layer whose entry is missing or not a bool is not listed, so applying the record
        // leaves its present flag as it is.
        if (v.isBool()) r.layers.emplace_back(L.flag, v.toBool());
    }
    if (o.value("speed").isDouble()) {
        const double v = o.value("speed").toDouble();
        const bool offeredSpeed =
            std::any_of(SPEEDS.begin(), SPEEDS.end(), [v](const Speed& sp) { return sp.secPerSec == v; });
        // Only a positive speed equal to one of SPEEDS exactly is restored; any other value is
        // dropped.
        if (v > 0 && offeredSpeed) r.speed = v;
    }
    if (o.value("lim").isDouble()) {
        const double v = o.value("lim").toDouble();
        if (v >= 2.5 && v <= 6.5) r.lim = v;
    }
    if (o.value("fov").isDouble()) {
        const double v = o.value("fov").toDouble();
        if (v >= FOV_MIN_DEG && v <= FOV_MAX_DEG) r.fov = v;
    }
    if (o.value("own").isBool()) r.own = o.value("own").toBool();
    if (o.value("black").isBool()) r.black = o.value("black").toBool();
    if (o.value("red").isBool()) r.red = o.value("red").toBool();
    if (o.value("proj").isString()) {
        const auto p = projFromName(o.value("proj").toString().toStdString());
        // The camera is never restored, nor a view the View list does not offer in `offered`.
        if (p && *p != Proj::camera && std::find(offered.begin(), offered.end(), *p) != offered.end())
            r.proj = p;
    }
    return r;
}

// Records nowMs as the time of this comparison for due(), whether or not the text changed; after
// reset() any non-empty text counts as changed.
bool PrefsTicker::changed(const std::string& json, double nowMs) {
    at_ = nowMs;
    if (json == last_) return false;
    last_ = json;
    return true;
}

} // namespace caelora
