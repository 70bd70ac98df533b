"""todayOpeners: the verses of the day, one reference a line in content/today_openers.txt
(lines starting with # are comments), texts from the Bibles."""


def parse_ref_list(text: str):
    """[(line number, reference)] of a list file."""
    return [(n, line.strip()) for n, line in enumerate(text.splitlines(), 1)
            if line.strip() and not line.lstrip().startswith("#")]


def openers_table(text: str, bibles, report) -> list:
    rows, seen = [], set()
    for n, ref in parse_ref_list(text):
        rec = bibles.record(ref)
        if rec is None:
            report(f"todayOpeners: line {n}: {ref} dropped, not in both Bibles")
        elif ref in seen:
            report(f"todayOpeners: line {n}: {ref} dropped, listed twice")
        else:
            seen.add(ref)
            rows.append(rec)
    return rows
