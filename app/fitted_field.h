// A short typed field (a year, a day, a time) that never narrows below the width its longest
// value needs in its current font: a narrow panel wraps the row instead of cutting a digit.
#pragma once

#include <QLineEdit>

namespace caelora {

class FittedField : public QLineEdit {
public:
    // `widest`: the widest text the field must show whole ("00000" for a year).
    explicit FittedField(const QString& widest, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override { return minimumSizeHint(); }

private:
    QString widest_;
};

} // namespace caelora
