/*
 * Saves the sky picture as a PNG from a Save picture button in the panel. A click takes the
 * current sky surface or a grab of the widget, stamps the facts and, if chosen, the caption, and
 * opens a save dialog at the last folder or Downloads with a name built from the local time. A
 * path inside Downloads goes through the host command when the app has one, any other through an
 * all-or-nothing file write; each returns the message the note shows. The caption choice and the
 * last folder are kept in the app store.
 */
#include "panels/picture/save_picture.h"

#include "panels/picture/picture_facts.h"

#include "app/calm_store.h"
#include "app/file_commit.h"
#include "app/main_window.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/sky_view.h"
#include "app/view_model.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <cmath>

namespace caelora {

// Example: year -43, month 3, day 15 at 9.25 h is minute 555, giving
// "caelora-sky-44BC-03-15-0915.png".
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

namespace {

// Encodes into memory, so a failed encoding writes nothing to disk; the writer's error string goes
// back to the caller.
bool encodePng(const QImage& picture, QByteArray& png, QString& error) {
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    QImageWriter writer(&buf, "png");
    if (writer.write(picture)) return true;
    error = writer.errorString();
    return false;
}

// Qt returns an empty string when the platform has no such location, and sameFolder then reports
// false.
QString downloadsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); }

// Compares cleaned absolute paths as text, so "a/b/.." equals "a"; links are not followed, and an
// empty side never matches.
bool sameFolder(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace

// Checks run in order (no picture, no host, failed encoding); then the host's save_download
// command gets the bytes with the name under "x-name", and its result text is either the saved
// location or the error.
QString savePicture(const QImage& picture, const std::string& fileName, const HostCommand& host) {
    if (picture.isNull()) return "There is no picture to save yet.";
    if (!host) return "Saving pictures is not available in this build.";
    QByteArray png;
    QString error;
    if (!encodePng(picture, png, error)) return "Could not make the picture: " + error;
    std::string result;
    if (!host("save_download", png, {{"x-name", fileName}}, result))
        return "Could not save the picture: " + QString::fromStdString(result);
    return "Saved the picture to " + QString::fromStdString(result);
}

QString savePicture(const QImage& picture, const sky::CivilDate& local, const HostCommand& host) {
    return savePicture(picture, pictureFileName(local), host);
}

// Same checks and messages as the host path, but the bytes go to the chosen path through
// commitFileWhole, and the message shows it with native separators.
QString writePicture(const QImage& picture, const QString& path, FileWriteOps& ops) {
    if (picture.isNull()) return "There is no picture to save yet.";
    QByteArray png;
    QString error;
    if (!encodePng(picture, png, error)) return "Could not make the picture: " + error;
    // Whole or not at all: a full disk or a kill leaves the old file, never a cut-off one.
    if (!commitFileWhole(path, png, ops, &error)) return "Could not save the picture: " + error;
    return "Saved the picture to " + QDir::toNativeSeparators(path);
}

// Nothing is installed when the panel has no buttons slot. The caption box starts checked unless
// the store holds "0".
void installSavePicture(SkyApp& app) {
    QVBoxLayout* slot = app.panel().slot("buttons");
    if (!slot) return;
    auto* button = new QPushButton("Save picture");
    button->setObjectName("savepic");
    button->setToolTip("Save the sky as it is shown now as a PNG picture that records the place, the moment "
                       "and the view");
    auto* caption = new QCheckBox("Caption on the picture");
    caption->setObjectName("savecaption");
    caption->setToolTip("Write the place, the date and time and the view in a corner of the saved picture");
    caption->setChecked(app.store().get(PICTURE_CAPTION_KEY).value_or("1") != "0");
    auto* note = new QLabel;
    note->setObjectName("savenote");
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    note->setStyleSheet("color:#9aa6c6;font-size:12px;");
    slot->addWidget(button);
    slot->addWidget(caption);
    slot->addWidget(note);
    QObject::connect(caption, &QCheckBox::toggled, &app.window(),
                     [&app](bool on) { app.store().set(PICTURE_CAPTION_KEY, on ? "1" : "0"); });

    QObject::connect(button, &QPushButton::clicked, note, [&app, note, caption] {
        // The picture of the moment of the click, whatever the sky does while the dialog is open.
        QImage picture = app.sky().painter().surface();
        if (picture.isNull()) picture = app.sky().grab().toImage();
        if (picture.isNull()) {
            note->setText("There is no picture to save yet.");
            return;
        }
        // The area is the whole picture in device-independent pixels, the coordinates stampPicture
        // draws in; unchecked gives an empty area, which writes the text chunks only.
        const QRect area = caption->isChecked() ? QRect(QPoint(), picture.deviceIndependentSize().toSize()) : QRect();
        stampPicture(picture, pictureFacts(app), area, app.vm().wide().redNight);
        const QString name = QString::fromStdString(pictureFileName(app.vm().getLocal()));
        const QString downloads = downloadsFolder();
        const QString last = QString::fromStdString(app.store().get(PICTURE_DIR_KEY).value_or(""));
        // The stored folder is used only while it still exists as a directory; otherwise
        // Downloads.
        const QString folder = !last.isEmpty() && QFileInfo(last).isDir() ? last : downloads;

        // Qt's own dialog: it follows the program's palette (the red night too).
        auto* dlg = new QFileDialog(&app.window(), "Save picture", QDir(folder).filePath(name),
                                    "PNG pictures (*.png)");
        dlg->setObjectName("savedlg");
        dlg->setOption(QFileDialog::DontUseNativeDialog);
        dlg->setAcceptMode(QFileDialog::AcceptSave);
        dlg->setDefaultSuffix("png");
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        // The picture is captured by value, so the stamped copy from the click is what gets saved.
        // The folder is stored before writing, even when the save then fails.
        QObject::connect(dlg, &QFileDialog::fileSelected, note, [&app, note, picture, downloads](const QString& path) {
            const QFileInfo info(path);
            app.store().set(PICTURE_DIR_KEY, info.absolutePath().toStdString());
            // Into the Downloads folder through the host, which never replaces a file there.
            note->setText(sameFolder(info.absolutePath(), downloads) && app.hostCommand
                              ? savePicture(picture, info.fileName().toStdString(), app.hostCommand)
                              : writePicture(picture, path));
        });
        // open() shows the dialog window-modal and returns at once; WA_DeleteOnClose frees it
        // after it closes.
        dlg->open();
    });
}

} // namespace caelora
