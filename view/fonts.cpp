/*
 * Registers the bundled font files with Qt's font database and builds the QFont each painter
 * letters with. fontProblems checks whether the bundled families and weights really resolve. It
 * compares what Qt picks against the expected families, so loadFonts must run before it.
 */
#include "view/fonts.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>

#ifdef CAELORA_HAS_FONTS
// Registers the compiled-in resource bundle. Without CAELORA_HAS_FONTS nothing is registered, and
// loadFonts counts only what is already under :/fonts.
static void initFontResources() { Q_INIT_RESOURCE(caelora_fonts); }
#else
static void initFontResources() {}
#endif

namespace caelora {

int loadFonts() {
    // The function-local static makes later calls return the first count without registering
    // again.
    static int count = -1;
    if (count >= 0) return count;
    initFontResources();
    count = 0;
    QDirIterator it(QStringLiteral(":/fonts"), {QStringLiteral("*.woff2")}, QDir::Files);
    while (it.hasNext())
        if (QFontDatabase::addApplicationFont(it.next()) >= 0) ++count;
    return count;
}

QFont skyFont(Face face, int pixelSize, int weight, double spacingPx) {
    QFont f;
    switch (face) {
    case Face::grotesk:
        // Qt tries the listed families in order; the style hint steers its fallback when none of
        // them is available.
        f.setFamilies({GROTESK, INTER});
        f.setStyleHint(QFont::SansSerif);
        break;
    case Face::inter:
        f.setFamilies({INTER});
        f.setStyleHint(QFont::SansSerif);
        break;
    case Face::mono:
        f.setFamilies({PLEX_MONO});
        f.setStyleHint(QFont::Monospace);
        break;
    }
    f.setPixelSize(pixelSize);
    f.setWeight(static_cast<QFont::Weight>(weight));
    // Zero leaves the font's default letter spacing untouched.
    if (spacingPx != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, spacingPx);
    return f;
}

QStringList fontProblems() {
    struct Shipped {
        const QString* family;
        int weight;
        bool exact;  // this weight is one of the shipped faces
    };
    static const Shipped kChecks[] = {
        {&GROTESK, 400, true}, {&GROTESK, 500, true}, {&GROTESK, 600, true}, {&GROTESK, 700, true},
        {&INTER, 400, true},   {&INTER, 500, true},   {&INTER, 600, true},   {&INTER, 700, false},
        {&PLEX_MONO, 400, true}, {&PLEX_MONO, 500, false}, {&PLEX_MONO, 600, false},
        {&PLEX_MONO, 700, false},
    };
    // A name with letters from the whole Latin range the catalogue uses.
    static const QString kSample = QStringLiteral("Betelgeuse Zubenelgenubi 0123456789");
    QStringList problems;
    for (const Shipped& c : kChecks) {
        QFont f(*c.family);
        f.setPixelSize(16);
        f.setWeight(static_cast<QFont::Weight>(c.weight));
        // QRawFont::fromFont reports the face Qt actually chose, and the family, weight and
        // character checks run against it.
        const QRawFont raw = QRawFont::fromFont(f);
        const QString where = QStringLiteral("%1 %2").arg(*c.family).arg(c.weight);
        if (raw.familyName() != *c.family) {
            problems << QStringLiteral("%1 resolves to \"%2\"").arg(where, raw.familyName());
            // With the wrong family the weight and glyph checks mean nothing, so this entry stops
            // here.
            continue;
        }
        // Entries not marked exact check only the family and the characters; any weight is
        // accepted.
        if (c.exact && raw.weight() != c.weight)
            problems << QStringLiteral("%1 resolves to weight %2").arg(where).arg(raw.weight());
        for (QChar ch : kSample)
            if (!raw.supportsCharacter(ch)) {
                problems << QStringLiteral("%1 lacks '%2'").arg(where, QString(ch));
                // Only the first missing character of each entry is reported.
                break;
            }
    }
    return problems;
}

} // namespace caelora
