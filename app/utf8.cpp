#include "app/utf8.h"

namespace caelora {

Utf8Step utf8Step(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return {1, true};
    std::size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the first continuation byte
    if (c >= 0xC2 && c <= 0xDF) need = 1;
    else if (c == 0xE0) need = 2, lo = 0xA0;
    else if (c == 0xED) need = 2, hi = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF) need = 2;
    else if (c == 0xF0) need = 3, lo = 0x90;
    else if (c == 0xF4) need = 3, hi = 0x8F;
    else if (c >= 0xF1 && c <= 0xF3) need = 3;
    else return {1, false};  // a continuation byte, C0, C1 or F5..FF: never a first byte
    std::size_t len = 1;
    for (std::size_t k = 0; k < need; ++k) {
        if (i + len >= s.size()) break;  // cut short by the end of the text
        const unsigned char cc = b(i + len);
        if (cc < (k == 0 ? lo : 0x80) || cc > (k == 0 ? hi : 0xBF)) break;
        ++len;
    }
    return {len, len == need + 1};
}

} // namespace caelora
