// Story mode: the twelve signs from Virgo to Leo as one year of nights. An introduction,
// twelve chapters (a sign and its three decans each, shown on the night the sign crosses the
// meridian at the chosen hour) and a closing card; between them the clock flies whole days
// or, gently, dissolves to the next night; within a chapter its figures are drawn bright and
// the camera can follow them. The story owns its state (`STORY`, `GENTLE`), the story bar in
// the panel, the ribbon of chapters, the pill, the caption card and the three text drawers
// (verses, commentary, lexicon), and paints its overlay from a snapshot taken on the GUI
// thread. GUI thread only, apart from the paint functions.
#pragma once

#include "app/feature_links.h"
#include "sky/frame.h"
#include "sky/state.h"
#include "sky/story_nights.h"
#include "view/primitives.h"
#include "view/seams.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <span>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLayout;
class QLabel;
class QPainter;
class QPushButton;
class QScrollArea;
class QTextBrowser;
class QVBoxLayout;
class QWidget;

namespace caelora {

class Catalogue;
class CalmStore;
struct Figure;
class Projection;
class SkyApp;
struct SkyFrame;
struct StoryPaint;

// `STORY`: the one story state.
struct StoryState {
    enum class Phase { fly, hold };
    struct Saved {
        double jdUT = 0;
        Proj proj = Proj::camera;
        double az = 0, alt = 0, fov = 0;
    };
    bool active = false;
    int step = 0;  // 0 introduction, 1..12 chapters, 13 closing card
    Phase phase = Phase::hold;
    double phaseT = 0;  // seconds in the phase
    double holdFrom = 0;  // ms on the story's clock when the present hold began
    double flyFrom = 0, flyTo = 0;
    double flySec = 3.6;
    bool autoAdvance = true;  // `auto`
    double hold = 20;         // seconds on a step before advancing
    int hour = 22;            // clock hour of each culmination (0: midnight)
    std::vector<double> jds;  // the 12 chapter moments, UT
    std::optional<Saved> saved;
    double drift = 180;       // sky seconds per real second while resting
    Proj view = Proj::dome;   // "Whole sky" or "Look around"
    bool free = false;        // the user has the camera
    bool starNames = true;
    std::optional<story::Look> look;
    std::optional<int> pinSel;
    double pinT = 0;          // ms
    int snap = 0;
    double capH = 0;
    double ribbonH = 0;       // the chapter strip's foot, from the sky's top
    bool vOpen = false, bOpen = false, rOpen = false, vAll = false;
};

// `GENTLE`: the system's reduce-motion setting and the "Gentle transitions" box.
struct GentleChoice {
    bool os = false;
    bool user = true;
    bool on() const { return os || user; }
};

// "velmora.storypos": the last chapter gone to, whether the commentary was open, and the
// commentary's scroll offset per chapter.
struct ReadPos {
    std::optional<int> step;
    std::optional<bool> open;
    std::map<int, int> scroll;
};
ReadPos parseReadPos(const std::optional<std::string>& text);
std::string mergeReadPos(const std::optional<std::string>& text, const ReadPos& fields);

class StoryMode : public QObject {
    Q_OBJECT
public:
    explicit StoryMode(SkyApp& app);
    ~StoryMode() override;

    const StoryState& story() const { return S_; }
    const GentleChoice& gentleChoice() const { return gentle_; }
    bool gentle() const { return gentle_.on(); }
    bool active() const { return S_.active; }

    void storyStart();
    void storyExit();
    void storyGo(int step);
    void storyTick(double dtSec);
    // In how many ms the story needs the frame loop's next pass (0: every frame, while it
    // flies or turns the camera), or nothing while it needs none (paused, at the end, gone).
    std::optional<double> passDue() const;

    void computeStoryDates();
    std::optional<story::Aim> chapterAim(int step, std::span<const double> hor) const;
    std::vector<const Figure*> chapterFigs(int step) const;
    void focusStar(int i);
    void pauseForReading();
    // The user moved the camera (a drag, or a zoom): it stops following the chapter.
    void userAimed(bool drag);
    void setAuto(bool on);
    void setProj(Proj p, bool keepView = false);
    // Starts the story (when it is not running) and lands on `step` at once, in the view
    // given (the headless renderer, --story N).
    void showStep(int step, Proj view);
    // Starts the story at `step`, playing, as the user would (the window's --story N).
    void startAt(int step);

    void buildRibbon();
    void updateRibbon();
    void updateVisNote();
    void showStoryState(bool flash);

    // The texts (caption, verses, commentary, lexicon).
    void renderCaption();
    void renderVerses();
    void renderCorwent();
    void renderDrawer();
    // Opens or closes a drawer ('v', 'b', 'r'); the drawers exclude each other.
    void openDrawer(char which, bool open);

    ReadPos readPos() const;
    void setReadPos(const ReadPos& fields);

    // What the picture asks of the story, taken on the GUI thread before each picture.
    StoryPaint paintRequest();
    // Paint steps; run on the pool thread from the snapshot alone.
    // The names go to `names`, to be placed with the sky's own; without one they are drawn here.
    void drawStory(QPainter& p, const SkyFrame& fr, const Projection& proj,
                   const std::function<bool(int, double&, double&)>& projIdx, const NameSink& names = {}) const;
    void drawAshlame(QPainter& p, std::span<const std::string> figures,
                     const std::function<bool(int, double&, double&)>& projIdx, const NameSink& names = {}) const;

    // The story guide (set by the guide's feature) and "What holds up?".
    std::function<void()> openGuide;
    std::function<void()> closeGuide;
    std::function<void()> openHoldsUp;
    // Monotonic milliseconds: the frame loop's clock unless set (tests drive it).
    std::function<double()> clock;
    // The story bar's layout, for the guide's button.
    QVBoxLayout* storyBar() const { return barLay_; }
    QTimer& guideTimer() { return guideTimer_; }
    QTimer& scrollTimer() { return scrollTimer_; }
    QTimer& pillTimer() { return pillTimer_; }

signals:
    void activeChanged(bool on);

private:
    void buildBar();
    void buildOverlays();
    void placeOverlays();
    void enterLayout(bool on);
    double targetOf(int step) const;
    double now() const;
    story::AimBox aimBox() const;
    void anchor(const QString& href);
    bool eventFilter(QObject* o, QEvent* e) override;

    SkyApp& app_;
    const Catalogue& cat_;
    StoryState S_;
    GentleChoice gentle_;
    FrameBuffers aimBuffers_;      // the target night's sky, for the first aim
    std::vector<std::vector<int>> signStars_;
    std::array<std::vector<const Figure*>, 14> figs_;  // chapterFigs per step, made once
    std::map<std::string, QString> corwentCache_;
    long lastVisTick_ = -1;
    QString visNote_;
    bool ringDirty_ = false;
    bool instant_ = false;  // showStep: no crossfades
    std::vector<QWidget*> hiddenForStory_;

    // Paint snapshot (written on the GUI thread before a picture, read while it paints).
    struct Snap {
        bool runs = false;
        int step = 0;
        bool starNames = true;
        std::optional<int> pin;
        double pinT = 0, nowMs = 0;
    };
    Snap snap_;
    mutable LabelCache labels_;  // the overlay's lettering; one picture at a time

    // Widgets.
    QPushButton* storyBtn_ = nullptr;
    QWidget* bar_ = nullptr;
    QVBoxLayout* barLay_ = nullptr;
    QLabel* info_ = nullptr;
    QPushButton *prev_ = nullptr, *next_ = nullptr, *auto_ = nullptr, *exit_ = nullptr;
    QComboBox *view_ = nullptr, *hold_ = nullptr, *hour_ = nullptr;
    QCheckBox *stars_ = nullptr, *reduce_ = nullptr;
    QWidget* ribbon_ = nullptr;
    QLayout* ribbonLay_ = nullptr;  // a flow: the chips wrap in a narrow sky
    std::vector<QPushButton*> chips_;
    QPushButton* pill_ = nullptr;
    QFrame* caption_ = nullptr;
    QLabel* capNum_ = nullptr;
    QLabel* capText_ = nullptr;
    std::vector<QPushButton*> segs_;
    QWidget* tabs_ = nullptr;
    QPushButton *vtab_ = nullptr, *btab_ = nullptr, *rtab_ = nullptr;
    QFrame *vdrawer_ = nullptr, *bdrawer_ = nullptr, *rdrawer_ = nullptr;
    QLabel *vTitle_ = nullptr, *vLine_ = nullptr;
    QPushButton* vAllBtn_ = nullptr;
    QScrollArea* vScroll_ = nullptr;
    QWidget* vRows_ = nullptr;
    QLabel *bTitle_ = nullptr, *bLine_ = nullptr;
    QTextBrowser* bText_ = nullptr;
    QLabel* rLegend_ = nullptr;
    QCheckBox* rLabel_ = nullptr;
    QTextBrowser* rText_ = nullptr;
    int bChapter_ = 0;  // the chapter the commentary shows
    QTimer guideTimer_, scrollTimer_, pillTimer_;
};

// Installs story mode: the button, the bar, the overlays, the hooks and the seams.
void installStory(SkyApp& app);

} // namespace caelora
