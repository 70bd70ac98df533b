// The Bible reader: the chosen translation (`TRANS`, the panel's "Bible" list `trans`,
// stored as "velmora.trans"), the chapter window and its operations. It owns the program's
// VerseLinks: `open` reads a reference into its chapter, and a change of translation runs
// transChanged so every list that shows verses renders again.
#pragma once

#include "panels/reader/bible_loader.h"
#include "panels/reader/chapter_html.h"

#include <QObject>
#include <QPointer>

class QComboBox;
class QVBoxLayout;

namespace caelora {

class CalmStore;
class ChapterWindow;
class SkyApp;
struct VerseLinks;

class BibleReader : public QObject {
    Q_OBJECT
public:
    // The list goes into `transSlot` (when given), the window over `page`. The choice is read
    // from the store.
    BibleReader(const BibleIndex& index, VerseLinks& links, CalmStore* store, QWidget* page,
                QVBoxLayout* transSlot, QObject* parent = nullptr);

    // Opens the reference's chapter; false (nothing opens) when it does not read.
    bool chapterOpen(const QString& ref);
    void chapterClose();
    // The next (+1) or previous (-1) chapter across books; nothing before Genesis 1 or after
    // Revelation 22. The highlight is cleared.
    void chapterStep(int d);
    // Shows CH in the chosen translation, waiting ("Loading…") while it is unpacked.
    void chapterRender();
    // TRANS takes t: stored, the list follows, the lists that show verses render again and
    // an open chapter follows.
    void setTrans(Translation t);

    Translation trans() const;
    bool isOpen() const;
    const ChapterPlace& place() const { return ch_; }
    ChapterWindow* window() const { return window_; }
    QComboBox* list() const { return list_; }
    BibleLoader& loader() { return loader_; }

private:
    const BibleIndex& index_;
    VerseLinks& links_;
    CalmStore* store_;
    BibleLoader loader_;
    ChapterWindow* window_;
    QComboBox* list_ = nullptr;
    ChapterPlace ch_;
    QPointer<QWidget> from_;  // the control that had the focus when the window opened
};

// Installs the reader into the program: the list, the window over the main window, Escape
// at the overlays' place, and the VerseLinks it owns.
void installReader(SkyApp& app);

} // namespace caelora
