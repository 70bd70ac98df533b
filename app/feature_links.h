// What features built apart offer each other, beyond the panel's slots and the hook chains.
// Each link is provided by one feature (services().provide) and found by the others
// (services().find); a missing link, or an unset function in it, means that feature is not
// installed and the reader leaves out what it would have shown. GUI thread only.
#pragma once

#include "app/extensions.h"
#include "data/verse_text.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QPushButton;
class QWidget;

namespace caelora {

struct SeasonRow;

// Verses, shown everywhere in one chosen translation, each reference able to open its
// chapter. The program provides this link; the Bible reader sets `open` and owns the choice.
struct VerseLinks {
    Translation trans = Translation::Bsb;            // the chosen translation
    std::function<bool(const QString& ref)> open;    // opens the reference's chapter; false: nothing opened
    Broadcast<> transChanged;                        // lists that show verses render again
};

// The record's text in translation t, escaped for rich text.
QString vtext(const VerseText& v, Translation t);
// A small "Read chapter" button carrying `ref`; pressing it opens the chapter (when a reader is
// installed) and goes no further. Hidden while no reader is installed.
QPushButton* crefBtn(const QString& ref, VerseLinks& links, QWidget* parent = nullptr);

// The biblical date and season of the moment shown, from the appointed-times feature: the
// heads-up display appends the two lines; the Today card reads the season's row.
struct CalendarLines {
    std::function<QString()> hebrewLine;  // rich text, or empty for none
    std::function<QString()> seasonLine;  // rich text, or empty for none
    // The season row for the moment shown (seasonOf), or null; *bySun tells whether the Sun chose it.
    std::function<const SeasonRow*(double jdUT, double lat, double lon, bool* bySun)> seasonOf;
    std::function<void()> openSeasonCard;
};

// One's own two dates, as My Days tags them (myStoryInfo).
struct MyStoryInfo {
    double birthUt = 0;      // the birthday, UT Julian day
    double turnUt = 0;       // the day things shifted, UT Julian day
    double turnTt = 0;       // the same in TT
    std::string turnDate;    // "14 Dec AD 2025"
    std::string label;       // the moment's name
};

// The Numbered Days and My Days choices, from the days feature; the Wheel's time ring and
// turning arc read them.
struct DayCountsLink {
    std::function<std::optional<double>()> epochJd;                            // tcEpoch of the chosen epoch (UT)
    std::function<std::string()> epochKey;                                     // the chosen epoch's key ("j2000" ...)
    std::function<std::optional<double>(const std::string& lapKey)> lapJdOf;  // a lap moment (UT)
    std::function<bool()> relative;                                            // tcRelative
    std::function<std::optional<MyStoryInfo>()> myStoryInfo;                   // when My Days is on and both dates are tagged
    Broadcast<> changed;                                                       // any of the above changed
};

} // namespace caelora
