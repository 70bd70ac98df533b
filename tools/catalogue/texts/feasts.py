"""feastVerses: for each row of the appointed-times list, two or three verse records; the
references are ours (content/feast_verses.json), the texts come from the Bibles."""

FEAST_IDS = ["sabbath", "passover", "unleavened", "firstfruits", "weeks", "trumpets", "atonement",
             "tabernacles", "epiphany", "ashwed", "palm", "goodfriday", "easter", "ascension",
             "pentecost", "allsaints", "advent", "christmas"]


def feast_verses_table(chosen: dict, bibles, report) -> dict:
    table = {}
    for fid in FEAST_IDS:
        rows = []
        for role, ref in chosen.get(fid, []):
            rec = bibles.record(ref)
            if rec is None:
                report(f"feastVerses: {fid}: {ref} dropped, not in both Bibles")
                continue
            rows.append({"role": role, **rec})
        if not rows or rows[0]["role"] != "command":
            report(f"feastVerses: {fid} has no appointing passage first")
        table[fid] = rows
    extra = sorted(set(chosen) - set(FEAST_IDS) - {"_about"})
    if extra:
        report(f"feastVerses: unknown ids left out: {', '.join(extra)}")
    return table
