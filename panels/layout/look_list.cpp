/*
 * Fills the Look list with a resting entry followed by one entry per LOOK_CHOICES item. Picking
 * any entry but the first turns the view toward a target worked out by lookTarget from the current
 * frame, through the glide when one is given. The list then returns to the resting entry, so the
 * same choice can be picked again.
 */
#include "panels/layout/look_list.h"

#include "data/catalogue.h"
#include "app/sky_view.h"
#include "app/view_model.h"

#include <QComboBox>

#include <algorithm>

namespace caelora {

// The sun and the moon are clamped to 0–85 degrees, so a body below the horizon gives a look at
// the horizon (sun at -12 gives 0). Up keeps the current azimuth.
LookTarget lookTarget(const LookChoice& c, const ViewState& s, const SkyFrame& fr, const Facing& orion) {
    switch (c.kind) {
    case LookKind::compass: return {c.az, s.proj == Proj::camera ? 40.0 : 35.0};
    case LookKind::orion: return {orion.az, orion.alt};
    case LookKind::sun: {
        const BodyRec& b = fr.bodies[sky::Body::Sun];
        return {b.az, std::clamp(b.alt, 0.0, 85.0)};
    }
    case LookKind::moon: {
        const BodyRec& b = fr.bodies[sky::Body::Moon];
        return {b.az, std::clamp(b.alt, 0.0, 85.0)};
    }
    case LookKind::up: return {s.az, 90};
    }
    // The current look is kept when a kind is not matched above.
    return {s.az, s.alt};
}

LookList::LookList(QComboBox* list, ViewModel& vm, const Catalogue& cat, SkyView& sky,
                   std::function<void(std::function<void()>)> glide, QObject* parent)
    : QObject(parent), list_(list), vm_(vm), cat_(cat), sky_(sky), glide_(std::move(glide)) {
    list_->setObjectName("face");
    list_->addItem(LOOK_REST);
    for (const LookChoice& c : LOOK_CHOICES) list_->addItem(QString::fromUtf8(c.label.data(), c.label.size()));
    // Entry 0 is the resting entry and does nothing; i - 1 indexes LOOK_CHOICES.
    connect(list_, &QComboBox::activated, this, [this](int i) {
        if (i > 0) choose(static_cast<std::size_t>(i - 1));
    });
}

void LookList::choose(std::size_t i) {
    if (i < LOOK_CHOICES.size()) {
        const LookChoice c = LOOK_CHOICES[i];
        // The frame is read inside turn, so the target is worked out when the glide runs it.
        auto turn = [this, c] {
            const CurrentFrame& now = sky_.currentFrame();
            Facing orion{vm_.state().az, vm_.state().alt};
            // Without Orion in the catalogue, the target stays the current look.
            if (c.kind == LookKind::orion && cat_.orion) orion = faceOrion(now.buffers.hor, cat_.orion->idx);
            const LookTarget t = lookTarget(c, vm_.state(), now.frame, orion);
            vm_.setLook(t.az, t.alt);
        };
        if (glide_) glide_(turn);
        else turn();
    }
    // The list goes back to the resting entry even for an out-of-range choice.
    list_->setCurrentIndex(0);
}

} // namespace caelora
