"""The story table: the twelve chapter records and the three books. Titles, headings and
glosses are the commentary's own words, taken from its headings, subtitles and plate
captions; only the short labels are ours (content/story_labels.json)."""
import re

from .chapters import PLAN, UNDRAWN, plain, plate_gloss


def _subtitle(division) -> str:
    if not division.centred:
        return ""
    return plain(division.items[min(division.centred)][1])


def _book_record(num, division, signs) -> dict:
    title = re.sub(r"^The \w+ Book\.\s*", "", division.head).rstrip(".")
    lines = [plain(division.items[i][1]).strip("()") for i in sorted(division.centred)]
    line = " ".join(l if l.endswith(".") else l + "." for l in lines)
    return {"num": num, "title": title, "line": line, "signs": signs}


def _first_clause(sentence: str) -> str:
    return re.split(r";\s*or\s+|,\s*or\s+", sentence.rstrip("."), maxsplit=1)[0]


def story_table(chapters, labels: dict, report) -> dict:
    books, records = {}, []
    in_book = {}
    for n, ch in enumerate(chapters, 1):
        if ch.book not in books:
            signs = [c.sign for c in chapters if c.book == ch.book]
            books[ch.book] = _book_record(ch.book, ch.book_division, signs)
        in_book[ch.book] = in_book.get(ch.book, 0) + 1
        head_m = re.search(r"\(([^)]*)\)", ch.division.head)
        title = head_m.group(1) if head_m else plate_gloss(ch.division.plates, ch.sign)
        heading = _subtitle(ch.division)
        decans = []
        for sec in ch.sections[1:]:
            for key, name in zip(sec.keys, sec.names):
                gloss = (sec.gloss if len(sec.keys) == 1 else "") or \
                    plate_gloss(sec.division.plates, name) or _subtitle(sec.division).rstrip(".")
                decans.append({"key": key, "name": name, "gloss": gloss,
                               "drawn": key not in UNDRAWN, "n": len(decans) + 1})
        short = labels.get(ch.sign, "")
        if not short:
            report(f"story: no short label for {ch.sign} in content/story_labels.json")
        records.append({
            "sign": ch.sign, "n": n, "book": ch.book, "bookTitle": books[ch.book]["title"],
            "bookLine": books[ch.book]["line"], "inBook": in_book[ch.book], "title": title,
            "heading": heading, "gloss": _first_clause(heading), "short": short, "decans": decans,
        })
    assert [r["sign"] for r in records] == [p[0] for p in PLAN]
    return {"chapters": records, "books": [books[k] for k in ("I", "II", "III")]}
