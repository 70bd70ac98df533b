// One clickable, keyboard-focusable row of "Skies to Visit": a title over a small sub-line,
// the year on the right. Click, Enter or Space activate it (the keys through an application
// filter, as Space is otherwise Play).
#pragma once

#include <QFrame>

class QHBoxLayout;

namespace caelora {

class SceneRow : public QFrame {
    Q_OBJECT
public:
    SceneRow(const QString& key, const QString& title, const QString& sub, const QString& when,
             QWidget* parent = nullptr);

    QString key() const { return key_; }
    // Room at the right for the row's own buttons (the saved list's).
    QHBoxLayout* tail() const { return tail_; }

signals:
    void activated(const QString& key);

protected:
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QString key_;
    QHBoxLayout* tail_;
};

// The rows' look, set once on the list that holds them: a style sheet per row costs more than
// the row itself.
extern const char* SCENE_ROW_STYLE;

// A group heading of the scene list.
QWidget* sceneGroupHeading(const QString& label);

} // namespace caelora
