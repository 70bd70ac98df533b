// The Find field of the quick bar (`find`, Ctrl+F): part of a star's name or designation, a
// figure, the Sun, the Moon or a planet; the ranked hits (`findres`) follow the typing, Up and
// Down move through them, Enter or a click chooses. The view turns to the object inside the
// glide; an object below the horizon says so in the note (`findnote`) and the view stays.
#pragma once

#include "sky/find_index.h"
#include "sky/frame.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QVBoxLayout;

namespace caelora {

class Catalogue;
class SkyApp;
class ViewModel;

inline constexpr const char* FIND_PLACEHOLDER = "Find a star, figure or planet (Ctrl+F)";
inline constexpr const char* FIND_NO_MATCH = "No star, figure or planet by that name.";
// The longest query the field takes, in UTF-16 units: longer than any name it can find, and
// short enough that a pasted page of text (or of emoji, each shaped through font fallback)
// costs a keystroke no more than a name does.
inline constexpr int FIND_MAX_CHARS = 64;

class FindPanel : public QObject {
    Q_OBJECT
public:
    // Runs a turn of the view inside the glide (or at once).
    using Glide = std::function<void(const std::function<void()>&)>;

    // The field, the list and the note go into `box`. The index is built at the first query.
    FindPanel(ViewModel& vm, const Catalogue& cat, std::vector<StarDesignation> designations, QVBoxLayout* box,
              Glide glide, QObject* parent = nullptr);

    void onTextChanged();
    void moveHighlight(int by);
    void chooseHighlighted();
    void choose(const FindHit& hit);
    // Escape: closes the list; false when it was not open.
    bool closeList();
    // Ctrl+F: the field takes the focus with its text selected.
    void focusField();
    // Escape with the list closed: the field gives up the keyboard (the program hands it to the sky).
    std::function<void()> leave;

    const std::vector<FindHit>& hits() const { return hits_; }
    QLineEdit* field() const { return field_; }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    const FindIndex& index();

    ViewModel& vm_;
    const Catalogue& cat_;
    FrameBuffers buffers_;  // the stars at the moment of the last choice
    std::vector<StarDesignation> designations_;
    std::unique_ptr<FindIndex> index_;
    Glide glide_;
    QLineEdit* field_;
    QListWidget* list_;
    QLabel* note_;
    std::vector<FindHit> hits_;
};

// Installs the field into the quick bar, Ctrl+F (which brings a hidden panel back), and its
// place in the Escape chain.
void installFind(SkyApp& app);

} // namespace caelora
