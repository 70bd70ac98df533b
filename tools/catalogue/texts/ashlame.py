"""The star-name table (ashlame). The 1862 lexicon could not be obtained, so its entries are
the old names and meanings that the 1893 commentary records figure by figure (the
commentary drew most of them from the 1862 work). Every entry says so in its "src" field
and carries the commentary's page in "p". The lexicon's own Hebrew roots, verse checks,
dictionary fits and verdicts (root, v, bdb, c) are not available and are left out; "ref"
holds the verse the commentary prints beside a name, in its own short form.

Names of "The Band", which has no figure, are listed under Pisces."""
import re

from .chapters import CODES, FIGURES, UNDRAWN
from .starnames import names_in_section

SOURCE = "Corwent 1893, recording the 1862 lexicon's names"


def _norm(name: str) -> str:
    return re.sub(r"[^a-z]", "", name.lower())


class StarLinker:
    """A name's star index: by the catalogue's proper names of the figure's own stars,
    compared without blanks, hyphens and case, else by its Greek letter in the figure's
    constellation (HYG)."""

    def __init__(self, stars: dict, bayer: dict, con_of: dict):
        hips = stars.get("hip", {}) or {}
        self.by_hip = {int(k): v for k, v in hips.items()}
        self.con_of_index = {idx: con_of.get(hip, "") for hip, idx in self.by_hip.items()}
        self.by_name = {}
        for name, idx in (stars.get("names", {}) or {}).items():
            self.by_name.setdefault(_norm(name), idx)
        self.bayer = bayer

    def find(self, figure: str, letter: str, name: str):
        # The name first: a letter read from the sentence may belong to a neighbour
        # ("Al Cor" is told beside ζ, Mizar).
        for variant in (name, re.sub(r"^(?:Al|El)\s+", "", name)):
            idx = self.by_name.get(_norm(variant))
            # A name belongs to the figure's own star only: "Mirzam" is a star of Canis
            # Major, not the "Al Mirzam" of Orion.
            if idx is not None and self.con_of_index.get(idx, "") in CODES.get(figure, []):
                return idx
        if letter:
            for code in CODES.get(figure, []):
                hip = self.bayer.get((code, letter))
                if hip is not None and hip in self.by_hip:
                    return self.by_hip[hip]
        return None


# How the commentary refers to the figures of a section that covers two.
ALIASES = {"Serpens": ["Serpens", "Serpent"], "Ophiuchus": ["Ophiuchus", "O-phi-u-chus"]}


def _owner(section, entry_name: str) -> str:
    """For a section on two figures, the figure the text named last before the entry."""
    if len(section.keys) == 1:
        return section.keys[0]
    text = " ".join(item[1] for item in section.division.items)
    pos = text.find("*" + entry_name)
    pos = pos if pos >= 0 else len(text)
    best, best_pos = section.keys[0], -1
    for key in section.keys:
        for alias in ALIASES.get(key, [key]):
            p = text.rfind(alias, 0, pos)
            if p > best_pos:
                best, best_pos = key, p
    return best


def ashlame_table(chapters, stars: dict, bayer: dict, con_of: dict, report) -> dict:
    linker = StarLinker(stars, bayer, con_of)
    table = {name: [] for name in FIGURES}
    linked = 0
    for ch in chapters:
        for si, sec in enumerate(ch.sections):
            figure_names = set(sec.names) | {ch.sign}
            other_figures = set(FIGURES) - set(sec.keys) - {ch.sign}
            for e in names_in_section(sec.division.items, si == 0, sec.division.notes, figure_names,
                                      sec.division.centred, other_figures):
                fig = _owner(sec, e.name)
                if fig in UNDRAWN:
                    fig = ch.sign
                rec = {"n": e.name, "k": e.kind, "g": e.gloss}
                if e.language:
                    rec["l"] = e.language
                if e.letter:
                    rec["m"] = e.letter
                if e.kind == "star":
                    idx = linker.find(fig, e.letter, e.name)
                    if idx is not None:
                        rec["s"] = idx
                        linked += 1
                if e.ref:
                    rec["ref"] = e.ref
                rec["p"] = e.page
                rec["src"] = SOURCE
                table[fig].append(rec)
    total = sum(len(v) for v in table.values())
    empty = [k for k, v in table.items() if not v]
    with_ref = sum(1 for v in table.values() for e in v if "ref" in e)
    report(f"ashlame: {total} names from the 1893 commentary for {len(FIGURES) - len(empty)} of "
           f"{len(FIGURES)} figures, {linked} linked to a star; no lexicon (1862) data: root, v, bdb and c left out; {with_ref} carry the verse printed beside the name")
    if empty:
        report(f"ashlame: no names found for {', '.join(empty)}")
    if not stars.get("hip") and not stars.get("names"):
        report("ashlame: no star tables given, so no entry carries a star index")
    return table
