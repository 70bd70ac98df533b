#!/usr/bin/env python3
"""Bayer and Flamsteed designations of the catalogue's stars, a table beside the document.

  designations.py --sources DIR --out DESIGNATIONS.tsv

The catalogue document carries no designations; the sky view's search reads them from this
table. Its stars are read by hyg.read_stars, the same rows in the same order as the `stars`
columns, so the index on each line is the star's index in the document. The first line says
how many stars the table was made for; the program ignores a table that does not match.

Lines after the first: star index, Greek letter with HYG's component digit ("α", "α1"),
Flamsteed number, constellation abbreviation ("Lyr"), separated by tabs; a star without a
letter or a number has that field empty, a star with neither has no line.
"""
import argparse
import csv
import sys
from pathlib import Path

import hyg
from report import Report

HYG_CSV = Path("stars/hyg_v30_fallback/hygdata_processed_mag65.csv")


def designation_rows(stars: list, csv_path: Path) -> list[tuple[int, str, str, str]]:
    by_id = {}
    with open(csv_path, newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            hyg_id = hyg._int(row.get("id", ""))
            if hyg_id is not None:
                by_id[hyg_id] = row
    out = []
    for i, s in enumerate(stars):
        row = by_id.get(s.hyg_id, {})
        con = row.get("con", "").strip()
        letter = row.get("greek_letters", "").strip()
        flam = hyg._int(row.get("flam", ""))
        if not con or not (letter or flam):
            continue
        out.append((i, letter, str(flam) if flam else "", con))
    return out


def table(stars: list, rows: list) -> str:
    lines = [f"# caelora designations: {len(stars)} stars"]
    lines += ["\t".join((str(i), letter, flam, con)) for i, letter, flam, con in rows]
    return "\n".join(lines) + "\n"


def main(argv=None) -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--sources", type=Path, required=True)
    ap.add_argument("--out", type=Path, required=True)
    a = ap.parse_args(argv)
    path = a.sources / HYG_CSV
    try:
        stars = hyg.read_stars(path, Report())
        text = table(stars, designation_rows(stars, path))
    except (OSError, ValueError, KeyError) as e:
        print(f"designations: {e}", file=sys.stderr)
        return 1
    if not a.out.exists() or a.out.read_text(encoding="utf-8") != text:
        a.out.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
