// Painting on a thread of Qt's global pool while the calling thread waits. Qt's raster engine
// splits span fills across that pool when it paints from any other thread; from inside it, it
// does not, which on two cores is 2-4x faster.
#pragma once

#include <functional>

namespace caelora {

// Runs fn on a pool thread and waits; runs it here when this already is a pool thread (a
// nested call would wait on itself) or when every pool thread is busy elsewhere.
void runOnPool(const std::function<void()>& fn);

} // namespace caelora
