// The side panel: a scrolling column of collapsible sections in their fixed order, with a
// named slot (an empty box) for each element. Features fill their slots by id, so a later
// section or row drops in without touching this file: panel.slot("timessec")->addWidget(w).
#pragma once

#include <QHash>
#include <QPointer>
#include <QScrollArea>

class QVBoxLayout;

namespace caelora {

class Section;

class SidePanel : public QScrollArea {
    Q_OBJECT
public:
    explicit SidePanel(QWidget* parent = nullptr);
    ~SidePanel() override;

    // The box of a slot or the body of a section; nullptr for an unknown id.
    // The slot named `id`. An unknown name is a wiring fault of the program: it throws,
    // naming the slot, instead of handing out a null layout.
    QVBoxLayout* slot(const QString& id) const;
    bool hasSlot(const QString& id) const { return slots_.contains(id); }
    Section* section(const QString& id) const { return sections_.value(id, nullptr); }
    QList<Section*> sections() const;

    // `w` takes `share` of the panel's visible height, never less than `minH`: a list that
    // shows more of itself in a taller window.
    void followHeight(QWidget* w, double share, int minH);

    // Scrolls the panel holding `w` so that `w` is in view once the layouts have settled (a
    // field given the keyboard, an answer just shown). Nothing for a widget outside a panel.
    static void reveal(QWidget* w);

signals:
    void sectionToggled(const QString& id, bool open);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void fitFollowers();
    QVBoxLayout* addSlot(QVBoxLayout* where, const QString& id);
    Section* addSection(QVBoxLayout* where, const QString& id, const QString& title, bool open);

    QHash<QString, QVBoxLayout*> slots_;
    QHash<QString, Section*> sections_;
    QList<Section*> order_;
    QMetaObject::Connection focusWatch_;
    struct Follower {
        QPointer<QWidget> w;
        double share;
        int minH;
    };
    QList<Follower> followers_;
};

} // namespace caelora
