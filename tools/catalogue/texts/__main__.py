"""Dump the text tables to a JSON file for inspection:
python3 -m texts SOURCES CONTENT OUT.json   (run from tools/catalogue)"""
import json
import sys
import time
from pathlib import Path

from . import build


def main(argv):
    if len(argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    start = time.monotonic()
    tables = build(Path(argv[1]), Path(argv[2]), {"names": {}, "hip": {}, "mag": []},
                   lambda line: print(line, file=sys.stderr))
    Path(argv[3]).write_text(json.dumps(tables, ensure_ascii=False, sort_keys=True, indent=1), encoding="utf-8")
    print(f"{len(tables)} tables in {time.monotonic() - start:.2f} s", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
