// The one window: the side panel on the left, the stage on the right (the sky view with its
// overlays over it, the transport bar under it), a handle between them to resize the panel.
#pragma once

#include <QWidget>

class QSplitter;
class QVBoxLayout;

namespace caelora {

class SidePanel;
class SkyView;

inline constexpr int WINDOW_W = 1440, WINDOW_H = 900;
inline constexpr int WINDOW_MIN_W = 900, WINDOW_MIN_H = 600;
inline constexpr int PANEL_W = 340;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    SidePanel* panel() const { return panel_; }
    QWidget* stage() const { return stage_; }
    QVBoxLayout* stageLayout() const { return stageLayout_; }
    QSplitter* splitter() const { return splitter_; }
    // The sky view goes first in the stage, the transport bar after it.
    void setSkyView(SkyView* sky);
    void setTransport(QWidget* bar);

private:
    SidePanel* panel_;
    QWidget* stage_;
    QVBoxLayout* stageLayout_;
    QSplitter* splitter_;
};

} // namespace caelora
