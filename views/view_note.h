// The view note `viewnote` under "Ways of Looking": the diagram views write their explanation
// into it. Provided as a service by the views feature; GUI thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;

namespace caelora {

class SidePanel;

class ViewNote : public QObject {
    Q_OBJECT
public:
    // Writes into `label` (which may be null: then nothing is written).
    explicit ViewNote(QLabel* label, QObject* parent = nullptr);

    // Replaces the note's text when it differs.
    void set(const QString& text);
    QString text() const;

    // The note label the controls put into the panel's slot "viewnote"; null without one.
    static QLabel* findIn(const SidePanel& panel);

private:
    QPointer<QLabel> label_;
};

} // namespace caelora
