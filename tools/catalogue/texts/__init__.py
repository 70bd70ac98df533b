"""Text tables of the catalogue: Bibles, commentary, story, verses, star-name lexicon,
feast verses, seasons, daily openers, checks, the two counts and the cycles.

build() is called by the catalogue builder once the star tables exist.
"""
from pathlib import Path
from typing import Callable

import json

from .ashlame import ashlame_table
from .bayer import parse_bayer_csv
from .bible import bible_table, load_bibles
from .chapters import locate
from .checks import checks_table
from .cycles import cycles_table
from .feasts import feast_verses_table
from .openers import openers_table
from .seasons import seasons_table
from .twocounts import two_counts_table
from .corwent import corwent_table
from .story import story_table
from .tei import parse_tei
from .verses import verses_tables

COMMENTARY = "books/1893-witness-of-the-stars/49018-tei.tei"
HYG = "stars/hyg_v30_fallback/hygdata_processed_mag65.csv"


def _content(content: Path, name: str):
    return json.loads((content / name).read_text(encoding="utf-8"))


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
    _report_bible(tables["bible"], bibles, report)
    tables.update(_story_tables(sources, content, stars, bibles, report))
    tables.update(_calendar_tables(content, bibles, report))
    tables["cycles"] = cycles_table()
    report(f"cycles: {len(tables['cycles']['bodies'])} bodies, {len(tables['cycles']['pairs'])} pairs, "
           f"{len(tables['cycles']['groups'])} groups over {tables['cycles']['horizon_years']:,} years")
    return tables


def _calendar_tables(content, bibles, report) -> dict:
    """feastVerses, seasons, todayOpeners, checks and twoCounts: our own texts and choices."""
    t = {}
    t["feastVerses"] = feast_verses_table(_content(content, "feast_verses.json"), bibles, report)
    t["seasons"] = seasons_table(_content(content, "seasons.json"), bibles, report)
    t["todayOpeners"] = openers_table((content / "today_openers.txt").read_text(encoding="utf-8"), bibles, report)
    t["checks"] = checks_table(_content(content, "checks.json"), report)
    t["twoCounts"] = two_counts_table(_content(content, "two_counts.json"), bibles, report)
    report(f"feastVerses: {len(t['feastVerses'])} ids, {sum(len(v) for v in t['feastVerses'].values())} verses; "
           f"seasons: {len(t['seasons'])}; todayOpeners: {len(t['todayOpeners'])}; checks: {len(t['checks'])}; "
           f"twoCounts: {len(t['twoCounts']['moments'])} moments, {len(t['twoCounts']['epochs'])} epochs")
    return t


def _report_bible(table, bibles, report):
    report(f"bible: 66 books, {sum(len(b) for b in bibles.kjv)} chapters, "
           f"{sum(len(c) for b in bibles.kjv for c in b)} verses; "
           f"{sum(len(h) for h in table['heads'].values())} heading groups; "
           f"packed kjv {len(table['kjv']):,} and bsb {len(table['bsb']):,} Base64 characters")
    for note in bibles.notes:
        report(f"bible: {note}")


def _story_tables(sources, content, stars, bibles, report) -> dict:
    """story, corwent, verses, versesAll and ashlame, all read from the 1893 commentary."""
    commentary = parse_tei((sources / COMMENTARY).read_text(encoding="utf-8"))
    for issue in commentary.issues:
        report(f"commentary: line {issue.line}: {issue.message}")
    chapters, problem = locate(commentary)
    if problem:
        report(f"commentary: {problem}; story, corwent, verses and ashlame left out")
        return {}
    t = {}
    t["story"] = story_table(chapters, _content(content, "story_labels.json"), report)
    t["corwent"] = corwent_table(chapters)
    secs = [s for v in t["corwent"].values() for s in v]
    report(f"story: {len(t['story']['chapters'])} chapters, {len(t['story']['books'])} books")
    report(f"corwent: {len(secs)} sections, {sum(len(s['items']) for s in secs)} items, "
           f"{sum(len(s['notes']) for s in secs)} footnotes")

    top, every = verses_tables(chapters, bibles, _content(content, "verses_editorial.json"), report)
    t["verses"], t["versesAll"] = top, every
    report(f"verses: {len(top)} top picks; versesAll: {len(every)} records "
           f"({sum(1 for r in every if r['how'].startswith('quoted'))} quoted in full)")

    hyg = sources / HYG
    bayer, con_of = parse_bayer_csv(hyg.read_text(encoding="utf-8")) if hyg.exists() else ({}, {})
    if not bayer:
        report("ashlame: no Greek-letter designations (HYG subset missing); names linked by name only")
    t["ashlame"] = ashlame_table(chapters, stars, bayer, con_of, report)
    return t
