"""The story's plan, twelve signs from Virgo to Leo in three books with three decans each,
and where each sign and decan stands in the 1893 commentary."""
from dataclasses import dataclass, field
import re

# (sign, book numeral, decan figure keys); "The Band" has no figure of its own.
PLAN = [
    ("Virgo", "I", ["Coma", "Centaurus", "Bootes"]),
    ("Libra", "I", ["Crux", "Lupus", "Corona Borealis"]),
    ("Scorpio", "I", ["Serpens", "Ophiuchus", "Hercules"]),
    ("Sagittarius", "I", ["Lyra", "Ara", "Draco"]),
    ("Capricornus", "II", ["Sagitta", "Aquila", "Delphinus"]),
    ("Aquarius", "II", ["Piscis Austrinus", "Pegasus", "Cygnus"]),
    ("Pisces", "II", ["The Band", "Andromeda", "Cepheus"]),
    ("Aries", "II", ["Cassiopeia", "Cetus", "Perseus"]),
    ("Taurus", "III", ["Orion", "Eridanus", "Auriga"]),
    ("Gemini", "III", ["Lepus", "Canis Major", "Canis Minor"]),
    ("Cancer", "III", ["Ursa Minor", "Ursa Major", "Argo"]),
    ("Leo", "III", ["Hydra", "Crater", "Corvus"]),
]
UNDRAWN = {"The Band"}
# The IAU constellations each figure covers (Argo stands for three).
CODES = {
    "Virgo": ["Vir"], "Coma": ["Com"], "Centaurus": ["Cen"], "Bootes": ["Boo"],
    "Libra": ["Lib"], "Crux": ["Cru"], "Lupus": ["Lup"], "Corona Borealis": ["CrB"],
    "Scorpio": ["Sco"], "Serpens": ["Ser"], "Ophiuchus": ["Oph"], "Hercules": ["Her"],
    "Sagittarius": ["Sgr"], "Lyra": ["Lyr"], "Ara": ["Ara"], "Draco": ["Dra"],
    "Capricornus": ["Cap"], "Sagitta": ["Sge"], "Aquila": ["Aql"], "Delphinus": ["Del"],
    "Aquarius": ["Aqr"], "Piscis Austrinus": ["PsA"], "Pegasus": ["Peg"], "Cygnus": ["Cyg"],
    "Pisces": ["Psc"], "Andromeda": ["And"], "Cepheus": ["Cep"],
    "Aries": ["Ari"], "Cassiopeia": ["Cas"], "Cetus": ["Cet"], "Perseus": ["Per"],
    "Taurus": ["Tau"], "Orion": ["Ori"], "Eridanus": ["Eri"], "Auriga": ["Aur"],
    "Gemini": ["Gem"], "Lepus": ["Lep"], "Canis Major": ["CMa"], "Canis Minor": ["CMi"],
    "Cancer": ["Cnc"], "Ursa Minor": ["UMi"], "Ursa Major": ["UMa"], "Argo": ["Car", "Pup", "Vel"],
    "Leo": ["Leo"], "Hydra": ["Hya"], "Crater": ["Crt"], "Corvus": ["Crv"],
}
SIGNS = [sign for sign, _, _ in PLAN]
FIGURES = [name for sign, _, decans in PLAN for name in [sign] + decans if name not in UNDRAWN]
BOOK_WORD = {"First": "I", "Second": "II", "Third": "III"}


@dataclass
class Section:
    """One numbered section of a chapter: the sign's own text (number 0) or a decan's."""
    division: object
    keys: list            # the figure keys it covers (two for "1 and 2. SERPENS and OPHIUCHUS")
    names: list           # the names as the heading prints them, in title case
    gloss: str = ""       # the English name in the heading's parentheses, or the plate's


@dataclass
class ChapterText:
    sign: str
    book: str
    book_division: object
    division: object
    sections: list = field(default_factory=list)


_DECAN_HEAD = re.compile(r"^(\d+(?: and \d+)?)\.\s+(.*)$")


def plain(text: str) -> str:
    """A heading or subtitle without italics marks and enclosing quotation marks."""
    return re.sub(r"[*\u201c\u201d]", "", text).strip()


def parse_decan_head(head: str):
    """'2. CANIS MAJOR (The Dog), or SIRIUS (The Prince).' -> (['Canis Major'], 'The Dog');
    '1 and 2. SERPENS and OPHIUCHUS.' -> (['Serpens', 'Ophiuchus'], '')."""
    m = _DECAN_HEAD.match(plain(head))
    if not m:
        return None
    rest = m.group(2)
    name_part = re.split(r"\s*[(,]", rest, maxsplit=1)[0].rstrip(". ")
    gloss_m = re.search(r"\(([^)]*)\)", rest)
    gloss = gloss_m.group(1).strip().rstrip(".") if gloss_m else ""
    count = 2 if " and " in m.group(1) else 1
    words = re.split(r"\s+(?:or|and)\s+", name_part)
    names = [w.title() for w in (words[:count] if count > 1 else words[:1])]
    return names, gloss[:1].upper() + gloss[1:]


def plate_gloss(captions, name: str) -> str:
    """The English name a plate caption gives a figure: 'SERPENS (the Serpent) and ...'."""
    for cap in captions:
        m = re.search(re.escape(name) + r"\s*\(([^)]*)\)", cap, re.I)
        if m:
            g = m.group(1).strip()
            return g[:1].upper() + g[1:]
    return ""


def locate(commentary):
    """The twelve chapters in story order, or (None, problem) when the book's shape differs."""
    found = []
    for top in commentary.divisions:
        m = re.match(r"The (First|Second|Third) Book\.", top.head)
        if not m:
            continue
        for div in top.children:
            cm = re.match(r"Chapter [IVX]+\. The Sign (\w+)", div.head)
            if cm:
                found.append((cm.group(1).title(), BOOK_WORD[m.group(1)], top, div))
    if [f[0] for f in found] != SIGNS:
        return None, f"chapters found {[f[0] for f in found]} differ from the plan"
    chapters = []
    for (sign, book, top, div), (_, plan_book, decans) in zip(found, PLAN):
        if book != plan_book:
            return None, f"{sign} in book {book}, planned in {plan_book}"
        ch = ChapterText(sign, book, top, div)
        ch.sections.append(Section(div, [sign], [sign]))
        keys = iter(decans)
        for sub in div.children:
            parsed = parse_decan_head(sub.head)
            if not parsed:
                return None, f"{sign}: unexpected section heading {sub.head!r}"
            names, gloss = parsed
            ch.sections.append(Section(sub, [next(keys) for _ in names], names, gloss))
        if sum(len(s.keys) for s in ch.sections[1:]) != 3:
            return None, f"{sign}: {len(ch.sections) - 1} decan sections cover not three decans"
        chapters.append(ch)
    return chapters, None
