#include "view/seams.h"

namespace caelora {

Seams& seams() {
    static Seams s;
    return s;
}

} // namespace caelora
