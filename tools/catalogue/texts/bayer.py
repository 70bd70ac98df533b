"""Greek-letter (Bayer) designations of the stars, from the HYG v3.0 subset: for each
constellation and letter the Hipparcos number of the brightest component."""
import csv
import io


def parse_bayer_csv(text: str):
    """({(constellation, Greek letter): hip}, {hip: constellation}) from a HYG CSV with hip,
    mag, con and greek_letters columns; rows without a Hipparcos number are skipped."""
    best, con_of = {}, {}
    for row in csv.DictReader(io.StringIO(text)):
        letter, con = row.get("greek_letters", ""), row.get("con", "")
        try:
            hip, mag = int(float(row["hip"])), float(row["mag"])
        except (KeyError, ValueError):
            continue
        con_of[hip] = con
        if not letter or not con:
            continue
        key = (con, letter)
        if key not in best or mag < best[key][1]:
            best[key] = (hip, mag)
    return {k: v[0] for k, v in best.items()}, con_of
