// The Wheel's rows under "Ways of Looking" (slot "wheelrows"): where degrees count from, the
// centre, the decans, story and time rings, red letters and the ghost arrangement with its
// cycle and direction. The tick boxes and the cycle are kept in the settings store; every
// change redraws the Wheel. GUI thread only.
#pragma once

#include "views/ghost_menu.h"
#include "views/wheel_view.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QWidget;

namespace caelora {

class CalmStore;
class SidePanel;
class ViewModel;

// The ghost menu, built on first need from the catalogue's cycles and kept.
class GhostMenu {
public:
    explicit GhostMenu(const CyclesTable& cycles) : cycles_(cycles) {}
    const std::vector<GhostEntry>& get() {
        if (!menu_) menu_ = buildGhostMenu(cycles_);
        return *menu_;
    }

private:
    const CyclesTable& cycles_;
    std::optional<std::vector<GhostEntry>> menu_;
};

class WheelControls : public QObject {
public:
    WheelControls(SidePanel& panel, CalmStore& store, ViewModel& vm, GhostMenu& menu, QObject* parent = nullptr);

    WheelSettings settings() const;

    // Fills the cycle choice the first time and shows the ghost rows that apply.
    void syncGhostUI();

private:
    void changed();
    void storeTick(const char* key, bool on);

    CalmStore& store_;
    ViewModel& vm_;
    GhostMenu& menu_;
    QComboBox* zero_ = nullptr;
    QComboBox* centre_ = nullptr;
    QCheckBox* dec_ = nullptr;
    QCheckBox* story_ = nullptr;
    QCheckBox* time_ = nullptr;
    QCheckBox* red_ = nullptr;
    QCheckBox* ghost_ = nullptr;
    QComboBox* cycle_ = nullptr;
    QComboBox* dir_ = nullptr;
    QWidget* ghostRow_ = nullptr;
    QWidget* cycleRow_ = nullptr;
    QWidget* dirRow_ = nullptr;
    bool filled_ = false;
};

} // namespace caelora
