"""cycles: arithmetic on the mean motions of the Sun, Moon and planets over 6,000 years.

Method (all from the mean motions below, degrees a day in the fixed J2000 ecliptic):
- Orbit resonances of a pair: for q = 1, 2, ... whole orbits of the slower body, p is the
  nearest whole number of orbits of the faster one; an entry is kept when its mismatch
  (p periods of the fast body minus q of the slow, as degrees of the slow body's motion)
  is smaller than that of every shorter q. The meetings in that time are p - q.
- Conjunction returns of a pair: the N-th conjunction lies N times the conjunction advance
  (the slow body's motion over one synodic period) from the first; an entry is kept when
  it falls closer to the first than every earlier N. The tropical residual adds general
  precession of 1.3969 degrees a century, as seen against the moving equinox.
- Group returns: "place" is the first time every member is back within the tolerance of its
  own place; "shape" the first time the arrangement repeats turned by a common angle (each
  member measured from the slowest one). Times are sampled at whole periods of the fastest
  member (for "shape", at whole synodic periods of the member that moves fastest against the
  slowest), so that member's own residual is zero; a return that needs that member slightly
  off its place may be found later than it could be.
Years are Julian years of 365.25 days. The real planets stray from these averages.
"""
from itertools import combinations

# Present mean motions in degrees a day: Sun (the Earth's orbit seen from the Earth),
# the five planets, the Moon, the lunar node (regressing) and the lunar perigee.
RATES = {
    "Sun": 0.9856091131143052, "Mercury": 4.092338799063655, "Venus": 1.6021304770978781,
    "Mars": 0.5240328351512662, "Jupiter": 0.08309118890075291, "Saturn": 0.033459652136892545,
    "Moon": 13.176358229880302, "Node": -0.05299200954502244, "Perigee": 0.11136527969522397,
}
PLANETS = ["Sun", "Mercury", "Venus", "Mars", "Jupiter", "Saturn"]
HORIZON_YEARS = 6000
YEAR_DAYS = 365.25
PRECESSION_DEG_PER_CENTURY = 1.3969
TOLERANCES = [60, 30, 20, 10, 5, 3, 2, 1]


def wrap180(a: float) -> float:
    return (a + 180.0) % 360.0 - 180.0


def _period(body):
    return 360.0 / abs(RATES[body])


def _years(days):
    return round(days / YEAR_DAYS, 3)


def _pair(a, b):
    fast, slow = (a, b) if abs(RATES[a]) > abs(RATES[b]) else (b, a)
    rf, rs = RATES[fast], RATES[slow]
    synodic = 360.0 / abs(rf - rs)
    advance = (rs * synodic) % 360.0
    resonances, best = [], float("inf")
    q = 1
    while q * _period(slow) / YEAR_DAYS <= HORIZON_YEARS:
        p = round(q * _period(slow) / _period(fast))
        mismatch = p * _period(fast) - q * _period(slow)
        deg = mismatch * rs
        if p > q and abs(deg) < best:
            best = abs(deg)
            resonances.append({"fast_orbits": p, "slow_orbits": q, "conjunctions": p - q,
                               "years": _years(q * _period(slow)), "mismatch_days": round(mismatch, 3),
                               "mismatch_deg_of_slow": round(deg, 3)})
        q += 1
    returns, best = [], float("inf")
    n = 1
    while n * synodic / YEAR_DAYS <= HORIZON_YEARS:
        res = wrap180(n * advance)
        if abs(res) < best:
            best = abs(res)
            years = n * synodic / YEAR_DAYS
            returns.append({"N": n, "years": round(years, 3), "residual_deg": round(res, 3),
                            "tropical_residual_deg": round(wrap180(res + PRECESSION_DEG_PER_CENTURY * years / 100), 3)})
        n += 1
    return {"synodic_days": round(synodic, 4), "synodic_years": round(synodic / YEAR_DAYS, 5),
            "conjunction_advance_deg": None if "Moon" in (a, b) else round(advance, 3),
            "orbit_resonances": resonances, "conjunction_returns": returns}


def _first_returns(rates, step_days):
    """{tolerance: [years, largest residual]} of the first sampled time each tolerance is met."""
    found = {}
    k = 1
    limit = HORIZON_YEARS * YEAR_DAYS
    while k * step_days <= limit and len(found) < len(TOLERANCES):
        t = k * step_days
        worst = max(abs(wrap180(r * t)) for r in rates)
        for tol in TOLERANCES:
            if tol not in found and worst <= tol:
                found[tol] = [_years(t), round(worst, 3)]
        k += 1
    return {str(tol): found[tol] for tol in TOLERANCES if tol in found}


def _group(members):
    rates = [RATES[m] for m in members]
    fastest = max(rates, key=abs)
    place = _first_returns([r for r in rates if r != fastest], 360.0 / abs(fastest))
    ref = min(rates, key=abs)
    rel = [r - ref for r in rates if r != ref]
    fastest_rel = max(rel, key=abs)
    shape = _first_returns([r for r in rel if r != fastest_rel], 360.0 / abs(fastest_rel))
    return {"size": len(members), "place": place, "shape": shape}


def cycles_table() -> dict:
    bodies = {name: {"deg_per_day": rate, "period_days": round(_period(name), 4),
                     "period_years": round(_period(name) / YEAR_DAYS, 5)} for name, rate in RATES.items()}
    pairs = {"-".join(sorted(pair)): _pair(*pair) for pair in combinations(PLANETS, 2)}
    pairs["Moon-Sun"] = _pair("Moon", "Sun")
    groups = {}
    for size in range(3, len(PLANETS) + 1):
        for members in combinations(PLANETS, size):
            groups["+".join(members)] = _group(members)
    return {
        "label": "Exploratory arithmetic on average motions: whole orbits that nearly match, "
                 "conjunctions that return near their start, and groups of bodies that come back "
                 "near their places or their shape. A picture of the numbers, not a claim about meaning.",
        "frame": "Mean motions in the fixed J2000 ecliptic; for the tropical zodiac, general "
                 "precession of 1.3969° a century is added.",
        "horizon_years": HORIZON_YEARS,
        "bodies": bodies,
        "pairs": dict(sorted(pairs.items())),
        "groups": groups,
    }
