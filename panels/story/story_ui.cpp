// Story mode's widgets: the button in the quick bar, the story bar in the panel, the ribbon
// and the pill over the sky, the caption card and the three drawers with their tabs.
#include "panels/story/story_mode.h"

#include "panels/story/story_html.h"

#include "app/calm_store.h"
#include "app/controls.h"
#include "app/flow_layout.h"
#include "app/note_card.h"
#include "app/section.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/sky_view.h"
#include "app/view_model.h"
#include "data/catalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QVBoxLayout>

namespace caelora {

namespace {

// Creates a push button tagged with an object name and a pointing-hand cursor. With no parent, the
// layout it is later added to reparents it, and that parent then owns it.
QPushButton* button(const char* id, const QString& text, QWidget* parent = nullptr) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(id);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Labels wrap and take rich text, so callers may pass HTML. capNum_ turns wrapping back off
// because its single large number must stay on one line.
QLabel* label(const char* id, QWidget* parent = nullptr) {
    auto* l = new QLabel(parent);
    l->setObjectName(id);
    l->setWordWrap(true);
    l->setTextFormat(Qt::RichText);
    return l;
}

// Puts a caption before a widget in a margin-less row. Stretch factor 1 gives the widget all the
// spare width, so combo boxes line up at the right of the story bar.
QWidget* captioned(const QString& caption, QWidget* w) {
    auto* box = new QWidget;
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(caption));
    l->addWidget(w, 1);
    return box;
}

// Shared by the caption card and the three drawers. Callers wrap it in a "QFrame#id{...}" selector
// so the background and border apply to the frame alone and do not spread to its child labels and
// buttons.
constexpr const char* OVERLAY_STYLE =
    "background:rgba(10,14,28,230);border:1px solid #2a3350;border-radius:8px;color:#e8ecf6";

// Both link-following switches are off, so a click only emits anchorClicked. The connected
// handlers pass the URL string to anchor(), which decides what each link does.
QTextBrowser* browser(const char* id) {
    auto* b = new QTextBrowser;
    b->setObjectName(id);
    b->setOpenLinks(false);
    b->setOpenExternalLinks(false);
    b->setStyleSheet("background:transparent;border:none;color:#e8ecf6");
    return b;
}

} // namespace

// Builds the story button in the quick bar and the story bar of controls. Each control writes its
// setting into S_. The bar stays hidden until enterLayout(true) shows it.
void StoryMode::buildBar() {
    SidePanel& panel = app_.panel();
    storyBtn_ = button("storybtn", QString::fromUtf8("📖 Story: Virgo to Leo"));
    panel.slot("quickbar")->addWidget(storyBtn_);
    connect(storyBtn_, &QPushButton::clicked, this, &StoryMode::storyStart);

    bar_ = new QWidget;
    bar_->setObjectName("storybarbox");
    barLay_ = new QVBoxLayout(bar_);
    barLay_->setContentsMargins(0, 0, 0, 0);
    info_ = label("sinfo");
    barLay_->addWidget(info_);
    auto* row = new QHBoxLayout;
    prev_ = button("sprev", QString::fromUtf8("◀ Prev"));
    auto_ = button("sauto", QString::fromUtf8("⏸ Pause"));
    next_ = button("snext", QString::fromUtf8("Next ▶"));
    row->addWidget(prev_);
    row->addWidget(auto_);
    row->addWidget(next_);
    barLay_->addLayout(row);
    // Prev and Next pass step ± 1 without any bounds check here. A press on the intro therefore
    // sends -1 to storyGo, and a press on the end sends 14.
    connect(prev_, &QPushButton::clicked, this, [this] { storyGo(S_.step - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { storyGo(S_.step + 1); });
    connect(auto_, &QPushButton::clicked, this, [this] { setAuto(!S_.autoAdvance); });

    view_ = new QComboBox;
    view_->setObjectName("sview");
    view_->addItem("Whole sky", "dome");
    view_->addItem("Look around", "camera");
    barLay_->addWidget(captioned("View", view_));
    // The chosen projection is always stored. It is applied only while a chapter from 1 to 12 is
    // showing, so the intro and the end keep their own framing. In camera view the look is aimed
    // only when chapterAim returns an aim; otherwise the current look stays.
    connect(view_, &QComboBox::currentIndexChanged, this, [this] {
        S_.view = view_->currentData().toString() == "camera" ? Proj::camera : Proj::dome;
        if (!S_.active || S_.step < 1 || S_.step > 12) return;
        S_.free = false;
        setProj(S_.view);
        if (S_.view == Proj::camera)
            if (const auto aim = chapterAim(S_.step, app_.sky().currentFrame().buffers.hor))
                app_.vm().setLook(aim->az, aim->alt, aim->fov);
        renderCaption();
    });

    hold_ = new QComboBox;
    hold_->setObjectName("shold");
    // The entries are 8, 12, 20 and 35 seconds, and index 2 selects 20 s. This index is set before
    // the connect below, so it does not write S_.hold.
    for (const int s : {8, 12, 20, 35}) hold_->addItem(QString::number(s) + " s", s);
    hold_->setCurrentIndex(2);
    barLay_->addWidget(captioned("Hold", hold_));
    connect(hold_, &QComboBox::currentIndexChanged, this, [this] { S_.hold = hold_->currentData().toDouble(); });

    hour_ = new QComboBox;
    hour_->setObjectName("shour");
    // Hour 0 is shown as "midnight". Other hours are zero-padded: 4 becomes "04:00" and 20 becomes
    // "20:00". Index 2 selects 22:00.
    for (const int h : {20, 21, 22, 0, 2, 4})
        hour_->addItem(h == 0 ? QStringLiteral("midnight") : QString::number(h).rightJustified(2, '0') + ":00", h);
    hour_->setCurrentIndex(2);
    barLay_->addWidget(captioned("Chapters culminate at", hour_));
    connect(hour_, &QComboBox::currentIndexChanged, this, [this] {
        S_.hour = hour_->currentData().toInt();
        if (!S_.active) return;
        // If computeStoryDates throws SkyError, the handler returns without redrawing the step.
        // S_.hour already holds the new hour at that point.
        try {
            computeStoryDates();
        } catch (const sky::SkyError&) {
            return;
        }
        storyGo(S_.step);
    });

    stars_ = new QCheckBox("Star names");
    stars_->setObjectName("sstars");
    stars_->setChecked(true);
    barLay_->addWidget(stars_);
    connect(stars_, &QCheckBox::toggled, this, [this](bool on) {
        S_.starNames = on;
        app_.vm().markDirty();
    });

    reduce_ = new QCheckBox("Gentle transitions");
    reduce_->setObjectName("sreduce");
    reduce_->setChecked(true);
    barLay_->addWidget(reduce_);
    // The user's choice is kept only while the OS reduce-motion setting is off. While it is on,
    // the sync handler forces this box checked and disabled.
    connect(reduce_, &QCheckBox::toggled, this, [this](bool on) {
        if (!gentle_.os) gentle_.user = on;
    });

    exit_ = button("sexit", QString::fromUtf8("✕ Exit story"));
    barLay_->addWidget(exit_);
    connect(exit_, &QPushButton::clicked, this, &StoryMode::storyExit);

    panel.slot("storybar")->addWidget(bar_);
    bar_->hide();
}

// Creates every overlay on the sky view and leaves each one hidden. The event filter is installed
// last, so a resize of the sky repositions the overlays through placeOverlays.
void StoryMode::buildOverlays() {
    SkyView& sky = app_.sky();

    ribbon_ = new QWidget;
    ribbon_->setObjectName("ribbon");
    ribbonLay_ = new FlowLayout(ribbon_, 4, 4);
    ribbonLay_->setContentsMargins(6, 4, 6, 4);
    sky.addOverlay(ribbon_);
    ribbon_->hide();

    pill_ = button("sstate", {});
    pill_->setStyleSheet("background:rgba(10,14,28,220);color:#e8ecf6;border:1px solid #3a4468;border-radius:14px;padding:4px 12px");
    sky.addOverlay(pill_);
    pill_->hide();
    connect(pill_, &QPushButton::clicked, this, [this] { setAuto(!S_.autoAdvance); });
    // The pill is a 1.4 s single-shot flash. On timeout it hides the pill only while playing, so
    // the "Paused" pill stays up.
    pillTimer_.setSingleShot(true);
    pillTimer_.setInterval(1400);
    connect(&pillTimer_, &QTimer::timeout, this, [this] {
        if (S_.autoAdvance) pill_->hide();
    });

    caption_ = new QFrame;
    caption_->setObjectName("caption");
    caption_->setStyleSheet(QString("QFrame#caption{") + OVERLAY_STYLE + "}");
    auto* cl = new QVBoxLayout(caption_);
    cl->setContentsMargins(14, 10, 14, 10);
    auto* top = new QHBoxLayout;
    capNum_ = label("capnum");
    capNum_->setWordWrap(false);
    capNum_->setStyleSheet("font-size:44px;font-weight:700;color:#6fa8ee;border:none;background:transparent");
    capNum_->setAlignment(Qt::AlignTop);
    capText_ = label("captext");
    capText_->setStyleSheet("border:none;background:transparent");
    capText_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(capText_, &QLabel::linkActivated, this, &StoryMode::anchor);
    top->addWidget(capNum_);
    top->addWidget(capText_, 1);
    cl->addLayout(top);
    auto* segRow = new QHBoxLayout;
    segRow->setSpacing(3);
    // There are always twelve segment buttons. Segment k takes its tooltip from chapter k-1's sign
    // when the catalogue has that many chapters; otherwise the tooltip is empty.
    for (int k = 1; k <= 12; ++k) {
        const QByteArray id = "seg" + QByteArray::number(k);
        auto* s = button(id.constData(), {});
        s->setFixedHeight(6);
        s->setToolTip(k <= static_cast<int>(cat_.story.chapters.size())
                          ? QString::fromStdString(cat_.story.chapters[static_cast<std::size_t>(k - 1)].sign)
                          : QString());
        connect(s, &QPushButton::clicked, this, [this, k] { storyGo(k); });
        segRow->addWidget(s);
        segs_.push_back(s);
    }
    cl->addLayout(segRow);
    sky.addOverlay(caption_);
    caption_->hide();

    tabs_ = new QWidget;
    tabs_->setObjectName("stabs");
    auto* tl = new QVBoxLayout(tabs_);
    tl->setContentsMargins(0, 0, 0, 0);
    vtab_ = button("vtab", {});
    btab_ = button("btab", QString::fromUtf8("Corwent · commentary"));
    rtab_ = button("rtab", {});
    // Each tab is checkable, and a click passes the negation of its drawer's open flag. openDrawer
    // then closes the other two drawers, so at most one is open.
    for (QPushButton* b : {vtab_, btab_, rtab_}) {
        b->setCheckable(true);
        tl->addWidget(b);
    }
    connect(vtab_, &QPushButton::clicked, this, [this] { openDrawer('v', !S_.vOpen); });
    connect(btab_, &QPushButton::clicked, this, [this] { openDrawer('b', !S_.bOpen); });
    connect(rtab_, &QPushButton::clicked, this, [this] { openDrawer('r', !S_.rOpen); });
    sky.addOverlay(tabs_);
    tabs_->hide();

    // Every drawer has the same fixed width, DRAWER_WIDTH, and starts as a hidden overlay.
    // placeOverlays sets its height and position.
    const auto drawer = [&](const char* id) {
        auto* d = new QFrame;
        d->setObjectName(id);
        d->setStyleSheet(QString("QFrame#") + id + "{" + OVERLAY_STYLE + "}");
        d->setFixedWidth(static_cast<int>(DRAWER_WIDTH));
        sky.addOverlay(d);
        d->hide();
        return d;
    };
    vdrawer_ = drawer("vdrawer");
    {
        auto* l = new QVBoxLayout(vdrawer_);
        vTitle_ = label("vtitle");
        vTitle_->setStyleSheet("font-size:16px;font-weight:600;border:none");
        vLine_ = label("vline");
        vLine_->setStyleSheet("color:#9aa6c6;font-size:11px;border:none");
        vAllBtn_ = button("vall", {});
        connect(vAllBtn_, &QPushButton::clicked, this, [this] {
            S_.vAll = !S_.vAll;
            renderVerses();
        });
        vScroll_ = new QScrollArea;
        vScroll_->setObjectName("vscroll");
        vScroll_->setWidgetResizable(true);
        vScroll_->setStyleSheet("background:transparent;border:none");
        l->addWidget(vTitle_);
        l->addWidget(vLine_);
        l->addWidget(vAllBtn_);
        l->addWidget(vScroll_, 1);
    }
    bdrawer_ = drawer("bdrawer");
    {
        auto* l = new QVBoxLayout(bdrawer_);
        bTitle_ = label("btitle");
        bTitle_->setStyleSheet("font-size:16px;font-weight:600;border:none");
        bLine_ = label("bline");
        bLine_->setStyleSheet("color:#9aa6c6;font-size:11px;border:none");
        bText_ = browser("btext");
        connect(bText_, &QTextBrowser::anchorClicked, this, [this](const QUrl& u) { anchor(u.toString()); });
        // Saving the scroll position is debounced. Each change restarts a 250 ms timer, but only
        // while the commentary drawer is open on a chapter. renderCorwent sets bChapter_ to 0
        // while it replaces the text, so scrolls made by the code are not stored.
        connect(bText_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            if (S_.active && S_.bOpen && bChapter_ >= 1) scrollTimer_.start();
        });
        scrollTimer_.setSingleShot(true);
        scrollTimer_.setInterval(250);
        connect(&scrollTimer_, &QTimer::timeout, this, [this] {
            if (bChapter_ < 1) return;
            // Passes setReadPos a ReadPos that holds only this chapter's offset.
            ReadPos r;
            r.scroll[bChapter_] = bText_->verticalScrollBar()->value();
            setReadPos(r);
        });
        l->addWidget(bTitle_);
        l->addWidget(bLine_);
        l->addWidget(bText_, 1);
    }
    rdrawer_ = drawer("rdrawer");
    {
        auto* l = new QVBoxLayout(rdrawer_);
        auto* head = label("rtitle");
        head->setText("Ashlame's names");
        head->setStyleSheet("font-size:16px;font-weight:600;border:none");
        rLegend_ = label("rlegend");
        rLegend_->setStyleSheet("border:none");
        rLegend_->setText(story::ashlameLegend());
        connect(rLegend_, &QLabel::linkActivated, this, &StoryMode::anchor);
        rLabel_ = new QCheckBox("label them on the sky");
        rLabel_->setObjectName("rlabel");
        // Returns early when the layer already matches, so toggling to the current state does not
        // call setLayer or syncControls again.
        connect(rLabel_, &QCheckBox::toggled, this, [this](bool on) {
            if (app_.vm().layers().ashlame == on) return;
            app_.vm().setLayer(&LayerSet::ashlame, on);
            app_.vm().syncControls(true);
        });
        rText_ = browser("rtext");
        connect(rText_, &QTextBrowser::anchorClicked, this, [this](const QUrl& u) { anchor(u.toString()); });
        l->addWidget(head);
        l->addWidget(rLegend_);
        l->addWidget(rLabel_);
        l->addWidget(rText_, 1);
    }
    // The view model's sync is mirrored into this file's widgets with signals blocked, so the
    // mirroring does not write back into the model.
    connect(&app_.vm(), &ViewModel::syncRequested, this, [this] {
        if (rLabel_->isChecked() != app_.vm().layers().ashlame) {
            const QSignalBlocker b(rLabel_);
            rLabel_->setChecked(app_.vm().layers().ashlame);
        }
        const bool os = app_.vm().wide().reduceMotion;
        // The box is refreshed when the OS flag changed, or when the enabled state has fallen out
        // of step with it (enabled must equal !os). Example: the OS turns reduce-motion on while
        // gentle_.os is false. The box becomes checked and disabled. When the OS turns it off
        // again, the box shows gentle_.user and becomes enabled.
        if (os != gentle_.os || reduce_->isEnabled() == os) {
            gentle_.os = os;
            const QSignalBlocker b(reduce_);
            reduce_->setChecked(os || gentle_.user);
            reduce_->setEnabled(!os);
        }
    });
    sky.installEventFilter(this);
}

// Overlays are repositioned on sky resizes only while the story is active. The event is always
// passed on and never consumed.
bool StoryMode::eventFilter(QObject* o, QEvent* e) {
    if (o == &app_.sky() && e->type() == QEvent::Resize && S_.active) placeOverlays();
    return QObject::eventFilter(o, e);
}

void StoryMode::placeOverlays() {
    SkyView& sky = app_.sky();
    const int W = sky.width(), H = sky.height();
    // The caption spans the bottom of the stage; the drawers sit above it on the right.
    caption_->setFixedWidth(W);
    caption_->layout()->activate();
    // The caption's text wraps, so its height depends on the width. It is capped at half the sky:
    // with H = 700 the card is at most 350 px tall.
    int ch = caption_->layout()->hasHeightForWidth() ? caption_->layout()->totalHeightForWidth(W)
                                                      : caption_->sizeHint().height();
    ch = std::min(ch, H / 2);
    caption_->setGeometry(0, H - ch, W, ch);
    S_.capH = caption_->isHidden() ? 0 : ch;
    // The chapter strip on one row where the sky is wide enough, on two or more where it is not.
    const int rw = std::min(ribbon_->sizeHint().width(), std::max(120, W - 12));
    ribbon_->setGeometry(std::max(0, (W - rw) / 2), 6, rw, ribbonLay_->heightForWidth(rw));
    // bottom() + 1 equals y + height, which is the space the strip takes from the top. It is 0
    // while the strip is hidden. The pill and the drawers still use ribbon_->height() either way.
    S_.ribbonH = ribbon_->isHidden() ? 0 : ribbon_->geometry().bottom() + 1;
    pill_->adjustSize();
    pill_->move(std::max(0, (W - pill_->width()) / 2), ribbon_->height() + 12);
    const int top = ribbon_->height() + 12;
    const int bottom = H - static_cast<int>(S_.capH);
    const int dw = static_cast<int>(DRAWER_WIDTH);
    // Drawers run from below the ribbon to 6 px above the caption, and are never shorter than 80
    // px. Example: H = 700, capH = 200 and a ribbon 30 px tall give top 42, bottom 500 and a
    // height of 452.
    for (QFrame* d : {vdrawer_, bdrawer_, rdrawer_}) d->setGeometry(W - dw, top, dw, std::max(80, bottom - top - 6));
    tabs_->adjustSize();
    const bool open = S_.vOpen || S_.bOpen || S_.rOpen;
    // With a drawer open, the tabs sit 4 px left of it; otherwise they sit 4 px from the right
    // edge. Vertically they stay 8 px above the caption but never rise above the drawer top.
    tabs_->move(W - tabs_->width() - (open ? dw + 4 : 4), std::max(top, bottom - tabs_->height() - 8));
    tabs_->raise();
    app_.vm().markDirty();
}

// Entering story mode hides only the panel parts that are currently shown and records exactly
// those. Exiting re-shows that list, so parts the user had hidden stay hidden. Null candidates are
// skipped.
void StoryMode::enterLayout(bool on) {
    if (on) {
        hiddenForStory_.clear();
        std::vector<QWidget*> candidates;
        for (Section* s : app_.panel().sections()) candidates.push_back(s);
        if (QWidget* q = app_.panel().slot("quickbar")->parentWidget()) candidates.push_back(q);
        candidates.push_back(app_.controls().transport());
        if (auto* card = app_.services().find<NoteCard>()) candidates.push_back(card);
        for (QWidget* w : candidates)
            if (w && w->isVisibleTo(w->parentWidget())) {
                w->hide();
                hiddenForStory_.push_back(w);
            }
        bar_->show();
        SidePanel::reveal(prev_);  // the panel may stand scrolled below the bar
        ribbon_->show();
        caption_->show();
        // The button text is set to "Pause" only when auto-advance is on; otherwise the previous
        // text stays.
        if (S_.autoAdvance) auto_->setText(QString::fromUtf8("⏸ Pause"));
    } else {
        for (QWidget* w : hiddenForStory_) w->show();
        hiddenForStory_.clear();
        // Every overlay is hidden, including the pill and the drawers. capH and ribbonH are zeroed
        // because resizes no longer run placeOverlays once the story is inactive.
        for (QWidget* w : std::initializer_list<QWidget*>{bar_, ribbon_, caption_, pill_, tabs_, vdrawer_, bdrawer_, rdrawer_})
            w->hide();
        S_.capH = 0;
        S_.ribbonH = 0;
        pillTimer_.stop();
    }
}

// Deletes every old chip and separator, then rebuilds the strip: "intro" as step 0, one chip per
// chapter number, and "end" as step 13. A separator goes before each chapter whose inBook is 1,
// and one more goes before the end. The "step" property is what updateRibbon reads.
void StoryMode::buildRibbon() {
    while (QLayoutItem* it = ribbonLay_->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    chips_.clear();
    const auto chip = [&](int step, const QString& text) {
        const QByteArray id = "chip" + QByteArray::number(step);
        auto* b = button(id.constData(), text);
        b->setProperty("step", step);
        connect(b, &QPushButton::clicked, this, [this, step] { storyGo(step); });
        ribbonLay_->addWidget(b);
        b->show();  // at once, so that the ribbon is sized with it
        chips_.push_back(b);
    };
    const auto sep = [&] {
        auto* l = new QLabel(QString::fromUtf8("·"));
        l->setObjectName("ribbonsep");
        ribbonLay_->addWidget(l);
        l->show();
    };
    chip(0, "intro");
    for (const StoryChapter& ch : cat_.story.chapters) {
        if (ch.inBook == 1) sep();
        chip(ch.number, QString::number(ch.number) + " " + QString::fromStdString(ch.sign));
    }
    sep();
    chip(13, "end");
    placeOverlays();
}

// Each chip's state property and style come from comparing its step with S_.step. For example, on
// step 5, chips 0–4 are past, 5 is current, and 6–13 are upcoming.
void StoryMode::updateRibbon() {
    for (QPushButton* b : chips_) {
        const int s = b->property("step").toInt();
        const char* st = s == S_.step ? "current" : s < S_.step ? "past" : "";
        b->setProperty("state", st);
        b->setStyleSheet(s == S_.step ? "background:#6fa8ee;color:#0a0e1c;border-radius:9px;padding:2px 8px"
                         : s < S_.step ? "background:#26304a;color:#9aa6c6;border-radius:9px;padding:2px 8px"
                                       : "background:#141a2c;color:#c8d0e4;border-radius:9px;padding:2px 8px");
    }
}

void StoryMode::setAuto(bool on) {
    S_.autoAdvance = on;
    // Turning auto-advance on zeroes phaseT and restarts the hold from now, so a resumed chapter
    // gets its full hold again.
    if (on) S_.phaseT = 0, S_.holdFrom = now();
    auto_->setText(on ? QString::fromUtf8("⏸ Pause") : QString::fromUtf8("▶ Auto-advance"));
    showStoryState(true);
}

// "Paused" stays up until the story resumes. "Playing" is shown only for a flash and is removed by
// pillTimer_. Any other call hides the pill.
void StoryMode::showStoryState(bool flash) {
    if (!S_.active) {
        pill_->hide();
        return;
    }
    if (!S_.autoAdvance) {
        pill_->setText(QString::fromUtf8("⏸ Paused   Space to resume"));
        pill_->setProperty("state", "paused");
        pill_->show();
        pillTimer_.stop();
    } else if (flash) {
        pill_->setText(QString::fromUtf8("▶ Playing"));
        pill_->setProperty("state", "playing");
        pill_->show();
        pillTimer_.start();
    } else {
        pill_->hide();
    }
    placeOverlays();
}

// Links use four forms: "star:N", "go:N", "continue" and "holds". Anything else is ignored.
// QString::toInt returns 0 for text it cannot parse, so "go:x" goes to step 0.
void StoryMode::anchor(const QString& href) {
    if (href.startsWith("star:")) {
        focusStar(href.mid(5).toInt());
    } else if (href.startsWith("go:")) {
        storyGo(href.mid(3).toInt());
    } else if (href == "continue") {
        // Resumes at the saved step, and only when one is stored. If the commentary was recorded
        // as open, it reopens alone with the other drawers closed, before pausing for reading.
        const ReadPos r = readPos();
        if (!r.step) return;
        if (r.open.value_or(false)) S_.bOpen = true, S_.vOpen = S_.rOpen = false;
        pauseForReading();
        storyGo(*r.step);
    } else if (href == "holds") {
        // openHoldsUp is an optional callback and is called only when one is set.
        if (openHoldsUp) openHoldsUp();
    }
}

// The resume offer is passed to the caption only on the intro step. The large number shows only
// for chapters 1–12. The drawers are then redrawn, and placeOverlays refits the card, since the
// new text can change its height.
void StoryMode::renderCaption() {
    if (!S_.active) return;
    story::CaptionInput in;
    in.step = S_.step;
    in.hour = S_.hour;
    in.visNote = visNote_;
    if (S_.step == 0) in.resume = readPos().step;
    capNum_->setText(story::captionNumber(S_.step));
    capNum_->setVisible(S_.step >= 1 && S_.step <= 12);
    capText_->setText(story::captionHtml(cat_, in));
    for (std::size_t k = 0; k < segs_.size(); ++k) {
        const int n = static_cast<int>(k) + 1;
        // On step 13, every segment counts as past. On step 4, segments 1–3 are past, 4 is
        // current, and 5–12 are upcoming.
        const bool current = n == S_.step, past = n < S_.step || S_.step == 13;
        segs_[k]->setProperty("state", current ? "current" : past ? "past" : "");
        segs_[k]->setStyleSheet(current ? "background:#6fa8ee;border:none" : past ? "background:#4a5a80;border:none"
                                                                                : "background:#1c2338;border:none");
    }
    renderVerses();
    renderCorwent();
    renderDrawer();
    placeOverlays();
}

// Opens one drawer at most and closes the rest. A `which` other than 'v', 'b' or 'r' closes all
// three. Only the commentary drawer records its open state in ReadPos and pauses the story for
// reading.
void StoryMode::openDrawer(char which, bool open) {
    S_.vOpen = which == 'v' && open;
    S_.bOpen = which == 'b' && open;
    S_.rOpen = which == 'r' && open;
    if (which == 'b') {
        ReadPos r;
        r.open = open;
        setReadPos(r);
        if (open) pauseForReading();
    }
    renderVerses();
    renderCorwent();
    renderDrawer();
    placeOverlays();
}

// The verses tab and drawer disappear when the story is inactive or the step has no top verses.
// The tab shows the count of top verses.
void StoryMode::renderVerses() {
    const bool chapter = S_.step >= 1 && S_.step <= 12;
    const int tops = story::topCount(cat_, S_.step);
    if (!S_.active || tops == 0) {
        vdrawer_->hide();
        vtab_->hide();
        return;
    }
    VerseLinks& links = app_.services().need<VerseLinks>("story");
    vtab_->setText(QString::fromUtf8("Verses · ") + QString::number(tops));
    vtab_->show();
    vtab_->setChecked(S_.vOpen);
    tabs_->show();
    if (!S_.vOpen) {
        vdrawer_->hide();
        return;
    }
    // The "every verse" mode applies only to chapters. S_.vAll persists across steps but is
    // ignored on the intro and the end.
    const bool all = chapter && S_.vAll;
    vTitle_->setText(story::versesTitle(cat_, S_.step));
    vLine_->setText(story::versesLine(cat_, S_.step, all, links.trans).toHtmlEscaped());
    vAllBtn_->setVisible(chapter);
    vAllBtn_->setText(S_.vAll ? QStringLiteral("Show top picks only")
                              : "Show every verse (" + QString::number(story::allCount(cat_, S_.step)) + ")");
    auto* rows = new QWidget;
    rows->setObjectName("vrows");
    auto* l = new QVBoxLayout(rows);
    l->setContentsMargins(0, 0, 6, 0);
    for (const story::VerseGroup& g : story::verseGroups(cat_, S_.step, all)) {
        if (!g.heading.isEmpty()) {
            auto* h = new QLabel("<b style=\"color:#f08a5d\">" + g.heading + "</b>");
            h->setObjectName("vgroup");
            l->addWidget(h);
        }
        // A group with no rows shows its `lacking` note in their place.
        if (g.rows.empty()) {
            auto* n = new QLabel(g.lacking.toHtmlEscaped());
            n->setObjectName("vlacking");
            n->setWordWrap(true);
            n->setStyleSheet("color:#9aa6c6;font-style:italic");
            l->addWidget(n);
        }
        for (const story::VerseRow& r : g.rows) {
            auto* head = new QHBoxLayout;
            auto* ref = new QLabel("<b>" + story::esc(r.v->verse.ref) + "</b>");
            ref->setObjectName("vref");
            head->addWidget(ref);
            head->addWidget(crefBtn(QString::fromStdString(r.v->verse.ref), links));
            head->addStretch(1);
            l->addLayout(head);
            // A source is marked as a top pick only in every-verse mode; in the top-only list
            // every row is a top pick.
            auto* src = new QLabel(story::verseSource(*r.v, all && r.top));
            src->setObjectName("vsource");
            src->setWordWrap(true);
            src->setStyleSheet("color:#9aa6c6;font-size:11px");
            l->addWidget(src);
            auto* text = new QLabel(vtext(r.v->verse, links.trans));
            text->setObjectName("vtext");
            text->setWordWrap(true);
            l->addWidget(text);
        }
    }
    l->addStretch(1);
    // takeWidget hands back the previous rows widget, which is deleted before the freshly built
    // one is installed, so each redraw replaces the whole list.
    delete vScroll_->takeWidget();
    vScroll_->setWidget(rows);
    vdrawer_->show();
    vdrawer_->raise();
}

// The commentary exists only for chapters 1–12. Closing or hiding it resets bChapter_ to 0, which
// also stops scroll saving.
void StoryMode::renderCorwent() {
    const bool chapter = S_.active && S_.step >= 1 && S_.step <= 12;
    if (!chapter) {
        bdrawer_->hide();
        btab_->hide();
        bChapter_ = 0;
        return;
    }
    const StoryChapter& ch = cat_.story.chapters[static_cast<std::size_t>(S_.step - 1)];
    btab_->show();
    btab_->setChecked(S_.bOpen);
    tabs_->show();
    if (!S_.bOpen) {
        bdrawer_->hide();
        bChapter_ = 0;
        return;
    }
    // If the drawer already shows this chapter, nothing is reloaded, so the reader's scroll
    // position is kept.
    if (bChapter_ == S_.step && !bdrawer_->isHidden()) return;
    scrollTimer_.stop();
    bChapter_ = 0;  // no scroll is stored while the text changes
    bTitle_->setText(story::esc(ch.sign) + QString::fromUtf8(" in Corwent’s words"));
    bLine_->setText(QString::fromUtf8(
        "From <i>The Witness of the Stars</i> (1893), unedited, with its footnotes and printed page numbers: "
        "the tradition's account, not a finding of this project."));
    // The HTML for each sign is built once and kept in corwentCache_ for later visits.
    auto it = corwentCache_.find(ch.sign);
    if (it == corwentCache_.end()) it = corwentCache_.emplace(ch.sign, story::corwentHtml(cat_, ch.sign)).first;
    bdrawer_->show();
    bdrawer_->raise();
    bText_->setHtml(it->second);
    // Lay the text out now, so that the stored offset is within the scroll range.
    bText_->document()->setTextWidth(bText_->viewport()->width());
    bText_->document()->documentLayout()->documentSize();
    QScrollBar* sb = bText_->verticalScrollBar();
    // The range is set by hand from the laid-out height. Example: a document 2400 px tall in a 500
    // px viewport gives 0..1900, and a stored 2000 is clamped to 1900 by the scroll bar.
    sb->setRange(0, std::max(0, static_cast<int>(bText_->document()->size().height()) - bText_->viewport()->height()));
    const ReadPos r = readPos();
    const auto s = r.scroll.find(S_.step);
    sb->setValue(s == r.scroll.end() ? 0 : s->second);
    // This is set only after setValue, so the valueChanged raised by restoring the offset does not
    // schedule a save.
    bChapter_ = S_.step;
}

// The tab box is hidden here only when the verses tab is hidden as well, because verses can exist
// on the intro or the end where the other two tabs do not.
void StoryMode::renderDrawer() {
    const bool chapter = S_.active && S_.step >= 1 && S_.step <= 12;
    if (!chapter) {
        rdrawer_->hide();
        rtab_->hide();
        if (vtab_->isHidden()) tabs_->hide();
        return;
    }
    const StoryChapter& ch = cat_.story.chapters[static_cast<std::size_t>(S_.step - 1)];
    rtab_->setText(QString::fromUtf8("Ashlame · ") + QString::number(story::ashlameCount(cat_, ch)));
    rtab_->show();
    rtab_->setChecked(S_.rOpen);
    tabs_->show();
    if (!S_.rOpen) {
        rdrawer_->hide();
        return;
    }
    {
        // The checkbox is synced with its signals blocked, so showing the drawer does not toggle
        // the Ashlame layer.
        const QSignalBlocker b(rLabel_);
        rLabel_->setChecked(app_.vm().layers().ashlame);
    }
    rText_->setHtml(story::ashlameBody(cat_, ch));
    rdrawer_->show();
    rdrawer_->raise();
}

} // namespace caelora

namespace caelora {

// Starts the story, then jumps only if the start succeeded and landed on a different step.
void StoryMode::startAt(int step) {
    storyStart();
    if (S_.active && step != S_.step) storyGo(step);
}

void StoryMode::showStep(int step, Proj view) {
    // Selecting the index first lets the view handler store S_.view before the story starts. It
    // runs only if the index actually changes.
    view_->setCurrentIndex(view == Proj::camera ? 1 : 0);
    const bool user = gentle_.user;
    // instant_ and gentle_.user are forced only around the start and the jump, then restored. The
    // guide and pill timers are stopped and the pill hidden, so no flash stays on screen
    // afterwards.
    gentle_.user = true;  // land at once, without a fade
    instant_ = true;
    storyStart();
    storyGo(step);
    instant_ = false;
    gentle_.user = user;
    guideTimer_.stop();
    pillTimer_.stop();
    pill_->hide();
}

} // namespace caelora
