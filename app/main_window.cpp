#include "app/main_window.h"

#include "app/side_panel.h"
#include "app/sky_view.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

namespace caelora {

MainWindow::MainWindow() {
    setObjectName("main");
    setWindowTitle("Caelora");
    resize(WINDOW_W, WINDOW_H);
    setMinimumSize(WINDOW_MIN_W, WINDOW_MIN_H);
    // The sky stage's colour until the first picture.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x05, 0x07, 0x0d));
    setAutoFillBackground(true);

    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName("splitter");
    splitter_->setChildrenCollapsible(false);
    lay->addWidget(splitter_);

    panel_ = new SidePanel;
    panel_->setMinimumWidth(260);
    splitter_->addWidget(panel_);

    stage_ = new QWidget;
    stage_->setObjectName("stage");
    stage_->setAutoFillBackground(true);
    stage_->setPalette(pal);
    stageLayout_ = new QVBoxLayout(stage_);
    stageLayout_->setContentsMargins(0, 0, 0, 0);
    stageLayout_->setSpacing(0);
    splitter_->addWidget(stage_);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({PANEL_W, WINDOW_W - PANEL_W});
}

MainWindow::~MainWindow() {
    // Helper objects that features attach to the window watch its widgets (often through an
    // application-wide event filter): they go first, before any widget they watch is torn down.
    const QObjectList kids = children();
    for (QObject* o : kids)
        if (!o->isWidgetType() && !qobject_cast<QLayout*>(o)) delete o;
}

void MainWindow::setSkyView(SkyView* sky) { stageLayout_->insertWidget(0, sky, 1); }

void MainWindow::setTransport(QWidget* bar) { stageLayout_->addWidget(bar, 0); }

} // namespace caelora
