// The section "Skies to Visit": the saved list with "＋ Save this view", the scene list
// (`scenlist`) by groups, the note card over the sky, the glide every jump runs through, and
// the quick buttons "✶ The Nativity" and "✝ The Cross". Later groups (calendar anchors, the
// checked scenes) join through addAnchorGroup and addSceneGroup. The list's rows are built when
// the section first opens.
#pragma once

#include "app/glide.h"
#include "panels/skies/scenes.h"
#include "sky/frame.h"

#include <QObject>
#include <QPointF>

#include <deque>
#include <functional>
#include <span>
#include <vector>

class QPushButton;
class QVBoxLayout;
class QWidget;

namespace caelora {

class CalmStore;
class Catalogue;
class NoteCard;
class SavedView;
class SkyApp;
class ViewModel;

inline constexpr const char* SKIES_HEADING_NOTE =
    "Travel to a place and a moment: a memorable night from the Bible, a sky tour, or a calendar anchor.";

// A row of a group whose jump is not a scene (a calendar anchor): keys "a0", "a1", ...
struct AnchorRow {
    QString title, sub, when;
    std::function<void()> go;
};

class SkiesPanel : public QObject {
    Q_OBJECT
public:
    // Builds the section's rows at the top of `section`, the card on `stage` and the two quick
    // buttons into `quickbar` (when given). The notes are the compiled-in ones unless given.
    SkiesPanel(ViewModel& vm, const Catalogue& cat, CalmStore* store, QVBoxLayout* section, QWidget* stage,
               QVBoxLayout* quickbar = nullptr, const SceneNotes* notes = nullptr);

    // A jump followed by a smooth turn of the view (and a sweep through a short hop in time).
    void glide(const std::function<void()>& jump);
    void aimTick(double dtSec) { glide_.aimTick(dtSec); }
    void cancelAim() { glide_.cancelAim(); }
    const Glide& glider() const { return glide_; }

    // A scene by index (its list key), a scene record, or a scene without a glide.
    void applyScenario(std::size_t index);
    void applyScenarioObj(const Scene& sc);
    void goAnchor(const Scene& sc);
    void showCard(const Scene& sc);

    void addSceneGroup(SceneGroup g);
    void addAnchorGroup(const QString& label, std::vector<AnchorRow> rows);

    const std::vector<const Scene*>& scenes() const { return scen_; }
    const Scene& cross() const { return cross_; }
    NoteCard* card() const { return card_; }
    SavedView* saved() const { return saved_; }

    // Where the given bodies stand on the stage as the view now is (the card keeps clear of
    // them); may stay null.
    std::function<std::vector<QPointF>(std::span<const sky::Body>)> bodyPoints;
    // The place search box whose text names a searched place when saving; may stay null.
    std::function<QString()> searchText;
    // After a scene, anchor or saved moment is opened from the lists (the program hands the
    // keyboard back to the sky, so Space does not open it again).
    std::function<void()> opened;

private:
    void addGroupRows(const SceneGroup& g);
    // Adds rows to the scene list now, or when the list is first built.
    void addRows(std::function<void()> add);
    void activate(const QString& key);

    ViewModel& vm_;
    const Catalogue& cat_;
    FrameBuffers countBuffers_;  // the note card's own frame: the sky of the scene just set
    Glide glide_;
    std::deque<SceneGroup> groups_;  // stable addresses: scen_ points into it
    std::vector<const Scene*> scen_;
    std::vector<std::function<void()>> anchors_;
    Scene cross_;
    QVBoxLayout* list_ = nullptr;  // the rows of `scenlist`
    bool rowsBuilt_ = false;        // the section has opened: rows are added at once
    std::vector<std::function<void()>> pendingRows_;
    NoteCard* card_ = nullptr;
    SavedView* saved_ = nullptr;
};

// Installs the section, the card, the quick buttons, the glide's hooks and "Save picture"
// into the program.
void installTravel(SkyApp& app);
// Joins the places feature when it is installed (the searched place's name, "here").
void connectTravel(SkyApp& app);

} // namespace caelora
