// The TV layout: the whole interface laid out at the window's size divided by an interface
// scale and drawn that many times larger, for a big screen. The "Screen" list (`tvmode`), the key T and the --tv start option switch it;
// "velmora.tv" remembers it.
#pragma once

#include <QFont>
#include <QObject>

#include <functional>

class QComboBox;
class QWidget;

namespace caelora {

class CalmStore;

inline constexpr const char* TV_HINT = "TV makes everything larger for a big screen (key T)";

// max(1.4, min(3, min(width / 1280, height / 720))), window pixels.
double tvScale(double windowW, double windowH);

class TvLayout : public QObject {
    Q_OBJECT
public:
    // `window` is scaled (its font) and watched for resizes; `list` is the Screen list.
    TvLayout(QWidget* window, QComboBox* list, CalmStore* store, QObject* parent = nullptr);

    // The scale is the TV scale when on, else 1; the list shows it; with save, "1" or "0" is stored.
    // Then the scale is handed on (onScale), at start without a re-layout.
    void setTV(bool on, bool save, bool first = false);
    void toggle() { setTV(!on_, true); }
    bool on() const { return on_; }
    double scale() const { return scale_; }

    // The start: on with the --tv option, else as stored.
    void start(bool tvOption);

    // Receives the new scale and whether this is the start (no re-layout yet).
    std::function<void(double scale, bool first)> onScale;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    QWidget* window_;
    QComboBox* list_;
    CalmStore* store_;
    QFont baseFont_;
    bool on_ = false;
    double scale_ = 1;
};

} // namespace caelora
