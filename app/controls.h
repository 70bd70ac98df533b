// The controls of the view state: the place fields, the date fields, the ways of looking,
// the layer chips and the transport bar. Each widget carries its id as objectName. They
// change the state only through ViewModel operations, and syncControls shows the state.
#pragma once

#include "sky/state.h"

#include <QObject>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QWidget;

namespace caelora {

// The transport buttons' labels. No shipped face has U+23F8 (⏸), so Pause is the double bar
// U+2016, which Inter (the buttons' face) draws, as it draws the two triangles.
inline constexpr const char* PLAY_LABEL = "▶ Play";
inline constexpr const char* REVERSE_LABEL = "◀ Reverse";
inline constexpr const char* PAUSE_LABEL = "‖ Pause";

class SidePanel;
class ViewModel;

class Controls : public QObject {
    Q_OBJECT
public:
    Controls(ViewModel& vm, SidePanel& panel, QWidget* transportParent);

    QWidget* transport() const { return transport_; }

    // Shows the state; a focused field or list is rewritten only when forced.
    void syncControls(bool force);
    void rebuildPlaces();

    // Transport actions, shared by the buttons and the keys.
    void playPressed();
    void reversePressed();

private:
    void buildPlace(SidePanel& panel);
    void buildDate(SidePanel& panel);
    void buildWays(SidePanel& panel);
    void buildChips(SidePanel& panel);
    void buildTransport(QWidget* parent);
    void readDateFields();
    void rebuildViewList();

    ViewModel& vm_;

    QComboBox* place_ = nullptr;
    QLineEdit* lat_ = nullptr;
    QLineEdit* lon_ = nullptr;
    QLabel* latNote_ = nullptr;
    QComboBox* tzmode_ = nullptr;
    QWidget* tzwrap_ = nullptr;
    QLineEdit* tz_ = nullptr;

    QLineEdit* year_ = nullptr;
    QComboBox* era_ = nullptr;
    QLineEdit* day_ = nullptr;
    QComboBox* month_ = nullptr;
    QLineEdit* time_ = nullptr;   // hours and minutes, local time as shown
    QLabel* dateNote_ = nullptr;  // why a typed time was not taken
    QSlider* yslider_ = nullptr;
    QLabel* ylab_ = nullptr;

    QComboBox* proj_ = nullptr;
    QLabel* viewnote_ = nullptr;
    QWidget* wheelRows_ = nullptr;  // the Wheel's option rows (their slot), shown only in the Wheel
    QComboBox* night_ = nullptr;
    QSlider* fov_ = nullptr;
    QLabel* fovl_ = nullptr;
    QSlider* lim_ = nullptr;
    QLabel* liml_ = nullptr;
    QCheckBox* ownframe_ = nullptr;
    std::array<QCheckBox*, LAYERS.size()> chips_{};

    QWidget* transport_ = nullptr;
    QPushButton* play_ = nullptr;
    QPushButton* rplay_ = nullptr;
    QSlider* tslider_ = nullptr;
    QLabel* tlabel_ = nullptr;
    QLabel* rangenote_ = nullptr;  // running time stopped at an end of the range
    QLabel* tstopped_ = nullptr;  // "Time stopped", while it is
    QComboBox* speed_ = nullptr;

    bool syncing_ = false;  // set while syncControls writes, so writes do not echo back
};

} // namespace caelora
