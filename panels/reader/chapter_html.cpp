/*
 * Builds a chapter's page for the reader window: the title, a meta line naming the translation and
 * any highlighted verses, the switch button's label and hint, and an HTML body for Qt rich text.
 * chapterPage asks layoutChapter for blocks and writes each block's headings. It then writes one
 * paragraph of verse runs, styled by blockStyle. Verses from v1 to max(v1, v2) are wrapped in a
 * highlight span, and scrollTo names the anchor where that range begins. Nothing is built when
 * either the index or the text lacks the chapter.
 */
#include "panels/reader/chapter_html.h"

#include "data/chapter_layout.h"

namespace caelora {

namespace {

// A string_view need not end in a null character, so the length is passed explicitly.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

Translation other(Translation t) { return t == Translation::Kjv ? Translation::Bsb : Translation::Kjv; }

// Prose paragraphs stand apart; poetry lines follow each other closely, indented by level.
QString blockStyle(BlockKind k, bool gap) {
    // Prose after a gap gets 8 + 12 = 20 px of top margin; a poetry line without a gap gets 1 px.
    const int top = (k == BlockKind::Prose ? 8 : 1) + (gap ? 12 : 0);
    switch (k) {
    case BlockKind::Poetry1: return QStringLiteral("margin-top:%1px;margin-left:22px;").arg(top);
    case BlockKind::Poetry2: return QStringLiteral("margin-top:%1px;margin-left:44px;").arg(top);
    case BlockKind::Selah: return QStringLiteral("margin-top:%1px;font-style:italic;").arg(top);
    case BlockKind::Prose: break;
    }
    // Prose, and any kind the switch does not list, gets only the top margin.
    return QStringLiteral("margin-top:%1px;").arg(top);
}

} // namespace

QString transLabel(Translation t) {
    return t == Translation::Kjv ? QStringLiteral("King James") : QStringLiteral("Berean Standard");
}

std::optional<ChapterPage> chapterPage(const BibleIndex& index, const BibleText& text, Translation t,
                                       const ChapterPlace& at) {
    if (!index.hasChapter(at.book, at.chapter) || !text.hasChapter(at.book, at.chapter)) return std::nullopt;
    ChapterPage page;
    const QString book = q(index.books[static_cast<std::size_t>(at.book)]);
    page.title = book + ' ' + QString::number(at.chapter);

    // v1 of 0 means no highlight, which is the value chapterStep sets.
    const bool highlight = at.v1 > 0;
    page.meta = q(translationName(t));
    if (highlight)
        page.meta += QStringLiteral(" \u00b7 ") +
                     q(index.refText({at.book, at.chapter, at.v1, std::max(at.v1, at.v2)})) +
                     QStringLiteral(" highlighted");
    page.meta += QStringLiteral(". Section headings are the Berean Standard Bible\u2019s. Read in context; the "
                                "passage was chosen for reflection, not as a finding.");
    page.transLabel = transLabel(t);
    page.transHint = QStringLiteral("Switch to the ") + q(translationName(other(t))) +
                     QStringLiteral(" (changes every verse in the page)");

    const std::vector<ChapterBlock> blocks = layoutChapter(index, text, at.book, at.chapter);
    QString html;
    // This is only a capacity estimate: 64 characters per verse plus 512, so 30 verses reserve
    // 2432.
    html.reserve(static_cast<qsizetype>(64 * text.verseCount(at.book, at.chapter) + 512));
    for (std::size_t bi = 0; bi < blocks.size(); ++bi) {
        const ChapterBlock& b = blocks[bi];
        // Each block's headings get the anchor h0, h1 and so on, carried only by the block's first
        // heading.
        const QString headAnchor = QStringLiteral("h%1").arg(bi);
        for (std::size_t hi = 0; hi < b.headings.size(); ++hi) {
            const BibleHeading& h = b.headings[hi];
            const QString anchor = hi == 0 ? QStringLiteral("<a name=\"%1\">").arg(headAnchor) : QString();
            const QString close = hi == 0 ? QStringLiteral("</a>") : QString();
            if (h.isMain())
                html += QStringLiteral("<p style=\"margin-top:16px;margin-bottom:2px;font-weight:600;"
                                       "font-size:large;color:#e8ecf8;\">") +
                        anchor + q(h.text).toHtmlEscaped() + close + QStringLiteral("</p>");
            else
                html += QStringLiteral("<p style=\"margin-top:10px;margin-bottom:2px;font-style:italic;"
                                       "color:#aab3cc;\">") +
                        anchor + q(h.text).toHtmlEscaped() + close + QStringLiteral("</p>");
        }
        // Selah blocks are also right-aligned, and each paragraph has no bottom margin so spacing
        // comes from the top margins alone.
        html += QStringLiteral("<p style=\"") + blockStyle(b.kind, b.gapBefore) + QStringLiteral("margin-bottom:0;\"") +
                (b.kind == BlockKind::Selah ? QStringLiteral(" align=\"right\">") : QStringLiteral(">"));
        for (std::size_t ri = 0; ri < b.runs.size(); ++ri) {
            const VerseRun& r = b.runs[ri];
            const bool lit = highlight && r.verse >= at.v1 && r.verse <= std::max(at.v1, at.v2);
            if (r.opensVerse) {
                // If the first highlighted verse opens a block that has headings, scrollTo targets
                // the heading anchor so the headings stay in view above it.
                if (lit && r.verse == at.v1)
                    page.scrollTo = (ri == 0 && !b.headings.empty()) ? headAnchor : QStringLiteral("v%1").arg(r.verse);
                // The non-breaking space that follows keeps the verse number on the same line as
                // the verse's first word.
                html += QStringLiteral("<a name=\"v%1\"><sup style=\"color:#8f9ab8;\">%1</sup></a>").arg(r.verse);
                if (!r.text.empty()) html += QChar(0x00a0);
            }
            if (!r.text.empty()) {
                // The text is escaped so any markup characters in it show as text rather than
                // HTML.
                const QString t = q(r.text).toHtmlEscaped();
                html += lit ? QStringLiteral("<span style=\"background-color:#4a3f1c;color:#fff4d8;\">") + t +
                                  QStringLiteral("</span>")
                            : t;
            }
            // A space follows every run, separating consecutive runs inside one paragraph.
            html += ' ';
        }
        html += QStringLiteral("</p>");
    }
    page.body = std::move(html);
    return page;
}

} // namespace caelora
