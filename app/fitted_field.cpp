#include "app/fitted_field.h"

#include <QStyle>
#include <QStyleOptionFrame>

namespace caelora {

namespace {
// QLineEdit's own inner margin on each side of the text (qlineedit_p.h).
constexpr int LINE_EDIT_TEXT_MARGIN = 2;
} // namespace

FittedField::FittedField(const QString& widest, QWidget* parent) : QLineEdit(parent), widest_(widest) {
    setSizePolicy(QSizePolicy::Fixed, sizePolicy().verticalPolicy());
}

QSize FittedField::minimumSizeHint() const {
    ensurePolished();
    const QFontMetrics fm(font());
    const QMargins tm = textMargins();
    // One space more than the text, so the cursor after the last digit is not pressed to the edge.
    const int w = fm.horizontalAdvance(widest_ + QLatin1Char(' ')) + 2 * LINE_EDIT_TEXT_MARGIN + tm.left() + tm.right();
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const QSize base = QLineEdit::minimumSizeHint();
    const QSize fit = style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(w, fm.height()), this);
    return {fit.width(), base.height()};
}

} // namespace caelora
