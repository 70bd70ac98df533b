// The date over the sky (`dateover`): while the panel is hidden or its date block is scrolled
// out of sight, the date in the calendar in force and the biblical date stay readable at the
// foot of the sky, over the transport bar's time.
#pragma once

#include "panels/days/hud_lines.h"

#include <QLabel>
#include <QPointer>

#include <functional>

class QScrollArea;

namespace caelora {

// The overlay's text: "17 Dec AD 2026 · Gregorian calendar", then the biblical date line (rich
// text, as the date block shows it) when there is one.
QString dateOverlayHtml(const LocalMinute& m, const QString& hebrewLine);

// True when the first lines of `block` (the date and the biblical date) are not wholly inside
// the visible part of `area`: the area hidden, scrolled past them or too narrow to show them.
bool dateBlockOutOfSight(const QScrollArea& area, const QWidget& block);

class DateOverlay : public QLabel {
public:
    // A child of `sky`, shown while `block` in `panel` is out of sight, its right edge under
    // that of `anchor` (the time under the sky) while that is shown.
    DateOverlay(QWidget* sky, QScrollArea* panel, QWidget* block, QWidget* anchor);

    // The moment shown (each drawing pass); the text is set only when it changes.
    void setMoment(const LocalMinute& m, const QString& hebrewLine);
    // Shows or hides it as the date block's sight asks, and keeps it in its corner.
    void refresh();

    // The height at the sky's foot that another overlay takes (the story's caption).
    std::function<int()> bottomInset;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void place();

    QPointer<QScrollArea> panel_;
    QPointer<QWidget> block_;
    QPointer<QWidget> anchor_;
    QSize placedFor_;  // the room and the text the size was measured for
    QSize size_;
};

} // namespace caelora
