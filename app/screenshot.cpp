/*
 * Drives a headless render on an app whose start() has run. applyShotOptions moves the view model
 * to the options' place, moment, view, look, layers, month rule and open sections. renderWindow
 * then lays the window out off screen and grabs it, and writeScreenshot encodes the picture in
 * memory and commits it whole. listIds stands apart from this sequence.
 */
#include "app/screenshot.h"

#include "skylib/biblical.h"

#include "data/catalogue.h"
#include "data/places.h"
#include "sky/city_search.h"
#include "app/file_commit.h"
#include "sky/moment_range.h"
#include "app/main_window.h"
#include "app/section.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/sky_view.h"
#include "app/view_model.h"

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <cmath>

namespace caelora {

std::optional<QString> applyShotOptions(SkyApp& app, const ShotOptions& o) {
    ViewModel& vm = app.vm();
    if (o.latLon) {
        vm.setLatLon(o.latLon->first, o.latLon->second);
        // The offset follows the longitude at fifteen degrees an hour, rounded to a quarter hour:
        // longitude -81.4 gives -5.43 h, times 4 is -21.7, rounded to -22, so the offset is -5.5
        // h.
        vm.setTzKeepUT(std::round(vm.state().lon / 15 * 4) / 4);  // a hand-made place keeps a typed offset
    } else if (o.placeName) {
        const std::string name = o.placeName->toStdString();
        std::optional<std::size_t> idx = vm.places.find(name);
        // A name that is not among the places may be a preset label with coordinates, which is
        // then found by its label; otherwise the town search decides.
        if (!idx) {
            if (auto p = findPresetPlace(name); p && p->hasCoords) idx = vm.places.find(std::string(p->label));
        }
        if (idx && vm.places[*idx].hasCoords()) {
            vm.choosePlace(*idx);
        } else {
            const CitySearch search(app.catalogue().cities);
            const auto hits = search.search(name);
            if (hits.empty()) return "--place: no place called \"" + *o.placeName + "\"";
            vm.pickCity(hits.front());
        }
    }
    if (o.at) {
        const auto& a = *o.at;
        vm.setLocal(a[0], a[1], a[2], a[3] + a[4] / 60.0);
    }
    if (o.view) {
        const auto p = projFromName(*o.view);
        const auto offered = vm.offeredViews();
        // A view must be known by name and also be among the views that the current state offers.
        if (!p || std::find(offered.begin(), offered.end(), *p) == offered.end())
            return "--view: the " + QString::fromStdString(*o.view) + " view is not available";
        vm.setProj(*p);
    }
    const ViewState& s = vm.state();
    // The azimuth is wrapped into 0..360 even when negative: -30 gives fmod -30, plus 360 is 330;
    // 370 gives 10. Options left out keep the current look.
    vm.setLook(o.az ? std::fmod(std::fmod(*o.az, 360.0) + 360.0, 360.0) : s.az,
               o.alt ? std::clamp(*o.alt, -5.0, 90.0) : s.alt, o.fov ? std::clamp(*o.fov, FOV_MIN_DEG, FOV_MAX_DEG) : s.fov);
    LayerSet layers = vm.layers();
    // Each key sets the flag of every LAYERS entry it matches, through the member pointer. A key
    // that matches nothing changes nothing, and a later duplicate key wins.
    for (const auto& [key, on] : o.layers)
        for (const LayerInfo& L : LAYERS)
            if (L.key == key) layers.*L.flag = on;
    vm.setLayers(layers);
    if (o.monthRule) {
        const std::optional<sky::MonthRule> rule = sky::monthRuleNamed(*o.monthRule);
        if (!rule) return "--month-rule: no month rule \"" + QString::fromStdString(*o.monthRule) + "\"";
        vm.setMonthRule(*rule);
    }
    // Opening a section through setOpen fires its toggle, which builds its deferred content first.
    for (const QString& id : o.open) {
        Section* sec = nullptr;
        for (Section* s : app.panel().sections())
            if (s->objectName() == id) sec = s;
        if (!sec) return "--open: no panel section \"" + id + "\"";
        sec->setOpen(true);
    }
    vm.markDirty();
    vm.syncControls(true);
    return std::nullopt;
}

QImage renderWindow(SkyApp& app) {
    MainWindow& w = app.window();
    // This is set before show(), so the window is laid out and painted without appearing on
    // screen.
    w.setAttribute(Qt::WA_DontShowOnScreen);
    w.show();
    QApplication::processEvents();  // lay the window out at its size
    app.sky().relayout();
    app.sky().draw();
    // Wrapped texts the drawing wrote into the panel (the view note) settle their height over
    // a few layout passes of the scrolling panel.
    for (int pass = 0; pass < 4; ++pass) QApplication::processEvents();
    return w.grab().toImage();
}

QString listIds(SkyApp& app) {
    // What the sections build when first opened is listed too.
    for (Section* s : app.panel().sections()) s->buildNow();
    QString out;
    QWidget& w = app.window();
    if (!w.objectName().isEmpty()) out += w.objectName() + '\n';
    for (const QWidget* c : w.findChildren<QWidget*>())
        if (!c->objectName().isEmpty() && !c->objectName().startsWith("qt_")) out += c->objectName() + '\n';
    return out;
}

// The picture is encoded into memory first, so a picture that cannot be encoded never touches the
// file.
std::optional<QString> writeScreenshot(const QImage& img, const QString& path, FileWriteOps& ops) {
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    QImageWriter writer(&buf, "png");
    // zlib level 3 instead of the default: a fifth of the encoding time, a slightly larger file.
    writer.setQuality(70);
    if (!writer.write(img)) return "cannot encode the picture: " + writer.errorString();
    QString error;
    if (!commitFileWhole(path, png, ops, &error)) return "cannot write " + path + ": " + error;
    return std::nullopt;
}

} // namespace caelora
