"""Rise and set from `caelora-sky eval` against PyEphem (Debian python3-ephem), AD 1000-3000.

Both sides are asked for the same event. The engine finds when the geometric geocentric altitude
of a body's centre reaches its standard altitude (Meeus ch. 15): -0.8333 deg for the Sun,
-0.5667 deg for the planets, +0.125 deg for the Moon. PyEphem is run without refraction
(pressure 0), for the centre, with its horizon at that altitude; for the Moon, whose PyEphem
altitude is topocentric, at 0.125 deg less the Moon's horizontal parallax at the event, so that
both describe the same geocentric altitude.

The two differ in their Delta T: ours is Stephenson, Morrison & Hohenkerk (2016), PyEphem's is
its own, and by AD 3000 they are 270 s apart, which moves the Moon by 150". The comparison is
therefore made twice: with PyEphem as it is, and with PyEphem moved onto our Delta T (asked
delta seconds later, at a longitude turned back by the Earth's rotation in those seconds, so
that it sees the body where we do under the same sky). The checks use the second; both largest
errors are printed.

What remains is the position models. Ours are mean positions of date without nutation or
aberration (tens of arcseconds), a truncated lunar theory, and the approximate Keplerian
elements of Standish for the planets, whose errors reach 0.05 deg (Mars) to 0.4 deg (Saturn).
A position error of e degrees shifts an event by e divided by the rate at which the altitude
changes, which is slow at high latitudes. So the Sun, the Moon, Mercury and Venus are held to
one minute everywhere, and Mars, Jupiter and Saturn to one minute plus what their position
error can explain at that crossing.
"""

import json
import math
import os
import subprocess
import unittest

import ephem

SKY = os.environ.get("CAELORA_SKY", "build/bin/caelora-sky")
DUBLIN_JD = 2415020.0  # PyEphem dates count days from noon of 31 December 1899
KM_PER_AU = 149597870.7
EARTH_RADIUS_KM = 6378.14
SIDEREAL_DEG_PER_SECOND = 360.98564736629 / 86400
WINDOW_DAYS = 2  # the engine's search window

MINUTE = 60.0
# Position error (degrees) each model may have here, AD 1000-3000, geocentric: Standish's
# elements against ERFA's eraPlan94, scaled up for a planet nearer the Earth than the Sun.
POSITION_BUDGET_DEG = {"Mars": 0.15, "Jupiter": 0.25, "Saturn": 0.45}
STANDARD_ALTITUDE_DEG = {"Sun": -0.8333, "Moon": 0.125}
PLANET_ALTITUDE_DEG = -0.5667

PLACES = [  # name, latitude (north), longitude (east)
    ("Jerusalem", 31.78, 35.23),
    ("Quito", -0.18, -78.47),
    ("Sydney", -33.87, 151.21),
    ("London", 51.5, -0.13),
    ("Reykjavik", 64.15, -21.94),
    ("Tromso", 69.65, 18.96),
    ("Longyearbyen", 78.22, 15.65),
    ("McMurdo", -77.85, 166.67),
]
# Instants in UT (Julian calendar before 1582, as PyEphem reads them), spread over 2000 years
# and the seasons: polar day and night at the high places.
INSTANTS = [
    "1000/3/15 06:00", "1234/6/21 12:00", "1500/9/10 18:00", "1776/12/21 00:00",
    "2024/3/20 12:00", "2024/6/21 00:00", "2024/12/21 12:00", "2300/1/5 03:00",
    "2600/8/1 15:00", "3000/11/11 09:00",
]
BODIES = ["Sun", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Moon"]


def evaluate(requests):
    lines = "".join(json.dumps(r) + "\n" for r in requests)
    out = subprocess.run([SKY, "eval"], input=lines, capture_output=True, text=True, check=True).stdout
    answers = [json.loads(line) for line in out.splitlines()]
    for r, a in zip(requests, answers):
        if "error" in a:
            raise AssertionError(f"{r} -> {a['error']}")
    return [a["result"] for a in answers]


def moon_parallax_deg(jd):
    m = ephem.Moon()
    m.compute(ephem.Date(jd - DUBLIN_JD))
    return math.degrees(math.asin(EARTH_RADIUS_KM / (m.earth_distance * KM_PER_AU)))


class PyEphemEvent:
    """PyEphem's next rise or set of a body after an instant, optionally on another Delta T."""

    def __init__(self, body, lat, lon, delta_seconds):
        self.body = getattr(ephem, body)()
        self.name = body
        self.lat, self.lon = lat, lon
        self.shift = delta_seconds / 86400

    def observer(self, horizon_deg):
        o = ephem.Observer()
        o.lat = str(self.lat)
        # Asked `shift` later, the Earth has turned further: turn the place back by as much.
        lon = self.lon - SIDEREAL_DEG_PER_SECOND * self.shift * 86400
        o.lon = str((lon + 180) % 360 - 180)
        o.elevation = 0
        o.pressure = 0
        o.horizon = str(horizon_deg)
        return o

    def find(self, kind, start_jd, horizon_deg):
        o = self.observer(horizon_deg)
        start = ephem.Date(start_jd + self.shift - DUBLIN_JD)
        search = o.next_rising if kind == "rise" else o.next_setting
        try:
            t = float(search(self.body, start=start, use_center=True))
        except ephem.CircumpolarError:
            return None
        jd = t + DUBLIN_JD - self.shift
        return jd if jd - start_jd <= WINDOW_DAYS else None

    def event(self, kind, start_jd, guess_jd):
        if self.name != "Moon":
            return self.find(kind, start_jd, STANDARD_ALTITUDE_DEG.get(self.name, PLANET_ALTITUDE_DEG))
        # The topocentric horizon that is 0.125 deg geocentric: the parallax at the event,
        # taken at a first estimate and then at PyEphem's own answer.
        jd = self.find(kind, start_jd, 0.125 - moon_parallax_deg(guess_jd))
        return jd and self.find(kind, start_jd, 0.125 - moon_parallax_deg(jd))

    def crossing_near(self, kind, jd, halfwidth_days):
        """PyEphem's own altitudes searched for the crossing within halfwidth of jd, or None.

        Its rising search decides from the declination at its first estimate that a body near
        the pole never crosses, and may give up on a crossing its altitudes show."""
        h0 = STANDARD_ALTITUDE_DEG.get(self.name, PLANET_ALTITUDE_DEG)
        lo, hi = jd - halfwidth_days, jd + halfwidth_days
        below_first = kind == "rise"
        if (self.altitude_deg(lo) < h0) != below_first or (self.altitude_deg(hi) < h0) == below_first:
            return None
        for _ in range(30):
            mid = (lo + hi) / 2
            if (self.altitude_deg(mid) < h0) == below_first:
                lo = mid
            else:
                hi = mid
        return (lo + hi) / 2

    def altitude_deg(self, jd):
        o = self.observer(0)
        o.date = ephem.Date(jd + self.shift - DUBLIN_JD)
        self.body.compute(o)
        alt = math.degrees(self.body.alt)
        return alt + moon_parallax_deg(jd) * math.cos(self.body.alt) if self.name == "Moon" else alt

    def rate_deg_per_second(self, jd):
        return abs(self.altitude_deg(jd + 30 / 86400) - self.altitude_deg(jd - 30 / 86400)) / 60


class RiseSetAgainstPyEphem(unittest.TestCase):
    def test_rise_and_set_agree(self):
        cases = [(p, t, b) for p in PLACES for t in INSTANTS for b in BODIES]
        starts = {t: float(ephem.Date(t)) + DUBLIN_JD for t in INSTANTS}
        engine = evaluate([{"fn": "riseSet", "args": {"body": b, "jdUT": starts[t], "lat": p[1], "lon": p[2]}}
                           for p, t, b in cases])
        ours_dt = evaluate([{"fn": "deltaT", "args": {"year": 2000 + (starts[t] - 2451545) / 365.25}}
                            for t in INSTANTS])
        delta = {t: ours_dt[i] - ephem.delta_t(ephem.Date(starts[t] - DUBLIN_JD)) for i, t in enumerate(INSTANTS)}

        largest = {}      # body -> (seconds, where), Delta T matched
        largest_raw = {}  # body -> seconds, PyEphem's own Delta T
        largest_mid = {}  # body -> seconds, Delta T matched, latitudes up to 60 deg
        faults = []
        for (place, lat, lon), t, body in cases:
            ours = engine.pop(0)
            matched = PyEphemEvent(body, lat, lon, delta[t])
            raw = PyEphemEvent(body, lat, lon, 0)
            for kind in ("rise", "set"):
                where = f"{body} {kind} after {t} UT at {place}"
                e = ours[kind]
                guess = e if e is not None else starts[t] + 0.5
                p = matched.event(kind, starts[t], guess)
                if e is not None and p is None:
                    p = matched.crossing_near(kind, e, 10 * MINUTE / 86400)
                if (e is None) != (p is None):
                    faults.append(f"{where}: engine {e}, PyEphem {p}")
                    continue
                if e is None:
                    continue
                err = abs(e - p) * 86400
                rate = matched.rate_deg_per_second(p)
                allowed = MINUTE + POSITION_BUDGET_DEG.get(body, 0) / max(rate, 1e-6)
                if err > allowed:
                    faults.append(f"{where}: {err:.1f} s apart (allowed {allowed:.0f} s)")
                if err > largest.get(body, (0, ""))[0]:
                    largest[body] = (err, f"{where}, altitude changing {rate * 60:.3f} deg/min")
                if abs(lat) <= 60:
                    largest_mid[body] = max(largest_mid.get(body, 0), err)
                r = raw.event(kind, starts[t], e)
                if r is not None:
                    largest_raw[body] = max(largest_raw.get(body, 0), abs(e - r) * 86400)

        print("\nLargest rise/set difference from PyEphem, AD 1000-3000: on our Delta T, up to 60 deg of"
              " latitude, [with PyEphem's own Delta T], and where the largest one is:")
        for body in BODIES:
            err, where = largest.get(body, (0, "no events"))
            print(f"  {body:8} {err:6.1f} s  {largest_mid.get(body, 0):5.1f} s  [{largest_raw.get(body, 0):6.1f} s]"
                  f"  {where}")
        self.assertEqual(faults, [])


if __name__ == "__main__":
    unittest.main()
