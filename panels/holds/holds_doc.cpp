/*
 * Turns the "What holds up?" text into typed blocks and lists the figures it quotes. parseHoldsDoc
 * ignores everything up to the first "#!" line and all blank lines. It classes each other line by
 * its leading marker, and inlineHtml escapes it and rewrites its figures, bold and code spans.
 * holdsDocFigures runs the same figure pattern over the raw text. builtinHoldsDoc reads the
 * resource once and keeps it for the program's life.
 */
#include "panels/holds/holds_doc.h"

#include <QFile>
#include <QRegularExpression>

namespace caelora {

namespace {
// Escaping comes first so the tags added afterwards stay markup; brackets, asterisks and backticks
// are not escaped, so the patterns still match. A figure such as [[year:1054]] becomes just
// "1054".
QString inlineHtml(const QString& raw) {
    QString s = raw.toHtmlEscaped();
    static const QRegularExpression fig(R"(\[\[([a-z_]+):([^\]]*)\]\])");
    s.replace(fig, "\\2");
    static const QRegularExpression bold(R"(\*\*(.+?)\*\*)");
    s.replace(bold, "<b>\\1</b>");
    static const QRegularExpression code("`([^`]+)`");
    s.replace(code, "<span style=\"font-family:'IBM Plex Mono',monospace\">\\1</span>");
    return s;
}
} // namespace

std::vector<HoldsBlock> parseHoldsDoc(std::string_view text) {
    std::vector<HoldsBlock> out;
    bool started = false;  // the file's own header comment ends at the first "#!" line
    // The text is split on '\n' only, so a '\r' of a CRLF file stays at the end of each line.
    for (const QString& line : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).split('\n')) {
        if (line.startsWith("#!")) {
            started = true;
            continue;
        }
        if (!started || line.trimmed().isEmpty()) continue;
        // "## " is tested before "# " because every "## " line also starts with "# ".
        if (line.startsWith("## ")) out.push_back({HoldsBlock::ListHeading, inlineHtml(line.mid(3))});
        else if (line.startsWith("# ")) out.push_back({HoldsBlock::Heading, inlineHtml(line.mid(2))});
        else if (line.startsWith("> ")) out.push_back({HoldsBlock::Highlight, inlineHtml(line.mid(2))});
        else if (line.startsWith("- ")) out.push_back({HoldsBlock::Item, inlineHtml(line.mid(2))});
        else out.push_back({HoldsBlock::Paragraph, inlineHtml(line)});
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> holdsDocFigures(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> out;
    static const QRegularExpression fig(R"(\[\[([a-z_]+):([^\]]*)\]\])");
    auto it = fig.globalMatch(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    while (it.hasNext()) {
        const auto m = it.next();
        out.emplace_back(m.captured(1).toStdString(), m.captured(2).toStdString());
    }
    return out;
}

std::string_view builtinHoldsDoc() {
    static const std::string doc = [] {
        QFile f(":/content/holds.txt");
        // A resource that cannot be opened gives an empty document, and parseHoldsDoc then returns
        // no blocks.
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }();
    return doc;
}

} // namespace caelora
