// "What holds up?": the card (`holds`), the marker that opens it from any element, the
// panel's foot with its two collapsible notes, and the checked scenes as the fourth group of
// Skies to Visit.
#pragma once

#include <QObject>

class QWidget;

namespace caelora {

class Catalogue;
class Overlay;
class SkyApp;

// Elements carrying this marker (a true dynamic property) open the card when clicked; a
// QLabel link whose address is "holds" does the same.
inline constexpr const char* HOLDS_MARKER = "holdsMarker";
void markHolds(QWidget* w);

class HoldsCard : public QObject {
    Q_OBJECT
public:
    explicit HoldsCard(QWidget* window);
    Overlay* overlay() const { return overlay_; }
    void open();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    Overlay* overlay_;
};

void installHolds(SkyApp& app);
void connectHolds(SkyApp& app);

} // namespace caelora
