// The "Skies to Visit" section as the user drives it: scene rows by keyboard, the note card,
// the saved list's buttons and its store, the carry-over happening once; and "Save picture".
#include "app/note_card.h"
#include "panels/picture/save_picture.h"
#include "panels/saved/saved_view.h"
#include "panels/skies/skies_panel.h"

#include "data/catalogue.h"
#include "app/calm_store.h"
#include "app/view_model.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>


using namespace caelora;

namespace {

// Finds a child widget by object name and adds a non-fatal failure naming the id when it is
// missing; the pointer, null or not, is returned, so the caller decides whether to go on.
template <class T>
T* named(QWidget& root, const char* id) {
    T* w = root.findChild<T*>(id);
    EXPECT_NE(w, nullptr) << "no widget " << id;
    return w;
}

// Member order matters because members are built in declaration order: the temporary directory
// must exist before the store opens in it, and the store must exist before the view model that is
// given its address. Each test gets a fresh directory, so stored settings start empty.
struct PanelFixture {
    QTemporaryDir dir;
    CalmStore store{dir.path()};
    Catalogue cat;
    ViewModel vm{&store};
    QWidget window;
    QVBoxLayout* section;
    QWidget* stage;
    std::unique_ptr<SkiesPanel> skies;

    // Puts a side column and a stage next to each other in the window; the 800 by 600 minimum
    // gives the stage a known size that the drag check below measures against.
    PanelFixture() {
        auto* lay = new QHBoxLayout(&window);
        auto* side = new QWidget;
        section = new QVBoxLayout(side);
        stage = new QWidget;
        stage->setMinimumSize(800, 600);
        lay->addWidget(side);
        lay->addWidget(stage);
        vm.setReduceMotion(true);  // jumps land at once
    }
    // The path comes from the build as CAELORA_SCENE_NOTES; the QByteArray outlives the parse
    // call, so the string_view over its bytes stays valid while parseSceneNotes reads it.
    SceneNotes notes = [] {
        QFile file(CAELORA_SCENE_NOTES);
        file.open(QIODevice::ReadOnly);
        const QByteArray b = file.readAll();
        return parseSceneNotes(std::string_view(b.constData(), static_cast<std::size_t>(b.size())));
    }();

    // Kept out of the constructor so a test can seed "story" or "saved" in the store first; the
    // carry-over and unreadable-list tests expect the panel to read those keys when it is
    // constructed.
    void build() {
        skies = std::make_unique<SkiesPanel>(vm, cat, &store, section, stage, nullptr, &notes);
        window.show();
    }
    // Reads back what reached the store rather than the list in memory. It dereferences the
    // optional from get, so it is only called after something has written "saved"; text that is
    // not a JSON array counts as 0.
    std::size_t storedCount() {
        return static_cast<std::size_t>(QJsonDocument::fromJson(QByteArray::fromStdString(*store.get("saved"))).array().size());
    }
};

} // namespace

TEST(SkiesPanel, EnterOnASceneRowTravelsThereAndShowsItsCard) {
    PanelFixture f;
    f.build();
    ASSERT_EQ(f.skies->scenes().size(), 18u);
    // The rows below are found by object name, so this count guards the row_6 and row_0 lookups
    // against a different number of scenes.
    auto* row = named<QWidget>(f.window, "row_6");  // Abraham
    row->setFocus();
    // Return on a focused row is the keyboard path; it is expected to move the view to the scene's
    // place and open its note card.
    QTest::keyClick(row, Qt::Key_Return);
    EXPECT_EQ(f.vm.places[f.vm.placeIndex].label, "Hebron");
    auto* card = named<NoteCard>(f.window, "scard");
    ASSERT_TRUE(card->isVisible());
    EXPECT_EQ(named<QLabel>(f.window, "sctitle")->text(), "Abraham counts the stars, about 2000 BC");
    const QString note = named<QLabel>(f.window, "scnote")->text();
    // The note is a template: the placeholder must be filled in, and with the fixture's
    // default-built catalogue it becomes a plain number.
    EXPECT_FALSE(note.contains("{{count}}"));
    EXPECT_TRUE(note.contains("about 0 of them")) << note.toStdString();  // a catalogue without stars
    EXPECT_EQ(card->pos(), NoteCard::HOME);

    // Dragged aside it stays inside the stage; the next note brings it home.
    QTest::mousePress(card, Qt::LeftButton, {}, QPoint(150, 20));
    // Pressing at (150, 20) inside the card and moving to (5000, 5000), far past the 800 by 600
    // stage, tests the clamp: the card's right and bottom edges must end within width - 1 and
    // height - 1, yet away from HOME.
    QTest::mouseMove(card, QPoint(5000, 5000));
    QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(5000, 5000));
    EXPECT_LE(card->geometry().right(), f.stage->width() - 1);
    EXPECT_LE(card->geometry().bottom(), f.stage->height() - 1);
    EXPECT_NE(card->pos(), NoteCard::HOME);
    // Space on another row opens a second note, which is expected to put the card back at HOME;
    // the scardx button then closes it.
    QTest::keyClick(named<QWidget>(f.window, "row_0"), Qt::Key_Space);
    EXPECT_EQ(card->pos(), NoteCard::HOME);
    QTest::mouseClick(named<QToolButton>(f.window, "scardx"), Qt::LeftButton);
    EXPECT_FALSE(card->isVisible());
}

TEST(SkiesPanel, SavingRenamingTaggingAndRemovingAreStoredAtOnce) {
    PanelFixture f;
    f.build();
    SavedView* saved = f.skies->saved();
    // With nothing saved, the empty-list label is shown.
    EXPECT_TRUE(named<QLabel>(f.window, "savedempty")->isVisible());
    QTest::mouseClick(named<QPushButton>(f.window, "savebtn"), Qt::LeftButton);
    // The first save names the moment after the current place.
    EXPECT_EQ(saved->list()[0].name, "Orlando, Florida");
    // Copies the front entry until the list is full: one saved entry plus SAVED_MAX - 1 inserts
    // gives SAVED_MAX. insertFront puts each copy at index 0, so the original ends last, as the
    // oldest.
    for (std::size_t i = 1; i < SAVED_MAX; ++i) saved->list().insertFront(saved->list()[0]);
    ASSERT_EQ(saved->list().size(), SAVED_MAX);
    saved->list().rename(SAVED_MAX - 1, "the oldest");
    saved->save();  // changes made through list() are stored whole
    auto* note = named<QLabel>(f.window, "savednote");
    QTest::mouseClick(named<QPushButton>(f.window, "savebtn"), Qt::LeftButton);  // the 201st
    // Flushes deferred deletions so that rows the view threw away on rebuild are gone before the
    // next lookups by object name.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The note text below puts the limit at 200: a 201st save is kept, nothing is dropped, and the
    // store holds all 201.
    EXPECT_EQ(saved->list().size(), SAVED_MAX + 1);
    EXPECT_EQ(saved->list()[SAVED_MAX].name, "the oldest");  // nothing falls off
    EXPECT_EQ(f.storedCount(), SAVED_MAX + 1);
    EXPECT_EQ(saved->list()[0].name, "Orlando, Florida");
    EXPECT_FALSE(named<QLabel>(f.window, "savedempty")->isVisible());
    EXPECT_FALSE(note->isHidden());
    EXPECT_TRUE(note->text().contains("201 saved moments, more than 200")) << note->text().toStdString();

    // Replaces the name prompt so no dialog opens; the 90-character answer is expected to be cut
    // to 80, both in the list and in the stored text.
    saved->askName = [](const QString&) { return std::optional<QString>(QString(90, 'n')); };
    QTest::mouseClick(named<QToolButton>(f.window, "rename_0"), Qt::LeftButton);
    EXPECT_EQ(saved->list()[0].name, std::string(80, 'n'));
    EXPECT_NE(f.store.get("saved")->find(std::string(80, 'n')), std::string::npos);

    // Marking row 2 as birth after row 1 takes the role from row 1, so only one entry holds it;
    // the checked button's tooltip then offers to undo it.
    QTest::mouseClick(named<QToolButton>(f.window, "role_birth_1"), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::mouseClick(named<QToolButton>(f.window, "role_birth_2"), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(saved->list()[1].role);
    EXPECT_EQ(saved->list()[2].role, Role::birth);
    EXPECT_TRUE(named<QToolButton>(f.window, "role_birth_2")->isChecked());
    EXPECT_EQ(named<QToolButton>(f.window, "role_birth_2")->toolTip(), "Not my birthday");
    EXPECT_EQ(named<QToolButton>(f.window, "role_turn_2")->toolTip(), "Mark as the day things shifted");

    // Removing one entry brings the count back to the limit, which hides the over-limit note.
    QTest::mouseClick(named<QToolButton>(f.window, "remove_0"), Qt::LeftButton);
    EXPECT_EQ(saved->list().size(), SAVED_MAX);
    EXPECT_EQ(f.storedCount(), SAVED_MAX);
    EXPECT_TRUE(note->isHidden());
}

// An older "story" value with birth and turn dates is expected to become two saved moments, and
// "story" is rewritten to keep only its on flag.
TEST(SkiesPanel, TheOlderStoryDatesAreCarriedOverOnce) {
    PanelFixture f;
    f.store.set("story", R"({"on":true,"birth":"1990-5-17","turn":"2001-9-11","lat":40.71,"lon":-74.01})");
    f.build();
    ASSERT_EQ(f.skies->saved()->list().size(), 2u);
    EXPECT_EQ(f.store.get("story"), R"({"on":true})");
    EXPECT_EQ(f.storedCount(), 2u);
    // The next start finds the dates already carried over.
    SkiesPanel again(f.vm, f.cat, &f.store, nullptr, f.stage);
    EXPECT_EQ(again.saved()->list().size(), 2u);
}

// A "saved" value that is not a JSON list gives an empty list, and after a save the original text
// must still be found in the stored value.
TEST(SkiesPanel, AnUnreadableSavedListStartsEmptyAndIsKept) {
    PanelFixture f;
    f.store.set("saved", "{not a list");
    f.build();
    EXPECT_EQ(f.skies->saved()->list().size(), 0u);
    QTest::mouseClick(named<QPushButton>(f.window, "savebtn"), Qt::LeftButton);
    EXPECT_NE(f.store.get("saved")->find("{not a list"), std::string::npos) << *f.store.get("saved");
}

// A stored moment far outside the dates shown is not shown, the list says how many, and the
// row that is left travels without failing.
TEST(SkiesPanel, MomentsOutOfRangeAreNotShownAndCounted) {
    // Of three stored moments only the middle one is valid: one has a date of 1e12, far beyond the
    // range, and one has latitude 95, beyond 90.
    PanelFixture f;
    f.store.set("saved", R"([{"name":"Far future","lat":31.78,"lon":35.22,"jd":1e12},)"
                         R"({"name":"Jerusalem","lat":31.78,"lon":35.22,"jd":1733204.25},)"
                         R"({"name":"Nowhere","lat":95,"lon":35.22,"jd":1733204.25}])");
    f.build();
    SavedView* saved = f.skies->saved();
    ASSERT_EQ(saved->list().size(), 1u);
    EXPECT_EQ(saved->list()[0].name, "Jerusalem");
    auto* note = named<QLabel>(f.window, "savednote");
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), "2 saved moments are not shown because their dates, places or time offsets are out of "
                            "range or they are damaged (dates run from 13,001 BC to AD 12,800); they stay in your "
                            "settings as they were.");
    // savedNote builds the same message; with the arguments 1, 1 it uses the singular wording.
    EXPECT_EQ(savedNote(1, 1), "1 saved moment is not shown because its date, place or time offset is out of range "
                               "or it is damaged (dates run from 13,001 BC to AD 12,800); it stays in your settings "
                               "as it was.");

    // Travelling to the one remaining row must set the stored date exactly and leave local time
    // computable.
    auto* row = named<QWidget>(f.window, "saved_0");
    row->setFocus();
    QTest::keyClick(row, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(f.vm.state().jdUT, 1733204.25);
    EXPECT_NO_THROW(f.vm.getLocal());
}

// savePicture hands a PNG and its file name to the host command "save_download" through the x-name
// header, and reports the path the host writes back into result.
TEST(SavePicture, WritesAPngThroughSaveDownloadAndSaysWhere) {
    QImage img(64, 32, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    const sky::CivilDate when{2026, 10, 15, 4.5};
    std::string gotName;
    QByteArray gotBody;
    const HostCommand ok = [&](const std::string& name, const QByteArray& body,
                               const std::map<std::string, std::string>& headers, std::string& result) {
        EXPECT_EQ(name, "save_download");
        gotName = headers.at("x-name");
        gotBody = body;
        result = "/home/me/Downloads/" + gotName;
        return true;
    };
    // The civil time 4.5 hours becomes 0430 in the name: 4 hours and 0.5 × 60 = 30 minutes.
    EXPECT_EQ(savePicture(img, when, ok), "Saved the picture to /home/me/Downloads/caelora-sky-2026-10-15-0430.png");
    EXPECT_EQ(QImage::fromData(gotBody, "png").size(), img.size());

    // When the host returns false, its result text is appended to the failure message.
    const HostCommand refused = [](const std::string&, const QByteArray&, const std::map<std::string, std::string>&,
                                   std::string& result) {
        result = "Permission denied";
        return false;
    };
    EXPECT_EQ(savePicture(img, when, refused), "Could not save the picture: Permission denied");
    // A null image gives its own message instead of a save report.
    EXPECT_EQ(savePicture(QImage(), when, ok), "There is no picture to save yet.");
    // Years are astronomical: year -2799 is written 2800BC and year 0 is written 1BC.
    EXPECT_EQ(pictureFileName({-2799, 9, 21, 22.0}), "caelora-sky-2800BC-09-21-2200.png");
    EXPECT_EQ(pictureFileName({0, 4, 15, 23.9999}), "caelora-sky-1BC-04-15-0000.png");
}
