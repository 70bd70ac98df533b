// The "What holds up?" document (content/holds.txt) read into blocks, and the figures it
// quotes. A figure is written [[key:value]] in the text: the value is shown, the key ties it
// to the line of `caelora-sky holds` it was copied from.
#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace caelora {

struct HoldsBlock {
    enum Kind { Heading, Paragraph, Highlight, ListHeading, Item } kind = Paragraph;
    QString html;  // escaped text with <b> for **bold** and the figures' values
};

std::vector<HoldsBlock> parseHoldsDoc(std::string_view text);

// Every [[key:value]] of the text, in order.
std::vector<std::pair<std::string, std::string>> holdsDocFigures(std::string_view text);

// The document compiled into the program.
std::string_view builtinHoldsDoc();

} // namespace caelora
