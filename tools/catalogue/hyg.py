"""Star columns from the HYG database (v3.x CSV layout, Hipparcos rows only).

HYG (D. Nash, astronexus) gives ra in hours, dist in parsecs with 100000 or empty for a
missing parallax, and rv in km/s with 0 for unknown. Only rows with a Hipparcos number are
kept, one per number, brightest first.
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
    """Hipparcos rows of magnitude <= MAG_LIMIT, one per Hipparcos number, brightest first."""
    by_hip: dict[int, Star] = {}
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
                        row.get("proper", "").strip())
            old = by_hip.get(hip)
            if old is None:
                by_hip[hip] = star
                continue
            # HYG numbers the Hipparcos rows first; a later row with the same number is a
            # component added from another catalogue (HIP 7751, p Eri, in v3.0).
            keep, drop = (old, star) if old.hyg_id < star.hyg_id else (star, old)
            by_hip[hip] = keep
            report(f"stars: HIP {hip} appears twice; kept HYG id {keep.hyg_id} "
                   f"(mag {keep.mag:.2f}), dropped HYG id {drop.hyg_id} (mag {drop.mag:.2f}"
                   + (f", named {drop.proper!r}" if drop.proper else "") + ")")
    report(f"stars: {no_hip} rows without a Hipparcos number left out")
    if faint:
        report(f"stars: {faint} rows fainter than magnitude {MAG_LIMIT} left out")
    return sorted(by_hip.values(), key=lambda s: (s.mag, s.hip))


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
