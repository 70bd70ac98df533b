"""Proper names of the catalogue's stars: `allnames` and the bright subset `names`.

A star's name is its IAU name. Stellarium's common names come from a wide mix of lists
(JPL's 1971 list of 537 names gave "Al Naymat I", "Beemim I", "Alrial V", "Kabalfird");
only those citing the IAU Catalog of Star Names or IAU Naming Stars (references 6 and 12
of the sky culture's description) are IAU names. HYG v3.8's list of the IAU names it added
(copied from IAU Naming Stars in 2021) confirms a few more that Stellarium cites elsewhere
(Rana, delta Eri; the NameExoWorlds names). A star drawn on the sky (magnitude 3.7 or
brighter) that has no IAU name keeps its traditional name, HYG's proper name (gamma Cas
Cih, epsilon Leo Ras Elased Australis); fainter stars without an IAU name stay unnamed.
A name already held by a brighter star is not given again.
"""
import re

# IAU Catalog of Star Names (IAU-CSN) and IAU Naming Stars, as numbered in the reference
# list of the Stellarium sky culture's description.md.
IAU_REFERENCES = frozenset({6, 12})

# The faintest star whose name is drawn on the sky.
NAMES_MAG_LIMIT = 3.7

# HYG v3.0 lists a few Gould numbers ("82 G. Eri") as proper names; they are designations.
DESIGNATION = re.compile(r"^\d+\s+G\.\s")

# Words of the texts that must never become star links, though some are star names: in the
# commentary "Atlas" is a book and "Isis" a goddess; "Sham" and "Izar" also name a whole
# figure or another star; "Seat", "Ran", "Polis" and "Fang" are ordinary words ("the seat
# of", "he ran", a city) that happen to be names in some list. The program's linker
# (data/star_lexicon.cpp) skips the same words; the builder's tests hold the two equal.
NEVER_LINKED = ("Atlas", "Sham", "Izar", "Isis", "Seat", "Ran", "Polis", "Fang")

# One row of HYG v3.8's table of added IAU names: "Rana|HR 1136|HD 23249|HIP 17378|3.52".
_HYG_IAU_ROW = re.compile(r"^\|?\s*([^|]*?)\s*\|[^|]*\|[^|]*\|\s*HIP\s+(\d+)\s*\|")


def read_hyg_iau_names(text):
    """{hip: name} from HYG's v38_name_updates.md (rows without a HIP number are skipped)."""
    out = {}
    for line in text.splitlines():
        m = _HYG_IAU_ROW.match(line.strip())
        if m and m.group(1):
            out[int(m.group(2))] = m.group(1)
    return out


def iau_names(stel_entries, hyg_iau):
    """{hip: IAU name}. stel_entries: {hip: [(name, references)]} in Stellarium's order;
    hyg_iau: {hip: name} from HYG's list. A Stellarium name is an IAU name when it cites
    an IAU reference, or when HYG's list gives the same name for the same star."""
    out = {}
    for hip, entries in stel_entries.items():
        for name, refs in entries:
            if IAU_REFERENCES & set(refs) or hyg_iau.get(hip) == name:
                out[hip] = name
                break
    return out


def build(stars, stel_entries, hyg_iau, report):
    """stars: brightest first (objects with hip, mag, proper, primary; only the primary row
    of a Hipparcos number takes that number's names). Returns (names, allnames) as
    {decimal index text: name} in ascending index order."""
    iau = iau_names(stel_entries, hyg_iau)
    allnames = {}
    owner = {}
    traditional = []
    for i, s in enumerate(stars):
        name = iau.get(s.hip) if s.primary else None
        if not name and s.mag <= NAMES_MAG_LIMIT and s.proper and not DESIGNATION.match(s.proper):
            name = s.proper
            traditional.append(f"{name} (HIP {s.hip}, mag {s.mag:.2f})")
        if not name:
            continue
        if name in owner:
            j = owner[name]
            report(f"names: {name!r} of HIP {s.hip} (mag {s.mag:.2f}) already names the brighter "
                   f"HIP {stars[j].hip} (mag {stars[j].mag:.2f}): left out")
            continue
        owner[name] = i
        allnames[str(i)] = name
    names = {k: v for k, v in allnames.items() if stars[int(k)].mag <= NAMES_MAG_LIMIT}
    hips = {s.hip for s in stars}
    from_hyg = sum(1 for h in iau if h in hips and not any(
        IAU_REFERENCES & set(r) for _, r in stel_entries.get(h, [])))
    report(f"names: IAU names for {sum(1 for h in iau if h in hips)} catalogue stars "
           f"({from_hyg} of them confirmed by HYG v3.8's list of IAU names, not by Stellarium's references)")
    if traditional:
        report(f"names: {len(traditional)} bright stars without an IAU name keep their traditional name: "
               + ", ".join(traditional))
    unnamed = sum(1 for s in stars if s.mag <= NAMES_MAG_LIMIT) - len(names)
    report(f"names: {unnamed} stars of magnitude {NAMES_MAG_LIMIT} or brighter have no name")
    report(f"allnames: {len(allnames)} (faintest mag {max(stars[int(k)].mag for k in allnames):.2f})")
    report(f"names: {len(names)} drawn on the sky (mag <= {NAMES_MAG_LIMIT}, faintest "
           f"{max(stars[int(k)].mag for k in names):.2f})")
    held = [n for n in NEVER_LINKED if n in owner]
    report(f"names: never linked in texts: {', '.join(NEVER_LINKED)}"
           + (f" ({', '.join(held)} name stars here)" if held else ""))
    return names, allnames


def lexicon(stars, stel_entries, allnames):
    """{lower-case name: star index} for the text tables: every name of `allnames`, then
    every other Stellarium name and HYG proper name of a catalogue star, a brighter star
    winning a name shared by two. The star-name table (ashlame) takes a star only from the
    entry's own figure, so the never-linked words keep their stars here ("Izar" of Bootes
    is epsilon Boo)."""
    out = {name.lower(): int(i) for i, name in allnames.items()}
    for i, s in enumerate(stars):
        listed = [n for n, _ in stel_entries.get(s.hip, [])] if s.primary else []
        for name in listed + ([s.proper] if s.proper else []):
            if DESIGNATION.match(name):
                continue
            out.setdefault(name.lower(), i)
    return out
