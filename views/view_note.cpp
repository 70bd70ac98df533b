/*
 * Wraps the side panel's note label: set writes only changed text, text reads it back, and findIn
 * returns the first QLabel in the slot "viewnote". A deleted label makes set do nothing and text
 * return empty.
 */
#include "views/view_note.h"

#include "app/side_panel.h"

#include <QLabel>
#include <QLayout>

namespace caelora {

ViewNote::ViewNote(QLabel* label, QObject* parent) : QObject(parent), label_(label) {}

void ViewNote::set(const QString& t) {
    if (label_ && label_->text() != t) label_->setText(t);
}

QString ViewNote::text() const { return label_ ? label_->text() : QString(); }

QLabel* ViewNote::findIn(const SidePanel& panel) {
    if (!panel.hasSlot(QStringLiteral("viewnote"))) return nullptr;
    QLayout* box = panel.slot(QStringLiteral("viewnote"));
    for (int i = 0; i < box->count(); ++i)
        if (auto* l = qobject_cast<QLabel*>(box->itemAt(i)->widget())) return l;
    return nullptr;
}

} // namespace caelora
