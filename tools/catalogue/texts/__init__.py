"""Text tables of the catalogue: Bibles, commentary, story, verses, star-name lexicon,
feast verses, seasons, daily openers, checks, the two counts and the cycles.

build() is called by the catalogue builder once the star tables exist.
"""
from pathlib import Path
from typing import Callable

from .bible import bible_table, load_bibles


def build(sources: Path, content: Path, stars: dict, report: Callable[[str], None]) -> dict:
    """Return {table name: JSON-ready value} for every text table.

    sources: the folder of public data sets (bible/, books/, ...).
    content: the project's own texts (content/).
    stars:   {"names": {lower-case star name: star index}, "hip": {hip number: star index},
              "mag": [magnitude by star index]} from the star builder.
    report:  takes one line for the catalogue report (counts, drops, unresolved items).
    """
    sources, content = Path(sources), Path(content)
    tables = {}

    bibles = load_bibles(sources)
    tables["bible"] = bible_table(bibles)
    report(f"bible: 66 books, {sum(len(b) for b in bibles.kjv)} chapters, "
           f"{sum(len(c) for b in bibles.kjv for c in b)} verses; "
           f"{sum(len(h) for h in tables['bible']['heads'].values())} heading groups; "
           f"packed kjv {len(tables['bible']['kjv']):,} and bsb {len(tables['bible']['bsb']):,} Base64 characters")
    for note in bibles.notes:
        report(f"bible: {note}")
    return tables
