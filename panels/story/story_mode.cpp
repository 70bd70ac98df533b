/*
 * Keeps story mode's state moving: the stored reading position is read and merged as a JSON
 * object, the constructor builds each chapter's figure list once, and start and exit save and then
 * restore the user's time, look and projection. storyGo picks a step and sets up either a flight
 * in time or, in gentle mode, an instant jump. storyTick then advances the flight, counts the hold
 * and eases the camera. passDue tells the frame loop when the next pass is needed. paintRequest
 * copies state into a snapshot for the pool-thread painters, and installStory wires all of this
 * into the loop, the keys, the sky view and the seams.
 */
#include "panels/story/story_mode.h"

#include "app/calm_store.h"
#include "app/controls.h"
#include "app/frame_loop.h"
#include "app/keys.h"
#include "app/note_card.h"
#include "app/section.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/sky_view.h"
#include "app/star_card.h"
#include "panels/story/story_html.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "skylib/types.h"
#include "view/seams.h"
#include "view/sky_painter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace caelora {

// Missing or non-object text gives an empty ReadPos. A step is kept only when it is 1 to 12.
// Scroll keys that do not parse as integers are dropped, and negative offsets clamp to 0. For
// example, {"step":14,"scroll":{"3":-5,"x":2}} yields no step and scroll {3:0}.
ReadPos parseReadPos(const std::optional<std::string>& text) {
    ReadPos r;
    if (!text) return r;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(*text));
    if (!doc.isObject()) return r;
    const QJsonObject o = doc.object();
    if (o.value("step").isDouble()) {
        const int s = o.value("step").toInt();
        if (s >= 1 && s <= 12) r.step = s;
    }
    if (o.value("open").isBool()) r.open = o.value("open").toBool();
    const QJsonObject sc = o.value("scroll").toObject();
    for (auto it = sc.begin(); it != sc.end(); ++it) {
        bool ok = false;
        const int k = it.key().toInt(&ok);
        if (ok && it.value().isDouble()) r.scroll[k] = std::max(0, it.value().toInt());
    }
    return r;
}

// Starts from the stored object, so fields left unset keep their stored values, and scroll entries
// merge key by key. Example: stored {"step":4,"scroll":{"2":10}} merged with step 5 and scroll
// {3:7} gives {"step":5,"scroll":{"2":10,"3":7}}. Unreadable stored text starts from an empty
// object.
std::string mergeReadPos(const std::optional<std::string>& text, const ReadPos& fields) {
    QJsonObject o;
    if (text) {
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(*text));
        if (doc.isObject()) o = doc.object();
    }
    if (fields.step) o["step"] = *fields.step;
    if (fields.open) o["open"] = *fields.open;
    if (!fields.scroll.empty()) {
        QJsonObject sc = o.value("scroll").toObject();
        for (const auto& [k, v] : fields.scroll) sc[QString::number(k)] = v;
        o["scroll"] = sc;
    }
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

// signStars_ gets one entry per chapter, empty when the sign has no figure. figs_[step] lists the
// sign's figure first, then each drawn decan the catalogue knows; chapters beyond twelve are
// ignored. aimBuffers_ is sized to the star count for computeFrame.
StoryMode::StoryMode(SkyApp& app)
    : QObject(&app), app_(app), cat_(app.catalogue()), aimBuffers_(static_cast<std::size_t>(app.catalogue().starCount)) {
    setObjectName("storymode");
    for (const StoryChapter& ch : cat_.story.chapters) {
        const Figure* f = cat_.figure(ch.sign);
        signStars_.push_back(f ? f->idx : std::vector<int>{});
    }
    for (int step = 1; step <= 12 && step <= static_cast<int>(cat_.story.chapters.size()); ++step) {
        const StoryChapter& ch = cat_.story.chapters[static_cast<std::size_t>(step - 1)];
        if (const Figure* f = cat_.figure(ch.sign)) figs_[step].push_back(f);
        for (const StoryDecan& d : ch.decans)
            if (d.drawn)
                if (const Figure* f = cat_.figure(d.key)) figs_[step].push_back(f);
    }
    gentle_.os = app.vm().wide().reduceMotion;
    guideTimer_.setSingleShot(true);
    guideTimer_.setInterval(12000);
    // Single-shot, 12 s after storyStart; it opens the guide only if the story is still running
    // and a guide is set.
    connect(&guideTimer_, &QTimer::timeout, this, [this] {
        if (S_.active && openGuide) openGuide();
    });
    buildBar();
    buildOverlays();
}

StoryMode::~StoryMode() = default;

// Tests may replace the clock; otherwise the frame loop's milliseconds are used.
double StoryMode::now() const { return clock ? clock() : app_.loop().nowMs(); }

std::vector<const Figure*> StoryMode::chapterFigs(int step) const {
    // Steps outside 1..12 (introduction, end) have no figures; the list is returned by value.
    if (step < 1 || step > 12) return {};
    return figs_[static_cast<std::size_t>(step)];
}

void StoryMode::computeStoryDates() {
    ViewModel& vm = app_.vm();
    const auto local = vm.getLocal();
    // Dates are for the current local year at the chosen culmination hour, using the view's
    // time-zone offset and longitude; this may throw sky::SkyError, which storyStart catches.
    const auto jds = story::computeStoryDates(cat_.starSet, signStars_, local.Y, S_.hour, vm.tzOffsetH(), vm.state().lon);
    S_.jds.assign(jds.begin(), jds.end());
}

story::AimBox StoryMode::aimBox() const {
    const ViewWide& w = app_.vm().wide();
    story::AimBox b;
    b.stageW = w.width;
    b.stageH = w.height;
    // The drawer width is taken off only while the 'r' drawer is open, and the tape height only in
    // camera projection with the tape layer on; both sizes floor at 0.
    b.vbW = std::max(0.0, w.width - (S_.rOpen ? DRAWER_WIDTH : 0.0));
    b.vbH = std::max(0.0, w.height - S_.capH - (app_.vm().layers().tape && app_.vm().state().proj == Proj::camera ? TAPE_HEIGHT : 0.0));
    return b;
}

std::optional<story::Aim> StoryMode::chapterAim(int step, std::span<const double> hor) const {
    const auto figs = chapterFigs(step);
    if (figs.empty()) return std::nullopt;
    std::vector<std::vector<int>> stars;
    stars.reserve(figs.size());
    for (const Figure* f : figs) stars.push_back(f->idx);
    return story::chapterAim(hor, stars, aimBox());
}

// Without all twelve dates the current time stands. The introduction sits 25 days before chapter 1
// and the end 30 days after chapter 12, e.g. jds[0] = 2460000.5 gives 2459975.5.
double StoryMode::targetOf(int step) const {
    if (S_.jds.size() < 12) return app_.vm().state().jdUT;
    if (step <= 0) return S_.jds[0] - 25;
    if (step >= 13) return S_.jds[11] + 30;
    return S_.jds[static_cast<std::size_t>(step - 1)];
}

void StoryMode::setProj(Proj p, bool keepView) {
    ViewModel& vm = app_.vm();
    vm.setProj(p, keepView, S_.active && !instant_ ? 700 : 0);
}

// The view is saved before anything changes so that storyExit can restore it; the hour and hold
// come from the bar's combo boxes.
void StoryMode::storyStart() {
    if (S_.active) return;
    ViewModel& vm = app_.vm();
    const ViewState& st = vm.state();
    S_.saved = StoryState::Saved{st.jdUT, st.proj, st.az, st.alt, st.fov};
    vm.setPlay(false, 1);
    S_.hour = hour_->currentData().toInt();
    S_.hold = hold_->currentData().toDouble();
    S_.autoAdvance = true;
    try {
        computeStoryDates();
    } catch (const sky::SkyError& e) {
        app_.showStatus(QString::fromUtf8(e.what()));
        // On a failed date computation nothing is saved and the story stays inactive.
        S_.saved.reset();
        return;
    }
    S_.active = true;
    vm.storyRuns = true;
    enterLayout(true);
    buildRibbon();
    // Opens on the introduction's moment, matching targetOf(0), already in the hold phase.
    vm.setJd(S_.jds[0] - 25);
    S_.step = 0;
    S_.phase = StoryState::Phase::hold;
    S_.phaseT = 0;
    S_.holdFrom = now();
    S_.look.reset();
    S_.pinSel.reset();
    setProj(Proj::dome);
    updateVisNote();
    renderCaption();
    updateRibbon();
    showStoryState(false);
    vm.markDirty();
    emit activeChanged(true);
    // The guide is offered after 12 s until the store records "storytoured" as "1".
    const auto toured = app_.store().get("storytoured");
    if (!toured || *toured != "1") guideTimer_.start();
}

void StoryMode::storyExit() {
    if (!S_.active) return;
    guideTimer_.stop();
    if (closeGuide) closeGuide();
    S_.active = false;
    ViewModel& vm = app_.vm();
    vm.storyRuns = false;
    enterLayout(false);
    // Restored with no animation (0 ms), so the user's view returns at once.
    if (S_.saved) {
        vm.setJd(S_.saved->jdUT);
        vm.setLook(S_.saved->az, S_.saved->alt, S_.saved->fov);
        vm.setProj(S_.saved->proj, true, 0);
    }
    vm.syncControls(true);
    vm.markDirty();
    emit activeChanged(false);
}

void StoryMode::storyGo(int step) {
    if (!S_.active) return;
    ViewModel& vm = app_.vm();
    // Out-of-range steps clamp, e.g. -1 becomes the introduction and 20 the closing card.
    step = std::clamp(step, 0, 13);
    if (step == S_.step && S_.phase == StoryState::Phase::hold) S_.phaseT = 0, S_.holdFrom = now();
    const double from = vm.state().jdUT;
    S_.step = step;
    S_.look.reset();
    // Only chapters are stored as the reading position, not the introduction or the end.
    if (step >= 1 && step <= 12) {
        ReadPos r;
        r.step = step;
        setReadPos(r);
    }
    const double target = targetOf(step);
    if (step >= 1 && step <= 12) {
        S_.free = false;
        if (S_.view == Proj::camera) {
            if (vm.state().proj != Proj::camera) setProj(Proj::camera);
            // Aimed from the target night's sky, not from the night now shown.
            ViewState at = vm.state();
            at.jdUT = target;
            computeFrame(at, cat_.starSet, aimBuffers_);
            if (const auto aim = chapterAim(step, aimBuffers_.hor)) vm.setLook(aim->az, aim->alt, aim->fov);
        } else if (vm.state().proj != Proj::dome) {
            setProj(Proj::dome);
        }
    } else if (vm.state().proj != Proj::dome) {
        setProj(Proj::dome);
    }
    // A flight runs from the time now shown to the target over flightSeconds.
    S_.flyFrom = from;
    S_.flyTo = target;
    S_.flySec = story::flightSeconds(from, target);
    S_.phase = StoryState::Phase::fly;
    S_.phaseT = 0;
    S_.holdFrom = now();
    // Gentle mode skips the flight: it crossfades (unless showStep asked for instant), sets the
    // target time and holds. snap = 3 makes the next three camera-following ticks jump straight
    // onto the aim instead of easing.
    if (gentle()) {
        if (!instant_) vm.requestCrossfade(700);
        vm.setJd(target);
        S_.phase = StoryState::Phase::hold;
        S_.phaseT = 0;
        S_.holdFrom = now();
        S_.snap = 3;
    }
    // Resetting lastVisTick_ makes the next tick refresh the note as well.
    visNote_.clear();
    lastVisTick_ = -1;
    updateVisNote();
    renderCaption();
    updateRibbon();
    vm.markDirty();
}

// While flying, the time follows flightJd until phaseT reaches flySec. While holding, the sky
// drifts unless gentle: with drift 180 and dt 0.016 s the time moves 2.88 sky seconds (2.88/86400
// days). The closing card (13) never advances.
void StoryMode::storyTick(double dt) {
    if (!S_.active) return;
    ViewModel& vm = app_.vm();
    gentle_.os = vm.wide().reduceMotion;
    S_.phaseT += dt;
    if (S_.phase == StoryState::Phase::fly) {
        const double jd = story::flightJd(S_.flyFrom, S_.flyTo, S_.phaseT, S_.flySec);
        if (jd != vm.state().jdUT) vm.setJd(jd);
        if (S_.phaseT >= S_.flySec) {
            S_.phase = StoryState::Phase::hold;
            S_.phaseT = 0;
            S_.holdFrom = now();
        }
    } else {
        if (!gentle()) vm.setJd(vm.state().jdUT + dt * S_.drift / 86400);
        // The hold is counted on the loop's clock, however far apart the passes come.
        if (S_.autoAdvance && now() - S_.holdFrom >= S_.hold * 1000 && S_.step < 13) {
            storyGo(S_.step + 1);
            return;
        }
    }
    const ViewState& st = vm.state();
    // A pending look from focusStar eases at k = 1 − e^(−4·dt) and is cleared once approach
    // reports it reached. Otherwise the camera follows the chapter's aim at k = 1 − e^(−2.2·dt),
    // about 0.034 at dt = 0.016 s, unless the user has taken the camera.
    if (S_.look && st.proj == Proj::camera) {
        story::Look cur{st.az, st.alt, st.fov};
        const bool done = story::approach(cur, *S_.look, 1 - std::exp(-4 * dt));
        vm.setLook(cur.az, cur.alt, cur.fov);
        if (done) S_.look.reset();
    } else if (S_.step >= 1 && S_.step <= 12 && st.proj == Proj::camera && !S_.free) {
        const auto aim = chapterAim(S_.step, app_.sky().currentFrame().buffers.hor);
        if (aim) {
            double k = 1 - std::exp(-2.2 * dt);
            if (S_.snap > 0) {
                k = 1;
                --S_.snap;
            }
            story::Look cur{st.az, st.alt, st.fov};
            const story::Look to{aim->az, aim->alt, aim->fov};
            // A settled camera is left alone, so that a resting story draws nothing.
            const bool settled = std::abs(std::remainder(to.az - cur.az, 360.0)) < 1e-3 &&
                                 std::abs(to.alt - cur.alt) < 1e-3 && std::abs(to.fov - cur.fov) < 1e-3;
            if (!settled) {
                story::approach(cur, to, k);
                vm.setLook(cur.az, cur.alt, cur.fov);
            }
        }
    }
    // The visibility note is rebuilt at most once per 700 ms window of the story clock.
    const long tickNo = static_cast<long>(std::floor(now() / 700));
    if (tickNo != lastVisTick_) {
        lastVisTick_ = tickNo;
        updateVisNote();
    }
    // The pick ring shows for 6 s; one more picture takes it away.
    if (S_.pinSel) {
        if (now() - S_.pinT < 6000) {
            vm.markDirty();
            ringDirty_ = true;
        } else if (ringDirty_) {
            vm.markDirty();
            ringDirty_ = false;
        }
    }
}

// Returns 0 while flying or easing toward a look. Otherwise it returns the smaller of the drift's
// pass interval (not in gentle mode) and the time left in the hold, e.g. hold 20 s, holdFrom 1000,
// now 15000 gives 6000 ms. It returns nothing when neither applies.
std::optional<double> StoryMode::passDue() const {
    if (!S_.active) return std::nullopt;
    if (S_.phase == StoryState::Phase::fly || S_.look) return 0.0;
    std::optional<double> due;
    const auto take = [&](double ms) { due = due ? std::min(*due, ms) : ms; };
    if (!gentle()) take(app_.loop().turnPassMs(S_.drift));  // the resting sky drifts
    if (S_.autoAdvance && S_.step < 13) take(S_.holdFrom + S_.hold * 1000 - now());
    return due;
}

// Stars outside the catalogue are ignored, and picking a star pauses auto-advance. hor holds three
// values per star; the azimuth is atan2 of the first over the second, so (1, 0, 0) gives az 90°
// and alt 0°. The target altitude clamps to −60..89° and the field of view is capped at 70°. In
// dome view only the ring is set.
void StoryMode::focusStar(int i) {
    if (!S_.active || i < 0 || i >= cat_.starCount) return;
    pauseForReading();
    S_.pinSel = i;
    S_.pinT = now();
    ViewModel& vm = app_.vm();
    if (vm.state().proj == Proj::camera) {
        S_.free = true;
        const auto& hor = app_.sky().currentFrame().buffers.hor;
        const std::size_t k = 3 * static_cast<std::size_t>(i);
        if (k + 2 < hor.size()) {
            const double az = std::fmod(std::atan2(hor[k], hor[k + 1]) * 180 / M_PI + 360, 360.0);
            const double alt = std::asin(std::clamp(hor[k + 2], -1.0, 1.0)) * 180 / M_PI;
            S_.look = story::Look{az, std::clamp(alt, -60.0, 89.0), std::min(vm.state().fov, 70.0)};
        }
    }
    vm.markDirty();
}

// Any drag or zoom stops the chapter-following; only a drag also drops a pending eased look, so a
// zoom lets it finish.
void StoryMode::userAimed(bool drag) {
    S_.free = true;
    if (drag) S_.look.reset();
}

void StoryMode::pauseForReading() {
    if (S_.autoAdvance) setAuto(false);
}

ReadPos StoryMode::readPos() const { return parseReadPos(app_.store().get("storypos")); }

void StoryMode::setReadPos(const ReadPos& fields) {
    // update hands the current stored text to mergeReadPos, so fields not given here survive.
    app_.store().update("storypos", [&](const std::optional<std::string>& cur) { return mergeReadPos(cur, fields); });
}

void StoryMode::updateVisNote() {
    if (!S_.active) return;
    const int s = S_.step;
    // The info label is set before the early return, so it also reads "introduction" or "the end".
    if (info_) info_->setText(s <= 0 ? QStringLiteral("introduction")
                              : s >= 13 ? QStringLiteral("the end")
                                        : "chapter " + QString::number(s) + " of 12");
    if (s < 1 || s > 12) {
        visNote_.clear();
        return;
    }
    const auto& hor = app_.sky().currentFrame().buffers.hor;
    QString note;
    if (app_.vm().state().proj == Proj::camera) {
        const auto aim = chapterAim(s, hor);
        // The span is capped at 360 for the wording: need 200 reads "about 200°".
        if (aim && aim->need > 135)
            note = QString::fromUtf8("This chapter spans about ") + QString::number(std::lround(std::min(aim->need, 360.0))) +
                   QString::fromUtf8("°, wider than the view: drag to look around, scroll to zoom, or choose Whole sky. ");
        else note = QStringLiteral("Drag to look around, scroll to zoom. ");
    }
    QStringList low;
    const StoryChapter& ch = cat_.story.chapters[static_cast<std::size_t>(s - 1)];
    // Figures with under half their stars visible are listed; a decan shows its story name when
    // its key matches the figure's name.
    for (const Figure* f : chapterFigs(s)) {
        if (story::visibleFraction(hor, f->idx) >= 0.5) continue;
        QString name = QString::fromStdString(f->name);
        for (const StoryDecan& d : ch.decans)
            if (d.key == f->name) name = QString::fromStdString(d.name);
        low << name;
    }
    if (!low.isEmpty()) note += "Mostly below the horizon from here: " + low.join(", ") + ".";
    // The caption is re-rendered only when the note text changes.
    if (note != visNote_) {
        visNote_ = note;
        renderCaption();
    }
}

// The snapshot is written here on the GUI thread; drawStory and drawAshlame read only snap_ and
// the catalogue while painting. starRinged uses the same 6 s window as storyTick.
StoryPaint StoryMode::paintRequest() {
    StoryPaint p;
    snap_.runs = S_.active;
    snap_.step = S_.step;
    snap_.starNames = S_.starNames;
    snap_.pin = S_.pinSel;
    snap_.pinT = S_.pinT;
    snap_.nowMs = now();
    p.runs = S_.active;
    p.inChapter = S_.active && S_.step >= 1 && S_.step <= 12;
    if (p.inChapter)
        for (const Figure* f : chapterFigs(S_.step)) p.chapterFigures.push_back(f->name);
    p.starRinged = S_.pinSel && snap_.nowMs - S_.pinT < 6000;
    p.captionH = S_.active ? S_.capH : 0;
    return p;
}

// StoryMode is parented to the app through QObject, which owns it. Escape is consumed only while
// the story runs, and then it ends the story.
void installStory(SkyApp& app) {
    auto* story = new StoryMode(app);
    app.services().provide(story);
    app.loop().addTicker(tick::story, [story](double dt) { story->storyTick(dt); });
    app.loop().addDue([story] { return story->passDue(); });
    app.keys().escape.add(order::story, [story] {
        if (!story->active()) return false;
        story->storyExit();
        return true;
    });
    // Play toggles auto-advance. Steps of at most one hour move one chapter their own way, while
    // larger steps move opposite to their sign; every key command is taken while active.
    app.keys().commandTakers.add(order::story, [story](const KeyCommand& c) {
        if (!story->active()) return false;
        if (c.action == KeyAction::play) story->setAuto(!story->story().autoAdvance);
        else if (c.action == KeyAction::step && std::abs(c.hours) <= 1)
            story->storyGo(story->story().step + (c.hours > 0 ? 1 : -1));
        else if (c.action == KeyAction::step)  // Page Down reads on, Page Up back, as in a book
            story->storyGo(story->story().step + (c.hours < 0 ? 1 : -1));
        return true;  // the other time keys do nothing while the story runs
    });
    SkyView& sky = app.sky();
    ViewModel& vm = app.vm();
    // In dome view the pointer is blocked; in camera view drags and zooms count as the user
    // aiming.
    sky.pointerBlocked.add(order::story, [story, &vm] { return story->active() && vm.state().proj == Proj::dome; });
    sky.userAims.add(order::story, [story, &vm](UserAim a) {
        if (story->active() && vm.state().proj == Proj::camera) story->userAimed(a == UserAim::drag);
    });
    sky.storyPaint = [story] { return story->paintRequest(); };
    // drawerOpen reports only the 'r' drawer, and only inside a chapter.
    sky.storyCover = [story] {
        const StoryState& s = story->story();
        StoryCover c;
        c.inChapter = s.active && s.step >= 1 && s.step <= 12;
        c.captionH = s.active ? s.capH : 0;
        c.topH = s.active ? s.ribbonH : 0;
        c.drawerOpen = c.inChapter && s.rOpen;
        return c;
    };
    seams().drawStory = [story](QPainter& p, const SkyFrame& fr, const Projection& proj, const ProjIdx& test,
                                const NameSink& names) { story->drawStory(p, fr, proj, test, names); };
    seams().drawAshlame = [story](QPainter& p, std::span<const std::string> figs, const ProjIdx& test,
                                  const NameSink& names) { story->drawAshlame(p, figs, test, names); };
    // The pinned star card words the lexicon's checks as the lexicon drawer does.
    ashlameChecksHook() = [](const AshlameEntry& a) { return story::ashlameChecks(a); };
    // The "story" VerseLinks service must exist; a translation change re-renders the verses only
    // while the story runs.
    auto& verses = app.services().need<VerseLinks>("story");
    verses.transChanged.add(order::story, [story] {
        if (story->active()) story->renderVerses();
    });
}

} // namespace caelora
