/*
 * Reads the compiled-in designation table into StarDesignation records. embeddedDesignations wraps
 * the linked bytes in a view and hands them to parseDesignations. parseDesignations checks the
 * header's star count against the caller's before it reads any row. A malformed row or a count
 * mismatch makes the whole result empty rather than partial.
 */
#include "data/designations.h"

#include <charconv>

// Defined by the generated assembler file that .incbin's the table (tools/catalogue/embed.py).
extern "C" {
// The table's bytes run from this symbol up to, but not including, the end symbol; no terminator
// is assumed.
extern const unsigned char caelora_designations_start[];
extern const unsigned char caelora_designations_end[];
}

namespace caelora {

namespace {

constexpr std::string_view HEAD = "# caelora designations: ";

// True only when all of s is one decimal int: "12" passes, while "12 " and "" fail.
bool toInt(std::string_view s, int& v) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Splits at tabs into exactly n fields.
bool fields(std::string_view line, std::string_view* out, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t tab = line.find('\t');
        // Each field before the last must end at a tab, and the last field must contain none:
        // "0\tα\t\tLyr" gives four fields, and a fifth tab rejects the line.
        if ((tab == std::string_view::npos) != (k + 1 == n)) return false;
        out[k] = line.substr(0, tab);
        line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    }
    return true;
}

} // namespace

std::vector<StarDesignation> parseDesignations(std::string_view tsv, int starCount) {
    std::vector<StarDesignation> out;
    std::size_t at = tsv.find('\n');
    const std::string_view head = tsv.substr(0, at);
    int n = -1;
    // The count sits between the prefix and the six characters of " stars"; "...: 9110 stars" must
    // give exactly starCount, or designations made for another star order are refused.
    if (!head.starts_with(HEAD) || !head.ends_with(" stars") ||
        !toInt(head.substr(HEAD.size(), head.size() - HEAD.size() - 6), n) || n != starCount)
        return {};
    // at is the newline before the next line; blank lines and a final newline are skipped, and a
    // last line without a newline runs to the end of the text.
    while (at != std::string_view::npos && at + 1 < tsv.size()) {
        const std::size_t end = tsv.find('\n', at + 1);
        const std::string_view line = tsv.substr(at + 1, end == std::string_view::npos ? std::string_view::npos : end - at - 1);
        at = end;
        if (line.empty()) continue;
        std::string_view f[4];
        StarDesignation d;
        if (!fields(line, f, 4) || !toInt(f[0], d.star) || d.star < 0 || d.star >= starCount || f[3].empty())
            return {};
        if (!f[2].empty() && (!toInt(f[2], d.flamsteed) || d.flamsteed <= 0)) return {};
        // A row must carry a letter or a Flamsteed number; an empty third field leaves flamsteed
        // at 0.
        if (f[1].empty() && d.flamsteed == 0) return {};
        d.letter = f[1];
        d.con = f[3];
        out.push_back(std::move(d));
    }
    return out;
}

std::vector<StarDesignation> embeddedDesignations(int starCount) {
    const auto* b = reinterpret_cast<const char*>(caelora_designations_start);
    const auto* e = reinterpret_cast<const char*>(caelora_designations_end);
    return parseDesignations(std::string_view(b, static_cast<std::size_t>(e - b)), starCount);
}

} // namespace caelora
