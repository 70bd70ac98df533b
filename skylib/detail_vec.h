// Private to the engine: the ecliptic-to-equator turn with its sine and cosine given, so that
// a caller turning many vectors by one fixed obliquity takes them once. Bit for bit what
// eclToEq computes.
#pragma once

#include "types.h"

#include <cmath>

namespace sky::detail {

inline Vec3 eclToEqCS(const Vec3& v, double cosEps, double sinEps) {
    return {v.x, v.y * cosEps - v.z * sinEps, v.y * sinEps + v.z * cosEps};
}

inline Vec3 normalised(const Vec3& v) {
    const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / len, v.y / len, v.z / len};
}

inline double length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

} // namespace sky::detail
