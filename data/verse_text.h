// A verse as the catalogue's text tables carry it: its reference and its text in both
// translations. Shown in the chosen translation everywhere (the Berean by default).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace caelora {

enum class Translation { Bsb, Kjv };

// "bsb" / "kjv": the key stored in "velmora.trans" and used for the packed texts.
constexpr std::string_view translationKey(Translation t) {
    return t == Translation::Kjv ? "kjv" : "bsb";
}

// TRANSNAME: "Berean Standard Bible" / "King James Version".
constexpr std::string_view translationName(Translation t) {
    return t == Translation::Kjv ? "King James Version" : "Berean Standard Bible";
}

constexpr std::optional<Translation> translationFromKey(std::string_view key) {
    if (key == "bsb") return Translation::Bsb;
    if (key == "kjv") return Translation::Kjv;
    return std::nullopt;
}

struct VerseText {
    std::string ref;  // "Psalms 19:1-4"; opened with parseRef
    std::string kjv;  // stored as `text`: the King James Version
    std::string bsb;  // the Berean Standard Bible

    // vtext before escaping: the text in translation t.
    const std::string& in(Translation t) const { return t == Translation::Kjv ? kjv : bsb; }
};

} // namespace caelora
