"""Bible references: the program's own form ("Psalms 19:1-4") and the old style of the
1893 commentary ("Ps. xix. 1-4", "Isa. ix. 6, 7", "Luke ii. 11 and i. 32, 33")."""
import re

from .books import BOOK_INDEX, BOOKS

_MODERN = re.compile(r"^\s*(.+?)\s+(\d+):(\d+)(?:\s*[-\u2013]\s*(\d+))?")


def parse_ref(ref: str):
    """(book index, chapter, first verse, last verse) of a reference in the program's form,
    or None. Reads as the program's reader does: "Psalm" is "Psalms", text after the
    reference is ignored, the last verse defaults to the first."""
    m = _MODERN.match(ref)
    if not m:
        return None
    name = "Psalms" if m.group(1) == "Psalm" else m.group(1)
    if name not in BOOK_INDEX:
        return None
    v1 = int(m.group(3))
    v2 = int(m.group(4)) if m.group(4) else v1
    return BOOK_INDEX[name], int(m.group(2)), v1, max(v1, v2)


def format_ref(b: int, c: int, v1: int, v2: int) -> str:
    return f"{BOOKS[b]} {c}:{v1}" + (f"-{v2}" if v2 > v1 else "")


# The commentary's abbreviations (with and without the full stop) and full names.
ABBREV = {
    "Gen": "Genesis", "Ex": "Exodus", "Exod": "Exodus", "Lev": "Leviticus", "Num": "Numbers",
    "Deut": "Deuteronomy", "Josh": "Joshua", "Judg": "Judges", "Sam": "Samuel", "Kings": "Kings",
    "Chron": "Chronicles", "Neh": "Nehemiah", "Esth": "Esther", "Ps": "Psalms", "Pss": "Psalms",
    "Psa": "Psalms", "Psalm": "Psalms", "Prov": "Proverbs", "Eccl": "Ecclesiastes",
    "Eccles": "Ecclesiastes", "Cant": "Song of Solomon", "Isa": "Isaiah", "Is": "Isaiah",
    "Jer": "Jeremiah", "Lam": "Lamentations", "Ezek": "Ezekiel", "Dan": "Daniel", "Hos": "Hosea",
    "Obad": "Obadiah", "Mic": "Micah", "Nah": "Nahum", "Hab": "Habakkuk", "Zeph": "Zephaniah",
    "Hag": "Haggai", "Zech": "Zechariah", "Mal": "Malachi", "Matt": "Matthew", "Mk": "Mark",
    "Lk": "Luke", "Jn": "John", "Rom": "Romans", "Cor": "Corinthians", "Gal": "Galatians",
    "Eph": "Ephesians", "Phil": "Philippians", "Col": "Colossians", "Thess": "Thessalonians",
    "Tim": "Timothy", "Tit": "Titus", "Philem": "Philemon", "Heb": "Hebrews", "Jas": "James",
    "Pet": "Peter", "Rev": "Revelation",
}
for _name in BOOKS:
    ABBREV.setdefault(_name.split(" ", 1)[-1], _name.split(" ", 1)[-1])
ABBREV["Song"] = "Song of Solomon"

_ROMAN = {"i": 1, "v": 5, "x": 10, "l": 50, "c": 100}
_BOOK_ALT = "|".join(sorted((re.escape(a) for a in ABBREV), key=len, reverse=True))
_VERSES = r"\d+(?:\s*[-\u2013\u2014]\s*\d+)?(?:\s*,\s*\d+(?:\s*[-\u2013\u2014]\s*\d+)?)*"
_OLD = re.compile(
    rf"\b(?:(?P<num>[123])\s+)?(?P<book>{_BOOK_ALT})\.?\s+(?P<ch>[ivxlc]+)\.\s*(?P<vs>{_VERSES})"
    rf"(?P<more>(?:\s*(?:;|and|,)\s*[ivxlc]+\.\s*{_VERSES})*)"
)
_MORE = re.compile(rf"(?P<ch>[ivxlc]+)\.\s*(?P<vs>{_VERSES})")


def roman(s: str) -> int:
    total = 0
    for i, ch in enumerate(s):
        v = _ROMAN[ch]
        total += -v if i + 1 < len(s) and _ROMAN[s[i + 1]] > v else v
    return total


def _book_index(num, abbr):
    name = ABBREV[abbr]
    full = f"{num} {name}" if num else name
    return BOOK_INDEX.get(full)


def _verse_runs(vs: str):
    """'6, 7' -> [(6, 7)]; '1-4' -> [(1, 4)]; '1, 3' -> [(1, 1), (3, 3)]."""
    runs = []
    for part in re.split(r"\s*,\s*", vs.strip()):
        ends = [int(x) for x in re.split(r"\s*[-\u2013\u2014]\s*", part)]
        lo, hi = ends[0], max(ends[-1], ends[0])
        if runs and runs[-1][1] + 1 == lo:
            runs[-1] = (runs[-1][0], hi)
        else:
            runs.append((lo, hi))
    return runs


def find_old_refs(text: str):
    """Every old-style reference in a text, in order, as (start, end, [modern refs]).
    A citation of several chapters of one book ("Luke ii. 11 and i. 32, 33") gives one
    modern reference per chapter and run of verses."""
    found = []
    for m in _OLD.finditer(text):
        b = _book_index(m.group("num"), m.group("book"))
        if b is None:
            continue
        refs = [format_ref(b, roman(m.group("ch")), lo, hi) for lo, hi in _verse_runs(m.group("vs"))]
        for mm in _MORE.finditer(m.group("more") or ""):
            refs += [format_ref(b, roman(mm.group("ch")), lo, hi) for lo, hi in _verse_runs(mm.group("vs"))]
        found.append((m.start(), m.end(), refs))
    return found
