"""checks: the checked scripture-and-sky scenes (content/checks.json, our notes). Every
field is text, numbers included, as the scene list reads them."""

FIELDS = ["id", "title", "ref", "verdict", "y", "m", "d", "h", "place", "mode", "az", "alt", "fov",
          "face", "note"]


def checks_table(content: dict, report) -> list:
    rows = []
    for i, row in enumerate(content["rows"], 1):
        missing = [f for f in FIELDS if f not in row]
        if missing:
            report(f"checks: row {i} ({row.get('id', '?')}) lacks {', '.join(missing)}; left out")
            continue
        if row["mode"] not in ("lmt", "clock"):
            report(f"checks: row {i} ({row['id']}) has mode {row['mode']!r}; left out")
            continue
        rows.append({f: str(row[f]) for f in FIELDS})
    return rows
