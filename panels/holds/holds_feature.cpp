/*
 * Builds the "What holds up?" card, opens it from marked elements and "holds" links, fills the
 * side panel's foot, and adds the checked scenes to the Skies panel. installHolds creates the
 * HoldsCard, whose constructor turns each parsed block into a styled label in the overlay's body
 * and filters every application event for clicks on marked widgets. installHolds then hooks the
 * overlay to the keys, registers the card as a service and builds the foot's link and two folded
 * notes. connectHolds finds the Skies panel among the services and appends one scene group made
 * from the catalogue's checks.
 */
#include "panels/holds/holds_feature.h"

#include "app/keys.h"
#include "app/main_window.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "panels/holds/holds_doc.h"
#include "panels/holds/overlay.h"
#include "panels/skies/skies_panel.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace caelora {

namespace {
constexpr const char* ORANGE = "#f08a5d";
constexpr const char* GOLD = "#f2c264";

// Gives an empty string when the resource cannot be opened, so its label shows nothing.
QString resourceText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// With links accessible but not opened externally, clicking an anchor only emits linkActivated;
// the foot's "holds" link relies on this.
QLabel* rich(const QString& html, const char* id = nullptr) {
    auto* l = new QLabel(html);
    if (id) l->setObjectName(id);
    l->setTextFormat(Qt::RichText);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    return l;
}

// A collapsible note of the foot: a flat toggle over its text.
QWidget* foldNote(const char* id, const QString& title, QLabel* text) {
    auto* box = new QWidget;
    box->setObjectName(id);
    auto* lay = new QVBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* head = new QToolButton;
    head->setObjectName(QString(id) + "head");
    head->setText("▸ " + title);
    head->setCheckable(true);
    head->setAutoRaise(true);
    head->setStyleSheet("QToolButton{color:#c8d0e8;font-weight:600;}");
    // The text starts hidden, so each note opens folded; the toggle's arrow then follows the check
    // state.
    text->setVisible(false);
    text->setStyleSheet("color:#9aa6c6;font-size:11px;");
    lay->addWidget(head);
    lay->addWidget(text);
    QObject::connect(head, &QToolButton::toggled, text, [head, text, title](bool on) {
        text->setVisible(on);
        head->setText((on ? "▾ " : "▸ ") + title);
    });
    return box;
}
} // namespace

void markHolds(QWidget* w) { w->setProperty(HOLDS_MARKER, true); }

HoldsCard::HoldsCard(QWidget* window) : QObject(window) {
    // The dim is near-black at 0.78 opacity (0.78 * 255 truncates to 198), the card is at most 680
    // px wide, and its top sits at 6% of the window's height.
    overlay_ = new Overlay(window, "holds", QColor(5, 7, 13, static_cast<int>(0.78 * 255)), 680, 0.06);
    overlay_->closeButton()->setObjectName("holdsx");
    QVBoxLayout* body = overlay_->body();
    for (const HoldsBlock& b : parseHoldsDoc(builtinHoldsDoc())) {
        switch (b.kind) {
        case HoldsBlock::Heading: {
            auto* h = rich(b.html, "holdsh");
            h->setStyleSheet("font-size:22px;font-weight:600;color:#e8ecf8;");
            body->addWidget(h);
            break;
        }
        case HoldsBlock::Paragraph: body->addWidget(rich(b.html)); break;
        case HoldsBlock::Highlight: {
            auto* box = new QWidget;
            box->setObjectName("holdsshort");
            box->setAttribute(Qt::WA_StyledBackground);
            box->setStyleSheet(QString("#holdsshort{border-left:3px solid %1;}").arg(GOLD));
            auto* lay = new QVBoxLayout(box);
            lay->setContentsMargins(12, 2, 0, 2);
            auto* l = rich(b.html);
            l->setStyleSheet("color:#e8ecf8;");
            lay->addWidget(l);
            body->addWidget(box);
            break;
        }
        case HoldsBlock::ListHeading: {
            auto* l = rich(b.html.toUpper());
            l->setStyleSheet(QString("color:%1;font-size:12px;letter-spacing:1px;font-weight:600;margin-top:8px;").arg(ORANGE));
            body->addWidget(l);
            break;
        }
        case HoldsBlock::Item: body->addWidget(rich("•&nbsp;" + b.html)); break;
        }
    }
    // The stretch keeps a short document at the top of the scroll area instead of spreading its
    // rows.
    body->addStretch(1);
    // Filtering on the application sees mouse events for every widget, so a marked element
    // anywhere in the program opens the card.
    qApp->installEventFilter(this);
}

void HoldsCard::open() {
    // The backdrop: one downscaled grab of the window, blurred once per opening.
    QWidget* w = overlay_->parentWidget();
    // No new grab while the card is already open, so reopening keeps its backdrop; a hidden window
    // is not grabbed.
    if (w->isVisible() && !overlay_->isOpen())
        overlay_->setBackdrop(blurredGrab(w, 6));
    overlay_->open();
}

bool HoldsCard::eventFilter(QObject* obj, QEvent* ev) {
    if (ev->type() != QEvent::MouseButtonPress && ev->type() != QEvent::MouseButtonRelease) return false;
    if (!obj->isWidgetType()) return false;
    // Walks from the clicked widget up through its parents, and the first marked one wins. For
    // example, a press on a label inside a marked button reaches the button and is consumed.
    // Reaching the overlay stops the walk, so clicks inside the open card never reopen it.
    for (auto* w = static_cast<QWidget*>(obj); w; w = w->parentWidget()) {
        if (w->property(HOLDS_MARKER).toBool()) {
            // The marked element's own action is suppressed: the press and release go no further.
            if (ev->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(ev)->button() == Qt::LeftButton)
                open();
            return true;
        }
        if (w == overlay_) return false;
    }
    return false;
}

void installHolds(SkyApp& app) {
    auto* card = new HoldsCard(&app.window());
    card->setObjectName("holdscard");
    card->overlay()->joinKeys(app.keys(), order::overlay - 2);
    card->overlay()->setRise(8, 280);
    // Asked at each opening, so a change to the reduce-motion setting takes effect at the next
    // open.
    card->overlay()->reduceMotion = [&app] { return app.vm().wide().reduceMotion; };
    app.services().provide(card);

    // The foot: the main link, how it works, the controls, and the two notes.
    QVBoxLayout* foot = app.panel().slot("foot");
    auto* footBox = new QWidget;
    footBox->setObjectName("foot");
    auto* lay = new QVBoxLayout(footBox);
    lay->setContentsMargins(0, 8, 0, 0);
    auto* main = rich(resourceText(":/content/foot/foot.txt"), "foottext");
    main->setStyleSheet("color:#9aa6c6;font-size:12px;");
    QObject::connect(main, &QLabel::linkActivated, card, [card](const QString& link) {
        if (link == "holds") card->open();
    });
    lay->addWidget(main);
    const QString accuracy =
        resourceText(":/content/foot/accuracy.txt").replace("{stars}", QLocale(QLocale::English).toString(app.catalogue().starCount));
    lay->addWidget(foldNote("accuracy", "Accuracy and sources", rich(accuracy, "accuracytext")));
    const std::string_view credits = creditsText();
    auto* creditsLabel = new QLabel;
    creditsLabel->setObjectName("creditstext");
    creditsLabel->setWordWrap(true);
    // The credits are Markdown, unlike the foot's other labels, which are rich text.
    creditsLabel->setTextFormat(Qt::MarkdownText);
    creditsLabel->setText(QString::fromUtf8(credits.data(), static_cast<qsizetype>(credits.size())));
    lay->addWidget(foldNote("creditsnote", "Credits and licences", creditsLabel));
    foot->addWidget(footBox);
}

void connectHolds(SkyApp& app) {
    // The checked scenes, after the built-in groups.
    auto* skies = app.services().find<SkiesPanel>();
    const Catalogue& cat = app.catalogue();
    // With no Skies panel or no checks, no group is added.
    if (!skies || cat.checks.empty()) return;
    SceneGroup g;
    g.label = "What the text says about the sky: checked";
    g.showStatus = true;
    for (const CheckScene& c : cat.checks) {
        Scene s;
        s.t = c.title;
        s.ref = c.ref;
        s.status = c.verdict;
        s.y = c.year;
        s.m = c.month;
        s.d = c.day;
        s.h = c.hours;
        s.place = c.place;
        // Checks on the zone clock use clock mode; any other clock is taken as local mean time.
        s.mode = c.clock == CheckClock::ZoneClock ? TzMode::clock : TzMode::lmt;
        // Every checked scene opens in the camera projection, aimed by its azimuth and altitude
        // with its field of view.
        s.proj = Proj::camera;
        s.az = c.azDeg;
        s.alt = c.altDeg;
        s.fov = c.fovDeg;
        s.face = c.face;
        s.note = c.note;
        g.items.push_back(std::move(s));
    }
    skies->addSceneGroup(std::move(g));
}

} // namespace caelora
