#include "panels/days/days_install.h"

#include "panels/days/days_panel.h"
#include "panels/days/my_days.h"
#include "panels/saved/saved_view.h"

#include "app/sky_app.h"
#include "view/seams.h"

namespace caelora {

namespace {
// The panel the seam serves; a later program (tests build several) takes it over.
DaysPanel* g_hudOwner = nullptr;
} // namespace

void installDays(SkyApp& app) {
    auto* days = new DaysPanel(app);
    app.services().provide(days);
    app.services().provide(&days->link());
    // The one owner of the date block's seam: every view's drawing pass ends here.
    g_hudOwner = days;
    seams().updateHud = [](const SkyFrame& fr) {
        if (g_hudOwner) g_hudOwner->updateHud(fr);
    };
    QObject::connect(days, &QObject::destroyed, [days] {
        if (g_hudOwner == days) g_hudOwner = nullptr;
    });
}

void connectDays(SkyApp& app) {
    DaysPanel& days = app.services().need<DaysPanel>("days");
    auto* my = new MyDays(app, days, app.services().find<SavedView>());
    app.services().provide(my);
}

} // namespace caelora
