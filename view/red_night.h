// The night setting "Red": everything in deep red on black, for use at the telescope, where
// any other light spoils the eye's adaptation to the dark. A picture is turned red by its
// brightness alone, kept in the red channel; green and blue become 0. The brightness is the
// Rec. 709 luma, or the red itself where that is brighter, so that what is red already stays
// as it is (a red palette is not dimmed, and filtering twice changes nothing).
#pragma once

#include <QGraphicsEffect>

class QImage;

namespace caelora {

// Turns the picture red in place: max(luma, red) in the red channel, nothing in the others,
// its alpha kept. Any format; the result is premultiplied ARGB32.
void toRedNight(QImage& img);

// The same as a widget's graphics effect, for widgets whose colours come from style sheets
// and rich text, where no palette reaches.
class RedNightEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    using QGraphicsEffect::QGraphicsEffect;

protected:
    void draw(QPainter* painter) override;
};

} // namespace caelora
