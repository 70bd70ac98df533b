/*
 * Renders verse text escaped for rich text, and builds the Read chapter button, which hands its
 * reference to the reader's open function.
 */
#include "app/feature_links.h"

#include <QPushButton>

namespace caelora {

QString vtext(const VerseText& v, Translation t) {
    return QString::fromStdString(v.in(t)).toHtmlEscaped();
}

QPushButton* crefBtn(const QString& ref, VerseLinks& links, QWidget* parent) {
    auto* b = new QPushButton(QStringLiteral("Read chapter"), parent);
    b->setObjectName(QStringLiteral("cref"));
    b->setProperty("ref", ref);
    b->setToolTip(QStringLiteral("Read the whole chapter around ") + ref);
    b->setAutoDefault(false);
    if (!links.open) b->hide();
    // links is captured by reference, so it must outlive the button; open is checked again at
    // every press.
    QObject::connect(b, &QPushButton::clicked, b, [&links, ref] {
        if (links.open) links.open(ref);
    });
    return b;
}

} // namespace caelora
