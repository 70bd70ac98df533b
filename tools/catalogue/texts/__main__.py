"""Dump the text tables to a JSON file for inspection:
python3 -m texts SOURCES CONTENT OUT.json [--hyg]   (run from tools/catalogue)

With --hyg the star lookups are made from the HYG subset in SOURCES (index = row order
by magnitude), a stand-in for the star builder's tables for a quick check."""
import csv
import json
import sys
import time
from pathlib import Path

from . import build


def main(argv):
    if len(argv) not in (4, 5):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    start = time.monotonic()
    stars = {"names": {}, "hip": {}, "mag": []}
    if len(argv) == 5 and argv[4] == "--hyg":
        stars = _stand_in_stars(Path(argv[1]) / "stars/hyg_v30_fallback/hygdata_processed_mag65.csv")
    tables = build(Path(argv[1]), Path(argv[2]), stars,
                   lambda line: print(line, file=sys.stderr))
    Path(argv[3]).write_text(json.dumps(tables, ensure_ascii=False, sort_keys=True, indent=1), encoding="utf-8")
    print(f"{len(tables)} tables in {time.monotonic() - start:.2f} s", file=sys.stderr)
    return 0


def _stand_in_stars(path):
    rows = sorted(csv.DictReader(path.open(encoding="utf-8")), key=lambda r: float(r["mag"]))
    stars = {"names": {}, "hip": {}, "mag": []}
    for i, r in enumerate(rows):
        stars["mag"].append(float(r["mag"]))
        if r["hip"]:   # a repeated number (HIP 7751) stands for its brighter row
            stars["hip"].setdefault(int(float(r["hip"])), i)
        if r["proper"]:
            stars["names"].setdefault(r["proper"].lower(), i)
    return stars


if __name__ == "__main__":
    sys.exit(main(sys.argv))
