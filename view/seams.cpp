/*
 * Both registries are function-local statics, built on first call.
 */
#include "view/seams.h"

#include "view/diagram_view.h"

namespace caelora {

Seams& seams() {
    static Seams s;
    return s;
}

DiagramViews& diagramViews() {
    static DiagramViews v;
    return v;
}

} // namespace caelora
