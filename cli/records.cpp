/*
 * Converts the engine's result records to Json, one toJson overload per record type, and reads one
 * record type back. Each object is built from field() members in a fixed key order. Empty
 * optionals become null through orNull, and empty text becomes null through textOrNull. Composite
 * records call the overloads for their parts: BodySet uses Vec3, YearRecord uses MonthRecord, and
 * FestivalList uses toJsonList over its festivals. yearRecordFromJson reverses toJson(YearRecord)
 * for requests that carry a year. It range-checks every member with the argument helpers and
 * throws ArgError naming the offending value's path.
 */
#include "cli/records.h"

#include "cli/args.h"

#include <optional>

namespace caelora::cli {

namespace {

// An engaged optional becomes its value as Json; an empty one becomes the default Json, which is
// written as null.
template <class T>
Json orNull(const std::optional<T>& x) {
    return x ? Json(*x) : Json();
}

// Empty text is written as null, so present() skips it when the record is read back and the string
// stays empty.
Json textOrNull(std::string_view s) { return s.empty() ? Json() : Json(s); }

// One object member; the key is copied into an owned string.
Json::Member field(std::string_view key, Json v) { return {std::string(key), std::move(v)}; }

// Absent and null both mean "no value".
const Json* present(const Json& obj, std::string_view key) {
    const Json* v = obj.find(key);
    // The pointer refers into obj, so it is only valid while obj lives; every caller uses it at
    // once.
    return v && !v->isNull() ? v : nullptr;
}

} // namespace

// A flat three-number array, not an object with x, y and z keys.
Json toJson(const sky::Vec3& v) { return Json(Json::Array{v.x, v.y, v.z}); }

Json toJson(const sky::Mat3& m) {
    Json::Array out;
    // Elements are copied in Mat3's own iteration order.
    for (const double x : m) out.emplace_back(x);
    return Json(std::move(out));
}

Json toJson(const sky::CivilDate& d) {
    return Json(Json::Object{field("Y", d.Y), field("M", d.M), field("D", d.D),
                             field("hours", d.hours)});
}

// One member per entry of BODY_NAMES, each looked up by the same index in s.b. So s.b must hold at
// least as many positions as there are names.
Json toJson(const sky::BodySet& s) {
    Json::Object out;
    for (std::size_t i = 0; i < std::size(sky::BODY_NAMES); ++i) {
        const sky::BodyPosition& b = s.b[i];
        Json::Object body{field("v", toJson(b.v)), field("dist", b.dist)};
        // The index is compared as a Body, so the Moon's place in BODY_NAMES must match its
        // enumerator. Only the Moon gets "km" next to "v" and "dist".
        if (static_cast<sky::Body>(i) == sky::Body::Moon) body.push_back(field("km", b.km));
        out.push_back(field(sky::BODY_NAMES[i], Json(std::move(body))));
    }
    return Json(std::move(out));
}

Json toJson(const sky::MoonEcl& m) {
    return Json(Json::Object{field("lon", m.lon), field("lat", m.lat), field("dist", m.dist)});
}

Json toJson(const sky::StarSet& s) {
    const auto list = [](const std::vector<double>& xs) {
        Json::Array out;
        out.reserve(xs.size());
        for (const double x : xs) out.emplace_back(x);
        return Json(std::move(out));
    };
    // "n" is written from the record's own field, not from the lengths of the four arrays.
    return Json(Json::Object{field("n", s.n), field("v0", list(s.v0)), field("ea", list(s.ea)),
                             field("ed", list(s.ed)), field("rr", list(s.rr))});
}

Json toJson(const sky::AltAz& a) {
    return Json(Json::Object{field("alt", a.alt), field("az", a.az)});
}

Json toJson(const sky::RaDec& r) {
    return Json(Json::Object{field("ra", r.ra), field("dec", r.dec)});
}

Json toJson(const sky::SunMoonLon& s) {
    return Json(Json::Object{field("sun", s.sun), field("moon", s.moon)});
}

Json toJson(const sky::Conjunction& c) {
    return Json(Json::Object{field("jd", c.jd), field("sep", c.sep)});
}

Json toJson(const sky::CrescentTest& t) {
    return Json(Json::Object{field("q", t.q), field("ss", t.ss), field("lag", t.lag)});
}

Json toJson(const sky::CrescentEvening& e) {
    return Json(Json::Object{field("day", e.day), field("ss", e.ss), field("q", e.q)});
}

Json toJson(const sky::MonthRecord& m) {
    // conj and q are optional and may be null. eve and start are always numbers.
    return Json(Json::Object{field("n", m.n), field("conj", orNull(m.conj)), field("eve", m.eve),
                             field("start", m.start), field("q", orNull(m.q))});
}

Json toJson(const sky::YearRecord& y) {
    Json::Array months;
    for (const sky::MonthRecord& m : y.months) months.push_back(toJson(m));
    // An empty rule is written as null. yearRecordFromJson then leaves it empty, the same state it
    // produces when it reads "observed".
    return Json(Json::Object{field("Y", y.Y), field("equinox", orNull(y.equinox)),
                             field("months", Json(std::move(months))),
                             field("rule", textOrNull(y.rule)), field("j", orNull(y.j)),
                             field("ny", orNull(y.ny)), field("len", orNull(y.len))});
}

Json toJson(const sky::BiblicalDate& d) {
    Json::Array labels;
    // Festival labels keep their order in the array.
    for (const std::string_view s : d.festival) labels.emplace_back(s);
    return Json(Json::Object{field("Y", d.Y), field("n", d.n), field("name", d.name),
                             field("day", d.day), field("hebDay", d.hebDay),
                             field("weekday", d.weekday), field("festival", Json(std::move(labels)))});
}

Json toJson(const sky::CreationEpoch& e) {
    return Json(Json::Object{field("N0W", e.N0W), field("shift", e.shift), field("E0", e.E0),
                             field("delta0", e.delta0)});
}

Json toJson(const sky::FestivalRecord& f) {
    return Json(Json::Object{field("id", f.id), field("name", f.name), field("ref", f.ref),
                             field("n", f.n), field("d", f.d), field("day", f.day),
                             field("kind", f.kind)});
}

Json toJson(const sky::FestivalList& l) {
    // The festivals go through toJsonList, which calls toJson(FestivalRecord) for each item in
    // order.
    return Json(Json::Object{field("yr", toJson(l.yr)),
                             field("list", toJsonList(std::span<const sky::FestivalRecord>(l.list)))});
}

Json toJson(const sky::YearListRow& r) {
    // yr is written as a nested year record when set and as null otherwise.
    return Json(Json::Object{field("id", r.id), field("name", r.name), field("ref", textOrNull(r.ref)),
                             field("day", r.day), field("days", r.days), field("kind", r.kind),
                             field("Y", r.Y), field("yr", r.yr ? toJson(*r.yr) : Json())});
}

Json toJson(const sky::EasterDates& e) {
    return Json(Json::Object{field("easter", e.easter), field("pfm", e.pfm)});
}

Json toJson(const sky::ChurchDay& d) {
    return Json(Json::Object{field("id", d.id), field("name", d.name), field("day", d.day),
                             field("Y", d.Y), field("kind", d.kind)});
}

Json toJson(const sky::OrbitalElements& e) {
    return Json(Json::Object{
        field("name", e.name), field("a", e.a), field("aDot", e.aDot), field("e", e.e),
        field("eDot", e.eDot), field("I", e.I), field("IDot", e.IDot), field("L", e.L),
        field("LDot", e.LDot), field("peri", e.peri), field("periDot", e.periDot),
        field("node", e.node), field("nodeDot", e.nodeDot)});
}

Json toJson(const sky::RiseSet& r) {
    return Json(Json::Object{field("rise", orNull(r.rise)), field("set", orNull(r.set))});
}

Json toJson(const sky::LunarEclipseEvent& e) {
    // kind is written as its name, not its numeric value. p1 and p4 are always present; the umbral
    // contacts u1 to u4 are null when the engine has none.
    return Json(Json::Object{field("kind", sky::lunarKindName(e.kind)), field("peakUT", e.peakUT),
                             field("peakTT", e.peakTT), field("penumbralMag", e.penumbralMag),
                             field("umbralMag", e.umbralMag), field("gamma", e.gamma), field("p1", e.p1),
                             field("u1", orNull(e.u1)), field("u2", orNull(e.u2)), field("u3", orNull(e.u3)),
                             field("u4", orNull(e.u4)), field("p4", e.p4)});
}

Json toJson(const sky::SolarEclipseEvent& e) {
    return Json(Json::Object{field("kind", sky::solarKindName(e.kind)), field("peakUT", e.peakUT),
                             field("peakTT", e.peakTT), field("magnitude", e.magnitude), field("gamma", e.gamma),
                             field("lat", e.lat), field("lon", e.lon), field("central", e.central)});
}

Json toJson(const sky::LocalMoment& m) {
    return Json(Json::Object{field("jdUT", m.jdUT), field("altDeg", m.altDeg)});
}

Json toJson(const sky::LocalSolarEclipse& e) {
    // Second and third contact are optional (null when absent); first, max and last are always
    // objects.
    const auto moment = [](const std::optional<sky::LocalMoment>& m) { return m ? toJson(*m) : Json(); };
    return Json(Json::Object{field("global", toJson(e.global)), field("first", toJson(e.first)),
                             field("secondContact", moment(e.secondContact)), field("max", toJson(e.max)),
                             field("thirdContact", moment(e.thirdContact)), field("last", toJson(e.last)),
                             field("obscuration", e.obscuration), field("magnitude", e.magnitude),
                             field("total", e.total), field("annular", e.annular), field("seen", e.seen)});
}

// Y and months are required; equinox, rule, j, ny and len stay unset when absent or null. Every
// error message starts from `what`.
sky::YearRecord yearRecordFromJson(const Json& v, const std::string& what) {
    // Integer day fields (eve, start, ny) use the Julian-day bounds truncated to int. Fractional
    // fields (equinox, conj) keep the exact bounds.
    const int dayLo = static_cast<int>(MIN_JD), dayHi = static_cast<int>(MAX_JD);
    sky::YearRecord y;
    y.Y = toInt(member(v, "Y", what), what + ".Y", MIN_YEAR, MAX_YEAR);
    if (const Json* e = present(v, "equinox"))
        y.equinox = toNumber(*e, what + ".equinox", MIN_JD, MAX_JD);

    const std::string monthsName = what + ".months";
    const Json::Array& months = toArray(member(v, "months", what), monthsName);
    // y.months has a fixed size, so an array of any other length is refused rather than padded or
    // cut.
    if (months.size() != y.months.size())
        throw ArgError("argument '" + monthsName + "' must hold " +
                       std::to_string(y.months.size()) + " months");
    for (std::size_t i = 0; i < months.size(); ++i) {
        // The path used in messages; for example, what "yr" and i 2 give "yr.months[2]", so a bad
        // n reports "yr.months[2].n".
        const std::string m = monthsName + "[" + std::to_string(i) + "]";
        sky::MonthRecord& out = y.months[i];
        // n is read as a month number from 1 to 14.
        out.n = toInt(member(months[i], "n", m), m + ".n", 1, 14);
        out.eve = toInt(member(months[i], "eve", m), m + ".eve", dayLo, dayHi);
        out.start = toInt(member(months[i], "start", m), m + ".start", dayLo, dayHi);
        if (const Json* c = present(months[i], "conj")) out.conj = toNumber(*c, m + ".conj", MIN_JD, MAX_JD);
        // q is read without a range.
        if (const Json* q = present(months[i], "q")) out.q = toNumber(*q, m + ".q");
    }

    if (const Json* r = present(v, "rule")) {
        y.rule = toText(*r, what + ".rule");
        // The name is checked before it is stored, so an unknown rule never reaches the engine;
        // the message lists the accepted names.
        if (!sky::monthRuleNamed(y.rule))
            throw ArgError("argument '" + what + ".rule': unknown month rule \"" + excerpt(y.rule) +
                           "\" (observed, observedLeap, fixed, enochA or enochB)");
        if (y.rule == "observed") y.rule.clear();  // the engine spells "observed" as empty
    }
    // j is checked against the year range the Enoch rules accept.
    if (const Json* j = present(v, "j")) y.j = toInt(*j, what + ".j", MIN_ENOCH_YEAR, MAX_ENOCH_YEAR);
    if (const Json* ny = present(v, "ny")) y.ny = toInt(*ny, what + ".ny", dayLo, dayHi);
    // len is bounded to 0..1000 days.
    if (const Json* len = present(v, "len")) y.len = toInt(*len, what + ".len", 0, 1000);
    return y;
}

} // namespace caelora::cli
