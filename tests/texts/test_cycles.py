"""The cycle catalogue against cycles known from the mean motions."""
import unittest

from texts.cycles import cycles_table, wrap180


class Cycles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.t = cycles_table()

    def test_shape(self):
        self.assertEqual(len(self.t["bodies"]), 9)
        self.assertEqual(len(self.t["pairs"]), 16)
        self.assertEqual(len(self.t["groups"]), 42)
        self.assertIsNone(self.t["pairs"]["Moon-Sun"]["conjunction_advance_deg"])

    def test_known_cycles(self):
        # (pair, slow orbits, fast orbits, meetings, years, tolerance in years)
        cases = [
            ("Sun-Venus", 8, 13, 5, 8.0, 0.01),            # the eight-year cycle of Venus
            ("Jupiter-Saturn", 2, 5, 3, 58.9, 0.1),         # the Great Inequality
            ("Moon-Sun", 19, 254, 235, 19.0, 0.01),         # Meton: 254 sidereal months
        ]
        for pair, q, p, n, years, tol in cases:
            with self.subTest(pair=pair):
                res = [r for r in self.t["pairs"][pair]["orbit_resonances"] if r["slow_orbits"] == q]
                self.assertEqual(len(res), 1)
                self.assertEqual((res[0]["fast_orbits"], res[0]["conjunctions"]), (p, n))
                self.assertAlmostEqual(res[0]["years"], years, delta=tol)

    def test_synodic_periods_in_days(self):
        for pair, days in [("Sun-Venus", 583.92), ("Jupiter-Saturn", 7253.4), ("Moon-Sun", 29.53)]:
            with self.subTest(pair=pair):
                self.assertAlmostEqual(self.t["pairs"][pair]["synodic_days"], days, delta=0.1)

    def test_group_returns_meet_their_tolerance(self):
        rates = {k: v["deg_per_day"] for k, v in self.t["bodies"].items()}
        for key, g in self.t["groups"].items():
            for tol, (years, worst) in g["place"].items():
                actual = max(abs(wrap180(rates[m] * years * 365.25)) for m in key.split("+"))
                # years are rounded to 0.001, about 0.4 day: Mercury moves 1.5 degrees in that time
                self.assertLessEqual(actual, float(tol) + 1.6, f"{key} {tol}")
                self.assertLessEqual(worst, float(tol))


if __name__ == "__main__":
    unittest.main()
