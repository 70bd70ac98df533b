"""Proper names of the catalogue's stars: `allnames` and the bright subset `names`.

A star's name is the first of Stellarium's common names for it, else HYG's proper name.
A name already held by a brighter star is not given again.
"""
import re

# The faintest star whose name is drawn on the sky.
NAMES_MAG_LIMIT = 3.7

# HYG v3.0 lists a few Gould numbers ("82 G. Eri") as proper names; they are designations.
DESIGNATION = re.compile(r"^\d+\s+G\.\s")

# Names in texts that must never become star links: "Atlas" is a book in the commentary,
# "Sham" and "Izar" also name a whole figure or another star.
NOT_LINKED = ("Atlas", "Sham", "Izar")


def build(stars, stel_names, report):
    """stars: brightest first (objects with hip, mag, proper). Returns (names, allnames)
    as {decimal index text: name} in ascending index order."""
    allnames = {}
    owner = {}
    for i, s in enumerate(stars):
        listed = stel_names.get(s.hip)
        name = listed[0] if listed else s.proper
        if not name:
            continue
        if DESIGNATION.match(name):
            report(f"names: HIP {s.hip} {name!r} is a catalogue designation, not a name: left out")
            continue
        if name in owner:
            j = owner[name]
            report(f"names: {name!r} of HIP {s.hip} (mag {s.mag:.2f}) already names the brighter "
                   f"HIP {stars[j].hip} (mag {stars[j].mag:.2f}): left out")
            continue
        owner[name] = i
        allnames[str(i)] = name
    names = {k: v for k, v in allnames.items() if stars[int(k)].mag <= NAMES_MAG_LIMIT}
    report(f"allnames: {len(allnames)} (faintest mag {max(stars[int(k)].mag for k in allnames):.2f})")
    report(f"names: {len(names)} drawn on the sky (mag <= {NAMES_MAG_LIMIT}, faintest "
           f"{max(stars[int(k)].mag for k in names):.2f})")
    for n in NOT_LINKED:
        if n not in owner:
            report(f"names: {n!r} is not among the names (it is never linked anyway)")
    return names, allnames


def lexicon(stars, stel_names, allnames):
    """{lower-case name: star index} for the text tables: every name of `allnames`, then
    every other Stellarium name and HYG proper name of a catalogue star, a brighter star
    winning a name shared by two."""
    out = {name.lower(): int(i) for i, name in allnames.items()}
    for i, s in enumerate(stars):
        for name in stel_names.get(s.hip, []) + ([s.proper] if s.proper else []):
            if DESIGNATION.match(name):
                continue
            out.setdefault(name.lower(), i)
    return out
