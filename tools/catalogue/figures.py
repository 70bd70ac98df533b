"""Constellation figures: the 47 figures of the story, in story order, then the other
modern constellations, with their lines mapped from Hipparcos numbers to star indices.
"""
from dataclasses import dataclass


@dataclass(frozen=True)
class StoryFigure:
    name: str
    sign: str
    codes: tuple[str, ...]


# The twelve signs from Virgo to Leo, each followed by its drawn decans (Pisces' first
# decan, the Band, has no figure). Argo stands for the three modern parts of the ship;
# Serpens keeps both halves, as Stellarium draws it.
STORY = (
    StoryFigure("Virgo", "Virgo", ("Vir",)),
    StoryFigure("Coma", "Virgo", ("Com",)),
    StoryFigure("Centaurus", "Virgo", ("Cen",)),
    StoryFigure("Bootes", "Virgo", ("Boo",)),
    StoryFigure("Libra", "Libra", ("Lib",)),
    StoryFigure("Crux", "Libra", ("Cru",)),
    StoryFigure("Lupus", "Libra", ("Lup",)),
    StoryFigure("Corona Borealis", "Libra", ("CrB",)),
    StoryFigure("Scorpio", "Scorpio", ("Sco",)),
    StoryFigure("Serpens", "Scorpio", ("Ser",)),
    StoryFigure("Ophiuchus", "Scorpio", ("Oph",)),
    StoryFigure("Hercules", "Scorpio", ("Her",)),
    StoryFigure("Sagittarius", "Sagittarius", ("Sgr",)),
    StoryFigure("Lyra", "Sagittarius", ("Lyr",)),
    StoryFigure("Ara", "Sagittarius", ("Ara",)),
    StoryFigure("Draco", "Sagittarius", ("Dra",)),
    StoryFigure("Capricornus", "Capricornus", ("Cap",)),
    StoryFigure("Sagitta", "Capricornus", ("Sge",)),
    StoryFigure("Aquila", "Capricornus", ("Aql",)),
    StoryFigure("Delphinus", "Capricornus", ("Del",)),
    StoryFigure("Aquarius", "Aquarius", ("Aqr",)),
    StoryFigure("Piscis Austrinus", "Aquarius", ("PsA",)),
    StoryFigure("Pegasus", "Aquarius", ("Peg",)),
    StoryFigure("Cygnus", "Aquarius", ("Cyg",)),
    StoryFigure("Pisces", "Pisces", ("Psc",)),
    StoryFigure("Andromeda", "Pisces", ("And",)),
    StoryFigure("Cepheus", "Pisces", ("Cep",)),
    StoryFigure("Aries", "Aries", ("Ari",)),
    StoryFigure("Cassiopeia", "Aries", ("Cas",)),
    StoryFigure("Cetus", "Aries", ("Cet",)),
    StoryFigure("Perseus", "Aries", ("Per",)),
    StoryFigure("Taurus", "Taurus", ("Tau",)),
    StoryFigure("Orion", "Taurus", ("Ori",)),
    StoryFigure("Eridanus", "Taurus", ("Eri",)),
    StoryFigure("Auriga", "Taurus", ("Aur",)),
    StoryFigure("Gemini", "Gemini", ("Gem",)),
    StoryFigure("Lepus", "Gemini", ("Lep",)),
    StoryFigure("Canis Major", "Gemini", ("CMa",)),
    StoryFigure("Canis Minor", "Gemini", ("CMi",)),
    StoryFigure("Cancer", "Cancer", ("Cnc",)),
    StoryFigure("Ursa Minor", "Cancer", ("UMi",)),
    StoryFigure("Ursa Major", "Cancer", ("UMa",)),
    StoryFigure("Argo", "Cancer", ("Car", "Pup", "Vel")),
    StoryFigure("Leo", "Leo", ("Leo",)),
    StoryFigure("Hydra", "Leo", ("Hya",)),
    StoryFigure("Crater", "Leo", ("Crt",)),
    StoryFigure("Corvus", "Leo", ("Crv",)),
)

SIGNS = tuple(f.name for f in STORY if f.name == f.sign)


def segments(code, lines, hip_index, report):
    """Consecutive pairs of each polyline as [i, k] star indices; a segment with an end
    outside the catalogue is dropped and reported."""
    segs = []
    for line in lines:
        for a, b in zip(line, line[1:]):
            ia, ib = hip_index.get(a), hip_index.get(b)
            if ia is None or ib is None:
                missing = ", ".join(f"HIP {h}" for h in (a, b) if hip_index.get(h) is None)
                report(f"figures: {code} segment HIP {a}-{b} dropped: {missing} not in the catalogue")
                continue
            if ia == ib:
                report(f"figures: {code} segment HIP {a}-{b} dropped: both ends are one star")
                continue
            segs.append([ia, ib])
    return segs


def distinct(segs):
    return sorted({i for seg in segs for i in seg})


def build(stel_figures, hip_index, report):
    """Returns (figures, others, signs) as JSON-ready values."""
    used = set()
    figures = []
    for f in STORY:
        segs = []
        for code in f.codes:
            if code not in stel_figures:
                raise ValueError(f"figure {f.name}: constellation {code} not in the sky culture")
            used.add(code)
            segs += segments(code, stel_figures[code]["lines"], hip_index, report)
        figures.append({
            "name": f.name,
            "role": "sign" if f.name == f.sign else "decan",
            "sign": f.sign,
            "codes": list(f.codes),
            "segs": segs,
            "idx": distinct(segs),
        })
    others = []
    for code, con in stel_figures.items():
        if code in used:
            continue
        segs = segments(code, con["lines"], hip_index, report)
        others.append({"name": con["name"], "code": code, "segs": segs, "idx": distinct(segs)})
    others.sort(key=lambda o: o["name"])
    seen = set()
    for rec in figures + others:
        if rec["name"] in seen:
            raise ValueError(f"figure name {rec['name']!r} occurs twice")
        seen.add(rec["name"])
    figstars = []
    for rec in figures:
        for i in rec["idx"]:
            if i not in figstars:
                figstars.append(i)
    report(f"figures: {len(figures)} story figures ({len(SIGNS)} signs), "
           f"{sum(len(r['segs']) for r in figures)} segments, {len(figstars)} distinct stars")
    report(f"others: {len(others)} constellations, {sum(len(r['segs']) for r in others)} segments")
    return figures, others, list(SIGNS)
