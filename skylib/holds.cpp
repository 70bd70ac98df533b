// The story's geometry against chance; see holds.h.
#include "skylib/holds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <random>

namespace caelora::holds {

namespace {

constexpr double DEG = std::numbers::pi / 180.0;
// IAU 2006 mean obliquity at J2000, 84381.406 arcseconds.
constexpr double EPS_J2000_DEG = 84381.406 / 3600.0;

// Rotates the equatorial direction about the x axis by the J2000 obliquity to get the ecliptic y.
// atan2 of that y and x gives the longitude, and the ecliptic z (latitude) is never formed. A
// direction of (0, 1, 0) gives y = cos ε and a longitude of 90°.
double eclLonDeg(const sky::Vec3& v) {
    const double e = EPS_J2000_DEG * DEG;
    const double y = v.y * std::cos(e) + v.z * std::sin(e);
    const double lon = std::atan2(y, v.x) / DEG;
    return lon < 0 ? lon + 360.0 : lon;
}

// The figure's place along the band: the circular mean of its stars' longitudes, every star
// weighing the same (as the program's band views place a figure).
double centreLon(const StoryFigure& f) {
    // Sums unit vectors instead of averaging degrees. Two stars at 350° and 10° give 0°, where a
    // plain average would give 180°.
    double sx = 0, sy = 0;
    for (const sky::Vec3& v : f.stars) {
        const double l = eclLonDeg(v) * DEG;
        sx += std::cos(l);
        sy += std::sin(l);
    }
    // A vector sum near zero has no direction, as with two stars 180° apart. The negated
    // comparison also rejects a NaN length.
    if (!(std::hypot(sx, sy) > 1e-12)) throw sky::SkyError("figure " + f.name + ": its stars' longitudes cancel out");
    const double lon = std::atan2(sy, sx) / DEG;
    return lon < 0 ? lon + 360.0 : lon;
}

// The unsigned difference of two longitudes, 0 to 180.
double lonDist(double a, double b) {
    // Works for any real inputs. For 350° and 10° the difference 340 is over 180, so the result is
    // 20.
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

// std::fmod keeps the sign of its first argument, so −30 comes back as −30 and is lifted to 330.
double wrap(double deg) {
    const double r = std::fmod(deg, 360.0);
    return r < 0 ? r + 360.0 : r;
}

// Gives 1-based ranks that follow the input order. For {5, 3, 5}, index 1 sorts first and gets
// rank 1, and the tied 5s span sorted places 1..2, so each gets (1 + 2) / 2 + 1 = 2.5.
std::vector<double> ranks(std::span<const double> v) {
    std::vector<std::size_t> at(v.size());
    for (std::size_t i = 0; i < at.size(); ++i) at[i] = i;
    std::sort(at.begin(), at.end(), [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
    std::vector<double> r(v.size());
    // i and j bound one run of equal values in sorted order, and i then jumps past the whole run.
    for (std::size_t i = 0; i < at.size();) {
        std::size_t j = i;
        while (j + 1 < at.size() && v[at[j + 1]] == v[at[i]]) ++j;
        const double mid = (static_cast<double>(i) + static_cast<double>(j)) / 2.0 + 1.0;  // ties share their mean rank
        for (std::size_t k = i; k <= j; ++k) r[at[k]] = mid;
        i = j + 1;
    }
    return r;
}

// The Pearson correlation of the two rank vectors, with tied ranks kept as means. Both spans must
// be the same length.
double spearman(std::span<const double> a, std::span<const double> b) {
    const std::vector<double> ra = ranks(a), rb = ranks(b);
    const double n = static_cast<double>(ra.size());
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < ra.size(); ++i) {
        ma += ra[i] / n;
        mb += rb[i] / n;
    }
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t i = 0; i < ra.size(); ++i) {
        sab += (ra[i] - ma) * (rb[i] - mb);
        saa += (ra[i] - ma) * (ra[i] - ma);
        sbb += (rb[i] - mb) * (rb[i] - mb);
    }
    // A side with no spread, such as one constant vector or empty input, has no defined
    // correlation and gives 0.
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0.0;
}

// A uniform index in [0, n): the mt19937_64 sequence is fixed by the standard, the library's
// distributions are not, so the shuffle is written out to stay the same everywhere.
std::size_t below(std::mt19937_64& rng, std::size_t n) {
    // bound is the largest multiple of n that fits, and draws at or above it are thrown away, so
    // every residue mod n comes up equally often. n must be at least 1.
    const std::uint64_t bound = std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % n;
    std::uint64_t x;
    do x = rng();
    while (x >= bound);
    return static_cast<std::size_t>(x % n);
}

// Prints v with the given number of decimals.
std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    // A negative value that rounds to zero, such as −0.04 at one decimal ("-0.0"), loses its sign.
    if (s == "-0" || s.starts_with("-0.") && s.find_first_not_of("0.", 1) == std::string::npos) s.erase(0, 1);
    // Any remaining minus becomes the Unicode minus sign U+2212.
    if (!s.empty() && s[0] == '-') s.replace(0, 1, "\u2212");
    return s;
}

// Inserts a comma wherever the number of digits left is a multiple of three. 20000 becomes
// "20,000", the comma landing before index 2.
std::string grouped(long long v) {
    std::string d = std::to_string(v < 0 ? -v : v), out;
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (i > 0 && (d.size() - i) % 3 == 0) out += ',';
        out += d[i];
    }
    return v < 0 ? "\u2212" + out : out;
}

} // namespace

std::vector<int> assignMin(std::span<const double> cost, int n) {
    // Potentials u (rows), v (columns); p[j] the row matched to column j; 1-based with a
    // sentinel column 0 (Kuhn-Munkres in the shortest-augmenting-path form).
    const double INF = std::numeric_limits<double>::infinity();
    std::vector<double> u(n + 1, 0), v(n + 1, 0);
    std::vector<int> p(n + 1, 0), way(n + 1, 0);
    // Each pass adds row i, starting a tree at the sentinel column 0 whose row is set to i. minv
    // and used start fresh for every row.
    for (int i = 1; i <= n; ++i) {
        p[0] = i;
        int j0 = 0;
        std::vector<double> minv(n + 1, INF);
        std::vector<char> used(n + 1, 0);
        do {
            used[j0] = 1;
            const int i0 = p[j0];
            double delta = INF;
            int j1 = 0;
            for (int j = 1; j <= n; ++j) {
                if (used[j]) continue;
                // The reduced cost of row i0 against column j, read row-major from cost.
                const double cur = cost[static_cast<std::size_t>((i0 - 1) * n + (j - 1))] - u[i0] - v[j];
                if (cur < minv[j]) {
                    minv[j] = cur;
                    way[j] = j0;
                }
                if (minv[j] < delta) {
                    delta = minv[j];
                    j1 = j;
                }
            }
            // Columns in the tree shift the potentials by delta, so their reduced costs stay at
            // zero. Columns outside it lower minv by the same amount. The loop ends once it
            // reaches a column with no row (p[j0] == 0).
            for (int j = 0; j <= n; ++j) {
                if (used[j]) {
                    u[p[j]] += delta;
                    v[j] -= delta;
                } else {
                    minv[j] -= delta;
                }
            }
            j0 = j1;
        } while (p[j0] != 0);
        // Walks the way links back to column 0. Each column on the path takes the row of the
        // column before it, so one more row is matched.
        do {
            const int j1 = way[j0];
            p[j0] = p[j1];
            j0 = j1;
        } while (j0);
    }
    std::vector<int> rowTo(n, -1);
    for (int j = 1; j <= n; ++j)
        if (p[j] > 0) rowTo[p[j] - 1] = j - 1;
    return rowTo;
}

Report measure(std::span<const StoryFigure> figures, std::uint64_t seed, int shuffles) {
    if (shuffles < 1) throw sky::SkyError("at least one shuffle is needed");
    constexpr int CHAPTERS = 12;
    // A chapter with no sign figure keeps −1. The check below makes every decan's chapter name a
    // sign, so own holds only valid indices.
    std::vector<int> signOf(CHAPTERS, -1);  // chapter -> index into signs
    struct Sign {
        std::string name;
        double lon;
    };
    struct Decan {
        int chapter;
        double lon;
    };
    std::vector<Sign> signs;
    std::vector<Decan> decans;
    for (const StoryFigure& f : figures) {
        if (f.stars.empty()) throw sky::SkyError("figure " + f.name + " has no stars");
        if (f.chapter < 0 || f.chapter >= CHAPTERS) throw sky::SkyError("figure " + f.name + ": chapter out of range");
        const double lon = centreLon(f);
        if (f.sign) {
            signOf[static_cast<std::size_t>(f.chapter)] = static_cast<int>(signs.size());
            signs.push_back({f.name, lon});
        } else {
            decans.push_back({f.chapter, lon});
        }
    }
    if (signs.empty()) throw sky::SkyError("no sign figures");
    for (const Decan& d : decans)
        if (signOf[static_cast<std::size_t>(d.chapter)] < 0)
            throw sky::SkyError("a decan of chapter " + std::to_string(d.chapter + 1) + " has no sign");

    Report r;
    r.seed = seed;
    r.shuffles = shuffles;
    r.decans = static_cast<int>(decans.size());
    const std::size_t nd = decans.size();

    // Distance of every decan to every sign.
    std::vector<double> dist(nd * signs.size());
    for (std::size_t i = 0; i < nd; ++i)
        for (std::size_t s = 0; s < signs.size(); ++s) dist[i * signs.size() + s] = lonDist(decans[i].lon, signs[s].lon);
    // The mean distance from each decan to the sign that signIdx gives it. With no decans the mean
    // is 0.
    auto meanOf = [&](std::span<const int> signIdx) {
        double sum = 0;
        for (std::size_t i = 0; i < nd; ++i) sum += dist[i * signs.size() + static_cast<std::size_t>(signIdx[i])];
        return nd ? sum / static_cast<double>(nd) : 0.0;
    };
    std::vector<int> own(nd);
    for (std::size_t i = 0; i < nd; ++i) own[i] = signOf[static_cast<std::size_t>(decans[i].chapter)];
    r.decanMeanDeg = meanOf(own);

    std::mt19937_64 rng(seed);
    std::vector<int> shuffled = own;
    double sumMeans = 0;
    for (int k = 0; k < shuffles; ++k) {
        // A Fisher–Yates shuffle of the sign labels, so each sign keeps its number of decans. Each
        // pass permutes the previous permutation, and below keeps the sequence the same for a
        // given seed.
        for (std::size_t i = nd; i > 1; --i) std::swap(shuffled[i - 1], shuffled[below(rng, i)]);
        const double m = meanOf(shuffled);
        sumMeans += m;
        // Ties with the story's mean count as just as good.
        if (m <= r.decanMeanDeg) ++r.shufflesAsGood;
    }
    r.randomMeanDeg = sumMeans / shuffles;

    // The best grouping: each sign as many slots as it has decans; slot columns in decan order.
    std::vector<int> slotSign = own;  // column j stands for a slot of sign own[j]
    // Column j is a slot for sign own[j], so every perfect matching is a regrouping with the same
    // decan count per sign. The story's grouping is one such matching, so bestMeanDeg never
    // exceeds decanMeanDeg.
    std::vector<double> cost(nd * nd);
    for (std::size_t i = 0; i < nd; ++i)
        for (std::size_t j = 0; j < nd; ++j) cost[i * nd + j] = dist[i * signs.size() + static_cast<std::size_t>(slotSign[j])];
    const std::vector<int> match = nd ? assignMin(cost, static_cast<int>(nd)) : std::vector<int>{};
    std::vector<int> best(nd);
    for (std::size_t i = 0; i < nd; ++i) best[i] = slotSign[static_cast<std::size_t>(match[i])];
    r.bestMeanDeg = meanOf(best);

    // Story order, counted from the seam.
    const int leo = signOf[CHAPTERS - 1];
    // With Leo's centre at 140° the seam is 155°. A decan at 150° then gets position 355 and
    // counts as last in the story, not first. Without a Leo figure the seam is 0°.
    const double seam = leo >= 0 ? wrap(signs[static_cast<std::size_t>(leo)].lon + 15.0) : 0.0;
    std::vector<double> chapter(nd), bestChapter(nd), pos(nd);
    std::vector<int> chapterOfSign(signs.size());
    for (int ch = 0; ch < CHAPTERS; ++ch)
        if (signOf[static_cast<std::size_t>(ch)] >= 0) chapterOfSign[static_cast<std::size_t>(signOf[static_cast<std::size_t>(ch)])] = ch;
    for (std::size_t i = 0; i < nd; ++i) {
        chapter[i] = decans[i].chapter;
        // The chapter of the sign that the best grouping gives decan i.
        bestChapter[i] = chapterOfSign[static_cast<std::size_t>(best[i])];
        pos[i] = wrap(decans[i].lon - seam);
    }
    r.orderRho = spearman(chapter, pos);
    r.bestOrderRho = spearman(bestChapter, pos);
    for (int ch = 0; ch < CHAPTERS; ++ch) {
        std::vector<double> p;
        for (std::size_t i = 0; i < nd; ++i)
            if (decans[i].chapter == ch) p.push_back(pos[i]);
        // A chapter with fewer than two decans can be neither in order nor out of it, so it is
        // left out of both counts.
        if (p.size() < 2) continue;
        ++r.chaptersWithDecans;
        // Positions must strictly increase in list order. Two decans at the same longitude make
        // the chapter count as out of order.
        if (std::is_sorted(p.begin(), p.end()) && std::adjacent_find(p.begin(), p.end()) == p.end()) ++r.chaptersInOrder;
    }

    // The widest gap between neighbouring signs along the ecliptic.
    std::vector<std::size_t> byLon(signs.size());
    for (std::size_t i = 0; i < byLon.size(); ++i) byLon[i] = i;
    std::sort(byLon.begin(), byLon.end(), [&](std::size_t a, std::size_t b) { return signs[a].lon < signs[b].lon; });
    // The modulo pairs the easternmost sign with the westernmost, so the gap that crosses 0° is
    // measured too. With one sign the loop does not run and gapDeg stays 0.
    for (std::size_t k = 0; k < byLon.size() && byLon.size() > 1; ++k) {
        const Sign& a = signs[byLon[k]];
        const Sign& b = signs[byLon[(k + 1) % byLon.size()]];
        // Measured eastward from a to b. For a at 350° and b at 20° the gap is 30.
        const double gap = wrap(b.lon - a.lon);
        if (gap > r.gapDeg) {
            r.gapDeg = gap;
            r.gapFrom = a.name;
            r.gapTo = b.name;
        }
    }
    return r;
}

// Degrees are given to one decimal and rank correlations to two. The shuffle counts carry
// thousands separators.
std::vector<std::pair<std::string, std::string>> figures(const Report& r) {
    return {
        {"decans", std::to_string(r.decans)},
        {"decan_mean", fixed(r.decanMeanDeg, 1)},
        {"random_mean", fixed(r.randomMeanDeg, 1)},
        {"shuffles", grouped(r.shuffles)},
        {"shuffles_as_good", grouped(r.shufflesAsGood)},
        {"seed", std::to_string(r.seed)},
        {"best_mean", fixed(r.bestMeanDeg, 1)},
        {"order_rho", fixed(r.orderRho, 2)},
        {"best_order_rho", fixed(r.bestOrderRho, 2)},
        {"chapters_in_order", std::to_string(r.chaptersInOrder)},
        {"chapters_with_decans", std::to_string(r.chaptersWithDecans)},
        {"gap_from", r.gapFrom},
        {"gap_to", r.gapTo},
        {"gap", fixed(r.gapDeg, 1)},
    };
}

} // namespace caelora::holds
