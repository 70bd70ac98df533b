// The side panel: a scrolling column of collapsible sections in their fixed order, with a
// named slot (an empty box) for each element. Features fill their slots by id, so a later
// section or row drops in without touching this file: panel.slot("timessec")->addWidget(w).
#pragma once

#include <QHash>
#include <QScrollArea>

class QVBoxLayout;

namespace caelora {

class Section;

class SidePanel : public QScrollArea {
    Q_OBJECT
public:
    explicit SidePanel(QWidget* parent = nullptr);

    // The box of a slot or the body of a section; nullptr for an unknown id.
    // The slot named `id`. An unknown name is a wiring fault of the program: it throws,
    // naming the slot, instead of handing out a null layout.
    QVBoxLayout* slot(const QString& id) const;
    bool hasSlot(const QString& id) const { return slots_.contains(id); }
    Section* section(const QString& id) const { return sections_.value(id, nullptr); }
    QList<Section*> sections() const;

signals:
    void sectionToggled(const QString& id, bool open);

private:
    QVBoxLayout* addSlot(QVBoxLayout* where, const QString& id);
    Section* addSection(QVBoxLayout* where, const QString& id, const QString& title, bool open);

    QHash<QString, QVBoxLayout*> slots_;
    QHash<QString, Section*> sections_;
    QList<Section*> order_;
};

} // namespace caelora
