// The first minute: the calm first visit (a quiet sky and a thin panel), the tour card that
// carries the first tour, the story guide and the section walkthroughs, and the Guide, the
// written help with one topic per panel section. Persisted keys: "calm", "toured",
// "touredAt", "storytoured", "ftouroff" and "ft.<section>".
#pragma once

#include "panels/guide/guide_texts.h"
#include "app/view_model.h"
#include "sky/state.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace caelora {

class Overlay;
class SkyApp;

// The layers of the calm view; facing, twinkle and trails keep their values.
LayerSet calmLayers(const LayerSet& now);

class Welcome : public QObject {
    Q_OBJECT
public:
    static constexpr int WELCOME_DELAY_MS = 1200;
    static constexpr int WALKTHROUGH_DELAY_MS = 500;
    static constexpr qint64 DAY_MS = 86'400'000;
    static constexpr int CARD_WIDTH = 340;  // the tour card's width, unless its buttons need more
    static constexpr int CARD_MARGIN = 12;  // from the stage's edges

    Welcome(SkyApp& app, const GuideTexts& texts);

    // Start-up: true when the calm view was entered (the saved choices are then not restored).
    bool calmInit();
    bool isCalm() const { return calm_; }
    void enterCalm();
    void exitCalm();
    // Sets every calm layer, overlaid with the named ones switched on.
    void setLayers(std::initializer_list<bool LayerSet::*> on = {});

    enum class Kind { none, first, story, section };
    void tourShow(int i);  // -1: the welcome card
    void tourEnd(bool done);
    void tourStart();      // tourbtn and tourreplay: the calm view and step 1
    void tourTravelToggle();
    void storyGuide();
    bool featureTourStart(const QString& key);
    // True when the section walkthrough `key` would be offered now (its steps, once only, not
    // on the day of the first tour).
    bool walkthroughOffered(const QString& key) const;

    void guideOpen(const QString& id = {});
    void guideList();
    void guideTopic(const QString& id);
    void guideSet(bool open);

    Kind kind() const { return kind_; }
    int tourAt() const { return at_; }
    bool cardShown() const;
    QWidget* card() const { return card_; }
    Overlay* guide() const { return guide_; }
    QTimer* welcomeTimer() const { return welcomeTimer_; }
    QTimer* walkthroughTimer() const { return walkTimer_; }
    QWidget* highlighted() const { return hl_; }
    bool traveling() const { return travelFrom_.has_value(); }

    // Set by connect when the features exist: the Today card's state, the story's.
    std::function<bool()> todayOpen;
    std::function<bool()> storyRunning;
    std::function<void()> storyStart;
    // Pauses the story for its guide; true when it was playing. Then resumes it.
    std::function<bool()> pauseStory;
    std::function<void()> resumeStory;

    // Runs when the welcome timer fires: the welcome card unless something else shows.
    void welcomeDue();
    // Runs when the walkthrough timer fires: the pending section's walkthrough, if the
    // section is still open and nothing else shows.
    void walkthroughDue();

private:
    struct Step {
        StepText text;
        QString hl;
        std::function<void()> on;
        QString extraLabel;
        std::function<void()> extra;
        bool travel = false;
    };
    QWidget* find(const QString& id) const;
    std::vector<Step> firstTour();
    std::vector<Step> sectionTour(const QString& key) const;
    void showCalmParts();
    QSize cardSize() const;
    void placeCard(QWidget* el);
    void refitCard();
    void highlight(QWidget* el, int ms = 0);
    void placeHalo();
    void refollow();
    bool eventFilter(QObject* o, QEvent* e) override;
    void travelBack();
    void sectionOpened(const QString& id, bool open);
    void addHelpButtons();
    void flashMoreOpts();

    SkyApp& app_;
    const GuideTexts& texts_;
    bool calm_ = false;
    Kind kind_ = Kind::none;
    std::vector<Step> steps_;
    int at_ = -1;
    bool showing_ = false;
    bool transportShown_ = false;  // from step 2 until the tour ends
    bool storyShown_ = false;      // from step 6 until the tour ends
    std::optional<ViewModel::Snapshot> sectionView_;
    std::optional<ViewModel::Snapshot> travelFrom_;
    QString pendingSection_;

    QWidget* calmBar_ = nullptr;
    QPushButton* moreOpts_ = nullptr;
    QPushButton* tourReplay_ = nullptr;
    QPushButton* guideBtn_ = nullptr;
    QWidget* card_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* body_ = nullptr;
    QLabel* dots_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* skip_ = nullptr;
    QPushButton* extra_ = nullptr;
    QPushButton* next_ = nullptr;
    QWidget* halo_ = nullptr;
    QPointer<QWidget> hl_;
    QPointer<QWidget> stepTarget_;           // what the card shown points at
    std::vector<QPointer<QObject>> watched_;  // the ring's element and the widgets above it
    QTimer* follow_ = nullptr;
    bool resumeStory_ = false;
    QTimer* welcomeTimer_ = nullptr;
    QTimer* walkTimer_ = nullptr;
    QTimer* haloTimer_ = nullptr;
    Overlay* guide_ = nullptr;
    QWidget* listPage_ = nullptr;   // the list of topics, built once
    QWidget* topicPage_ = nullptr;  // one topic, built at each choice
    QCheckBox* offer_ = nullptr;
    std::vector<QWidget*> helpButtons_;
};

void installWelcome(SkyApp& app);
void connectWelcome(SkyApp& app);

} // namespace caelora
