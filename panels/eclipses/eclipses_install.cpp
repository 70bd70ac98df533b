// The Eclipses feature in the program: the section in the side panel, the card over the sky,
// the glide of Skies to Visit for its jumps, and the card's place in the Escape chain.
#include "panels/eclipses/eclipse_card.h"
#include "panels/eclipses/eclipses_panel.h"

#include "app/keys.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/sky_view.h"
#include "panels/skies/skies_panel.h"

#include <QVBoxLayout>

namespace caelora {

void installEclipses(SkyApp& app) {
    auto* card = new EclipseCard(&app.sky());
    Services& services = app.services();
    auto glide = [&services](const std::function<void()>& jump) {
        if (auto* skies = services.find<SkiesPanel>()) skies->glide(jump);
        else jump();
    };
    auto* panel = new EclipsesPanel(app.vm(), *card, glide);
    app.panel().slot("eclipsesec")->addWidget(panel);
    services.provide(panel);
    services.provide(card);
    app.keys().escape.add(order::card, [card] { return card->dismiss(); });
}

} // namespace caelora
