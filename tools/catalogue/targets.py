"""The built tables beside the counts the program is documented with: one line per count,
and for every difference its cause, so that a change of sources or rules shows in the
report. The documented counts describe the catalogue the program was designed around (HYG
v3.8, the 1862 lexicon, another day's GeoNames dump); the sources here differ in places.
"""
from dataclasses import dataclass
from typing import Callable

import hyg
import names

# Canis Major's figure runs through HIP 33165, magnitude 6.65 in Hipparcos, which the HYG
# copy, cut at 6.5, does not hold.
FAINT_FIGURE_STARS = {33165: 6.65}


@dataclass(frozen=True)
class Count:
    what: str
    documented: object            # a number, or a (low, high) range
    built: Callable[[dict], object]
    cause: str = ""               # why the built value differs; may use {facts}


def _ashlame(doc):
    return [e for v in doc["ashlame"].values() for e in v]


COUNTS = (
    Count("stars", 8872, lambda d: len(d["stars"]["mag"])),
    Count("stars.mag", (-1.44, 6.65), lambda d: (min(d["stars"]["mag"]), max(d["stars"]["mag"])),
          "the HYG v3.0 copy is cut at magnitude 6.5; the documented catalogue also holds "
          "HIP 33165 (mag 6.65), a star of Canis Major's figure"),
    Count("stars.ci", (-0.31, 2.20), lambda d: (min(d["stars"]["ci"]), max(d["stars"]["ci"])),
          "{ci}"),
    Count("stars.rad", 504, lambda d: len(d["stars"]["rad"]),
          "how the documented stars were chosen is not recorded; here a star has a rate when its "
          f"radial motion would move it by {hyg.RAD_ARCMIN}' or more within the program's span, "
          "from HYG v3.0's distances and radial velocities"),
    Count("names", 212, lambda d: len(d["names"])),
    Count("names, faintest", 3.69, lambda d: max(d["stars"]["mag"][int(k)] for k in d["names"])),
    Count("allnames", 344, lambda d: len(d["allnames"]), "{allnames}"),
    Count("allnames, faintest", 6.47, lambda d: max(d["stars"]["mag"][int(k)] for k in d["allnames"])),
    Count("figures", 47, lambda d: len(d["figures"])),
    Count("others", 39, lambda d: len(d["others"])),
    Count("signs", 12, lambda d: len(d["signs"])),
    Count("FIGSTARS", 537, lambda d: len({i for f in d["figures"] for i in f["idx"]}), "{figstars}"),
    Count("story chapters", 12, lambda d: len(d["story"]["chapters"])),
    Count("story books", 3, lambda d: len(d["story"]["books"])),
    Count("verses", 77, lambda d: len(d["verses"])),
    Count("versesAll", 733, lambda d: len(d["versesAll"]),
          "the built rows are every verse the 1893 commentary quotes or cites, figure by figure; "
          "the documented rows add the 1862 lexicon's root-verse and "
          "prophecy references (\"Ashlame: ...\"), and that lexicon is not among the sources"),
    Count("corwent sections", 46, lambda d: sum(len(v) for v in d["corwent"].values()),
          "the commentary as read has a section for the sign and each of its three decans, but "
          "one for Serpens and Ophiuchus together: {sections}"),
    Count("ashlame entries", 407, lambda d: len(_ashlame(d)), "{lexicon}"),
    Count("ashlame entries with a star", 73, lambda d: sum("s" in e for e in _ashlame(d)), "{lexicon}"),
    Count("ashlame entries with a letter", 76, lambda d: sum("m" in e for e in _ashlame(d)), "{lexicon}"),
    Count("feastVerses", 18, lambda d: len(d["feastVerses"])),
    Count("checks", 7, lambda d: len(d["checks"])),
    Count("seasons", 12, lambda d: len(d["seasons"])),
    Count("todayOpeners", 81, lambda d: len(d["todayOpeners"])),
    Count("twoCounts moments", 8, lambda d: len(d["twoCounts"]["moments"])),
    Count("twoCounts epochs", 7, lambda d: len(d["twoCounts"]["epochs"])),
    Count("bible books", 66, lambda d: len(d["bible"]["books"])),
    Count("cities rows", 34173, lambda d: len(d["cities"]["rows"]), "{gazetteer}"),
    Count("cities rows without a division", 104,
          lambda d: sum(1 for r in d["cities"]["rows"] if r[2] == -1), "{gazetteer}"),
    Count("cities zones", 356, lambda d: len(d["cities"]["zones"]), "{gazetteer}"),
    Count("cities countries", 244, lambda d: len(d["cities"]["countries"]), "{gazetteer}"),
    Count("cities admins", 2714, lambda d: len(d["cities"]["admins"]), "{gazetteer}"),
)


def facts(doc, stars, story_lines):
    """The causes that depend on what was built. stars: the star rows, brightest first;
    story_lines: {figure code: polylines of Hipparcos numbers} of the story figures."""
    carbon, supergiants = hyg.very_red(stars)
    red = sorted(carbon + supergiants, key=lambda s: s.ci)
    low = min(stars, key=lambda s: s.ci)
    parts = []
    if red:
        parts.append(f"{len(red)} stars are redder than B-V {hyg.CI_CARBON:.2f} ({len(carbon)} carbon or S "
                     f"stars, {len(supergiants)} reddened supergiants) and keep their measured Hipparcos "
                     f"B-V, up to HIP {red[-1].hip} ({red[-1].spect}) at {red[-1].ci:.2f}")
    if low.ci < -0.31:
        parts.append(f"the bluest, HIP {low.hip} ({low.spect}) at {low.ci:.2f}, has no measured B-V and "
                     "takes the typical value of its spectral class")
    ci = "; ".join(parts)

    named = {int(k) for k in doc["allnames"]}
    unnamed = [f"{s.proper} (mag {s.mag:.2f})" for i, s in enumerate(stars)
               if s.proper and i not in named and s.mag > names.NAMES_MAG_LIMIT]
    allnames = ("every IAU name of a catalogue star is given, with the traditional names of bright "
                "stars that have none; HYG's other names, of fainter stars, are not IAU names and are "
                "left out: " + ", ".join(unnamed))

    hips = {h for lines in story_lines.values() for line in lines for h in line}
    index = hyg.hip_index(stars)
    missing = sorted(h for h in hips if h not in index)
    built = len({i for f in doc["figures"] for i in f["idx"]})
    why = [f"HIP {h} (mag {FAINT_FIGURE_STARS[h]:.2f}, below the 6.5 cut)" if h in FAINT_FIGURE_STARS
           else f"HIP {h}" for h in missing]
    figstars = (f"the story figures' lines in the Stellarium source run through {len(hips)} distinct "
                f"stars, of which {', '.join(why) or 'none'} is not in the catalogue, which leaves "
                f"{built}; the documented count needs lines through more stars than this source draws")

    per_sign = {k: len(v) for k, v in doc["corwent"].items()}
    sections = ", ".join(f"{k} {n}" for k, n in per_sign.items() if n != 4) + " (the other signs 4)"
    lexicon = ("the 1862 lexicon is not among the sources; the entries are the old names the 1893 "
               "commentary records for each figure, matched to the figure's own star by name or "
               "Greek letter")
    gazetteer = (f"the GeoNames cities15000 dump among the sources (May 2026) holds "
                 f"{len(doc['cities']['rows']):,} towns; the documented gazetteer was built from "
                 "another day's dump")
    return {"ci": ci, "allnames": allnames, "figstars": figstars, "sections": sections,
            "lexicon": lexicon, "gazetteer": gazetteer}


def _show(v):
    if isinstance(v, tuple):
        return f"{_show(v[0])} to {_show(v[1])}"
    if isinstance(v, float):
        return f"{v:.2f}"
    return f"{v:,}"


def compare(doc, known, report, counts=COUNTS):
    """One line per count: built, documented, and the cause where they differ."""
    short = 0
    for c in counts:
        try:
            built = c.built(doc)
        except (KeyError, TypeError, ValueError):
            report(f"{c.what}: not built (documented {_show(c.documented)})")
            short += 1
            continue
        same = built == c.documented if not isinstance(built, float) else abs(built - c.documented) < 0.005
        if isinstance(built, tuple):
            same = all(abs(a - b) < 0.005 for a, b in zip(built, c.documented))
        if same:
            report(f"{c.what}: {_show(built)}, as documented")
            continue
        short += 1
        gap = ""
        if isinstance(built, int) and isinstance(c.documented, int):
            gap = f" ({'short by' if built < c.documented else 'over by'} {abs(built - c.documented):,})"
        report(f"{c.what}: {_show(built)} against {_show(c.documented)} documented{gap}: "
               + (c.cause.format(**known) or "no cause known"))
    report(f"counts: {short} of {len(counts)} differ from the documented ones")
