#!/usr/bin/env python3
"""Catalogue builder: reads the public data sets and content/, writes the catalogue document.

  build.py body   --sources DIR --content DIR --out BODY.json --report REPORT.txt
  build.py finish --body BODY.json --version V --repo DIR --out CATALOGUE.json.br

`body` writes every table but the build stamp; it depends only on its inputs, so the same
inputs give the same bytes. `finish` adds the stamp (version, day, short commit with "+"
for a dirty tree) and compresses the document with Brotli.
"""
import argparse
import json
import os
import subprocess
import sys
import time
from pathlib import Path

import figures
import geonames
import hyg
import names
import stellarium
import targets
from report import Report

HYG_CSV = Path("stars/hyg_v30_fallback/hygdata_processed_mag65.csv")
STELLARIUM = Path("stars/stellarium_modern/index.json")
HYG_IAU_NAMES = Path("stars/hyg_docs/v38_name_updates.md")
GEONAMES = Path("geonames")

# Document key order; the text tables come from the texts package.
KEYS = ("stars", "names", "allnames", "figures", "others", "signs", "story", "verses",
        "versesAll", "corwent", "cycles", "twoCounts", "feastVerses", "checks", "seasons",
        "todayOpeners", "bible", "build", "cities", "ashlame")
OWN_KEYS = ("stars", "names", "allnames", "figures", "others", "signs", "cities", "build")

# Quality 10 and 11 take ten times longer for 3 % less; a small window keeps the
# decoder's ring buffer small: a 16 MiB window made decompression four times slower at
# start-up (page faults) and the file no smaller, as most of it is the packed Bibles.
BROTLI_QUALITY = 9
BROTLI_WINDOW = 20


def dumps(value) -> str:
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"), allow_nan=False)


def build_body(sources: Path, content: Path, report: Report) -> dict:
    for rel in (HYG_CSV, STELLARIUM, HYG_IAU_NAMES, GEONAMES / geonames.TOWNS_ZIP):
        if not (sources / rel).is_file():
            raise FileNotFoundError(f"missing source file {sources / rel}")
    report.section("stars")
    stars = hyg.read_stars(sources / HYG_CSV, report)
    doc = {"stars": hyg.columns(stars, report)}
    hip_index = hyg.hip_index(stars)

    report.section("names")
    stel_figures, stel_names = stellarium.read(sources / STELLARIUM)
    hyg_iau = names.read_hyg_iau_names((sources / HYG_IAU_NAMES).read_text(encoding="utf-8"))
    doc["names"], doc["allnames"] = names.build(stars, stel_names, hyg_iau, report)

    report.section("figures")
    doc["figures"], doc["others"], doc["signs"] = figures.build(stel_figures, hip_index, report)

    report.section("cities")
    doc["cities"] = geonames.build(sources / GEONAMES, report)

    report.section("texts")
    import texts
    star_info = {
        "names": names.lexicon(stars, stel_names, doc["allnames"]),
        "hip": hip_index,
        "mag": doc["stars"]["mag"],
    }
    tables = texts.build(sources, content, star_info, report) or {}
    for key, value in tables.items():
        if key in OWN_KEYS:
            raise ValueError(f"texts.build returned {key!r}, a table this builder owns")
        if key not in KEYS:
            report(f"texts: table {key!r} is not part of the document: left out")
            continue
        doc[key] = value
    missing = [k for k in KEYS if k not in doc and k != "build"]
    report(f"texts: {len(tables)} tables" + (f"; not built: {', '.join(missing)}" if missing else ""))

    report.section("counts against the documented ones")
    story_lines = {c: stel_figures[c]["lines"] for f in figures.STORY for c in f.codes}
    targets.compare(doc, targets.facts(doc, stars, story_lines), report)

    report.section("tables")
    for key in KEYS:
        if key == "build":
            report("build: added when the document is stamped")
        elif key not in doc:
            report(f"{key}: NOT BUILT")
        else:
            report(f"{key}: {count(key, doc[key])}")
    return {k: doc[k] for k in KEYS if k in doc}


def count(key: str, value) -> str:
    if key == "stars":
        return f"{len(value['ra'])} stars, {len(value['rad'])} radial rates"
    if key == "cities":
        return ", ".join(f"{len(value[k])} {k}" for k in ("rows", "zones", "countries", "admins"))
    if isinstance(value, (list, dict)):
        return f"{len(value)} entries"
    return type(value).__name__


def git(repo: Path, *args) -> str | None:
    try:
        out = subprocess.run(["git", "-C", str(repo), *args], capture_output=True,
                             text=True, timeout=20)
    except (OSError, subprocess.TimeoutExpired):
        return None
    return out.stdout.strip() if out.returncode == 0 else None


def stamp(version: str, repo: Path) -> dict:
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", time.time()))
    t = time.gmtime(epoch)
    date = f"{t.tm_mday} {time.strftime('%b %Y', t)}"
    commit = git(repo, "rev-parse", "--short=7", "HEAD") or ""
    if commit and git(repo, "status", "--porcelain", "--untracked-files=no"):
        commit += "+"
    return {"version": version, "date": date, "commit": commit}


def finish(body: str, build: dict) -> str:
    """The body with the stamp added as its "build" table."""
    body = body.rstrip()
    if not body.endswith("}"):
        raise ValueError("the document body is not a JSON object")
    return body[:-1] + ',"build":' + dumps(build) + "}"


def main(argv=None) -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = ap.add_subparsers(dest="cmd", required=True)
    b = sub.add_parser("body")
    b.add_argument("--sources", type=Path, required=True)
    b.add_argument("--content", type=Path, required=True)
    b.add_argument("--out", type=Path, required=True)
    b.add_argument("--report", type=Path, required=True)
    f = sub.add_parser("finish")
    f.add_argument("--body", type=Path, required=True)
    f.add_argument("--version", required=True)
    f.add_argument("--repo", type=Path, required=True)
    f.add_argument("--out", type=Path, required=True)
    f.add_argument("--json-out", type=Path)
    a = ap.parse_args(argv)

    if a.cmd == "body":
        report = Report()
        try:
            doc = build_body(a.sources, a.content, report)
        except (OSError, ValueError, KeyError) as e:
            print(f"catalogue: {e}", file=sys.stderr)
            return 1
        text = dumps(doc)
        a.out.write_text(text, encoding="utf-8")
        report.section("document")
        report(f"document: {len(text.encode('utf-8')):,} bytes of JSON before the build stamp")
        a.report.write_text(report.text(), encoding="utf-8")
        return 0

    import brotli
    text = finish(a.body.read_text(encoding="utf-8"), stamp(a.version, a.repo))
    raw = text.encode("utf-8")
    packed = brotli.compress(raw, quality=BROTLI_QUALITY, lgwin=BROTLI_WINDOW)
    a.out.write_bytes(packed)
    if a.json_out:
        a.json_out.write_bytes(raw)
    return 0


if __name__ == "__main__":
    sys.exit(main())
