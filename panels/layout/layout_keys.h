// The layout's keys: T toggles the TV layout, H hides or shows the panel. Neither with
// Command, Control or Alt, nor while a text field or a list has the focus.
#pragma once

#include <QObject>

#include <functional>

namespace caelora {

class LayoutKeys : public QObject {
    Q_OBJECT
public:
    explicit LayoutKeys(QObject* parent = nullptr);

    std::function<void()> onT;
    std::function<void()> onH;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
};

} // namespace caelora
