"""The two Bibles: the King James Version (SWORD export) and the Berean Standard Bible
(USFM), put on one verse numbering, with the Berean edition's headings and blocks, and
packed for the catalogue as Base64 of gzip of a JSON array (books > chapters > verses)."""
import base64
from dataclasses import dataclass, field
import gzip
import json
from pathlib import Path

from .books import BOOKS
from .kjv import parse_kjv_tsv
from .refs import parse_ref
from .usfm import BREAK, parse_usfm

# Paratext numbers the New Testament from 41 (there is no 40).
def _usfm_number(book_index: int) -> int:
    return book_index + 1 if book_index < 39 else book_index + 2


# Two defects of this BSB snapshot, mended with the official release's wording
# (listed in the source's errata): (book index, chapter, verse, damaged ending, mended ending).
ERRATA = [
    (0, 2, 4, " God made them." + BREAK + "pGod made them.", " God made them."),
    (0, 10, 25, "because in his days the earth was",
     "because in his days the earth was divided, and his brother was named Joktan."),
]

GZIP_LEVEL = 9


@dataclass
class Bibles:
    kjv: list = field(default_factory=list)    # [book][chapter-1][verse-1] -> text
    bsb: list = field(default_factory=list)
    heads: dict = field(default_factory=dict)  # "b.c" -> {"v": [[kind, text]]}
    lead: dict = field(default_factory=dict)   # "b.c" -> {"v": kind}
    notes: list = field(default_factory=list)  # what was mended, dropped or left out

    def verse(self, trans: str, b: int, c: int, v: int) -> str:
        tree = self.kjv if trans == "kjv" else self.bsb
        try:
            return tree[b][c - 1][v - 1] if v >= 1 and c >= 1 else ""
        except IndexError:
            return ""

    def passage(self, ref: str, trans: str) -> str | None:
        """The verses of a reference joined by blanks, line breaks flattened; None when the
        reference does not parse or names a verse that the translation does not have."""
        r = parse_ref(ref)
        if r is None:
            return None
        b, c, v1, v2 = r
        parts = [self.verse(trans, b, c, v) for v in range(v1, v2 + 1)]
        if not all(parts):
            if trans == "bsb" and any(parts):  # a verse the Berean text omits
                parts = [p for p in parts if p]
            else:
                return None
        return " ".join(flatten(p) for p in parts)


    def record(self, ref: str):
        """{ref, text, bsb} of a reference, or None when either Bible lacks it."""
        kjv, bsb = self.passage(ref, "kjv"), self.passage(ref, "bsb")
        if kjv is None or bsb is None:
            return None
        return {"ref": ref, "text": kjv, "bsb": bsb}


def flatten(text: str) -> str:
    """A verse as one line: every mid-verse break becomes a blank."""
    out, i = [], 0
    while True:
        j = text.find(BREAK, i)
        if j < 0:
            out.append(text[i:])
            break
        out.append(text[i:j])
        i = j + 2
    return " ".join(s.strip() for s in out if s.strip())


def load_bibles(sources: Path) -> Bibles:
    bib = Bibles()
    kjv_rows, issues = parse_kjv_tsv((sources / "bible/kjv/kjv_verses.tsv").read_text(encoding="utf-8"))
    bib.notes += [f"kjv_verses.tsv line {i.line}: {i.message}" for i in issues]
    shape = {}
    for (bn, c, v), text in kjv_rows.items():
        shape.setdefault(bn - 1, {}).setdefault(c, {})[v] = text
    usfm_dir = sources / "bible/bsb/usfm"
    for b, name in enumerate(BOOKS):
        files = sorted(usfm_dir.glob(f"{_usfm_number(b):02d}*BSB.usfm"))
        if len(files) != 1:
            bib.notes.append(f"{name}: no single USFM file")
            book = None
        else:
            book = parse_usfm(files[0].read_text(encoding="utf-8"))
            bib.notes += [f"{files[0].name} line {i.line}: {i.message}" for i in book.issues]
        kchapters = shape.get(b, {})
        nchap = max(len(kchapters), len(book.chapters) if book else 0)
        kbook, bbook = [], []
        for c in range(1, nchap + 1):
            kv = kchapters.get(c, {})
            bc = book.chapters.get(c) if book else None
            bv = bc.verses if bc else {}
            nverse = max(max(kv, default=0), max(bv, default=0))
            kbook.append([kv.get(v, "") for v in range(1, nverse + 1)])
            bbook.append([_apostrophes(bv.get(v, "")) for v in range(1, nverse + 1)])
            key = f"{b}.{c}"
            bib.heads[key] = {str(v): h for v, h in sorted(bc.heads.items())} if bc else {}
            bib.lead[key] = {str(v): k for v, k in sorted(bc.lead.items())} if bc else {}
            for v in range(1, nverse + 1):
                if not kbook[-1][v - 1]:
                    bib.notes.append(f"KJV has no {name} {c}:{v}")
                if not bbook[-1][v - 1]:
                    bib.notes.append(f"BSB omits {name} {c}:{v} (empty text)")
        bib.kjv.append(kbook)
        bib.bsb.append(bbook)
    _mend(bib)
    return bib


def _apostrophes(text: str) -> str:
    # The fork changed most apostrophes to U+02BC; the official text and the KJV use U+2019.
    return text.replace("\u02bc", "\u2019")


def _mend(bib: Bibles) -> None:
    for b, c, v, damaged, mended in ERRATA:
        text = bib.bsb[b][c - 1][v - 1]
        where = f"{BOOKS[b]} {c}:{v}"
        if text.endswith(damaged):
            bib.bsb[b][c - 1][v - 1] = text[: len(text) - len(damaged)] + mended
            bib.notes.append(f"BSB {where} mended to the official wording")
        else:
            bib.notes.append(f"BSB {where}: expected defect not found, left as it is")


def pack(tree) -> str:
    """Base64 of a gzip stream of compact JSON; no file name and mtime 0, so the same
    text always packs to the same bytes."""
    raw = json.dumps(tree, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
    return base64.b64encode(gzip.compress(raw, compresslevel=GZIP_LEVEL, mtime=0)).decode("ascii")


def bible_table(bib: Bibles) -> dict:
    return {"books": list(BOOKS), "heads": bib.heads, "lead": bib.lead,
            "kjv": pack(bib.kjv), "bsb": pack(bib.bsb)}
