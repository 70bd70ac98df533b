/*
 * Builds the HTML for the story panel from catalogue data. This covers the caption for each step
 * (0 or below is the opening, 1 to 12 a sign's chapter, 13 or above the closing), the verse lists
 * grouped by figure and decan, the commentary text with star links, and the lexicon entries with
 * their checks. Catalogue text passes through esc before it enters markup. fold gives the
 * unaccented lower-case form used to match verse figures against decan names and keys. verseGroups
 * orders groups by the decan they fall under; for the top-pick list it also adds placeholder
 * groups for drawn decans that lack a verse.
 */
#include "panels/story/story_html.h"

#include "cli/holds.h"
#include "data/catalogue.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <limits>
#include <set>

namespace caelora::story {

namespace {

// An empty `from` means no gap is known, and captionHtml then leaves out the gap sentence.
struct SignGap {
    std::string from, to;
    double deg = 0;
};

// The widest gap between neighbouring sign centres, by the measure `caelora-sky holds` prints
// and the "What holds up?" card quotes. Measured once per catalogue (the GUI thread only).
const SignGap& widestSignGap(const Catalogue& cat) {
    // The cache is keyed by the catalogue's address: passing a different catalogue measures again,
    // while repeat calls reuse the stored gap.
    static const Catalogue* measured = nullptr;
    static SignGap gap;
    if (measured != &cat) {
        measured = &cat;
        // The gap is reset before measuring, so a failed measure does not keep the previous
        // catalogue's result.
        gap = {};
        try {
            const holds::Report r = holds::measure(cli::storyFigures(cat), 20260, 1);  // the gap needs no shuffles
            gap = {r.gapFrom, r.gapTo, r.gapDeg};
        } catch (const std::invalid_argument&) {
            // A catalogue without the story's figures: the sentence names no signs.
        }
    }
    return gap;
}

// The explicit length lets a string_view that is not null-terminated convert correctly.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Steps are 1-based: step 1 is chapters[0]. Any step outside 1 to the chapter count gives null.
const StoryChapter* chapterOf(const Catalogue& cat, int step) {
    if (step < 1 || step > static_cast<int>(cat.story.chapters.size())) return nullptr;
    return &cat.story.chapters[static_cast<std::size_t>(step - 1)];
}

QString curly(const QString& s) { return QString::fromUtf8("“") + s + QString::fromUtf8("”"); }

// Either string may be the prefix of the other, so "serpens" matches "serpens caput". An empty
// string never matches, because an empty prefix would match every name.
bool startsEither(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    return a.startsWith(b) || b.startsWith(a);
}

// A group's figure names: a section on two figures ("Serpens and Ophiuchus") names both.
QStringList parts(const QString& folded) {
    // "serpens and ophiuchus" splits into ["serpens", "ophiuchus"]; a name without " and " stays
    // one part.
    QStringList out = folded.split(QStringLiteral(" and "), Qt::SkipEmptyParts);
    for (QString& p : out) p = p.trimmed();
    return out;
}

// The decan index a verse figure stands under, or -1 (one name begins with the other).
int decanOf(const StoryChapter& ch, const std::string& fig) {
    // The first decan whose folded name or key prefix-matches any part wins, so decan order
    // decides ties.
    const QString f = fold(fig);
    for (std::size_t d = 0; d < ch.decans.size(); ++d) {
        const QString name = fold(ch.decans[d].name), key = fold(ch.decans[d].key);
        for (const QString& p : parts(f))
            if (startsEither(p, name) || startsEither(p, key)) return static_cast<int>(d);
    }
    return -1;
}

// Whether a verse figure counts for decan d (equal to its key or name, or the key beginning
// with the figure's name); a two-figure section counts for both.
bool covers(const std::string& fig, const StoryDecan& d) {
    const QString name = fold(d.name), key = fold(d.key);
    for (const QString& p : parts(fold(fig)))
        if (p == key || p == name || (!p.isEmpty() && key.startsWith(p))) return true;
    return false;
}

QString stripFinalStop(QString s) {
    // Trimming first means "Heading. " also loses its stop; only one final period is removed.
    s = s.trimmed();
    if (s.endsWith('.')) s.chop(1);
    return s;
}

// Drops the page-break markers (⟦pg 35⟧) and the blank before one.
std::string dropPageBreaks(std::string_view text) {
    // The open and close markers are searched for as UTF-8 byte sequences, because the text is raw
    // bytes here.
    static const std::string open = "\xE2\x9F\xA6", close = "\xE2\x9F\xA7";
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t a = text.find(open, i);
        if (a == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        const std::size_t b = text.find(close, a);
        // A marker that opens but never closes leaves the rest of the text untouched.
        if (b == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, a - i));
        i = b + close.size();
        // When a space stands on both sides of a removed marker, one of them is skipped, so the
        // words end up one space apart.
        if (!out.empty() && out.back() == ' ' && i < text.size() && text[i] == ' ') ++i;
    }
    return out;
}

constexpr const char* NOTE_STYLE = "color:#8f9ab8;font-size:12px";

} // namespace

QString esc(std::string_view s) { return q(s).toHtmlEscaped(); }

QString fold(std::string_view s) {
    // Form D splits accented letters into base letter plus mark; dropping the non-spacing marks
    // and lowering the case turns "Boötes" into "bootes".
    const QString d = q(s).normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (const QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing) out += c.toLower();
    return out;
}

QString captionNumber(int step) {
    // 7 gives "07"; steps outside 1 to 12 give an empty string.
    if (step < 1 || step > 12) return {};
    return QString::number(step).rightJustified(2, '0');
}

QString captionHtml(const Catalogue& cat, const CaptionInput& in) {
    const auto eyebrow = [](const QString& s) {
        return "<div style=\"color:#8f9ab8;font-size:12px;letter-spacing:1px\">" + s + "</div>";
    };
    const auto title = [](const QString& s) { return "<div style=\"font-size:22px;font-weight:600\">" + s + "</div>"; };
    QString h;
    if (in.step <= 0) {
        h += eyebrow(QString::fromUtf8("Corwent's reading · the twelve signs, Virgo to Leo"));
        h += title("The story in the stars");
        // The resume link appears only for a chapter 1 to 12 that the catalogue actually holds.
        if (in.resume && *in.resume >= 1 && *in.resume <= 12) {
            if (const StoryChapter* ch = chapterOf(cat, *in.resume))
                h += "<p><a href=\"continue\" style=\"color:#f2c264\">Continue reading: chapter " + QString::number(*in.resume) +
                     ", " + esc(ch->sign) + "</a></p>";
        }
        for (const StoryBook& b : cat.story.books)
            h += "<div><b>Book " + esc(b.numeral) + "</b> " + esc(b.title) + ": " + esc(b.line) + "</div>";
        // Only items whose page parses as an integer count. With pages "12", "40" and "xi" the
        // range reads ", pp. 12–40"; with no numeric page, last stays 0 and the range is left out.
        int first = std::numeric_limits<int>::max(), last = 0;
        for (const CorwentChapter& c : cat.corwent)
            for (const CorwentSection& s : c.sections)
                for (const CorwentItem& it : s.items) {
                    bool ok = false;
                    const int p = q(it.page).toInt(&ok);
                    if (ok) first = std::min(first, p), last = std::max(last, p);
                }
        QString pages;
        if (last > 0) pages = ", pp. " + QString::number(first) + QString::fromUtf8("–") + QString::number(last);
        // The hour is zero-padded, so 9 is shown as 09:00.
        h += "<p style=\"" + QString(NOTE_STYLE) + "\">Each chapter is shown on the night its sign crosses the meridian at " +
             QString::number(in.hour).rightJustified(2, '0') +
             ":00; the twelve chapters take about a year of nights from here. The reading is Corwent's, "
             "<i>The Witness of the Stars</i> (1893" + pages + ").</p>";
        return h;
    }
    if (in.step >= 13) {
        h += eyebrow("The circle closes");
        h += title("Twelve chapters, one year of nights");
        // The degree figure is rounded to the nearest whole number, so 37.6 is shown as 38°.
        if (const SignGap& gap = widestSignGap(cat); !gap.from.empty())
            h += "<p>The widest gap between neighbouring signs is from " + esc(gap.from) + " to " + esc(gap.to) +
                 ", about " + QString::number(std::lround(gap.deg)) +
                 QString::fromUtf8("°, with Leo's decans in it: there the circle is cut, and there the reading begins again.</p>");
        h += "<p style=\"" + QString(NOTE_STYLE) +
             "\">This comes from the project's sequence tests; what it means is a matter of reading. "
             "<a href=\"holds\" style=\"color:#f2c264\">What holds up?</a></p>";
        return h;
    }
    const StoryChapter* ch = chapterOf(cat, in.step);
    // A step from 1 to 12 with no matching chapter gives an empty caption.
    if (!ch) return {};
    h += eyebrow("Book " + esc(ch->book) + ": " + esc(ch->bookTitle) + ", " + esc(ch->bookLine) +
                 QString::fromUtf8(" · chapter ") + QString::number(ch->inBook) + " of 4");
    h += title(esc(ch->sign) + ", " + esc(ch->title));
    h += "<div>" + esc(ch->heading) + "</div>";
    // A gloss that only repeats the heading is left out.
    const auto letters = [](std::string_view t) {
        QString out;
        for (const QChar c : fold(t))
            if (c.isLetterOrNumber()) out += c;
        return out;
    };
    if (!ch->gloss.empty() && letters(ch->gloss) != letters(ch->heading))
        h += "<div style=\"color:#e3c9b6\">" + curly(esc(ch->gloss)) + "</div>";
    h += "<table width=\"100%\" cellspacing=\"6\"><tr>";
    for (const StoryDecan& d : ch->decans) {
        h += "<td width=\"33%\" valign=\"top\">" + QString::number(d.number) + ". <b>" + esc(d.name) + "</b>";
        if (!d.drawn) h += " <i>(no modern figure)</i>";
        if (!d.gloss.empty()) h += "<br><span style=\"color:#e3c9b6\">" + curly(esc(d.gloss)) + "</span>";
        h += "</td>";
    }
    h += "</tr></table>";
    // visNote is already a QString and is escaped here rather than through esc.
    if (!in.visNote.isEmpty()) h += "<div style=\"color:#e6c86e;font-size:12px\">" + in.visNote.toHtmlEscaped() + "</div>";
    h += "<div style=\"" + QString(NOTE_STYLE) +
         "\">Corwent's summaries, verbatim. Blue: the sign; orange: its three decans. Earlier chapters stay faintly drawn.</div>";
    return h;
}

std::vector<VerseGroup> verseGroups(const Catalogue& cat, int step, bool all) {
    std::vector<const StoryVerse*> top;
    for (const StoryVerse& v : cat.verses)
        if (v.step == step) top.push_back(&v);
    const StoryChapter* ch = chapterOf(cat, step);
    // The full list is used only when a chapter exists. Each full-list row is flagged as a top
    // pick when its reference also appears among the step's top verses.
    const bool every = all && ch;
    std::vector<VerseRow> rows;
    if (every) {
        std::set<std::string> topRefs;
        for (const StoryVerse* v : top) topRefs.insert(v->verse.ref);
        for (const StoryVerse& v : cat.versesAll)
            if (v.step == step) rows.push_back({&v, topRefs.count(v.verse.ref) > 0});
    } else {
        for (const StoryVerse* v : top) rows.push_back({v, false});
    }

    std::vector<VerseGroup> out;
    VerseGroup plain;
    struct Keyed {
        int decan;
        std::size_t seen;
        VerseGroup g;
    };
    std::vector<Keyed> groups;
    std::vector<std::string> figs;
    // Verses without a figure collect in one plain group, which is output first. The others are
    // grouped by figure in order of first appearance.
    for (const VerseRow& r : rows) {
        if (r.v->figure.empty()) {
            plain.rows.push_back(r);
            continue;
        }
        const auto it = std::find(figs.begin(), figs.end(), r.v->figure);
        if (it == figs.end()) {
            figs.push_back(r.v->figure);
            // The heading restores the diaeresis that the figure key lacks.
            const QString heading = r.v->figure == "Bootes" ? QString::fromUtf8("Boötes") : q(r.v->figure).toHtmlEscaped();
            // Figures under no decan get key 99, so they sort after every decan's group.
            const int d = ch ? decanOf(*ch, r.v->figure) : -1;
            groups.push_back({d < 0 ? 99 : d, groups.size(), VerseGroup{heading, {r}, {}}});
        } else {
            groups[static_cast<std::size_t>(it - figs.begin())].g.rows.push_back(r);
        }
    }
    // In the top-pick list, each drawn decan whose figure is in the catalogue and that no listed
    // figure covers gets an empty group. Its note counts the verses the full list has there: 2
    // gives "lists 2 verses here", 0 gives the no-verse note.
    if (ch && !every) {
        for (std::size_t d = 0; d < ch->decans.size(); ++d) {
            const StoryDecan& dec = ch->decans[d];
            if (!dec.drawn || !cat.figure(dec.key)) continue;
            const bool has = std::any_of(figs.begin(), figs.end(), [&](const std::string& f) { return covers(f, dec); });
            if (has) continue;
            // A verse that only the full list holds under this decan still counts.
            int elsewhere = 0;
            for (const StoryVerse& v : cat.versesAll)
                if (v.step == step && !v.figure.empty() && covers(v.figure, dec)) ++elsewhere;
            VerseGroup g{esc(dec.name), {}, {}};
            g.lacking = elsewhere > 0
                            ? QString::fromUtf8("None of the top picks stands under this decan; “Show every verse” lists ") +
                                  QString::number(elsewhere) + (elsewhere == 1 ? " verse" : " verses") + " here."
                            : QStringLiteral("Corwent quotes or cites no verse under this decan.");
            groups.push_back({static_cast<int>(d), groups.size(), std::move(g)});
        }
    }
    // The sort orders by decan, with first-seen order as the tie-break. A placeholder for decan 0
    // added late still comes before a figure under decan 2 that was seen first.
    std::stable_sort(groups.begin(), groups.end(), [](const Keyed& a, const Keyed& b) {
        return a.decan != b.decan ? a.decan < b.decan : a.seen < b.seen;
    });
    if (!plain.rows.empty()) out.push_back(std::move(plain));
    for (Keyed& k : groups) out.push_back(std::move(k.g));
    return out;
}

QString verseSource(const StoryVerse& v, bool topMark) {
    // rfind with position 0 tests for a prefix. An "editorial: " source shows only the rest of
    // `how`, an "Ashlame: " source shows the page plus the rest, and any other source shows the
    // page alone.
    static const std::string editorial = "editorial: ", ashlame = "Ashlame: ";
    QString s;
    if (v.how.rfind(editorial, 0) == 0) s = esc(std::string_view(v.how).substr(editorial.size()));
    else if (v.how.rfind(ashlame, 0) == 0)
        s = "Ashlame p. " + esc(v.page) + ", " + esc(std::string_view(v.how).substr(ashlame.size()));
    else s = "Corwent p. " + esc(v.page);
    if (topMark) s += QString::fromUtf8(" · top pick");
    return s;
}

QString versesTitle(const Catalogue& cat, int step) {
    if (step <= 0) return QStringLiteral("Where the story starts");
    if (step >= 13) return QStringLiteral("Where it ends");
    const StoryChapter* ch = chapterOf(cat, step);
    return ch ? esc(ch->sign) : QString();
}

QString versesLine(const Catalogue& cat, int step, bool all, Translation t) {
    const auto& list = all ? cat.versesAll : cat.verses;
    // The wording mentions the lexicon's references only when some verse for this step in the
    // chosen list has a source starting "Ashlame: ".
    const bool lexicon = std::any_of(list.begin(), list.end(), [step](const StoryVerse& v) {
        return v.step == step && v.how.rfind("Ashlame: ", 0) == 0;
    });
    QString s = q(translationName(t)) + QString::fromUtf8(" · ");
    if (step <= 0 || step >= 13) s += "passages the commentary builds on";
    else if (all) s += lexicon ? "every verse Corwent quotes or cites, under its figure, then Ashlame's references"
                               : "every verse Corwent quotes or cites, under its figure";
    else s += lexicon ? "the verses Corwent quotes or cites; Ashlame's references marked where he gives none"
                      : "the verses Corwent quotes or cites";
    // The note is added only for the Bsb translation.
    if (t == Translation::Bsb) s += " (He quotes the King James.)";
    return s;
}

int topCount(const Catalogue& cat, int step) {
    return static_cast<int>(std::count_if(cat.verses.begin(), cat.verses.end(), [step](const StoryVerse& v) { return v.step == step; }));
}

int allCount(const Catalogue& cat, int step) {
    return static_cast<int>(
        std::count_if(cat.versesAll.begin(), cat.versesAll.end(), [step](const StoryVerse& v) { return v.step == step; }));
}

QString corwentText(const StarNameIndex& index, std::string_view text) {
    // Page markers are removed before star linking, so a marker cannot split a star name.
    const std::string clean = dropPageBreaks(text);
    QString h;
    // The extra quarter of capacity leaves room for link markup without repeated growth.
    h.reserve(static_cast<qsizetype>(clean.size() + clean.size() / 4));
    for (const TextPiece& p : linkStars(index, clean)) {
        if (p.star < 0) h += esc(p.text);
        else
            h += "<a href=\"star:" + QString::number(p.star) + "\" style=\"color:#a9c9f5;text-decoration:none\">" + esc(p.text) +
                 "</a>";
    }
    // The italic and footnote patterns are applied after escaping; escaping leaves "*" and "[^"
    // alone, so the markers survive. The contains checks skip the regex work when no marker is
    // present.
    static const QRegularExpression italic(QStringLiteral("\\*([^*]+)\\*"));
    static const QRegularExpression foot(QStringLiteral("\\[\\^(\\d+)\\]"));
    if (h.contains('*')) h.replace(italic, QStringLiteral("<i>\\1</i>"));
    if (h.contains(QStringLiteral("[^"))) h.replace(foot, QStringLiteral("<sup>\\1</sup>"));
    return h;
}

QString corwentHtml(const Catalogue& cat, const std::string& sign) {
    const CorwentChapter* c = cat.corwentOf(sign);
    if (!c) return {};
    static const QRegularExpression oneItalic(QStringLiteral("^\\*[^*]+\\*$"));
    QString h;
    bool firstSection = true;
    for (const CorwentSection& s : c->sections) {
        // The first section, and any section without a heading, is titled "<sign>: the sign".
        // Other headings lose their trailing period.
        const QString head = firstSection || s.head.empty() ? esc(sign) + ": the sign" : esc(stripFinalStop(q(s.head)).toStdString());
        firstSection = false;
        h += "<h3 style=\"color:#f2c264\">" + head + "</h3>";
        bool inQuote = false;
        std::string lastPage;
        bool anyP = false;
        for (const CorwentItem& it : s.items) {
            // Consecutive verse lines share one italic blockquote, separated by line breaks. Any
            // other item closes the quote first.
            if (it.kind == CorwentItemKind::VerseLine) {
                h += inQuote ? QStringLiteral("<br>") : QStringLiteral("<blockquote style=\"color:#d8dcea\"><i>");
                inQuote = true;
                h += corwentText(cat.starIndex, it.text);
                continue;
            }
            if (inQuote) h += "</i></blockquote>";
            inQuote = false;
            const QString body = corwentText(cat.starIndex, it.text);
            // An item that is a single *italic* run is shown in bold as a subheading.
            const bool sub = oneItalic.match(q(it.text).trimmed()).hasMatch();
            h += sub ? "<p><b>" + body + "</b>" : "<p>" + body;
            // The page label appears on the first paragraph and again whenever the page changes:
            // pages 35, 35, 36 get labels on the first and third paragraphs.
            if (!anyP || it.page != lastPage)
                h += QString::fromUtf8(" <span style=\"color:#8f9ab8;font-size:11px\">p.&nbsp;") + esc(it.page) + "</span>";
            anyP = true;
            lastPage = it.page;
            h += "</p>";
        }
        // A section that ends on verse lines still closes its quote.
        if (inQuote) h += "</i></blockquote>";
        for (const CorwentNote& n : s.notes)
            h += "<p style=\"font-size:12px;color:#b8c0d8\"><sup>" + QString::number(n.number) + "</sup> " +
                 corwentText(cat.starIndex, n.text) + "</p>";
    }
    return h;
}

QString ashlameChecks(const AshlameEntry& a) {
    QStringList parts;
    // Values of v other than 0, 1 or 2 leave only "root <root>".
    if (!a.root.empty()) {
        QString r = "root " + q(a.root);
        if (a.v == 1) r += " is in her verse";
        else if (a.v == 2) r += " is in her verse (looser match)";
        else if (a.v == 0) r += ": not found in her verse";
        parts << r;
    }
    if (!a.bdb.empty()) {
        static const std::pair<const char*, const char*> BDBWORD[] = {
            {"yes", "fits"}, {"yes_variant", "fits (spelling variant)"}, {"partial", "partly fits"}, {"no", "does not fit"}};
        // A bdb or c value missing from its table adds nothing, and with no parts the result is an
        // empty string.
        for (const auto& [k, t] : BDBWORD)
            if (a.bdb == k) parts << QString("Hebrew dictionary (BDB) ") + t;
    }
    if (!a.c.empty()) {
        static const std::pair<const char*, const char*> VERDICT[] = {
            {"S", "supported"}, {"P", "partly supported"}, {"C", "contradicted"}, {"O", "open"}};
        for (const auto& [k, t] : VERDICT)
            if (a.c == k) parts << QString("scholarly star-name dictionary: ") + t;
    }
    return parts.join(QString::fromUtf8(" · "));
}

QString ashlameLegend() {
    return QString::fromUtf8(
        "<p style=\"color:#b8c0d8;font-size:12px\">Old star names from Ashlame's lexicon (1862), shown as the 1893 "
        "commentary records them: the 1862 book itself was not available to this project. They are her claims, "
        "not findings. <a href=\"holds\" style=\"color:#f2c264\">What holds up?</a> "
        "★ brings the named star into focus on the sky.</p>");
}

const AshlameFigure* ashlameOfFigure(const Catalogue& cat, std::string_view figure) {
    // The first figure entry with that exact name is returned; none gives null.
    for (const AshlameFigure& f : cat.ashlame)
        if (f.figure == figure) return &f;
    return nullptr;
}

int ashlameCount(const Catalogue& cat, const StoryChapter& ch) {
    std::size_t n = 0;
    // The sign's entries are added to those of each decan's key, matching the figures that
    // ashlameBody shows.
    if (const AshlameFigure* f = ashlameOfFigure(cat, ch.sign)) n += f->entries.size();
    for (const StoryDecan& d : ch.decans)
        if (const AshlameFigure* f = ashlameOfFigure(cat, d.key)) n += f->entries.size();
    return static_cast<int>(n);
}

QString ashlameBody(const Catalogue& cat, const StoryChapter& ch) {
    QString h;
    const auto figure = [&](const std::string& key, const std::string& shown) {
        const AshlameFigure* f = ashlameOfFigure(cat, key);
        // Figures with no entries produce no heading.
        if (!f || f->entries.empty()) return;
        h += "<h3 style=\"color:#f2c264\">" + esc(shown) + " (" + QString::number(f->entries.size()) + ")</h3>";
        for (const AshlameEntry& a : f->entries) {
            h += "<p><b>" + esc(a.n) + "</b>";
            if (!a.m.empty()) h += " " + esc(a.m);
            if (!a.l.empty()) h += " (" + esc(a.l) + ")";
            if (!a.g.empty()) h += " " + curly(esc(a.g));
            if (!a.ref.empty()) h += " <span style=\"color:#8f9ab8\">" + esc(a.ref) + "</span>";
            // The star link appears only for a star index of 0 or more.
            if (a.s >= 0)
                h += QString::fromUtf8(" <a href=\"star:") + QString::number(a.s) +
                     QString::fromUtf8("\" title=\"show this star\" style=\"color:#e6c86e;text-decoration:none\">★</a>");
            QString checks = ashlameChecks(a).toHtmlEscaped();
            // With no checks recorded, the fallback text depends on whether a verse reference
            // exists.
            if (checks.isEmpty())
                checks = a.ref.empty() ? QStringLiteral("no root or verse recorded")
                                       : QStringLiteral("a verse reference, but no root recorded");
            h += "<br><span style=\"color:#9aa6c6;font-size:11px\">" + checks + "</span></p>";
        }
    };
    // The sign comes first, then its decans in chapter order, each shown under its display name.
    figure(ch.sign, ch.sign);
    for (const StoryDecan& d : ch.decans) figure(d.key, d.name);
    return h;
}

} // namespace caelora::story
