// Private to the engine and its tests: the lunar series summed term by term with one sine
// per term, the reference the fast summation is tested against.
#pragma once

#include "moon.h"

namespace sky::detail {

MoonEcl moonEclipticReference(double T);

} // namespace sky::detail
