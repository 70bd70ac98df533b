// The Ring view: the band of the twelve signs as a ring tilted 30° around the Earth, its near
// side at the bottom. It starts facing the midnight sky (the longitude opposite the Sun) and
// turns by dragging. Drawn back half first, then the Earth with its tilted axis and the
// observer's place, then the near half and the facing wedge.
#pragma once

#include "sky/ecliptic.h"
#include "view/diagram_view.h"
#include "views/view_names.h"
#include "view/primitives.h"

#include <QPointF>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace caelora {

struct RingModel {
    double sunLon = 0;
    double turn = 0;    // ringTurn the model was made with
    double F = 0;       // the longitude at the front: λ☉ + 180 + ringTurn
    struct Sign {
        QString label;  // "1 VIRGO"
        double lon = 0;
        bool front = false;
        std::vector<std::array<EclPoint, 2>> segs;
        struct Star {
            EclPoint at;
            double mag = 0;
        };
        std::vector<Star> stars;
    };
    std::vector<Sign> signs;                 // story order, signs with a figure only
    static constexpr int kQuads = 180;       // 2° steps of the band
    enum Shade : std::uint8_t { even, odd, seam };
    std::array<Shade, kQuads> shade{};       // of the quad from 2q to 2q + 2
    std::optional<double> leoLon, virgoLon;  // the seam's ends
    EclPoint you;                            // the zenith
    bool wedge = false;
    bool dome = false;
    std::vector<EclPoint> fan;               // headings az - half ... az + half at the altitude
    EclPoint faced;
    QString facing;                          // "You face: north-east, high"
    QString note;
    // Every name, placed for the scene's view box; drawn with the far half, the Earth, the
    // near half or the wedge.
    enum NameLayer { backNames, earthNames, frontNames, wedgeNames };
    std::vector<PlacedName> names;
};

// The Ring's geometry in layout pixels.
struct RingGeometry {
    static constexpr double kBandHalf = 10;  // BW, degrees of latitude
    static constexpr double kTilt = 30;      // degrees
    static constexpr double kMinRadius = 20;

    double cx = 0, cy = 0, R = 0, RE = 0, F = 0;

    RingGeometry(const ViewBox& vb, double front);
    struct Placed {
        QPointF at;
        double depth = 0;  // > 0 on the near half
    };
    // A direction of ecliptic longitude and latitude on a sphere of radius r about the centre.
    Placed place(double lon, double lat, double r) const;
    Placed place(double lon, double lat) const { return place(lon, lat, R); }
    bool tooSmall() const { return !(R >= kMinRadius); }
};

class RingView : public DiagramView {
public:
    // `setTurn` changes ringTurn (the view model's operation); `setNote` receives the note.
    explicit RingView(std::function<void(double)> setTurn = {},
                      std::function<void(const QString&)> setNote = {});

    std::any prepare(const DiagramScene& scene) override;
    void paint(QPainter& p, const DiagramScene& scene) const override;

    // Dragging turns the ring: half a degree per pixel, the ring following the pointer.
    PointerUse press(QPointF pos) override;
    PointerUse move(QPointF pos) override;
    void release(QPointF pos) override;

    static RingModel model(const DiagramScene& scene, EclTable& ecl);
    // The names of the model in the scene's view box, by rank, none over another.
    static std::vector<PlacedName> placeNames(const RingModel& m, const DiagramScene& scene, LabelPlacer& placer);
    // The view note, with or without the facing wedge's clause.
    static QString note(bool wedge);

private:
    std::function<void(double)> setTurn_;
    std::function<void(const QString&)> setNote_;
    EclTable ecl_;               // GUI thread: refreshed by each prepare
    LabelPlacer placer_;         // GUI thread
    double shownTurn_ = 0;       // ringTurn of the last prepared picture
    std::optional<std::pair<double, double>> drag_;  // start x, start turn
    mutable LabelCache labels_;  // one painting at a time
};

} // namespace caelora
