#include "panels/layout/layout_install.h"

#include "panels/layout/immersive.h"
#include "panels/layout/layout_keys.h"
#include "panels/layout/look_keys.h"
#include "panels/layout/look_list.h"
#include "panels/layout/panel_width.h"
#include "panels/layout/tv_layout.h"
#include "panels/skies/skies_panel.h"
#include "app/flow_layout.h"
#include "app/frame_loop.h"
#include "app/main_window.h"
#include "panels/layout/music.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/sky_view.h"
#include "app/view_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QResource>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace caelora {

namespace {
bool tvOption = false;

QLayout* captioned(const char* text, QComboBox* w) {
    auto* l = new QLabel(text);
    l->setBuddy(w);
    w->setSizePolicy(QSizePolicy::Expanding, w->sizePolicy().verticalPolicy());
    return captionedRow(l, w);
}

// The track as the program's resource holds it, stored uncompressed: no copy, and none of its
// 2.4 MB is read before the music first plays.
QByteArray musicTrack() {
    const QResource r(":/travel/music.mp3");
    if (!r.isValid()) return {};
    if (r.compressionAlgorithm() != QResource::NoCompression) return r.uncompressedData();
    return QByteArray::fromRawData(reinterpret_cast<const char*>(r.data()), static_cast<qsizetype>(r.size()));
}
} // namespace

void setTvOption(bool on) { tvOption = on; }

void installLayout(SkyApp& app) {
    ViewModel& vm = app.vm();
    SidePanel& panel = app.panel();
    MainWindow& win = app.window();

    // Panel width: the stored width (or the default) now, laid out with the window later.
    auto* width = new PanelWidth(win.splitter(), &app.store(), &win);
    width->relayout = [&vm] { vm.requestRelayout(); };

    // TV layout.
    auto* tvList = new QComboBox;
    panel.slot("tvmode")->addLayout(captioned("Screen", tvList));
    auto* tv = new TvLayout(&win, tvList, &app.store(), &win);
    tv->onScale = [&vm, width](double scale, bool first) {
        vm.setUiScale(scale);
        width->setScale(scale);
        // At start the first layout comes later; otherwise lay out again now.
        if (first) {
            width->apply(width->chosen());
        } else {
            width->setPanelWidth(width->chosen(), false);
            vm.requestRelayout();
        }
    };
    width->apply(storedPanelWidth(&app.store()));
    tv->start(tvOption);

    // Immersive view.
    auto* imm = new Immersive(&win, &panel, &app.sky(), [&app] { return app.loop().nowMs(); }, &win);
    imm->crossfade = [&vm](int ms) { vm.requestCrossfade(ms); };
    imm->relayout = [&vm] { vm.requestRelayout(); };
    imm->reduceMotion = [&vm] { return vm.wide().reduceMotion; };
    imm->panelShown = [width] { width->apply(width->width()); };
    // With the panel hidden the loop stays awake until the overlays have faded.
    app.loop().addTicker(tick::layout, [imm](double) { imm->tick(); },
                         [imm] { return imm->panelHidden() && !imm->idle(); });
    app.services().provide(imm);

    auto* keys = new LayoutKeys(&win);
    keys->onT = [tv] { tv->toggle(); };
    keys->onH = [imm] { imm->togglePanel(); };

    // The Look list turns the view inside the glide of Skies to Visit, when it is installed.
    auto* face = new QComboBox;
    panel.slot("face")->addLayout(captioned("Look", face));
    Services& services = app.services();
    auto inGlide = [&services](std::function<void()> f) {
        if (auto* skies = services.find<SkiesPanel>()) skies->glide(f);
        else f();
    };
    new LookList(face, vm, app.catalogue(), app.sky(), inGlide, &win);
    // + and − zoom, Up and Down raise and lower the view, Home faces south.
    new LookKeys(&win, vm, app.sky(), inGlide, &win);

    // Music: off at every start; a reset of the choices switches it off.
    auto* chip = new QCheckBox("Music");
    chip->setObjectName("L_music");
    panel.slot("music")->addWidget(chip);
    auto* music = new Music(musicTrack(), &win);
    QObject::connect(chip, &QCheckBox::toggled, music, &Music::set);
    QObject::connect(music, &Music::unavailable, chip, [chip](const QString& hint) {
        const QSignalBlocker quiet(chip);
        chip->setChecked(false);
        chip->setEnabled(false);
        chip->setToolTip(hint);
    });
    QObject::connect(app.resetButton(), &QPushButton::clicked, chip, [chip] { chip->setChecked(false); });
    services.provide(music);
}

} // namespace caelora
