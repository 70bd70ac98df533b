// The Bible reader: chapters laid out as rich text in both translations, and the chapter
// window in the program (opening, stepping, Escape, the translation switch and its store).
#include "panels/reader/bible_reader.h"
#include "panels/reader/chapter_html.h"
#include "panels/reader/chapter_window.h"

#include "app/calm_store.h"
#include "app/feature_links.h"
#include "app/main_window.h"
#include "app/sky_app.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "tests/data/fixture_document.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace caelora;

namespace {

// Shared by every test here, loaded once on first use.
const Catalogue& catalogue() {
    static const Catalogue c = loadEmbeddedCatalogue();
    return c;
}

// Each translation is unpacked once, on the first call. Any value other than Kjv gets the Bsb
// text.
const BibleText& text(Translation t) {
    static const BibleText kjv = unpackBible(catalogue().bible, Translation::Kjv);
    static const BibleText bsb = unpackBible(catalogue().bible, Translation::Bsb);
    return t == Translation::Kjv ? kjv : bsb;
}

// Parses a reference into a chapter and verse range. A failed parse records a test failure and
// returns a default place, so the test goes on.
ChapterPlace at(const char* ref) {
    const auto r = catalogue().bible.parseRef(ref);
    EXPECT_TRUE(r.has_value()) << ref;
    return r ? ChapterPlace{r->book, r->chapter, r->firstVerse, r->lastVerse} : ChapterPlace{};
}

// A failed page records a failure and yields an empty page, so the caller's checks fail rather
// than reading an empty optional.
ChapterPage page(const char* ref, Translation t) {
    const auto p = chapterPage(catalogue().bible, text(t), t, at(ref));
    EXPECT_TRUE(p.has_value()) << ref;
    return p.value_or(ChapterPage{});
}

} // namespace

TEST(ChapterPage, TitleMetaAndTranslationButton) {
    const ChapterPage isa = page("Isaiah 9:6-7", Translation::Bsb);
    EXPECT_EQ(isa.title, "Isaiah 9");
    EXPECT_EQ(isa.meta, QString::fromUtf8("Berean Standard Bible \u00b7 Isaiah 9:6\u20137 highlighted. Section headings are "
                                          "the Berean Standard Bible\u2019s. Read in context; the passage was chosen for "
                                          "reflection, not as a finding."));
    EXPECT_EQ(isa.transLabel, "Berean Standard");
    EXPECT_EQ(isa.transHint, "Switch to the King James Version (changes every verse in the page)");

    ChapterPlace none = at("Genesis 1:1");
    // A verse range of 0 to 0 highlights nothing.
    none.v1 = none.v2 = 0;
    const auto gen = chapterPage(catalogue().bible, text(Translation::Kjv), Translation::Kjv, none);
    ASSERT_TRUE(gen.has_value());
    EXPECT_TRUE(gen->meta.startsWith("King James Version. Section headings")) << gen->meta.toStdString();
    EXPECT_EQ(gen->transLabel, "King James");
    EXPECT_EQ(gen->transHint, "Switch to the Berean Standard Bible (changes every verse in the page)");
    EXPECT_TRUE(gen->scrollTo.isEmpty());
    EXPECT_FALSE(gen->body.contains("background-color"));  // nothing highlighted
}

TEST(ChapterPage, PoetryBreaksOnlyInTheBerean) {
    // Psalm 3 in both translations: the same blocks open at verse starts; only the Berean
    // text breaks lines inside verses, and only it has the Selah lines.
    const ChapterPage bsb = page("Psalm 3:1", Translation::Bsb);
    const ChapterPage kjv = page("Psalm 3:1", Translation::Kjv);
    const auto count = [](const QString& s, const char* what) { return s.count(QLatin1String(what)); };
    // Two levels of indent (22 and 44 pixels) and right-aligned lines appear in the Bsb page.
    EXPECT_GT(count(bsb.body, "margin-left:22px"), 0);
    EXPECT_GT(count(bsb.body, "margin-left:44px"), 0);
    EXPECT_GT(count(bsb.body, "align=\"right\""), 0);
    EXPECT_EQ(count(kjv.body, "align=\"right\""), 0);
    // The Kjv page does not break inside verses, so it has fewer paragraphs.
    EXPECT_LT(count(kjv.body, "<p "), count(bsb.body, "<p "));
    for (const ChapterPage* p : {&bsb, &kjv}) {
        // Both pages carry an anchor for every verse, v1 to v8.
        for (int v = 1; v <= 8; ++v) EXPECT_TRUE(p->body.contains(QStringLiteral("name=\"v%1\"").arg(v))) << v;
        EXPECT_TRUE(p->body.contains("font-weight:600"));  // the Berean headings serve both
    }
    // Verse 1 opens the chapter's first block, right under its heading: the scroll shows it.
    EXPECT_EQ(bsb.scrollTo, "h0");
}

TEST(ChapterPage, OmittedVerseShowsItsNumberAlone) {
    const ChapterPage bsb = page("Matthew 17:21", Translation::Bsb);
    const ChapterPage kjv = page("Matthew 17:21", Translation::Kjv);
    // The verse number is followed directly by the closing link and the next tag, so no verse text
    // follows it.
    const QString number = "<sup style=\"color:#8f9ab8;\">21</sup></a> <";  // no text after the number
    EXPECT_TRUE(bsb.body.contains(number)) << "the Berean omits 17:21";
    EXPECT_FALSE(kjv.body.contains(number));
    // Unlike Psalm 3:1, which scrolls to its heading h0, this page scrolls to the verse's own
    // anchor.
    EXPECT_EQ(bsb.scrollTo, "v21");
}

TEST(ChapterPage, DataTextsAreEscaped) {
    const ChapterPage p = page("Genesis 1:1", Translation::Kjv);
    EXPECT_FALSE(p.body.contains("<script"));
    // Chapter 51 of book 0 yields no page.
    EXPECT_FALSE(chapterPage(catalogue().bible, text(Translation::Kjv), Translation::Kjv, {0, 51, 0, 0}).has_value());
}

namespace {

// A program with only the reader installed. Its window is sized, shown and made active so that
// focus and key events reach the reader.
struct ReaderFixture {
    QTemporaryDir dir;
    SkyApp app{catalogue(), AppOptions{dir.path(), true}};
    BibleReader* reader = nullptr;
    ReaderFixture() {
        installFeatures(app, {{"reader", installReader}});
        app.start();
        reader = app.services().find<BibleReader>();
        app.window().resize(1200, 800);
        app.window().show();
        QApplication::setActiveWindow(&app.window());
    }
    VerseLinks& links() { return *app.services().find<VerseLinks>(); }
    template <class T>
    T* named(const char* id) {
        T* w = app.window().findChild<T*>(id);
        EXPECT_NE(w, nullptr) << "no widget " << id;
        return w;
    }
    QString title() { return named<QLabel>("chtitle")->text(); }
    void loaded() { reader->loader().wait(reader->trans()); }
};

} // namespace

TEST(BibleReader, OpensWaitsForTheTextAndClosesBackToTheButton) {
    ReaderFixture f;
    ASSERT_NE(f.reader, nullptr);
    // open being set shows that the reader has installed itself behind the verse links.
    ASSERT_TRUE(f.links().open);
    auto* slot = f.app.window().findChild<QWidget*>("slot_trans");
    auto* btn = crefBtn("Psalm 19:1-4", f.links(), slot);
    btn->show();
    btn->setFocus();
    EXPECT_FALSE(btn->isHidden());  // a reader is installed

    QTest::mouseClick(btn, Qt::LeftButton);
    ASSERT_TRUE(f.reader->isOpen());
    auto* body = f.named<QTextBrowser>("chbody");
    // The loading text is checked only while the load is still pending, since it may already have
    // finished.
    if (f.reader->loader().pending(Translation::Bsb)) {
        EXPECT_EQ(body->toPlainText(), QString::fromUtf8("Loading\u2026"));
    }
    f.loaded();
    EXPECT_EQ(f.title(), "Psalms 19");
    EXPECT_TRUE(f.named<QLabel>("chmeta")->text().contains(QString::fromUtf8("Psalms 19:1\u20134 highlighted")));
    // Opening moves focus to the close button; Escape gives it back to the button that opened the
    // reader.
    EXPECT_EQ(QApplication::focusWidget(), f.named<QPushButton>("chclose"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(f.reader->isOpen());
    EXPECT_EQ(QApplication::focusWidget(), btn);

    // A reference that does not read opens nothing.
    for (const char* bad : {"Obadiah 2:1", "Psalmz 3:1", "see Psalms 3:1", ""}) {
        EXPECT_FALSE(f.links().open(bad)) << bad;
        EXPECT_FALSE(f.reader->isOpen()) << bad;
    }
}

TEST(BibleReader, StepsAcrossBooksAndStopsAtTheEnds) {
    ReaderFixture f;
    f.loaded();
    struct Case {
        const char* ref;
        int d;
        const char* title;
    } const cases[] = {
        {"Genesis 1:1", -1, "Genesis 1"},
        {"Exodus 1:1", -1, "Genesis 50"},
        {"Genesis 50:1", +1, "Exodus 1"},
        {"Revelation 22:21", +1, "Revelation 22"},
        {"Malachi 4:6", +1, "Matthew 1"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(f.reader->chapterOpen(c.ref)) << c.ref;
        QTest::mouseClick(f.named<QPushButton>(c.d < 0 ? "chprev" : "chnext"), Qt::LeftButton);
        EXPECT_EQ(f.title(), c.title) << c.ref;
    }
    // A step clears the highlight.
    f.reader->chapterOpen("Genesis 50:1");
    f.reader->chapterStep(+1);
    // After a step, v1 is 0: no verse is highlighted.
    EXPECT_EQ(f.reader->place().v1, 0);
    EXPECT_FALSE(f.named<QLabel>("chmeta")->text().contains("highlighted"));
}

TEST(BibleReader, HighlightedVerseIsScrolledIntoView) {
    ReaderFixture f;
    f.loaded();
    f.reader->chapterOpen("Psalm 119:105");
    auto* body = f.named<QTextBrowser>("chbody");
    // Opening 119:105 must have scrolled down.
    const int y = body->verticalScrollBar()->value();
    EXPECT_GT(y, 0);
    // If "105" is not found, a default cursor stands in. The found verse must sit in the upper
    // half of the view.
    const QRect cursor = body->cursorRect(body->document()->find("105").isNull() ? QTextCursor() : body->document()->find("105"));
    EXPECT_GE(cursor.top(), 0);
    EXPECT_LT(cursor.top(), body->viewport()->height() / 2);
    f.reader->chapterOpen("Psalm 119:1");
    // Verse 1 leaves the page within 40 pixels of the top.
    EXPECT_LE(body->verticalScrollBar()->value(), 40);
}

TEST(BibleReader, TranslationSwitchStoresRendersAgainAndKeepsTheWindow) {
    ReaderFixture f;
    f.loaded();
    auto* slot = f.app.window().findChild<QWidget*>("slot_trans");
    // A list that shows verses renders again on the switch, replacing its buttons.
    QPointer<QPushButton> btn = crefBtn("Isaiah 9:6-7", f.links(), slot);
    int renders = 0;
    f.links().transChanged.add(0, [&] {
        ++renders;
        delete btn.data();
    });
    btn->setFocus();
    QTest::mouseClick(btn, Qt::LeftButton);
    ASSERT_TRUE(f.reader->isOpen());

    QTest::mouseClick(f.named<QPushButton>("chtrans"), Qt::LeftButton);
    // One switch fires transChanged once, and the new translation reaches the reader, the links,
    // the store and the list.
    EXPECT_EQ(renders, 1);
    EXPECT_TRUE(btn.isNull());
    EXPECT_EQ(f.reader->trans(), Translation::Kjv);
    EXPECT_EQ(f.links().trans, Translation::Kjv);
    EXPECT_EQ(f.app.store().get("trans"), std::optional<std::string>("kjv"));
    EXPECT_EQ(f.named<QComboBox>("trans")->currentData().toString(), "kjv");
    ASSERT_TRUE(f.reader->isOpen());
    // The Kjv text loads separately, so the test waits for it before reading the page.
    f.loaded();
    EXPECT_EQ(f.named<QPushButton>("chtrans")->text(), "King James");
    EXPECT_TRUE(f.named<QLabel>("chmeta")->text().startsWith("King James Version"));
    EXPECT_TRUE(f.named<QTextBrowser>("chbody")->toPlainText().contains("unto us a child is born"));

    f.reader->chapterClose();  // the opening button is gone: the focus goes nowhere in particular
    EXPECT_FALSE(f.reader->isOpen());

    // The list drives the same switch; choosing the one in use changes nothing.
    auto* list = f.named<QComboBox>("trans");
    list->setFocus();
    // Up moves the list from index 1 (Kjv) to 0 (Bsb), which is one more render. A second Up at
    // index 0 changes nothing and fires nothing.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(f.reader->trans(), Translation::Bsb);
    EXPECT_EQ(renders, 2);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(renders, 2);
}

TEST(BibleReader, StoredChoiceIsReadAtStartAndBadValuesFallBack) {
    // Only an exact "kjv" or "bsb" is read. "KJV!" differs in case and punctuation, so it falls
    // back to Bsb.
    for (const auto& [stored, want] : {std::pair{"kjv", Translation::Kjv}, {"bsb", Translation::Bsb}, {"KJV!", Translation::Bsb}}) {
        QTemporaryDir dir;
        {
            // The store is closed at the end of this block, before the app opens the same
            // directory.
            CalmStore s(dir.path());
            s.set("trans", stored);
        }
        SkyApp app{catalogue(), AppOptions{dir.path(), true}};
        installFeatures(app, {{"reader", installReader}});
        EXPECT_EQ(app.services().find<VerseLinks>()->trans, want) << stored;
        // The list holds Bsb at index 0 and Kjv at index 1.
        EXPECT_EQ(app.window().findChild<QComboBox*>("trans")->currentIndex(), want == Translation::Kjv ? 1 : 0);
    }
}

TEST(BibleReader, BackdropClickClosesAndKeysDoNotReachThePage) {
    ReaderFixture f;
    f.loaded();
    f.reader->chapterOpen("John 1:1");
    auto* win = f.named<ChapterWindow>("chapter");
    const double jd = f.app.vm().state().jdUT;
    // Right is a transport key. Time must not move while the reader is open.
    QTest::keyClick(f.named<QPushButton>("chclose"), Qt::Key_Right);  // a transport key
    EXPECT_EQ(f.app.vm().state().jdUT, jd);
    // Tab stays inside the window.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(win->isAncestorOf(QApplication::focusWidget())) << i;
    }
    // A click near the window's corner lands on the backdrop and closes the reader.
    QTest::mouseClick(win, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(f.reader->isOpen());

    // Escape closes it from inside the text too, where the key filter leaves the keys alone.
    f.reader->chapterOpen("John 1:1");
    auto* body = f.named<QTextBrowser>("chbody");
    body->setFocus();
    QTest::keyClick(body, Qt::Key_Escape);
    EXPECT_FALSE(f.reader->isOpen());
}

TEST(BibleReader, AnUnreadableTranslationSaysSoAndTheOtherStillOpens) {
    // The catalogue is built with a Kjv part that does not parse and a Bsb part from the fixture
    // tree.
    const Catalogue cat = parseCatalogue(
        fixture::document({{"bible", fixture::bibleTable(fixture::pack("[[[\"x\""), fixture::pack(fixture::BSB_TREE))}}));
    VerseLinks links;
    QWidget page;
    page.resize(900, 700);
    BibleReader reader(cat.bible, links, nullptr, &page, nullptr);
    reader.setTrans(Translation::Kjv);
    ASSERT_TRUE(reader.chapterOpen("Psalm 3:2"));
    reader.loader().wait(Translation::Kjv);
    auto* body = page.findChild<QTextBrowser*>("chbody");
    // The failure is shown in the page body, while the title is still set from the reference.
    EXPECT_TRUE(body->toPlainText().startsWith("The King James Version could not be read: ")) << body->toPlainText().toStdString();
    EXPECT_TRUE(body->toPlainText().contains("not JSON")) << body->toPlainText().toStdString();
    EXPECT_EQ(page.findChild<QLabel*>("chtitle")->text(), "Psalms 3");

    // Switching to the readable translation loads it and shows the verse highlighted.
    reader.setTrans(Translation::Bsb);
    reader.loader().wait(Translation::Bsb);
    EXPECT_TRUE(body->toPlainText().contains("O LORD, how my foes")) << body->toPlainText().toStdString();
    EXPECT_TRUE(page.findChild<QLabel*>("chmeta")->text().contains(QString::fromUtf8("Psalms 3:2 highlighted")));
}
