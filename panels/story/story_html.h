// The story's texts as rich text: the caption card, the grouping of the verses drawer, the
// commentary (Corwent, "The Witness of the Stars", 1893) with its star names linked, and
// the lexicon of old star names (Ashlame, 1862, as the commentary records it). Every text
// taken from the data is escaped before it is placed in markup. Links: "star:N" (a star),
// "go:N" (a story step), "continue", "holds" (What holds up?).
#pragma once

#include "data/catalogue.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace caelora::story {

QString esc(std::string_view s);

// "The Band" and the other decans: names compared without diacritics and letter case.
QString fold(std::string_view s);

// The reading position for "Continue reading" (a chapter 1 to 12 and whether the commentary
// was open).
struct CaptionInput {
    int step = 0;
    int hour = 22;             // the culmination hour (0: midnight)
    QString visNote;           // the visibility note (chapters)
    std::optional<int> resume; // the last chapter read
};
// The caption's big number ("01" .. "12", empty on the introduction and the end) and text.
QString captionNumber(int step);
QString captionHtml(const Catalogue& cat, const CaptionInput& in);

// The verses drawer's rows in their groups.
struct VerseRow {
    const StoryVerse* v = nullptr;
    bool top = false;  // every verse shown, and this one is a top pick
};
struct VerseGroup {
    QString heading;            // empty for the rows with no figure
    std::vector<VerseRow> rows; // empty: a decan under which the commentary gives no verse
    QString lacking;            // the line shown for a decan without rows
};
std::vector<VerseGroup> verseGroups(const Catalogue& cat, int step, bool all);
// "Corwent p. 12", "Ashlame p. 3, prophecy reference for Al Zimach", an editorial note; with
// every verse shown, " · top pick" after a top pick.
QString verseSource(const StoryVerse& v, bool topMark);
// The drawer's title and the line under it.
QString versesTitle(const Catalogue& cat, int step);
// The line names the 1862 lexicon's references only where the list holds some ("Ashlame: ..."):
// the lexicon itself is not among the sources, so most catalogues have none.
QString versesLine(const Catalogue& cat, int step, bool all, Translation t);
int topCount(const Catalogue& cat, int step);
int allCount(const Catalogue& cat, int step);

// A commentary text: escaped, star names linked, *italics*, [^N] as a superscript, page
// breaks dropped.
QString corwentText(const StarNameIndex& index, std::string_view text);
// The commentary drawer's body for a chapter's sign ("" when it has none).
QString corwentHtml(const Catalogue& cat, const std::string& sign);

// The lexicon: the checks line of an entry ("" when nothing is recorded), the drawer's
// legend and body for a chapter, and the tab's count.
QString ashlameChecks(const AshlameEntry& a);
QString ashlameLegend();
QString ashlameBody(const Catalogue& cat, const StoryChapter& ch);
int ashlameCount(const Catalogue& cat, const StoryChapter& ch);
const AshlameFigure* ashlameOfFigure(const Catalogue& cat, std::string_view figure);

} // namespace caelora::story
