"""Reader of one book of the Berean Standard Bible in USFM 3 (one marker per line).

Gives, per chapter, the verse texts, the headings that stand before each verse and the
kind of block (prose or poetry level) that each verse opens. A paragraph or poetry marker
that carries text of the current verse is a line break inside the verse, written as U+0001
followed by the kind of the block that follows: "p" prose, "1"/"2" poetry levels,
"s" the right-aligned Selah and refrain lines (\\qr).

Problems come back by value with their line number; nothing is raised for bad input.
"""
from dataclasses import dataclass, field
import re

BREAK = "\x01"

# Block markers and the kind of block each opens. Lists are indented lines in print,
# so they take the poetry indents; centred and embedded paragraphs are prose.
BLOCK_KIND = {
    "p": "p", "m": "p", "pmo": "p", "pi1": "p", "pc": "p",
    "q1": "1", "q2": "2", "li1": "1", "li2": "2",
    "qr": "s",
}
# Heading markers and their kinds: section headings, sub-headings, the Psalms' book
# divisions, the acrostic letters of Psalm 119 and the Psalm superscriptions.
HEADING_KIND = {"s1": "hdg", "s2": "subhdg", "ms": "ihdg", "qa": "acrostic", "d": "suphdg"}
# Book titles, chapter labels, parallel-passage lines, stanza gaps: not part of the text.
IGNORED = {"id", "h", "toc1", "toc2", "toc3", "mt1", "cl", "r", "mr", "b"}

_LINE = re.compile(r"^\\(\w+)\s?(.*)$")
_VERSE = re.compile(r"^\\v (\d+)\s?(.*)$")
_FOOTNOTE = re.compile(r"\\f \+.*?\\f\*")
_DIVINE_NAME = re.compile(r"\\nd (.*?)\\nd\*")


@dataclass
class Issue:
    line: int
    message: str


@dataclass
class Chapter:
    verses: dict = field(default_factory=dict)  # verse number -> text
    heads: dict = field(default_factory=dict)   # verse number -> [(kind, text)]
    lead: dict = field(default_factory=dict)    # verse number -> "p" | "1" | "2"


@dataclass
class Book:
    code: str = ""
    chapters: dict = field(default_factory=dict)  # chapter number -> Chapter
    issues: list = field(default_factory=list)


def clean_inline(text: str) -> str:
    """Drop footnotes; write the divine name in capitals as the rest of the edition does."""
    text = _FOOTNOTE.sub("", text)
    text = _DIVINE_NAME.sub(lambda m: m.group(1).upper(), text)
    return re.sub(r"\s+", " ", text).strip()


def parse_usfm(text: str) -> Book:
    book = Book()
    chapter = None
    verse = 0
    pending_heads = []
    pending_kind = None
    for lineno, raw in enumerate(text.splitlines(), 1):
        if not raw.strip():
            continue
        m = _LINE.match(raw)
        if not m:
            book.issues.append(Issue(lineno, "text outside a marker"))
            continue
        marker, rest = m.group(1), m.group(2)
        if marker == "id":
            book.code = rest.split(" ", 1)[0]
        elif marker in IGNORED:
            continue
        elif marker == "c":
            _close_chapter(chapter, verse, pending_heads, lineno, book)
            chapter = Chapter()
            book.chapters[int(rest)] = chapter
            verse, pending_heads, pending_kind = 0, [], None
        elif chapter is None:
            book.issues.append(Issue(lineno, f"\\{marker} before the first chapter"))
        elif marker in HEADING_KIND:
            heading = clean_inline(rest)
            if heading:  # an empty \d only styles the verse after it
                pending_heads.append([HEADING_KIND[marker], heading])
        elif marker == "v":
            verse, pending_kind = _start_verse(chapter, raw, lineno, book, pending_heads, pending_kind)
            pending_heads = []
        elif marker in BLOCK_KIND:
            kind = BLOCK_KIND[marker]
            vm = _VERSE.match(rest)
            if vm:
                verse, _ = _start_verse(chapter, rest, lineno, book, pending_heads, kind)
                pending_heads, pending_kind = [], None
            elif not rest.strip():
                pending_kind = kind
            elif verse == 0:
                book.issues.append(Issue(lineno, "verse text without a verse"))
            else:
                if pending_heads:
                    # Speaker headings inside a verse (Song of Songs): the reader places
                    # headings only before verses, so they are left out and reported.
                    for _, heading in pending_heads:
                        book.issues.append(Issue(lineno, f"heading inside verse {verse} left out: {heading}"))
                    pending_heads = []
                chapter.verses[verse] += BREAK + kind + clean_inline(rest)
                pending_kind = None
        else:
            book.issues.append(Issue(lineno, f"unknown marker \\{marker}"))
    _close_chapter(chapter, verse, pending_heads, lineno, book)
    return book


def _close_chapter(chapter, verse, heads, lineno, book):
    """A superscription after the last verse is a subscription (Hab 3:19): the official
    edition prints it as part of that verse, so it becomes a prose line of the verse."""
    if not heads or chapter is None:
        return
    if verse and all(kind == "suphdg" for kind, _ in heads):
        for _, text in heads:
            chapter.verses[verse] += BREAK + "p" + text
    else:
        for _, text in heads:
            book.issues.append(Issue(lineno, f"heading after the last verse left out: {text}"))


def _start_verse(chapter, line, lineno, book, heads, kind):
    m = _VERSE.match(line)
    if not m:
        book.issues.append(Issue(lineno, "malformed verse marker"))
        return 0, kind
    v = int(m.group(1))
    if v in chapter.verses:
        book.issues.append(Issue(lineno, f"verse {v} twice"))
    chapter.verses[v] = clean_inline(m.group(2))
    if heads:
        chapter.heads[v] = list(heads)
    if kind is not None:
        # A Selah line never opens a verse in this edition; keep the lead to the three kinds.
        chapter.lead[v] = "1" if kind == "s" else kind
    return v, None
