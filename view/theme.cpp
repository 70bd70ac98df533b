#include "view/theme.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>

namespace caelora {

namespace {
QPalette nightPalette(bool black) {
    QPalette p;
    const QColor bg = black ? QColor(0, 0, 0) : QColor(0x0b, 0x0e, 0x16);
    const QColor base = black ? QColor(0x08, 0x08, 0x0a) : QColor(0x12, 0x17, 0x25);
    const QColor button = black ? QColor(0x11, 0x11, 0x14) : QColor(0x1a, 0x21, 0x33);
    const QColor text(0xe8, 0xec, 0xf8);
    const QColor dim(0x9a, 0xa6, 0xc6);
    p.setColor(QPalette::Window, bg);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, button);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::PlaceholderText, dim);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, QColor(0x6f, 0xa8, 0xee));
    p.setColor(QPalette::HighlightedText, QColor(0x05, 0x07, 0x0d));
    p.setColor(QPalette::Link, QColor(0x6f, 0xa8, 0xee));
    p.setColor(QPalette::Mid, button.lighter(130));
    p.setColor(QPalette::Dark, bg);
    p.setColor(QPalette::Disabled, QPalette::Text, dim);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, dim);
    p.setColor(QPalette::Disabled, QPalette::WindowText, dim);
    return p;
}
} // namespace

void applyTheme() {
    if (QStyle* fusion = QStyleFactory::create("Fusion")) QApplication::setStyle(fusion);
    QApplication::setPalette(nightPalette(false));
}

void setTrueBlackStyle(QWidget* window, bool black) {
    if (!window) return;
    window->setPalette(nightPalette(black));
}

} // namespace caelora
