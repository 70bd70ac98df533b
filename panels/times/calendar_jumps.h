// The calendar's jumps: to a feast, a Sabbath evening, a Church day or the conjunctions of an
// anchor's year. Each works out the moment and its card first, with the anchor's place, and
// changes the view only when the calendars answered: an engine error leaves the view as it
// was and is announced by the window's error boundary.
#pragma once

#include "sky/calendar_cards.h"
#include "sky/ecliptic.h"
#include "sky/frame.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>

namespace caelora {

class Catalogue;
class ErrorBoundary;
class ViewModel;

class CalendarJumps : public QObject {
    Q_OBJECT
public:
    CalendarJumps(ViewModel& vm, const Catalogue& cat, ErrorBoundary& boundary, QObject* parent = nullptr);

    // The card a jump opens; unset: no card is shown.
    std::function<void(const CalendarCard&)> showCard;

    // Each returns false when nothing changed: no such feast, no conjunction, or an engine error.
    bool jumpToFestival(std::string_view id, const Anchor* anchor = nullptr, std::optional<int> Y = {},
                        const sky::YearRecord* yr = nullptr);
    bool jumpToSabbath(int day);
    bool jumpToChurch(const ChurchRow& row);
    bool jumpToConjunction(const Anchor& anchor);
    // A row of the anchors' group: the conjunctions or the anchor's Passover night.
    bool jumpToAnchor(const Anchor& anchor);

    // The name of the place shown, as the cards say it.
    QString placeName() const;

private:
    void aimAt(sky::Body body, double minAlt, double maxAlt);
    void setSabbathEvening(double jdUT);

    ViewModel& vm_;
    const Catalogue& cat_;
    ErrorBoundary& boundary_;
    FrameBuffers buffers_;  // the card's own frame: the sky of the moment just set
    EclTable ecl_;
};

} // namespace caelora
