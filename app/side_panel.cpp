#include "app/side_panel.h"

#include "app/panel_wheel.h"
#include "app/section.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace caelora {

namespace {
// The column of the panel. QScrollArea sizes its widget from the height the widget needs for
// its width only when the area itself is asked to lay out; a section opening, a note rewrapping
// or a font change only tell the column. Without this the column kept a stale height and
// squeezed its rows to slivers.
class Column : public QWidget {
public:
    explicit Column(QScrollArea* area) : area_(area) {}

protected:
    bool event(QEvent* e) override {
        const bool done = QWidget::event(e);
        if (e->type() == QEvent::LayoutRequest) {
            QEvent relayout(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(area_, &relayout);
        }
        return done;
    }

private:
    QScrollArea* area_;
};

// Rows of the sections, top to bottom, each a slot its feature fills.
struct SlotSpec {
    const char* section;
    const char* slot;
};
constexpr SlotSpec SECTION_SLOTS[] = {
    {"mapsec", "map"},
    {"placesec", "placesearch"}, {"placesec", "placefields"},
    {"datesec", "datefields"},
    {"waysec", "proj"}, {"waysec", "wheelrows"}, {"waysec", "viewnote"}, {"waysec", "tvmode"},
    {"waysec", "night"}, {"waysec", "trans"}, {"waysec", "face"}, {"waysec", "fov"}, {"waysec", "lim"},
    {"showsec", "chips"}, {"showsec", "music"},
};

struct SectionSpec {
    const char* id;
    const char* title;
    bool open;
};
} // namespace

SidePanel::SidePanel(QWidget* parent) : QScrollArea(parent) {
    setObjectName("panel");
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    new PanelWheel(this);  // a wheel turn over a list scrolls the panel, it never changes the list
    auto* column = new Column(this);
    column->setObjectName("panelcolumn");
    auto* lay = new QVBoxLayout(column);
    lay->setContentsMargins(12, 12, 12, 12);
    lay->setSpacing(8);

    addSlot(lay, "sheetx");
    addSlot(lay, "brand");
    addSlot(lay, "calmbar");
    addSlot(lay, "storybar");
    addSlot(lay, "quickbar");
    addSlot(lay, "here");

    auto sectionsAt = [&](std::initializer_list<SectionSpec> specs) {
        for (const auto& s : specs) {
            Section* sec = addSection(lay, s.id, QString::fromUtf8(s.title), s.open);
            for (const auto& ss : SECTION_SLOTS)
                if (QLatin1String(ss.section) == QLatin1String(s.id)) addSlot(sec->body(), ss.slot);
        }
    };
    sectionsAt({{"mapsec", "Sky at a Glance", true}});
    addSlot(lay, "hud");
    sectionsAt({{"timecodesec", "Numbered Days", false},
                {"storysec", "My Days", false},
                {"timessec", "Appointed times", false},
                {"eclipsesec", "Eclipses", false},
                {"jumpsec", "Skies to Visit", false},
                {"placesec", "Any Place", false},
                {"datesec", "Any Time", false},
                {"waysec", "Ways of Looking", false},
                {"showsec", "What to Show", false}});
    addSlot(lay, "buttons");
    addSlot(lay, "support");
    addSlot(lay, "foot");
    addSlot(lay, "stamp");
    lay->addStretch(1);
    setWidget(column);

    // The keyboard never goes to a field out of sight (Ctrl+F, Tab): the panel scrolls to it.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isVisible() && widget()->isAncestorOf(now)) reveal(now);
    });
}

void SidePanel::followHeight(QWidget* w, double share, int minH) {
    followers_.push_back({w, share, minH});
    fitFollowers();
}

void SidePanel::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    fitFollowers();
}

void SidePanel::fitFollowers() {
    const int visible = viewport()->height();
    for (const Follower& f : followers_)
        if (f.w) f.w->setFixedHeight(std::max(f.minH, static_cast<int>(visible * f.share)));
}

// The focus moves as the window's widgets are torn down; this panel stops watching first.
SidePanel::~SidePanel() { disconnect(focusWatch_); }

void SidePanel::reveal(QWidget* w) {
    // The scroll area nearest the widget must be a panel: a row of a list that scrolls inside
    // the panel is that list's to show.
    QAbstractScrollArea* area = nullptr;
    for (QWidget* p = w ? w->parentWidget() : nullptr; p && !area; p = p->parentWidget())
        area = qobject_cast<QAbstractScrollArea*>(p);
    auto* panel = qobject_cast<SidePanel*>(area);
    if (!panel) return;
    // A widget just shown has no place yet: the layouts run first, from the posted requests.
    QTimer::singleShot(0, panel, [panel, target = QPointer<QWidget>(w)] {
        if (!target || !target->isVisible()) return;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        panel->ensureWidgetVisible(target, 0, 12);
    });
}

QVBoxLayout* SidePanel::addSlot(QVBoxLayout* where, const QString& id) {
    auto* box = new QWidget;
    box->setObjectName("slot_" + id);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    where->addWidget(box);
    slots_.insert(id, l);
    return l;
}

Section* SidePanel::addSection(QVBoxLayout* where, const QString& id, const QString& title, bool open) {
    auto* sec = new Section(id, title, open);
    where->addWidget(sec);
    sections_.insert(id, sec);
    slots_.insert(id, sec->body());
    order_.push_back(sec);
    connect(sec, &Section::toggled, this, [this, id](bool on) { emit sectionToggled(id, on); });
    return sec;
}

QList<Section*> SidePanel::sections() const { return order_; }

QVBoxLayout* SidePanel::slot(const QString& id) const {
    QVBoxLayout* l = slots_.value(id, nullptr);
    if (!l) throw std::logic_error("the side panel has no slot \"" + id.toStdString() + "\"");
    return l;
}

} // namespace caelora
