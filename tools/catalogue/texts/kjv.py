"""Reader of the King James Version export: one verse a row, tab-separated
(book, book_no, chapter, verse, text) with a header line."""
from .usfm import Issue


def parse_kjv_tsv(text: str):
    """Return ({(book_no, chapter, verse): text}, [Issue]). Book numbers run 1 to 66.

    The 1769 paragraph sign that opens some verses is a typesetting mark, not part of
    the verse, and is left out so that verses read alike in lists and chapters."""
    verses, issues = {}, []
    lines = text.splitlines()
    if not lines or lines[0].split("\t")[:5] != ["book", "book_no", "chapter", "verse", "text"]:
        return verses, [Issue(1, "missing header")]
    for lineno, line in enumerate(lines[1:], 2):
        if not line:
            continue
        cols = line.split("\t")
        if len(cols) != 5 or not (cols[1].isdigit() and cols[2].isdigit() and cols[3].isdigit()):
            issues.append(Issue(lineno, "malformed row"))
            continue
        key = (int(cols[1]), int(cols[2]), int(cols[3]))
        if key in verses:
            issues.append(Issue(lineno, "verse twice"))
        verses[key] = cols[4].removeprefix("¶").strip()
    return verses, issues
