"""Stick figures and common star names from a Stellarium sky culture (index.json format).

Each constellation's `lines` are polylines of Hipparcos numbers; consecutive numbers are
the drawn segments. `common_names` maps "HIP n" to a list of names, the first being the
primary one, each with the numbers of the references (in description.md) that give it.
"""
import json


def read(path):
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    figures = {}
    for con in doc.get("constellations", []):
        code = con["id"].split()[-1]
        if code in figures:
            raise ValueError(f"{path}: constellation {code} appears twice")
        figures[code] = {
            "name": con.get("common_name", {}).get("english", code),
            "lines": [[int(h) for h in line] for line in con.get("lines", [])],
        }
    names = {}
    for key, entries in doc.get("common_names", {}).items():
        parts = key.split()
        if len(parts) != 2 or parts[0] != "HIP" or not parts[1].isdigit():
            continue
        listed = [(e["english"].strip(), [int(r) for r in e.get("references", [])])
                  for e in entries if e.get("english", "").strip()]
        if listed:
            names[int(parts[1])] = listed
    return figures, names
