// A small catalogue document for the loader tests: five stars, three story figures and
// one other constellation, every table present. Tests replace or drop single tables.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace fixture {

// Stars by index: 0 Sirius (-1.44), 1 Rigel (0.13), 2 Betelgeuse (0.45), 3 Izar (4.0),
// 4 Deneb Algedi (2.85), 5 Deneb (1.25). Orion and Virgo share star 0.
inline std::map<std::string, std::string> tables() {
    return {
        {"stars", R"({"ra":[101.287,78.634,88.793,10.0,326.760,310.358],)"
                  R"("dec":[-16.716,-8.202,7.407,1.0,-16.127,45.280],)"
                  R"("pmra":[-546,1,27,0,263,2],"pmdec":[-1223,0,11,0,-296,2],)"
                  R"("mag":[-1.44,0.13,0.45,4.0,2.85,1.25],"ci":[0.0,-0.03,1.5,0.5,0.18,0.09],)"
                  R"("rad":[[0,-1.2e-5]]})"},
        {"names", R"({"0":"Sirius","1":"Rigel","2":"Betelgeuse","5":"Deneb"})"},
        {"allnames", R"({"0":"Sirius","1":"Rigel","2":"Betelgeuse","3":"Izar","4":"Deneb Algedi","5":"Deneb"})"},
        {"figures",
         R"([{"name":"Virgo","role":"sign","sign":"Virgo","codes":["Vir"],"segs":[[4,0]],"idx":[0,4]},)"
         R"({"name":"Orion","role":"decan","sign":"Virgo","codes":["Ori"],"segs":[[2,1],[1,0]],"idx":[0,1,2]},)"
         R"({"name":"Leo","role":"sign","sign":"Leo","codes":["Leo"],"segs":[],"idx":[]}])"},
        {"others", R"([{"name":"Cygnus","code":"Cyg","segs":[[5,3]],"idx":[3,5]}])"},
        {"signs", R"(["Virgo","Leo"])"},
        {"story", R"({"chapters":[],"books":[]})"},
        {"verses", "[]"},
        {"versesAll", "[]"},
        {"corwent", "{}"},
        {"cycles", "{}"},
        {"twoCounts", "{}"},
        {"feastVerses", "{}"},
        {"checks", "[]"},
        {"seasons", "[]"},
        {"todayOpeners", "[]"},
        {"bible", R"({"books":[],"heads":{},"lead":{},"kjv":"","bsb":""})"},
        {"build", R"({"version":"0.5.1","date":"13 Nov 2026","commit":"1a2b3c4+"})"},
        {"cities", R"({"zones":["Europe/London"],"countries":["United Kingdom"],"admins":["England"],)"
                   R"("rows":[["London",0,0,51.51,-0.13,0,8961989],["Nowhere",0,-1,0.0,0.0,0,10]]})"},
        {"ashlame", R"({"Orion":[{"n":"Betelgeuz","k":"star","g":"the coming","l":"Arabic","s":2},)"
                    R"({"n":"Orion","k":"constellation","g":"light","l":null}],)"
                    R"("Virgo":[{"n":"Sirius?","k":"star","g":"x","s":0},{"n":"Bet","k":"star","g":"y","s":2,"v":1}]})"},
    };
}

// The document with `changes` applied: a table set to std::nullopt is left out.
inline std::string document(const std::map<std::string, std::optional<std::string>>& changes = {}) {
    auto t = tables();
    std::string out = "{";
    for (const auto& [key, value] : t) {
        std::optional<std::string> v = value;
        if (auto it = changes.find(key); it != changes.end()) v = it->second;
        if (!v) continue;
        if (out.size() > 1) out += ",";
        out += "\"" + key + "\":" + *v;
    }
    return out + "}";
}

} // namespace fixture
