// The star card: name, magnitude, altitude and azimuth, the story figures the star belongs
// to and its ashlame names. A hover card lets the pointer through; a pinned card follows
// its star and has a close button.
#pragma once

#include <QFrame>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QToolButton;

namespace caelora {

class Catalogue;
struct AshlameEntry;
struct StarDesignation;

// How a pinned card words an ashlame entry's checks (the story texts provide it);
// nothing set: "no root or verse recorded" when the entry has neither, else its root.
using AshlameChecks = std::function<QString(const AshlameEntry&)>;
AshlameChecks& ashlameChecksHook();

// The card's formatted text for star i, its altitude and azimuth from the frame's horizon
// directions `hor` (3 per star), its right ascension and declination of date from `vDate`
// (the same frame's directions of date; none shown when empty) and its designation ("α Lyr ·
// 3 Lyr"); `full` for a pinned card. Data texts are escaped.
QString starCardHtml(const Catalogue& cat, std::span<const double> hor, int i, bool full,
                     std::span<const double> vDate = {}, std::string_view designation = {});

// Every star's designation as the card shows it, by star index: its Bayer letter, then its
// Flamsteed number ("α Lyr · 3 Lyr"); empty for a star without one.
std::vector<std::string> designationTexts(std::span<const StarDesignation> table, int starCount);

// What the card's text depends on that changes while time runs: the star, pinned or not, and
// its altitude and azimuth in whole degrees as the card shows them.
struct StarCardKey {
    int star = -1;
    bool full = false;
    long alt = 0, az = 0;
    bool operator==(const StarCardKey&) const = default;
};
StarCardKey starCardKey(std::span<const double> hor, int i, bool full);

class StarCard : public QFrame {
    Q_OBJECT
public:
    explicit StarCard(QWidget* parent);

    // Fills and shows the card at (x + 16, y + 16), kept 8 pixels inside the view.
    void showAt(const QString& html, bool pinned, double x, double y, double W, double H);
    // The same for star i, called at every picture while a card is pinned: the text is built,
    // and the card measured and restyled, only when what it shows has changed.
    void showStar(const Catalogue& cat, std::span<const double> hor, std::span<const double> vDate,
                  std::string_view designation, int i, bool pinned, double x, double y, double W, double H);
    bool pinned() const { return pinned_; }
    int rebuilds() const { return rebuilds_; }  // texts set so far

signals:
    void closeClicked();

private:
    void setPinned(bool pinned);
    void place(double x, double y, double W, double H);

    QLabel* body_;
    QToolButton* close_;
    bool pinned_ = false;
    StarCardKey shown_;
    int rebuilds_ = 0;
};

} // namespace caelora
