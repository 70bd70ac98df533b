// The section "Sky at a Glance" (`mapsec`): the map surface `mapc` and its note `mapnote`.
// drawMap runs after every picture of every view; a press or drag on the map aims the camera
// (mapAim) through the view model.
#pragma once

#include "panels/map/map_painter.h"
#include "sky/frame.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>
#include <span>

class QLabel;

namespace caelora {

class Catalogue;
class Projection;
class Section;
class ViewModel;
struct StoryPaint;

class SkyMap : public QWidget {
    Q_OBJECT
public:
    SkyMap(const Catalogue& cat, ViewModel& vm, QLabel* note, QWidget* parent = nullptr);

    // The picture of the frame just painted. `vDate`: the star vectors of date it filled.
    void drawMap(const SkyFrame& fr, const Projection* proj, std::span<const double> vDate);
    // Turns the camera toward the ecliptic point under `pos` (widget coordinates).
    void mapAim(QPointF pos);

    // Hooks set by the installer: what the story asks (none: no story), whether the map may
    // draw (its section open, the panel shown), and what a press does first (a glide stops).
    std::function<StoryPaint()> story;
    std::function<bool()> shown;
    std::function<void()> pressed;

    const MapGeometry& geometry() const { return mapg_; }
    const EclTable& ecl() const { return ecl_; }
    const QImage& image() const { return image_; }
    bool canAim() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return w / 2; }
    QSize sizeHint() const override { return {300, 150}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    const Catalogue& cat_;
    ViewModel& vm_;
    QLabel* note_;
    EclTable ecl_;
    MapPainter painter_;
    QImage image_;  // the backing store: the displayed size times the scale
    MapGeometry mapg_;
    std::optional<SkyFrame> last_;  // the frame of the last drawing, which an aim uses
    bool pressed_ = false;
};

// Installs the map into "Sky at a Glance" and the drawing pass's map seam.
class SkyApp;
void installMap(SkyApp& app);

} // namespace caelora
