"""The commentary table: for each sign, its chapter of the 1893 commentary as sections
(the sign's own text, then each decan section) with items, page numbers and footnotes.
Only the twelve chapters are taken: the Project Gutenberg header, licence, the book's
front matter and back matter are not part of the story's text."""


import re


def _subtitle(text: str) -> str:
    """A centred subtitle printed in italics with a roman full stop reads as one italic span."""
    m = re.fullmatch(r"\*([^*]+)\*([.,;:]+)", text)
    return f"*{m.group(1)}{m.group(2)}*" if m else text


def corwent_table(chapters) -> dict:
    table = {}
    for ch in chapters:
        sections = []
        for i, sec in enumerate(ch.sections):
            d = sec.division
            sections.append({
                "fig": sec.keys[0],
                "head": "" if i == 0 else d.head,
                "items": [[k, _subtitle(t) if j in d.centred else t, p] for j, (k, t, p) in enumerate(d.items)],
                "notes": dict(sorted(d.notes.items(), key=lambda kv: int(kv[0]))),
            })
        table[ch.sign] = sections
    return table
