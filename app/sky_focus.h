// Where the keyboard goes after a choice. The sky holds the focus unless the user is typing,
// so Space, R and the arrows drive time: a click on the sky takes it, and a choice from a
// list (a Place, a view, a speed, a town found, a scene or saved moment opened) hands it back.
#pragma once

#include <QObject>
#include <QPointer>

class QComboBox;
class QWidget;

namespace caelora {

class SkyFocus : public QObject {
    Q_OBJECT
public:
    SkyFocus(QWidget* sky, QObject* parent = nullptr);

    // Gives the sky the keyboard now.
    void handBack();
    // Every list of `root` whose choice is made with the pointer or the keys (combo boxes that
    // take no typing) hands the focus back once a choice is made.
    void watchLists(QWidget* root);

private:
    QPointer<QWidget> sky_;
};

} // namespace caelora
