// The whole program, driven as a user drives it: scene cards that leave their bodies in sight,
// the keys that turn the view and give the keyboard back to the sky, the town search, the
// month rule kept over a restart, and the date block's season line. Real events through the
// window's own filters; CAELORA_SHOT_DIR, when set, receives the window as PNG files.
#include "data/catalogue.h"
#include "host/features.h"
#include "app/main_window.h"
#include "app/note_card.h"
#include "app/section.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/sky_view.h"
#include "app/view_model.h"
#include "panels/skies/scene_apply.h"
#include "panels/skies/skies_panel.h"
#include "panels/story/story_mode.h"
#include "skylib/biblical.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using namespace caelora;

namespace {

// A program on a settings folder that opens on the full page (not the calm first visit).
struct Program {
    explicit Program(const QString& dir, QSize size = {1440, 900}, bool calm = false) {
        if (!calm) {
            // The stored keys as they are, with the full page chosen.
            QFile f(QDir(dir).filePath("velmora.json"));
            QJsonObject keys;
            if (f.open(QIODevice::ReadOnly)) keys = QJsonDocument::fromJson(f.readAll()).object();
            f.close();
            keys["velmora.calm"] = "0";
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(QJsonDocument(keys).toJson());
        }
        app = std::make_unique<SkyApp>(cat, AppOptions{dir, true});
        installFeatures(*app, programFeatures());
        app->start();
        app->vm().setReduceMotion(true);
        app->window().resize(size);
        app->window().show();
        QApplication::setActiveWindow(&app->window());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&app->window()));
        QTest::qWait(50);
    }
    template <class T>
    T* named(const char* id) {
        T* w = app->window().findChild<T*>(id);
        EXPECT_NE(w, nullptr) << "no widget " << id;
        return w;
    }
    void shot(const QString& name) {
        const QString dir = qEnvironmentVariable("CAELORA_SHOT_DIR");
        if (dir.isEmpty()) return;
        app->sky().draw();
        QTest::qWait(50);  // the panel lays out the new text of the date block
        app->window().grab().save(QDir(dir).filePath(name + ".png"));
    }

    Catalogue cat = loadEmbeddedCatalogue();
    std::unique_ptr<SkyApp> app;
};

const Scene* sceneTitled(SkiesPanel& skies, std::string_view start, std::size_t* index) {
    for (std::size_t i = 0; i < skies.scenes().size(); ++i)
        if (skies.scenes()[i]->t.starts_with(start)) {
            *index = i;
            return skies.scenes()[i];
        }
    return nullptr;
}

} // namespace

TEST(WordsInProgram, SceneCardsLeaveTheBodiesTheyAreAboutInSight) {
    for (const QSize size : {QSize(900, 600), QSize(1440, 900)}) {
        QTemporaryDir dir;
        Program p(dir.path(), size);
        auto* skies = p.app->services().find<SkiesPanel>();
        ASSERT_TRUE(skies);
        // The scene rows are built when the user first opens their section.
        if (!p.app->panel().section("jumpsec")->isOpen())
            QTest::mouseClick(p.app->panel().section("jumpsec")->header(), Qt::LeftButton);
        QTest::qWait(20);
        struct Case {
            const char* title;
            std::vector<sky::Body> bodies;
        };
        const Case cases[] = {
            {"The Nativity", {sky::Body::Venus, sky::Body::Jupiter}},
            {"Magi: Jupiter and Venus", {sky::Body::Venus, sky::Body::Jupiter}},
            {"Revelation 12", {sky::Body::Moon}},
        };
        for (const Case& c : cases) {
            std::size_t index = 0;
            const Scene* sc = sceneTitled(*skies, c.title, &index);
            ASSERT_TRUE(sc) << c.title;
            EXPECT_EQ(sceneBodies(*sc), c.bodies) << c.title;
            // A press on the scene's row, as the user opens it.
            auto* row = p.named<QWidget>(("row_" + std::to_string(index)).c_str());
            ASSERT_TRUE(row);
            row->setFocus();
            QTest::keyClick(row, Qt::Key_Return);
            QTest::qWait(20);
            auto* card = p.named<NoteCard>("scard");
            ASSERT_TRUE(card->isVisible()) << c.title;
            const std::vector<QPointF> at = p.app->sky().bodyPoints(c.bodies);
            ASSERT_EQ(at.size(), c.bodies.size()) << c.title << " at " << size.width() << "x" << size.height();
            const QRect box = card->geometry();
            for (const QPointF& b : at)
                EXPECT_FALSE(box.contains(b.toPoint())) << c.title << " at " << size.width() << "x" << size.height()
                                                        << ": the card covers the body at " << b.x() << "," << b.y();
            p.shot(QString("scene-%1-%2x%3").arg(QString(c.title).left(12).replace(' ', '_')).arg(size.width()).arg(size.height()));
        }
    }
}

TEST(WordsInProgram, ShiftArrowsAndADTurnTheCameraAndEscapeLeavesAField) {
    QTemporaryDir dir;
    Program p(dir.path());
    ViewModel& vm = p.app->vm();
    vm.setProj(Proj::camera);
    vm.setLook(180, 30, 60);
    SkyView& sky = p.app->sky();
    p.app->handFocusToSky();
    ASSERT_EQ(QApplication::focusWidget(), &sky);

    QTest::keyClick(&sky, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_NEAR(vm.state().az, 186, 1e-9);  // a tenth of the 60° field
    QTest::keyClick(&sky, Qt::Key_A);
    QTest::keyClick(&sky, Qt::Key_A);
    EXPECT_NEAR(vm.state().az, 174, 1e-9);
    const double jd = vm.state().jdUT;
    QTest::keyClick(&sky, Qt::Key_Right);  // without Shift: time, ten minutes
    EXPECT_NEAR((vm.state().jdUT - jd) * 1440, 10, 1e-6);

    // Escape in a typed field gives the keyboard back: Space then plays, and types nothing.
    for (const char* id : {"psearch", "find", "lat"}) {
        auto* field = p.named<QLineEdit>(id);
        ASSERT_TRUE(field);
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(8, field->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), field) << id;
        const QString before = field->text();
        QTest::keyClick(field, Qt::Key_Escape);
        if (QApplication::focusWidget() == field) QTest::keyClick(field, Qt::Key_Escape);  // a list closed first
        EXPECT_EQ(QApplication::focusWidget(), &sky) << id;
        const bool playing = vm.state().playing;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_NE(vm.state().playing, playing) << id;
        EXPECT_EQ(field->text(), before) << id;
        vm.setPlay(false, 1);
    }
}

TEST(WordsInProgram, BethlehemAndEnterPicksTheBiblicalTown) {
    QTemporaryDir dir;
    Program p(dir.path());
    auto* search = p.named<QLineEdit>("psearch");
    QTest::mouseClick(search, Qt::LeftButton, {}, QPoint(8, search->height() / 2));
    QTest::keyClicks(search, "Bethlehem");
    QTest::keyClick(search, Qt::Key_Return);
    const ViewState& s = p.app->vm().state();
    EXPECT_NEAR(s.lat, 31.70, 0.05);
    EXPECT_NEAR(s.lon, 35.20, 0.05);
    EXPECT_TRUE(search->text().startsWith("Bethlehem")) << search->text().toStdString();
    EXPECT_FALSE(search->text().contains("South Africa")) << search->text().toStdString();
}

TEST(WordsInProgram, EscapeAfterAChapterChipLeavesTheStory) {
    QTemporaryDir dir;
    Program p(dir.path());
    auto* story = p.app->services().find<StoryMode>();
    ASSERT_TRUE(story);
    QTest::mouseClick(p.named<QPushButton>("storybtn"), Qt::LeftButton);
    QTest::qWait(20);
    ASSERT_TRUE(story->active());
    auto* chip = p.named<QPushButton>("chip3");
    ASSERT_TRUE(chip && chip->isVisible());
    QTest::mouseClick(chip, Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_EQ(story->story().step, 3);
    p.shot("story-chip3");
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &p.app->window(), Qt::Key_Escape);
    EXPECT_FALSE(story->active()) << "focus was on " << (focus ? focus->objectName().toStdString() : "nothing");
}

TEST(WordsInProgram, TheMonthRuleChosenIsKeptOverARestart) {
    QTemporaryDir dir;
    {
        Program p(dir.path());
        auto* rule = p.named<QComboBox>("mrule");
        ASSERT_TRUE(rule);
        const int fixed = rule->findData("fixed");
        ASSERT_GE(fixed, 0);
        // Chosen from the open list, as with the pointer or the keys.
        rule->showPopup();
        QAbstractItemView* list = rule->view();
        list->setCurrentIndex(rule->model()->index(fixed, 0));
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(sky::monthRuleName(p.app->vm().state().monthRule), "fixed");
    }
    {
        Program p(dir.path());
        EXPECT_EQ(sky::monthRuleName(p.app->vm().state().monthRule), "fixed");
        EXPECT_EQ(p.named<QComboBox>("mrule")->currentData().toString(), "fixed");
    }
}

TEST(WordsInProgram, TheSeasonLineOpensItsCardAndTheCalmViewLeavesBothLinesOut) {
    QTemporaryDir dir;
    {
        Program p(dir.path(), {1440, 900}, true);  // a first visit: the calm view
        p.app->sky().draw();
        const QString calm = p.named<QLabel>("hud")->text();
        EXPECT_FALSE(calm.contains("Rhythm:")) << calm.toStdString();
        EXPECT_FALSE(calm.contains("Hebrew date")) << calm.toStdString();
    }
    Program p(dir.path(), {1440, 900});
    p.app->vm().setLocal(2024, 4, 10, 12);
    p.app->sky().draw();
    auto* hud = p.named<QLabel>("hud");
    ASSERT_TRUE(hud->text().contains("Rhythm:")) << hud->text().toStdString();
    auto* card = p.named<QWidget>("seasoncard");
    ASSERT_FALSE(card->isVisible());
    // The keyboard reaches the link as a user tabs to it; Enter opens the card.
    hud->setFocus(Qt::TabFocusReason);
    QTest::keyClick(hud, Qt::Key_Tab);
    QTest::keyClick(hud, Qt::Key_Return);
    EXPECT_TRUE(card->isVisible());
    p.shot("season-card");
}

TEST(WordsInProgram, AfterTheJumpToPassoverTheListSaysWhatBeganAtSunset) {
    QTemporaryDir dir;
    Program p(dir.path());
    // The list is built when the user first opens its section.
    if (!p.app->panel().section("timessec")->isOpen())
        QTest::mouseClick(p.app->panel().section("timessec")->header(), Qt::LeftButton);
    p.app->vm().setLocal(2024, 3, 1, 12);
    QTest::qWait(400);  // the list follows the moment after its short delay
    QWidget* passover = nullptr;
    for (QWidget* row : p.app->window().findChildren<QWidget*>("uprow"))
        if (row->property("rowid").toString() == "passover") passover = row;
    ASSERT_TRUE(passover);
    passover->setFocus();
    QTest::keyClick(passover, Qt::Key_Return);
    QTest::qWait(400);
    std::map<QString, QString> dist;
    for (QWidget* row : p.app->window().findChildren<QWidget*>("uprow"))
        if (auto* d = row->findChild<QLabel*>("updist")) dist[row->property("rowid").toString()] = d->text();
    // The Passover night is the evening after the sunset that ends Nisan 14.
    EXPECT_EQ(dist["passover"], "ended at sunset");
    EXPECT_EQ(dist["unleavened"], "began at sunset");
    for (const auto& [id, text] : dist) EXPECT_NE(text, "today") << id.toStdString();
    p.shot("passover-list");
}
