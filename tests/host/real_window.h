// The whole program in a real window (offscreen), with its frame loop, timers and location
// request running as they do for a user: what the tests of the running window start from.
#pragma once

#include "app/main_window.h"
#include "app/sky_app.h"
#include "data/catalogue.h"
#include "host/features.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>
#include <string>

namespace caelora::testing {

struct RealWindow {
    QTemporaryDir dir;
    Catalogue cat = loadEmbeddedCatalogue();
    std::unique_ptr<SkyApp> app;

    // `stored`: keys (without "velmora.") already in the settings folder, as a returning user's.
    explicit RealWindow(QSize size, const std::map<std::string, std::string>& stored = {}) {
        if (!stored.empty()) {
            QByteArray json = "{";
            for (const auto& [k, v] : stored) {
                if (json.size() > 1) json += ',';
                json += "\"velmora." + QByteArray::fromStdString(k) + "\":\"" + QByteArray::fromStdString(v) + "\"";
            }
            QFile f(dir.filePath("velmora.json"));
            f.open(QIODevice::WriteOnly);
            f.write(json + "}");
        }
        app = std::make_unique<SkyApp>(cat, AppOptions{dir.path(), false});
        installFeatures(*app, programFeatures());
        app->start();
        window().resize(size);
        window().show();
        QApplication::processEvents();
    }
    ~RealWindow() { window().close(); }

    MainWindow& window() { return app->window(); }
    template <class W = QWidget>
    W* find(const char* id) {
        return window().findChild<W*>(id);
    }
    // A user's click on the widget named `id`; false when it is missing or not shown.
    bool click(const char* id) {
        QWidget* w = find(id);
        if (!w || !w->isVisible()) return false;
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        return true;
    }
};

} // namespace caelora::testing
