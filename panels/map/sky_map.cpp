/*
 * Shows the ecliptic map in a side-panel section and turns presses on it into camera aims. The
 * drawing pass calls drawMap through the map seam after each picture. drawMap refreshes the
 * ecliptic table, builds a MapScene from the view model and the story state, and has MapPainter
 * paint into the backing image on the pool, keeping the returned geometry and the frame for later
 * aims. paintEvent only copies that image into a rounded clip, so nothing but a plain fill shows
 * before the first drawMap. Presses and drags call mapAim, which turns the last geometry back into
 * an azimuth and altitude for the view model.
 */
#include "panels/map/sky_map.h"

#include "app/panel_wheel.h"
#include "app/section.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/sky_view.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "panels/skies/skies_panel.h"
#include "view/pool.h"
#include "view/seams.h"
#include "view/sky_painter.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace caelora {

// The height follows the width through heightForWidth, which gives half the width, so the map
// stays twice as wide as tall; the minimum height keeps a narrow panel from flattening it.
SkyMap::SkyMap(const Catalogue& cat, ViewModel& vm, QLabel* note, QWidget* parent)
    : QWidget(parent), cat_(cat), vm_(vm), note_(note) {
    setObjectName("mapc");
    setAccessibleName(QStringLiteral("Map of the ecliptic band with the part of the sky you are looking at shaded"));
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    setMinimumHeight(60);
    // A wheel turn over the map while the panel is scrolled goes on to the panel.
    setProperty(PANEL_WHEEL_PROPERTY, true);
}

// A missing story hook counts as no story running, so aiming then depends only on the camera view.
bool SkyMap::canAim() const {
    const bool storyRuns = story && story().runs;
    return !storyRuns && vm_.state().proj == Proj::camera;
}

// Returns at once while the section or panel is hidden, leaving the image and last_ from the
// previous frame. Example: a widget 600 wide at uiScale 1.5 and pixel ratio 2 gives w = 400 layout
// units, scale = 3 and an image 1200 pixels wide, so the painter works in layout units at full
// device resolution.
void SkyMap::drawMap(const SkyFrame& fr, const Projection* proj, std::span<const double> vDate) {
    if (shown && !shown()) return;
    // Layout units: the TV layout's interface scale enlarges the map's text and lines with
    // the rest of the panel.
    const double k = vm_.wide().uiScale > 0 ? vm_.wide().uiScale : 1.0;
    const double w = width() / k, h = height() / k;
    if (w <= 0 || h <= 0) return;
    const double scale = devicePixelRatioF() * k;
    const QSize px(static_cast<int>(std::lround(width() * devicePixelRatioF())),
                   static_cast<int>(std::lround(height() * devicePixelRatioF())));
    // The image is reused while its pixel size holds, so a frame of the same size paints over the
    // previous one.
    if (image_.size() != px) image_ = QImage(px, QImage::Format_ARGB32_Premultiplied);
    image_.setDevicePixelRatio(scale);
    // The table is refreshed before the scene takes it by reference; last_ keeps this frame so a
    // later press aims against what was drawn.
    updateEcl(ecl_, cat_, vDate, fr);
    last_ = fr;

    // Figures are highlighted only while a story runs and is inside a chapter. The span views
    // st.chapterFigures, so st has to outlive the painting below.
    const StoryPaint st = story ? story() : StoryPaint{};
    const std::span<const std::string> current =
        st.runs && st.inChapter ? std::span<const std::string>(st.chapterFigures) : std::span<const std::string>();
    const ViewState& s = vm_.state();
    const MapScene scene{cat_, ecl_, fr, proj, s.proj, s.az, s.alt, current, w, h, scale};
    // The lambda captures the locals by reference, scene and its story span included, and stores
    // the painter's geometry in mapg_, whose seam mapAim reads.
    runOnPool([&] {
        QPainter p(&image_);
        mapg_ = painter_.paint(p, scene);
    });

    // Cursor and note follow canAim on every drawing, so they change as soon as a story starts or
    // the view leaves the camera.
    const bool aim = canAim();
    if (aim) setCursor(Qt::CrossCursor);
    else unsetCursor();
    if (note_) {
        const QString text = QString::fromUtf8(mapNote(s.proj, aim));
        // Set only when the text differs, so an unchanged note is not reset on every frame.
        if (note_->text() != text) note_->setText(text);
    }
    update();
}

// Positions become fractions of the widget size: (150, 75) on a 300 by 150 map gives (0.5, 0.5).
// The seam comes from the last painting, and the altitude is held to -5..90 here whatever
// mapAimTarget returns.
void SkyMap::mapAim(QPointF pos) {
    if (!canAim() || !last_) return;
    const double w = width(), h = height();
    if (w <= 0 || h <= 0) return;
    AimTarget t = mapAimTarget(pos.x() / w, pos.y() / h, mapg_.L0, *last_);
    t.alt = std::clamp(t.alt, -5.0, 90.0);
    vm_.setLook(t.az, t.alt);
    vm_.syncControls(false);
}

// The clip is inset half a pixel so the 1-pixel outline, stroked with clipping off, lands on the
// edge of the drawn image and is not cut.
void SkyMap::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF r(0, 0, width(), height());
    QPainterPath clip;
    clip.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipPath(clip);
    if (image_.isNull()) p.fillRect(r, QColor(0x06, 0x08, 0x0d));
    else p.drawImage(r, image_);
    p.setClipping(false);
    p.setPen(QPen(QColor(0x2b, 0x35, 0x52), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(clip);
}

// Only the left button aims. The pressed hook runs before the aim, then the press aims at once and
// arms dragging for mouseMoveEvent.
void SkyMap::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    if (pressed) pressed();
    pressed_ = true;
    mapAim(e->position());
    e->accept();
}

void SkyMap::mouseMoveEvent(QMouseEvent* e) {
    if (pressed_) mapAim(e->position());
    e->accept();
}

// Any button's release disarms dragging.
void SkyMap::mouseReleaseEvent(QMouseEvent* e) {
    pressed_ = false;
    e->accept();
}

// Puts the map and its note into the panel's map slot and registers the map as a service. Toggling
// mapsec marks the view model dirty, since drawMap draws nothing while the section is shut.
void installMap(SkyApp& app) {
    SidePanel& panel = app.panel();
    auto* note = new QLabel;
    note->setObjectName("mapnote");
    note->setWordWrap(true);
    note->setStyleSheet("color:#8f9ab8;font-size:11px;");
    auto* map = new SkyMap(app.catalogue(), app.vm(), note);
    panel.slot("map")->addWidget(map);
    panel.slot("map")->addWidget(note);
    app.services().provide(map);

    SkyView* sky = &app.sky();
    map->story = [sky]() { return sky->storyPaint ? sky->storyPaint() : StoryPaint{}; };
    Section* section = panel.section("mapsec");
    map->shown = [section, &panel]() {
        return section && section->isOpen() && !section->isHidden() && !panel.isHidden();
    };
    Services* services = &app.services();
    map->pressed = [services] {
        if (auto* skies = services->find<SkiesPanel>()) skies->cancelAim();
    };
    ViewModel* vm = &app.vm();
    // The map is the context object, so this connection ends when the map is destroyed.
    QObject::connect(&panel, &SidePanel::sectionToggled, map, [vm](const QString& id, bool) {
        if (id == QLatin1String("mapsec")) vm->markDirty();
    });
    // The seams outlive a program torn down in tests: the hook holds a guarded pointer.
    const QPointer<SkyMap> ref(map);
    seams().drawMap = [ref](const SkyFrame& fr, const Projection* proj, std::span<const double> vDate) {
        if (ref) ref->drawMap(fr, proj, vDate);
    };
}

} // namespace caelora
