/*
 * Builds the star card's rich text and the frame that shows it over the sky. starCardHtml
 * assembles name, designation, magnitude, altitude and azimuth, coordinates of date, figures and
 * ashlame entries, escaping each catalogue string. starCardKey reduces what changes with time to
 * whole degrees, so showStar rebuilds the text only when that key or the pin changes. StarCard
 * switches between a hover card the pointer passes through and a pinned card with a close button,
 * and place keeps it inside the view.
 */
#include "app/star_card.h"

#include "app/body_card.h"
#include "data/catalogue.h"
#include "data/designations.h"
#include "sky/find_index.h"
#include "skylib/stars.h"

#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace caelora {

namespace {
QString esc(std::string_view s) {
    // Catalogue text is decoded as UTF-8 and HTML-escaped, so it cannot inject markup into the
    // rich-text label.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toHtmlEscaped();
}
QString tag(const QString& html) {
    return "<span style=\"color:#9aa6c6;font-size:11px\">" + html + "</span>";
}
} // namespace

AshlameChecks& ashlameChecksHook() {
    // One hook, created on first use, shared by every card.
    static AshlameChecks hook;
    return hook;
}

std::vector<std::string> designationTexts(std::span<const StarDesignation> table, int starCount) {
    // Three tables indexed by star; a negative count gives empty ones.
    std::vector<std::string> bayer(static_cast<std::size_t>(std::max(starCount, 0)));
    std::vector<std::string> out(bayer.size());
    std::vector<std::string> flam(bayer.size());
    for (const StarDesignation& d : table) {
        // Entries naming a star outside the catalogue are skipped.
        if (d.star < 0 || d.star >= starCount) continue;
        const auto k = static_cast<std::size_t>(d.star);
        // The first letter and first number seen for a star win; later entries for it are ignored.
        if (!d.letter.empty() && bayer[k].empty()) bayer[k] = letterLabel(d.letter) + " " + d.con;
        if (d.flamsteed > 0 && flam[k].empty()) flam[k] = std::to_string(d.flamsteed) + " " + d.con;
    }
    for (std::size_t k = 0; k < out.size(); ++k)
        out[k] = bayer[k].empty() ? flam[k] : flam[k].empty() ? bayer[k] : bayer[k] + " · " + flam[k];
    return out;
}

StarCardKey starCardKey(std::span<const double> hor, int i, bool full) {
    // Three values per star. The third is clamped so asin stays defined when rounding pushes it
    // just past ±1.
    const double e = hor[3 * i], n = hor[3 * i + 1], u = std::clamp(hor[3 * i + 2], -1.0, 1.0);
    const double alt = std::asin(u) * 180 / std::numbers::pi;
    double az = std::atan2(e, n) * 180 / std::numbers::pi;
    if (az < 0) az += 360;
    // Rounding can turn 359.7° into 360, which % 360 folds to 0, so the key stays in 0 to 359.
    return {i, full, std::lround(alt), std::lround(az) % 360};
}

QString starCardHtml(const Catalogue& cat, std::span<const double> hor, int i, bool full,
                     std::span<const double> vDate, std::string_view designation) {
    const std::string_view name = cat.nameOf(i);
    QString h = "<div style=\"font-weight:600;font-size:14px\">" + (name.empty() ? QString("Star") : esc(name)) + "</div>";
    if (!designation.empty()) h += "<div>" + tag(esc(designation)) + "</div>";

    const StarCardKey k = starCardKey(hor, i, full);
    // Negative altitudes get a true minus sign: −5° rather than -5°.
    h += "<div>mag " + QString::number(cat.stars.mag[i], 'f', 2) + " · alt " +
         QString::number(k.alt).replace('-', QChar(0x2212)) + "° · az " + QString::number(k.az) + "°</div>";
    // Shown only when vDate holds all three values for star i; an empty span skips the line.
    if (static_cast<std::size_t>(3 * i + 2) < vDate.size()) {
        const sky::RaDec rd = sky::raDecDeg({vDate[3 * i], vDate[3 * i + 1], vDate[3 * i + 2]});
        h += "<div>RA " + raText(rd.ra) + " · Dec " + decText(rd.dec) + " " + tag("of date") + "</div>";
    }

    QStringList figs;
    for (int f : cat.figuresOf(i)) {
        // Figure indices outside the catalogue's figure list are skipped.
        if (f < 0 || static_cast<std::size_t>(f) >= cat.figures.size()) continue;
        const Figure& fig = cat.figures[f];
        if (fig.role == FigureRole::Sign)
            figs << esc(fig.name) + " (sign)";
        else if (fig.role == FigureRole::Decan && !fig.sign.empty())
            figs << esc(fig.name) + ", decan of " + esc(fig.sign);
        else
            figs << esc(fig.name);
    }
    if (!figs.isEmpty()) h += "<div>" + tag("Corwent: " + figs.join("; ")) + "</div>";

    const auto refs = cat.ashlameOf(i);
    if (!refs.empty()) {
        h += "<div>" + tag("Ashlame (1862)") + "</div>";
        for (const AshlRef& r : refs) {
            const AshlameEntry& a = cat.entry(r);
            QString line = "<b style=\"color:#f2c264\">" + esc(a.n) + "</b>";
            if (!a.g.empty()) line += " “" + esc(a.g) + "”";
            if (!a.ref.empty()) line += " " + tag(esc(a.ref));
            // Checks appear only on a full card: the hook's text (escaped) first, else the entry's
            // root, else the fixed fallback.
            if (full) {
                QString checks;
                if (ashlameChecksHook()) checks = ashlameChecksHook()(a).toHtmlEscaped();
                else if (!a.root.empty()) checks = "root " + esc(a.root);
                if (checks.isEmpty()) checks = "no root or verse recorded";
                line += " " + tag(checks);
            }
            h += "<div>" + line + "</div>";
        }
    }
    return h;
}

StarCard::StarCard(QWidget* parent) : QFrame(parent) {
    setObjectName("starcard");
    setMaximumWidth(330);
    setFrameShape(QFrame::StyledPanel);
    // A dark, slightly transparent ground with a thin border, lighter on a pinned card. One
    // style sheet: pinning only flips the property it selects on.
    setAttribute(Qt::WA_StyledBackground);
    // Set before the style sheet, so the pinned selector starts out false.
    setProperty("pinned", false);
    setStyleSheet("#starcard{background:rgba(12,16,30,0.88);border:1px solid rgba(184,195,222,0.25);"
                  "border-radius:8px;color:#e8ecf8;}"
                  "#starcard[pinned=\"true\"]{border-color:rgba(232,236,248,0.55);}"
                  "#starcardbody{background:transparent;border:none;}");
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(10, 8, 10, 8);
    close_ = new QToolButton(this);
    close_->setObjectName("starcardx");
    close_->setText("✕");
    close_->setAccessibleName("Close");
    close_->setAutoRaise(true);
    lay->addWidget(close_, 0, Qt::AlignRight);
    body_ = new QLabel(this);
    body_->setObjectName("starcardbody");
    body_->setTextFormat(Qt::RichText);
    body_->setWordWrap(true);
    body_->setMaximumWidth(310);
    lay->addWidget(body_);
    connect(close_, &QToolButton::clicked, this, &StarCard::closeClicked);
    close_->hide();  // a hover card until pinned
    // Starts as a hover card, which must not take the pointer from the sky beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void StarCard::setPinned(bool pinned) {
    // Skips only when both the member and the style property already match.
    if (pinned == pinned_ && property("pinned").toBool() == pinned) return;
    pinned_ = pinned;
    close_->setVisible(pinned);
    setAttribute(Qt::WA_TransparentForMouseEvents, !pinned);  // a hover card lets the pointer through
    setProperty("pinned", pinned);
    // Re-polishing makes the style sheet re-read the changed pinned property.
    style()->unpolish(this);
    style()->polish(this);
}

void StarCard::place(double x, double y, double W, double H) {
    // Example: x = 500, W = 600, card width 200: x + 16 = 516, limit 600 − 200 − 8 = 392, so 392.
    // std::max keeps the limit at 8 or more when the card is wider than the view.
    const double cx = std::clamp(x + 16, 8.0, std::max(8.0, W - width() - 8));
    const double cy = std::clamp(y + 16, 8.0, std::max(8.0, H - height() - 8));
    const QPoint at(static_cast<int>(cx), static_cast<int>(cy));
    // Moves and shows only on change, since this runs at every picture.
    if (pos() != at) move(at);
    if (isHidden()) {
        show();
        raise();
    }
}

void StarCard::showAt(const QString& html, bool pinned, double x, double y, double W, double H) {
    setPinned(pinned);
    // Clears the star key, so a later showStar rebuilds even for the star shown before this text.
    shown_ = {};
    if (body_->text() != html) {
        body_->setText(html);
        // Counts only texts that actually changed.
        ++rebuilds_;
    }
    // Measured before place, which clamps using the card's width and height.
    adjustSize();
    place(x, y, W, H);
}

void StarCard::showStar(const Catalogue& cat, std::span<const double> hor, std::span<const double> vDate,
                        std::string_view designation, int i, bool pinned, double x, double y, double W, double H) {
    const StarCardKey key = starCardKey(hor, i, pinned);
    // A new star, a change of a whole degree, or a change of pin state rebuilds the text.
    if (key != shown_ || pinned != pinned_) {
        setPinned(pinned);
        body_->setText(starCardHtml(cat, hor, i, pinned, vDate, designation));
        ++rebuilds_;
        adjustSize();
        shown_ = key;
    }
    place(x, y, W, H);
}

} // namespace caelora
