/*
 * Connects the translation choice, the chapter window and the background loader. The translation
 * is kept in the shared VerseLinks; it is read from the store at construction and written back on
 * each change. chapterOpen, chapterStep and a change of translation all end in chapterRender. That
 * call shows the page when the text is loaded, an error when unpacking failed, or "Loading…" while
 * it starts the unpacking. When the loader reports back, an open window renders again.
 * installReader lets an open window take Escape and key commands first.
 */
#include "panels/reader/bible_reader.h"

#include "app/calm_store.h"
#include "app/feature_links.h"
#include "app/keys.h"
#include "app/main_window.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "data/catalogue.h"
#include "panels/reader/chapter_window.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace caelora {

namespace {
constexpr const char* TRANS_KEY = "trans";

// With no store, no stored value, or a key translationFromKey does not know, the result is Bsb.
Translation storedTrans(const CalmStore* store) {
    if (!store) return Translation::Bsb;
    const auto v = store->get(TRANS_KEY);
    return v ? translationFromKey(*v).value_or(Translation::Bsb) : Translation::Bsb;
}
} // namespace

BibleReader::BibleReader(const BibleIndex& index, VerseLinks& links, CalmStore* store, QWidget* page,
                         QVBoxLayout* transSlot, QObject* parent)
    : QObject(parent), index_(index), links_(links), store_(store), loader_(index) {
    // The translation is read before the list is built, so the list's starting row matches it.
    links_.trans = storedTrans(store_);
    window_ = new ChapterWindow(page);
    connect(window_, &ChapterWindow::closeRequested, this, &BibleReader::chapterClose);
    connect(window_, &ChapterWindow::stepRequested, this, &BibleReader::chapterStep);
    connect(window_, &ChapterWindow::transRequested, this, [this] {
        setTrans(trans() == Translation::Kjv ? Translation::Bsb : Translation::Kjv);
    });
    // `loaded` is emitted for either translation; rendering again reads whichever one is current
    // now, and a closed window ignores the signal.
    connect(&loader_, &BibleLoader::loaded, this, [this] {
        if (isOpen()) chapterRender();
    });

    if (transSlot) {
        list_ = new QComboBox;
        list_->setObjectName("trans");
        list_->setToolTip(QStringLiteral("The translation used for every verse in the page"));
        list_->addItem(transLabel(Translation::Bsb), QString::fromLatin1(translationKey(Translation::Bsb)));
        list_->addItem(transLabel(Translation::Kjv), QString::fromLatin1(translationKey(Translation::Kjv)));
        // Row 0 is Bsb and row 1 is Kjv, the order of the addItem calls; setTrans and the
        // `activated` handler rely on the same mapping.
        list_->setCurrentIndex(links_.trans == Translation::Kjv ? 1 : 0);
        auto* label = new QLabel(QStringLiteral("Bible"));
        label->setBuddy(list_);
        auto* row = new QHBoxLayout;
        row->addWidget(label);
        row->addWidget(list_, 1);
        transSlot->addLayout(row);
        connect(list_, &QComboBox::activated, this, [this](int i) {
            setTrans(i == 1 ? Translation::Kjv : Translation::Bsb);
        });
    }
}

Translation BibleReader::trans() const { return links_.trans; }

// isVisibleTo asks whether the window is shown within its parent, whether or not the parent itself
// is on screen.
bool BibleReader::isOpen() const { return window_->isVisibleTo(window_->parentWidget()); }

bool BibleReader::chapterOpen(const QString& ref) {
    const auto r = index_.parseRef(ref.toStdString());
    // A reference that does not parse returns false and leaves ch_ and the window unchanged.
    if (!r) return false;
    ch_ = {r->book, r->chapter, r->firstVerse, r->lastVerse};
    // The focus is recorded only on the first opening, so opening another reference while the
    // window is open keeps the original control to return to.
    if (!isOpen()) from_ = QApplication::focusWidget();
    window_->open();
    chapterRender();
    return true;
}

void BibleReader::chapterClose() {
    if (!isOpen()) return;
    window_->hide();
    // from_ is a QPointer: if that control has since been destroyed, it reads as null and the
    // focus is not moved.
    if (from_) from_->setFocus(Qt::OtherFocusReason);
    from_.clear();
}

void BibleReader::chapterStep(int d) {
    const auto to = index_.step({ch_.book, ch_.chapter}, d);
    if (!to) return;
    // Zeroing the verse range removes the highlight, because chapterPage treats v1 of 0 as no
    // highlight.
    ch_ = {to->book, to->chapter, 0, 0};
    chapterRender();
}

void BibleReader::chapterRender() {
    const Translation t = trans();
    const QString title =
        QString::fromStdString(index_.books.at(static_cast<std::size_t>(ch_.book))) + ' ' + QString::number(ch_.chapter);
    const BibleText* text = loader_.text(t);
    if (!text) {
        // An error takes precedence over loading: a failed translation is not retried, because
        // bibleLoad returns at once once its thread exists.
        if (!loader_.error(t).isEmpty()) {
            window_->showMessage(title, QStringLiteral("The ") + QString::fromLatin1(translationName(t).data()) +
                                            QStringLiteral(" could not be read: ") + loader_.error(t));
            return;
        }
        window_->showMessage(title, QStringLiteral("Loading\u2026"));
        // Repeated renders while unpacking is under way start at most one thread, since bibleLoad
        // returns when one already exists.
        loader_.bibleLoad(t);
        return;
    }
    // When chapterPage returns nothing, the window keeps what it showed before.
    if (const auto page = chapterPage(index_, *text, t, ch_)) window_->showPage(*page);
}

void BibleReader::setTrans(Translation t) {
    // The list is set before the equality check, so it follows even when t is already the chosen
    // translation.
    if (list_) list_->setCurrentIndex(t == Translation::Kjv ? 1 : 0);
    if (t == links_.trans) return;
    links_.trans = t;
    if (store_) store_->set(TRANS_KEY, std::string(translationKey(t)));
    links_.transChanged.run();
    if (isOpen()) chapterRender();
}

void installReader(SkyApp& app) {
    VerseLinks& links = app.services().need<VerseLinks>("the Bible reader");
    auto* reader = new BibleReader(app.catalogue().bible, links, &app.store(), &app.window(),
                                   app.panel().slot("trans"), &app);
    reader->setObjectName("reader");
    app.services().provide(reader);
    links.open = [reader](const QString& ref) { return reader->chapterOpen(ref); };
    // The window is modal: Escape closes it before anything else, and the transport keys wait.
    app.keys().escape.add(order::overlay, [reader] {
        if (!reader->isOpen()) return false;
        reader->chapterClose();
        return true;
    });
    // While the window is open it takes every key command, so the transport keys do not reach the
    // sky.
    app.keys().commandTakers.add(0, [reader](const KeyCommand&) { return reader->isOpen(); });
}

} // namespace caelora
