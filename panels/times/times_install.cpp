/*
 * Wires the appointed-times feature into the app in two stages. installTimes creates a holder
 * parented to the app. The holder keeps the jumps, the section panel, the season card and the
 * callbacks for the calendar lines. installTimes also restores and stores the month rule,
 * registers the lines, jumps, panel and card as services, and adds an Escape handler for the card.
 * connectTimes, run afterwards, looks the jumps and panel up again. If a note card exists it
 * routes jump cards to it. If the Skies panel exists it routes every jump through that panel's
 * glide and adds the anchors' rows.
 */
#include "panels/times/times_install.h"

#include "app/calm_store.h"
#include "app/keys.h"
#include "app/note_card.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/sky_view.h"
#include "app/view_model.h"
#include "panels/skies/skies_panel.h"
#include "panels/times/calendar_jumps.h"
#include "panels/times/season_card.h"
#include "panels/times/times_panel.h"
#include "skylib/biblical.h"
#include "skylib/calendar.h"

#include <QVBoxLayout>

namespace caelora {

namespace {

// Where the season card opens when asked without its line: below the date block's corner.
constexpr QPoint SEASON_CARD_HOME{SeasonCard::MARGIN, 120};
constexpr const char* MONTH_RULE_KEY = "mrule";  // stored as "velmora.mrule"

// Keeps only ref, t, status and note of the calendar card.
SceneCard sceneCardOf(const CalendarCard& c) { return SceneCard{c.ref, c.t, c.status, c.note}; }

// What the feature keeps for the program's lifetime.
struct TimesFeature : QObject {
    // The jumps are parented to this holder and the holder to the app, so both last as long as the
    // app.
    CalendarJumps* jumps = nullptr;
    TimesPanel* panel = nullptr;
    SeasonCard* card = nullptr;
    CalendarLines lines;
};

} // namespace

void installTimes(SkyApp& app) {
    auto* f = new TimesFeature;
    f->setParent(&app);
    f->setObjectName("timesfeature");
    f->jumps = new CalendarJumps(app.vm(), app.catalogue(), app.boundary(), f);
    f->panel = new TimesPanel(app.vm(), app.catalogue(), app.services().need<VerseLinks>("Appointed times"), *f->jumps);
    app.panel().slot("timessec")->addWidget(f->panel);
    // The month rule the user chose last time; an unknown stored value leaves "observed".
    CalmStore& store = app.store();
    // The rule is applied only when a value is stored and monthRuleNamed knows it.
    if (const auto rule = store.get(MONTH_RULE_KEY)) 
        if (const auto r = sky::monthRuleNamed(*rule)) app.vm().setMonthRule(*r);
    // Stores the rule's name on each ruleChosen, which the panel emits only for the user's picks,
    // not for its own realignments.
    QObject::connect(f->panel, &TimesPanel::ruleChosen, f,
                     [&store](const QString& rule) { store.set(MONTH_RULE_KEY, rule.toStdString()); });
    // Height following applies only when the panel has its uplist child.
    if (auto* list = f->panel->findChild<QWidget*>("uplist")) app.panel().followHeight(list, 0.5, 220);
    f->card = new SeasonCard(&app.sky());

    // The panel's export failures are told beside its button (upicsnote), not at the panel's top.

    TimesPanel* panel = f->panel;
    SeasonCard* card = f->card;
    ViewModel& vm = app.vm();
    // The lines call into the panel directly; panel and card are captured as pointers and vm by
    // reference.
    f->lines.hebrewLine = [panel] { return panel->hebrewLine(); };
    f->lines.seasonLine = [panel] { return panel->seasonLine(); };
    f->lines.seasonOf = [panel](double jd, double lat, double lon, bool* bySun) {
        return panel->seasonOf(jd, lat, lon, bySun);
    };
    // Picks the season row for the view's moment and place and fills the card at SEASON_CARD_HOME,
    // then toggles the pin: a second call unpins and hides it, and a moment with no row opens
    // nothing.
    f->lines.openSeasonCard = [panel, card, &vm] {
        bool bySun = false;
        const ViewState& s = vm.state();
        const SeasonRow* row = panel->seasonOf(s.jdUT, s.lat, s.lon, &bySun);
        if (!row) return;
        card->setSeason(*row, QString::fromStdString(seasonClosing(bySun, s.monthRule, s.lat, s.lon)));
        card->placeBelow(SEASON_CARD_HOME);
        card->togglePin();
    };
    app.services().provide(&f->lines);
    app.services().provide(f->jumps);
    app.services().provide(f->panel);
    app.services().provide(f->card);
    // Escape is consumed only when the card is visible and dismiss reports that it was shown.
    app.keys().escape.add(order::card, [card] { return card->isVisible() && card->dismiss(); });
}

void connectTimes(SkyApp& app) {
    auto& jumps = app.services().need<CalendarJumps>("Appointed times");
    auto& panel = app.services().need<TimesPanel>("Appointed times");
    // Without a note card, showCard stays unset and the jumps open no card.
    if (auto* note = app.services().find<NoteCard>())
        jumps.showCard = [note](const CalendarCard& c) { note->showCard(sceneCardOf(c)); };
    auto* skies = app.services().find<SkiesPanel>();
    // Without Skies there is no glide and no anchors' group; the jumps then run directly.
    if (!skies) return;
    panel.runJump = [skies](std::function<void()> jump) { skies->glide(jump); };
    std::vector<AnchorRow> rows;
    // One row per ANCHORS entry. Its subtitle is "ref · place", or just the place when ref is
    // empty, and its year comes from fmtYear.
    for (const Anchor& a : ANCHORS) {
        const QString place = QString::fromUtf8(a.place.data(), static_cast<qsizetype>(a.place.size()));
        const QString sub =
            a.ref.empty() ? place : QString::fromUtf8(a.ref.data(), static_cast<qsizetype>(a.ref.size())) + " · " + place;
        // The jump lambda captures the ANCHORS entry itself by reference, not a copy.
        rows.push_back({QString::fromUtf8(a.t.data(), static_cast<qsizetype>(a.t.size())), sub,
                        QString::fromStdString(sky::fmtYear(a.y)), [&jumps, &a] { jumps.jumpToAnchor(a); }});
    }
    skies->addAnchorGroup(QString::fromUtf8(ANCHOR_GROUP.data(), static_cast<qsizetype>(ANCHOR_GROUP.size())),
                          std::move(rows));
}

} // namespace caelora
