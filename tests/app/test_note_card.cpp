// The scene card takes the height its texts need, up to 60 % of the stage; a longer note
// scrolls, also with the wheel, which never reaches the sky under the card.
#include "app/note_card.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace caelora;

namespace {

struct Stage : QWidget {
    int wheels = 0;
    void wheelEvent(QWheelEvent* e) override {
        ++wheels;
        e->accept();
    }
};

std::string sentences(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "The sky turns about the pole once a day, and the stars keep their places. ";
    return s;
}

// A label shows all its lines when it is at least as tall as its text needs at its width.
void expectWhole(const QLabel* l) {
    ASSERT_TRUE(l);
    EXPECT_GE(l->height(), l->heightForWidth(l->width())) << l->objectName().toStdString();
    EXPECT_TRUE(l->parentWidget()->rect().contains(l->geometry())) << l->objectName().toStdString();
}

struct CardTest : ::testing::Test {
    Stage stage;
    NoteCard* card = nullptr;
    void SetUp() override {
        stage.resize(700, 500);
        card = new NoteCard(&stage);
        stage.show();
    }
    QScrollArea* area() { return card->findChild<QScrollArea*>("scnotearea"); }
};

} // namespace

TEST_F(CardTest, TakesTheHeightItsTextsNeed) {
    card->showCard(SceneCard{"Luke 2:1–7", "The Nativity: Jupiter and Venus together, 17 Jun 2 BC",
                             "A proposal (Colin Humphreys and Graeme Waddington, 1983)", sentences(3)});
    QApplication::processEvents();
    EXPECT_LE(card->height(), 500 * NoteCard::MAX_STAGE_SHARE);
    EXPECT_EQ(area()->verticalScrollBar()->maximum(), 0) << "a short note needs no scrolling";
    for (const char* id : {"scref", "sctitle", "scstatus"}) expectWhole(card->findChild<QLabel*>(id));
    const QLabel* note = card->findChild<QLabel*>("scnote");
    EXPECT_GE(area()->viewport()->height(), note->heightForWidth(note->width()));
    // The long status wraps inside the card instead of running past its edge.
    EXPECT_LE(card->findChild<QLabel*>("scstatus")->width(), NoteCard::WIDTH);
}

TEST_F(CardTest, ALongNoteScrollsWithTheWheelAndTheSkyStaysPut) {
    card->showCard(SceneCard{"", "A long note", "", sentences(30)});
    QApplication::processEvents();
    EXPECT_LE(card->height(), 500 * NoteCard::MAX_STAGE_SHARE);
    QScrollBar* bar = area()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0) << "the first line shows";

    QWidget* vp = area()->viewport();
    const QPoint at(vp->width() / 2, vp->height() / 2);
    auto turn = [&](int delta) {
        QWheelEvent e(at, vp->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp, &e);
    };
    turn(-120);  // down
    EXPECT_GT(bar->value(), 0);
    for (int i = 0; i < 200; ++i) turn(-120);
    EXPECT_EQ(bar->value(), bar->maximum()) << "the last line can be reached";
    turn(-120);  // past the end
    EXPECT_EQ(stage.wheels, 0) << "no wheel turn over the card reaches the sky";

    const int before = card->height();
    stage.resize(700, 800);  // a taller stage allows a taller card
    QApplication::processEvents();
    EXPECT_GT(card->height(), before);
    EXPECT_LE(card->height(), 800 * NoteCard::MAX_STAGE_SHARE);
}
