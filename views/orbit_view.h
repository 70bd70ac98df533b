// The Orbit view: the year seen from above the ecliptic's north pole. The Sun in the middle,
// the Earth on its orbit with the months, the ring of the story's figures at their ecliptic
// longitudes of date (latitude stretched outward), the lines from the Earth to the sign
// behind the Sun and to the sign of the midnight sky, and the facing wedge.
#pragma once

#include "sky/ecliptic.h"
#include "view/diagram_view.h"
#include "view/primitives.h"
#include "views/view_names.h"

#include <QPointF>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace caelora {

// What one Orbit picture shows, in ecliptic terms; the pixels are the painter's business.
struct OrbitModel {
    double sunLon = 0;  // λ☉, degrees of date
    struct Lines {
        bool sign = false;                       // a sign figure (else a decan)
        std::vector<std::array<EclPoint, 2>> segs;
    };
    std::vector<Lines> figures;
    struct Label {
        QString name;
        double lon = 0;
    };
    std::vector<Label> signs;            // the signs with a figure, at the figure's longitude
    std::optional<QString> sunSign;      // the sign in line with the Sun
    std::optional<QString> nightSign;    // the sign of the midnight sky
    bool wedge = false;                  // the facing wedge is drawn
    double wedgeLon = 0, wedgeHalf = 0;  // its centre longitude and half-width, degrees
    QString note;
    std::vector<PlacedName> names;       // every name, placed for the scene's view box
};

// The Orbit's geometry in layout pixels for a view box.
struct OrbitGeometry {
    double cx = 0, cy = 0;
    double R = 0;    // the figures' ring
    double ro = 0;   // the Earth's orbit, 0.3 R
    double k = 0;    // pixels of outward stretch per degree of latitude, 0.0028 R
    double earthX = 0, earthY = 0;

    OrbitGeometry(const ViewBox& vb, double sunLon);
    // The point of longitude lon at radius r about the Sun: anticlockwise from the right.
    QPointF at(double lon, double r) const;
    // Where the ray from the Earth toward longitude lon meets the circle of radius r.
    QPointF fromEarth(double lon, double r) const;
    // Too small to draw anything but the backdrop.
    bool tooSmall() const { return !(R >= kMinRadius); }
    static constexpr double kMinRadius = 20;
};

class OrbitView : public DiagramView {
public:
    // `setNote` receives the view note on the GUI thread (may be empty).
    explicit OrbitView(std::function<void(const QString&)> setNote = {});

    std::any prepare(const DiagramScene& scene) override;
    void paint(QPainter& p, const DiagramScene& scene) const override;

    // The model for a scene (what prepare returns, without writing the note).
    static OrbitModel model(const DiagramScene& scene, EclTable& ecl);
    // The view note, with or without the facing wedge's sentence.
    static QString note(bool wedge);
    // The names of the model in the scene's view box, by rank, none over another.
    static std::vector<PlacedName> placeNames(const OrbitModel& m, const DiagramScene& scene, LabelPlacer& placer);

private:
    std::function<void(const QString&)> setNote_;
    EclTable ecl_;                 // GUI thread: refreshed by each prepare
    LabelPlacer placer_;           // GUI thread
    mutable LabelCache labels_;    // one painting at a time
};

} // namespace caelora
