/*
 * Builds the Qt palettes for the night styles and applies them to the application and to one
 * window. applyTheme installs Fusion and the night-blue palette on the application, and needs a
 * QApplication to exist. setNightStyle then gives the application either the red palette or the
 * blue one, never the black one. The window alone can carry the true-black variant.
 * setTrueBlackStyle only maps a flag onto setNightStyle.
 */
#include "view/theme.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>

namespace caelora {

namespace {
// The black variant changes only the backdrop colours (window, base, button). Text, dim text and
// highlight colours are shared by both variants.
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
    // lighter(130) gives the button colour at 130% brightness.
    p.setColor(QPalette::Mid, button.lighter(130));
    p.setColor(QPalette::Dark, bg);
    p.setColor(QPalette::Disabled, QPalette::Text, dim);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, dim);
    p.setColor(QPalette::Disabled, QPalette::WindowText, dim);
    return p;
}
// Deep red on black: no green or blue anywhere, so nothing but red light reaches the eye.
QPalette redPalette() {
    QPalette p;
    const QColor bg(0, 0, 0), base(14, 0, 0), button(24, 0, 0);
    const QColor text(204, 0, 0), dim(128, 0, 0);
    // Every colour set in this palette has zero green and blue, including Shadow, Light and
    // Midlight, which the night palette leaves at Qt's defaults.
    for (auto role : {QPalette::Window, QPalette::Dark, QPalette::Shadow}) p.setColor(role, bg);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText,
                      QPalette::BrightText})
        p.setColor(role, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::AlternateBase, button);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::Light, QColor(60, 0, 0));
    p.setColor(QPalette::Midlight, QColor(40, 0, 0));
    p.setColor(QPalette::Mid, QColor(36, 0, 0));
    p.setColor(QPalette::PlaceholderText, dim);
    p.setColor(QPalette::Highlight, QColor(96, 0, 0));
    p.setColor(QPalette::HighlightedText, QColor(255, 0, 0));
    p.setColor(QPalette::Link, QColor(230, 0, 0));
    p.setColor(QPalette::LinkVisited, dim);
    // Disabled text in all three roles drops to a darker red.
    for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        p.setColor(QPalette::Disabled, role, QColor(80, 0, 0));
    return p;
}
} // namespace

void applyTheme() {
    // If Fusion cannot be created, the current style stays, but the palette is still applied.
    if (QStyle* fusion = QStyleFactory::create("Fusion")) QApplication::setStyle(fusion);
    QApplication::setPalette(nightPalette(false));
}

void setTrueBlackStyle(QWidget* window, bool black) {
    setNightStyle(window, black ? NightStyle::black : NightStyle::blue);
}

void setNightStyle(QWidget* window, NightStyle style) {
    const bool red = style == NightStyle::red;
    // Only red reaches the application palette. Under black, popups and dialogs keep the blue
    // palette while the given window turns black.
    QApplication::setPalette(red ? redPalette() : nightPalette(false));
    // A null window changes only the application palette.
    if (window) window->setPalette(red ? redPalette() : nightPalette(style == NightStyle::black));
}

} // namespace caelora
