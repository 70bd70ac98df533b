"""twoCounts: the lap moments, epochs and words of Numbered Days (content/two_counts.json,
our notes; keys, dates and clock fractions as the program fixes them) with the poster
verse filled from the Bibles."""

MOMENT_KEYS = ["venus-jupiter-2bc", "venus-jupiter-leo-3bc", "jupiter-regulus-3bc", "ad1",
               "crucifixion-ad33", "resurrection-ad33", "crucifixion-ad30", "resurrection-ad30"]
EPOCH_KEYS = ["creation", "byzantine", "wexley", "day4", "seam", "jd", "j2000"]


def two_counts_table(content: dict, bibles, report) -> dict:
    table = dict(content)
    keys = [m["key"] for m in table["moments"]]
    if keys != MOMENT_KEYS:
        report(f"twoCounts: moments {keys} differ from the expected eight")
    if sorted(table["epochs"]) != sorted(EPOCH_KEYS):
        report(f"twoCounts: epochs {sorted(table['epochs'])} differ from the expected seven")
    verse = bibles.record(table["poster_verse"])
    if verse is None:
        report(f"twoCounts: poster verse {table['poster_verse']} not in both Bibles; left out")
        del table["poster_verse"]
    else:
        table["poster_verse"] = verse
    return table
