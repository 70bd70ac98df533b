#include "panels/picture/save_picture.h"

#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/sky_view.h"
#include "app/view_model.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace caelora {

std::string pictureFileName(const sky::CivilDate& local) {
    const long minute = std::lround(local.hours * 60) % 1440;
    const QString year = local.Y <= 0 ? QString("%1BC").arg(1 - local.Y) : QString::number(local.Y);
    return QString("caelora-sky-%1-%2-%3-%4%5.png")
        .arg(year)
        .arg(local.M, 2, 10, QChar('0'))
        .arg(local.D, 2, 10, QChar('0'))
        .arg(minute / 60, 2, 10, QChar('0'))
        .arg(minute % 60, 2, 10, QChar('0'))
        .toStdString();
}

QString savePicture(const QImage& picture, const sky::CivilDate& local, const HostCommand& host) {
    if (picture.isNull()) return "There is no picture to save yet.";
    if (!host) return "Saving pictures is not available in this build.";
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    QImageWriter writer(&buf, "png");
    if (!writer.write(picture)) return "Could not make the picture: " + writer.errorString();
    std::string result;
    if (!host("save_download", png, {{"x-name", pictureFileName(local)}}, result))
        return "Could not save the picture: " + QString::fromStdString(result);
    return "Saved the picture to " + QString::fromStdString(result);
}

void installSavePicture(SkyApp& app) {
    QVBoxLayout* slot = app.panel().slot("buttons");
    if (!slot) return;
    auto* button = new QPushButton("Save picture");
    button->setObjectName("savepic");
    button->setToolTip("Save the sky as it is shown now as a PNG picture in your Downloads folder");
    auto* note = new QLabel;
    note->setObjectName("savenote");
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    note->setStyleSheet("color:#9aa6c6;font-size:12px;");
    slot->addWidget(button);
    slot->addWidget(note);
    QObject::connect(button, &QPushButton::clicked, note, [&app, note] {
        QImage picture = app.sky().painter().surface();
        if (picture.isNull()) picture = app.sky().grab().toImage();
        note->setText(savePicture(picture, app.vm().getLocal(), app.hostCommand));
    });
}

} // namespace caelora
