// The engine's records as JSON objects with the engine's own field names, and back where a
// request carries a record (festivalsFor's yr). Empty optionals are null.
#pragma once

#include "cli/json.h"
#include "skylib/skylib.h"

#include <span>
#include <string>

namespace caelora::cli {

Json toJson(const sky::Vec3& v);   // [x, y, z]
Json toJson(const sky::Mat3& m);   // nine numbers, row-major
Json toJson(const sky::CivilDate& d);
Json toJson(const sky::BodySet& s);  // keyed by body name
Json toJson(const sky::MoonEcl& m);
Json toJson(const sky::StarSet& s);
Json toJson(const sky::AltAz& a);
Json toJson(const sky::RaDec& r);
Json toJson(const sky::SunMoonLon& s);
Json toJson(const sky::Conjunction& c);
Json toJson(const sky::CrescentTest& t);
Json toJson(const sky::CrescentEvening& e);
Json toJson(const sky::MonthRecord& m);
Json toJson(const sky::YearRecord& y);
Json toJson(const sky::BiblicalDate& d);
Json toJson(const sky::CreationEpoch& e);
Json toJson(const sky::FestivalRecord& f);
Json toJson(const sky::FestivalList& l);
Json toJson(const sky::YearListRow& r);
Json toJson(const sky::EasterDates& e);
Json toJson(const sky::ChurchDay& d);
Json toJson(const sky::OrbitalElements& e);
Json toJson(const sky::RiseSet& r);  // {"rise", "set"}, null for none
Json toJson(const sky::LunarEclipseEvent& e);
Json toJson(const sky::SolarEclipseEvent& e);
Json toJson(const sky::LocalMoment& m);  // {"jdUT", "altDeg"}
Json toJson(const sky::LocalSolarEclipse& e);

template <class T>
Json toJsonList(std::span<const T> items) {
    Json::Array out;
    out.reserve(items.size());
    for (const T& item : items) out.push_back(toJson(item));
    return Json(std::move(out));
}

// A YearRecord as toJson writes it; `what` names it in messages.
sky::YearRecord yearRecordFromJson(const Json& v, const std::string& what);

} // namespace caelora::cli
