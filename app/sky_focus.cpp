/*
 * Gives keyboard focus back to the sky widget whenever a combo box that takes no typing is
 * activated. watchLists can run again safely, since each box it connects is tagged and skipped
 * later.
 */
#include "app/sky_focus.h"

#include <QComboBox>
#include <QWidget>

namespace caelora {

SkyFocus::SkyFocus(QWidget* sky, QObject* parent) : QObject(parent), sky_(sky) {}

void SkyFocus::handBack() {
    if (sky_) sky_->setFocus(Qt::OtherFocusReason);
}

void SkyFocus::watchLists(QWidget* root) {
    for (QComboBox* box : root->findChildren<QComboBox*>()) {
        if (box->isEditable() || box->property("skyFocusWatched").toBool()) continue;
        box->setProperty("skyFocusWatched", true);
        connect(box, &QComboBox::activated, this, &SkyFocus::handBack);
    }
}

} // namespace caelora
