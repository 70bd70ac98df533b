"""seasons: the twelve months of the farm year, Nisan to Adar (content/seasons.json, our
words), each with its verse record filled from the Bibles."""


def seasons_table(content: dict, bibles, report) -> list:
    rows = []
    for m in content["months"]:
        rec = bibles.record(m["verse"])
        if rec is None:
            report(f"seasons: {m['month']}: verse {m['verse']} not in both Bibles; month left out")
            continue
        rows.append({"n": m["n"], "month": m["month"], "approx": m["approx"], "themes": m["themes"],
                     "line": m["line"], "verse": rec, "scripture": list(m["scripture"]),
                     "other": list(m["other"])})
    if [r["n"] for r in rows] != list(range(1, 13)):
        report(f"seasons: months are {[r['n'] for r in rows]}, not 1 to 12")
    return rows
