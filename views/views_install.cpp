#include "views/views_install.h"

#include "app/sky_app.h"
#include "app/view_model.h"
#include "view/diagram_view.h"
#include "views/orbit_view.h"
#include "views/ring_view.h"
#include "views/view_note.h"

#include <QPointer>

#include <memory>

namespace caelora {

void installViews(SkyApp& app) {
    auto* note = new ViewNote(ViewNote::findIn(app.panel()), &app);
    app.services().provide<ViewNote>(note);
    // The registry outlives a program torn down in tests: the views hold guarded pointers.
    const QPointer<ViewNote> noteRef(note);
    const auto setNote = [noteRef](const QString& t) {
        if (noteRef) noteRef->set(t);
    };
    const QPointer<ViewModel> vm(&app.vm());
    const auto setTurn = [vm](double deg) {
        if (vm) vm->setRingTurn(deg);
    };
    diagramViews().add(Proj::orbit, std::make_unique<OrbitView>(setNote));
    diagramViews().add(Proj::ring, std::make_unique<RingView>(setTurn, setNote));

    // The note follows the way of looking and the wedge as soon as they change, not only at
    // the next picture: the panel is then laid out with its text in place.
    ViewModel& model = app.vm();
    QObject::connect(&model, &ViewModel::syncRequested, note, [note, &model](bool) {
        if (model.state().proj == Proj::orbit) note->set(OrbitView::note(model.layers().facing));
        else if (model.state().proj == Proj::ring) note->set(RingView::note(model.layers().facing));
    });
}

} // namespace caelora
