"""Star columns from the HYG database (v3.x CSV layout, Hipparcos rows only).

HYG (D. Nash, astronexus) gives ra in hours, dist in parsecs with 100000 or empty for a
missing parallax, and rv in km/s with 0 for unknown. Only rows with a Hipparcos number are
kept, brightest first. A number may head two rows (HYG v3.0 gives HIP 7751 to both p Eri A
and B): both stars are kept, and the number stands for the row HYG numbered first, the
Hipparcos star (`primary`), wherever a table refers to stars by Hipparcos number.
"""
import csv
import math
from dataclasses import dataclass

MAG_LIMIT = 6.5

# Typical B-V of a main-sequence star at subclass 5 of each spectral class (Allen's
# Astrophysical Quantities), for the few rows whose B-V is missing.
@dataclass(frozen=True)
class ClassColour:
    cls: str
    ci: float


CLASS_CI = (
    ClassColour("O", -0.32), ClassColour("B", -0.17), ClassColour("A", 0.15),
    ClassColour("F", 0.44), ClassColour("G", 0.68), ClassColour("K", 1.15),
    ClassColour("M", 1.64),
)
CI_DEFAULT = 0.65

# Redder than this, a naked-eye star is a carbon star (B-V 2.3 to 3.3 in Hipparcos) or a
# reddened supergiant; the report names them, as they stretch the colour range.
CI_CARBON = 2.2

# 1 km/s in parsecs per Julian year: 86400 * 365.25 / 3.0856775814913673e13.
PC_PER_YEAR_PER_KMS = 1.0227121650537077e-6

# A star's radial motion is kept when leaving it out would move the star by at least
# RAD_ARCMIN somewhere in the program's span of years from J2000 (13,001 BC to AD 12,800).
RAD_ARCMIN = 0.5
RAD_YEARS = (-15000.5, 10800.0)


@dataclass
class Star:
    hip: int
    hyg_id: int
    ra_deg: float
    dec: float
    pmra: float
    pmdec: float
    mag: float
    ci: float
    dist: float | None   # parsecs
    rv: float | None     # km/s
    proper: str
    spect: str = ""
    primary: bool = True  # the row its Hipparcos number stands for


def _num(text: str) -> float | None:
    text = text.strip()
    return float(text) if text else None


def _int(text: str) -> int | None:
    v = _num(text)
    return None if v is None else int(v)


def ci_for_class(spect: str) -> float:
    s = spect.strip().upper()
    for c in CLASS_CI:
        if s.startswith(c.cls):
            return c.ci
    return CI_DEFAULT


def read_stars(path, report) -> list[Star]:
    """Hipparcos rows of magnitude <= MAG_LIMIT, brightest first (ties by HIP, then HYG id)."""
    by_hip: dict[int, list[Star]] = {}
    no_hip = faint = 0
    with open(path, newline="", encoding="utf-8") as f:
        for line, row in enumerate(csv.DictReader(f), start=2):
            hip = _int(row.get("hip", ""))
            if not hip:
                no_hip += 1
                continue
            try:
                ra_h, dec, mag = _num(row["ra"]), _num(row["dec"]), _num(row["mag"])
            except ValueError as e:
                raise ValueError(f"{path}:{line}: {e}") from None
            if ra_h is None or dec is None or mag is None:
                report(f"stars: dropped HIP {hip} (line {line}): no position or magnitude")
                continue
            if mag > MAG_LIMIT:
                faint += 1
                continue
            ci = _num(row.get("ci", ""))
            if ci is None:
                ci = ci_for_class(row.get("spect", ""))
                report(f"stars: HIP {hip} has no B-V; {ci:+.2f} taken from its spectral "
                       f"type {row.get('spect', '').strip() or '(none)'}")
            dist = _num(row.get("dist", ""))
            if dist is not None and not (0 < dist < 100000):
                dist = None
            rv = _num(row.get("rv", ""))
            if rv == 0:
                rv = None
            ra = round(ra_h * 15.0, 3) % 360.0
            star = Star(hip, _int(row["id"]) or 0, ra, dec, _num(row.get("pmra", "")) or 0.0,
                        _num(row.get("pmdec", "")) or 0.0, mag, ci, dist, rv,
                        row.get("proper", "").strip(), row.get("spect", "").strip())
            by_hip.setdefault(hip, []).append(star)
    for hip, rows in by_hip.items():
        if len(rows) < 2:
            continue
        # HYG numbers the Hipparcos rows first; a later row with the same number is a
        # component added from another catalogue (p Eri B under HIP 7751 in v3.0).
        rows.sort(key=lambda s: s.hyg_id)
        for other in rows[1:]:
            other.primary = False
        report(f"stars: HIP {hip} heads {len(rows)} rows, all kept: "
               + ", ".join(f"HYG id {s.hyg_id} (mag {s.mag:.2f}" + (f", {s.proper!r}" if s.proper else "") + ")"
                           for s in rows)
               + f"; HIP {hip} in figures and names means HYG id {rows[0].hyg_id}, the Hipparcos star")
    report(f"stars: {no_hip} rows without a Hipparcos number left out")
    if faint:
        report(f"stars: {faint} rows fainter than magnitude {MAG_LIMIT} left out")
    return sorted((s for rows in by_hip.values() for s in rows), key=lambda s: (s.mag, s.hip, s.hyg_id))


def hip_index(stars: list[Star]) -> dict[int, int]:
    """Hipparcos number -> index of the star it stands for (its primary row)."""
    return {s.hip: i for i, s in enumerate(stars) if s.primary}


def very_red(stars: list[Star]) -> tuple[list[Star], list[Star]]:
    """The stars redder than CI_CARBON, reddest last: (carbon and S stars, the others)."""
    red = sorted((s for s in stars if s.ci > CI_CARBON), key=lambda s: s.ci)
    carbon = [s for s in red if s.spect[:1].upper() in "CNRS"]
    return carbon, [s for s in red if s.spect[:1].upper() not in "CNRS"]


def radial_rate(star: Star) -> float | None:
    """Radial velocity over distance, per Julian year; None when either is unknown."""
    if star.rv is None or star.dist is None:
        return None
    return star.rv * PC_PER_YEAR_PER_KMS / star.dist


def radial_shift_arcmin(star: Star, rate: float) -> float:
    """Largest shift of the star's direction over RAD_YEARS if its radial motion were
    ignored: with k = 1 + years*rate the tangential offset is atan(t / k) instead of atan(t)."""
    mu = math.hypot(star.pmra, star.pmdec) / 3.6e6 * math.pi / 180.0
    worst = 0.0
    for years in RAD_YEARS:
        k = 1.0 + years * rate
        t = years * mu
        worst = max(worst, abs(math.atan2(t, k) - math.atan(t)))
    return math.degrees(worst) * 60.0


def columns(stars: list[Star], report) -> dict:
    rad = []
    known = 0
    for i, s in enumerate(stars):
        rate = radial_rate(s)
        if rate is None:
            continue
        known += 1
        if radial_shift_arcmin(s, rate) >= RAD_ARCMIN:
            rad.append([i, float(f"{rate:.6g}")])
    report(f"stars: {len(stars)} stars (mag {stars[0].mag:.2f} to {stars[-1].mag:.2f})")
    ci = sorted(stars, key=lambda s: s.ci)
    report(f"stars.ci: B-V {ci[0].ci:.2f} to {ci[-1].ci:.2f}")
    carbon, supergiants = very_red(stars)
    if carbon or supergiants:
        rest = [f"HIP {s.hip} ({s.spect}, {s.ci:.2f})" for s in supergiants]
        report(f"stars.ci: {len(carbon) + len(supergiants)} stars are redder than B-V {CI_CARBON:.2f}: "
               f"{len(carbon)} carbon or S stars (spectral class C, N, R or S)"
               + (f" and the supergiants {', '.join(rest)}" if rest else "")
               + f"; their measured Hipparcos B-V is kept, up to {ci[-1].ci:.2f} (HIP {ci[-1].hip}, {ci[-1].spect})")
    report(f"stars.rad: {len(rad)} of the {known} stars with a known distance and radial "
           f"velocity move by {RAD_ARCMIN}' or more through their radial motion within "
           f"{RAD_YEARS[0]:+.0f}..{RAD_YEARS[1]:+.0f} years of J2000; the rest keep rate 0")
    return {
        "ra": [round(s.ra_deg, 3) for s in stars],
        "dec": [round(s.dec, 3) for s in stars],
        "pmra": [int(round(s.pmra)) for s in stars],
        "pmdec": [int(round(s.pmdec)) for s in stars],
        "mag": [round(s.mag, 2) for s in stars],
        "ci": [round(s.ci, 2) for s in stars],
        "rad": rad,
    }
