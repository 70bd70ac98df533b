// A small catalogue document for the loader tests: five stars, three story figures and
// one other constellation, a three-book Bible and a row or two of every text table.
// Tests replace or drop single tables.
#pragma once

#include <zlib.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace fixture {

// Base64 of gzip of text, as the catalogue builder packs a translation.
inline std::string pack(const std::string& text) {
    // Builds a gzip stream with zlib at level 9: adding 16 to MAX_WBITS makes deflate write a gzip
    // header and trailer instead of a zlib wrapper.
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // The output buffer is deflateBound's estimate plus 32 bytes, so one deflate call with
    // Z_FINISH can write the whole stream; any other result throws below.
    std::string gz(deflateBound(&z, text.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(gz.data());
    z.avail_out = static_cast<uInt>(gz.size());
    const int rc = deflate(&z, Z_FINISH);
    // The buffer is cut to total_out, the bytes actually written, before the stream is released.
    gz.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
    // The standard Base64 alphabet, where each 6-bit value indexes one character.
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each pass packs three bytes into a 24-bit group and writes four characters, so the output is
    // 4 * ceil(n / 3) long; a 4-byte stream gives 8 characters.
    for (std::size_t i = 0; i < gz.size(); i += 3) {
        // Bytes past the end read as zero, so the last group can be built from one or two real
        // bytes.
        const auto byte = [&](std::size_t k) { return k < gz.size() ? static_cast<unsigned char>(gz[k]) : 0u; };
        const unsigned group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        out += abc[group >> 18 & 63];
        out += abc[group >> 12 & 63];
        // Padding: with one real byte in the last group, the third and fourth characters become
        // '='; with two real bytes, only the fourth does. For example, 4 bytes end in "==".
        out += i + 1 < gz.size() ? abc[group >> 6 & 63] : '=';
        out += i + 2 < gz.size() ? abc[group & 63] : '=';
    }
    return out;
}

// The fixture Bible: Genesis (2 chapters), Psalms (3) and Revelation (1). Psalms 3 is
// poetry with the Berean's mid-verse breaks (\u0001 and the kind of the next block);
// the Berean omits Revelation 1:3.
inline const std::string KJV_TREE =
    R"([[["In the beginning.","And the earth."],["Thus the heavens."]],)"
    R"([["Blessed is the man."],["Why do the heathen rage?"],)"
    R"(["LORD, how are they increased!","Many there be. Selah.","But thou, O LORD."]],)"
    R"([["The Revelation.","Blessed is he.","He that readeth."]]])";
inline const std::string BSB_TREE =
    R"([[["In the beginning.","Now the earth."],["Thus the heavens."]],)"
    R"([["Blessed is the man."],["Why do the nations rage?"],)"
    R"(["O LORD, how my foes\u00012have increased!","Many say of me,\u00012no help.\u0001sSelah","But You, O LORD,\u00011are a shield."]],)"
    R"([["The revelation.","","He that reads."]]])";

// The packed texts default to the two trees, and a test can replace them. They go into JSON
// strings unescaped, which works because Base64 uses no quote or backslash. heads has one key per
// chapter, written as a 0-based book and a 1-based chapter, so "0.1" is Genesis 1 and "1.3" is
// Psalms 3. lead gives kinds for chosen verses, such as "1" for Psalms 3:1 and 3:2.
inline std::string bibleTable(const std::string& kjv = pack(KJV_TREE), const std::string& bsb = pack(BSB_TREE)) {
    return R"({"books":["Genesis","Psalms","Revelation"],)"
           R"("heads":{"0.1":{"1":[["hdg","The Creation"]]},"0.2":{},"1.1":{},"1.2":{},)"
           R"("1.3":{"1":[["hdg","Deliver Me"],["suphdg","A Psalm of David."]],"3":[["subhdg","A Shield"]]},)"
           R"("2.1":{}},)"
           R"("lead":{"0.1":{"1":"p"},"1.3":{"1":"1","2":"1"}},)"
           R"("kjv":")" + kjv + R"(","bsb":")" + bsb + R"("})";
}

inline std::string verse(const std::string& ref, const std::string& kjv, const std::string& bsb) {
    return R"("ref":")" + ref + R"(","text":")" + kjv + R"(","bsb":")" + bsb + "\"";
}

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
        {"story",
         R"({"chapters":[{"sign":"Virgo","n":1,"book":"I","bookTitle":"The Redeemer","bookLine":"His First Coming.",)"
         R"("inBook":1,"title":"The Virgin","heading":"The Seed.","gloss":"The Seed","short":"The seed",)"
         R"("decans":[{"key":"Coma","name":"Coma","gloss":"The Child","drawn":true,"n":1},)"
         R"({"key":"The Band","name":"The Band","gloss":"bound","drawn":false,"n":2},)"
         R"({"key":"Bootes","name":"Bo\u00f6tes","gloss":"He comes","drawn":true,"n":3}]}],)"
         R"("books":[{"num":"I","title":"The Redeemer","line":"His First Coming.","signs":["Virgo"]}]})"},
        {"verses", "[{\"step\":0,\"fig\":\"\",\"page\":\"\",\"how\":\"editorial: the start\","
                   + verse("Psalms 3:1-2", "LORD, how", "O LORD, how") + "},"
                   "{\"step\":1,\"fig\":\"Coma\",\"page\":\"34\",\"how\":\"quoted in full\","
                   + verse("Genesis 1:1", "In the beginning.", "In the beginning.") + "}]"},
        {"versesAll", "[{\"step\":1,\"fig\":\"\",\"page\":\"23\",\"how\":\"2 mentions here\","
                      + verse("Revelation 1:1\u20133", "The Revelation.", "The revelation.") + "}]"},
        {"corwent", R"({"Virgo":[{"fig":"Virgo","head":"","items":[["p","The *Virgin*.[^10]","23"],)"
                    R"(["v","a line of verse","23"],["p","Sirius and Deneb \u27e6pg 24\u27e7 here.[^2]","24"]],)"
                    R"("notes":{"10":"ten","2":"two"}},)"
                    R"({"fig":"Coma","head":"1. COMA (The Child).","items":[],"notes":{}}]})"},
        {"cycles", R"({"label":"arithmetic","frame":"J2000","horizon_years":6000,)"
                   R"("bodies":{"Sun":{"deg_per_day":0.9856,"period_days":365.26,"period_years":1.0},)"
                   R"("Venus":{"deg_per_day":1.6021},"Mars":{"deg_per_day":0.524},"Moon":{"deg_per_day":13.176}},)"
                   R"("pairs":{"Sun-Venus":{"synodic_days":583.9,"synodic_years":1.6,"conjunction_advance_deg":215.5,)"
                   R"("orbit_resonances":[{"fast_orbits":13,"slow_orbits":8,"conjunctions":5,"years":7.999,)"
                   R"("mismatch_days":-1.1,"mismatch_deg_of_slow":-1.08}],)"
                   R"("conjunction_returns":[{"N":5,"years":7.99,"residual_deg":-2.4,"tropical_residual_deg":-2.3}]},)"
                   R"("Moon-Sun":{"synodic_days":29.53,"synodic_years":0.08,"conjunction_advance_deg":null,)"
                   R"("orbit_resonances":[],"conjunction_returns":[]}},)"
                   R"("groups":{"Sun+Venus+Mars":{"size":3,"place":{"30":[8.0,20.1],"5":[32.0,4.1]},"shape":{"5":[8.0,1.2]}}}})"},
        {"twoCounts",
         R"({"_note":"counts","clock_fraction":0.748,"clock_note":"evening","clock_note_moments":"ninth hour",)"
         R"("dim_opacity":0.45,"moments":[{"key":"venus-jupiter-2bc","label":"17 Jun 2 BC","ymd":[-1,6,17],)"
         R"("note":"Venus and Jupiter","status":"computed"},)"
         R"({"key":"crucifixion-ad33","label":"3 Apr AD 33","ymd":[33,4,3],"clock_fraction":0.527,)"
         R"("note":"the crucifixion","status":"defended","view":{"hour":15,"place":"Jerusalem","lat":31.78,)"
         R"("lon":35.23,"subtitle":"the ninth hour"}}],)"
         R"("epochs":{"creation":{"label":"7 Oct 3761 BC","ymd":[-3760,10,7],"note":"Anno Mundi"},)"
         R"("seam":{"label":"the equinox on the seam","note":"from the stars"}},)"
         R"("words":{"first":"Promised","second":"Fulfilled","third":"Redeemed","turn":"The turn"},)"
         R"("poster_verse":{)" + verse("Genesis 2:1", "Thus the heavens.", "Thus the heavens.") + "}}"},
        {"feastVerses", "{\"passover\":[{\"role\":\"command\"," + verse("Genesis 1:1", "k", "b") + "},"
                        "{\"role\":\"alongside\"," + verse("Psalm 2:1", "k2", "b2") + "}],\"christmas\":[]}"},
        {"checks", R"([{"id":"rev12","title":"Revelation 12","ref":"Revelation 1:1","verdict":"Consistent",)"
                   R"("y":"2017","m":"9","d":"23","h":"17.9","place":"Jerusalem","mode":"lmt","az":"255",)"
                   R"("alt":"15","fov":"80","face":"","note":"the note"},)"
                   R"({"id":"hezekiah","title":"Hezekiah","ref":"Psalms 3:3","verdict":"Cannot be decided",)"
                   R"("y":"-688","m":"1","d":"11","h":"11.58","place":"Orlando, Florida","mode":"clock","az":"150",)"
                   R"("alt":"35","fov":"14","face":"Sun","note":"another note"}])"},
        {"seasons", "[{\"n\":1,\"month\":\"Nisan\",\"approx\":\"late March to April\",\"themes\":\"barley \u00b7 Passover\","
                    "\"line\":\"The barley ripens\",\"verse\":{" + verse("Genesis 1:2", "k", "b") + "},"
                    "\"scripture\":[\"Genesis 1:1-2\",\"Psalms 1:1\"],\"other\":[]}]"},
        {"todayOpeners", "[{" + verse("Psalm 1:1", "Blessed is the man.", "Blessed is the man.") + "},{"
                         + verse("Genesis 1:1", "In the beginning.", "In the beginning.") + "}]"},
        {"bible", bibleTable()},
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
    // Entries come out in the map's key order, not the order written in tables(). A key in changes
    // with no table of that name is ignored, and dropping every table gives "{}".
    auto t = tables();
    std::string out = "{";
    for (const auto& [key, value] : t) {
        std::optional<std::string> v = value;
        if (auto it = changes.find(key); it != changes.end()) v = it->second;
        if (!v) continue;
        // A comma goes before every entry but the first, which is known because out still holds
        // only the opening brace.
        if (out.size() > 1) out += ",";
        out += "\"" + key + "\":" + *v;
    }
    return out + "}";
}

} // namespace fixture
