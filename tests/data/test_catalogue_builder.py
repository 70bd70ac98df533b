"""The catalogue builder's parsers on small fixtures of our own.

Run by ctest (catalogue_builder) with tools/catalogue on PYTHONPATH.
"""
import json
import os
import re
import tempfile
import unittest
from pathlib import Path

import build
import figures
import geonames
import hyg
import names
import targets

HYG_HEADER = ("id,hip,hd,hr,gl,bf,proper,ra,dec,dist,pmra,pmdec,rv,mag,absmag,spect,ci,"
              "x,y,z,vx,vy,vz,rarad,decrad,pmrarad,pmdecrad,bayer,flam,con,comp,comp_primary,"
              "base,lum,var,var_min,var_max")


def hyg_row(id, hip, ra, dec, mag, *, proper="", dist="", pmra="0", pmdec="0", rv="0",
            ci="0.5", spect="G2V"):
    cols = dict(id=id, hip=hip, hd="", hr="", gl="", bf="", proper=proper, ra=ra, dec=dec,
                dist=dist, pmra=pmra, pmdec=pmdec, rv=rv, mag=mag, absmag="", spect=spect,
                ci=ci)
    return ",".join(str(cols.get(h, "")) for h in HYG_HEADER.split(","))


class Lines(list):
    """A report that keeps its lines."""

    def __call__(self, line):
        self.append(line)


def write(folder, name, text):
    path = Path(folder) / name
    path.write_text(text, encoding="utf-8")
    return path


class HygTest(unittest.TestCase):
    # HIP 32349 Sirius; 118084 a second row of HIP 7751 (as in HYG v3.0); a row without HIP;
    # one fainter than the limit; one at ra 23.99999 h, which rounds to 360 degrees.
    ROWS = [
        hyg_row(118084, "7751.0", "1.663003", "-56.19462", "5.8", proper="p Eridani"),
        hyg_row(32263, "32349.0", "6.752481", "-16.716116", "-1.44", proper="Sirius",
                dist="2.6371", pmra="-546.01", pmdec="-1223.08", rv="-7.6", ci="0.009"),
        hyg_row(7736, "7751.0", "1.663169", "-56.1964", "5.76", dist="7.8223"),
        hyg_row(119000, "", "3.0", "10.0", "4.0"),
        hyg_row(500, "500.0", "0.1", "1.0", "6.7"),
        hyg_row(501, "501.0", "23.99999", "1.0", "6.1", ci="", spect="K3III"),
        hyg_row(502, "502.0", "12.0", "1.0", "6.1", dist="", rv="30"),
    ]

    def read(self, header=HYG_HEADER):
        with tempfile.TemporaryDirectory() as d:
            path = write(d, "hyg.csv", "\n".join([header] + self.ROWS) + "\n")
            report = Lines()
            return hyg.read_stars(path, report), report

    def test_rows_kept_ordered_and_converted(self):
        stars, report = self.read()
        self.assertEqual([s.hip for s in stars], [32349, 7751, 7751, 501, 502])
        sirius = stars[0]
        self.assertAlmostEqual(sirius.ra_deg, 101.287, places=3)   # 6.752481 h * 15
        self.assertEqual(stars[3].ra_deg, 0.0)                     # 359.99985 -> 360.000 -> 0
        self.assertIsNone(stars[4].dist)                           # empty distance: unknown
        self.assertIsNone(stars[1].rv)                             # rv 0: unknown
        self.assertEqual(sirius.rv, -7.6)
        self.assertTrue(any("without a Hipparcos number" in l for l in report))

    def test_a_repeated_hip_keeps_both_rows_and_stands_for_the_hipparcos_row(self):
        stars, report = self.read()
        p_eri = [(s.hyg_id, s.primary) for s in stars if s.hip == 7751]
        self.assertEqual(p_eri, [(7736, True), (118084, False)])   # mag 5.76, then 5.80
        self.assertEqual(hyg.hip_index(stars)[7751], 1)
        self.assertEqual(len(hyg.hip_index(stars)), 4)
        self.assertTrue(any("HIP 7751 heads 2 rows, all kept" in l and "'p Eridani'" in l for l in report))
        # Names and the figures' Hipparcos numbers go to the Hipparcos row only.
        stel = {7751: [("Sharedname", [6])]}
        _, every = names.build(stars, stel, {}, Lines())
        self.assertEqual(every, {"0": "Sirius", "1": "Sharedname"})
        self.assertEqual(names.lexicon(stars, stel, every)["sharedname"], 1)
        self.assertEqual(names.lexicon(stars, stel, every)["p eridani"], 2)   # its own HYG name

    def test_missing_colour_comes_from_the_spectral_class(self):
        stars, report = self.read()
        self.assertEqual(next(s.ci for s in stars if s.hip == 501), 1.15)
        self.assertEqual(hyg.ci_for_class(""), hyg.CI_DEFAULT)
        self.assertTrue(any("HIP 501 has no B-V" in l for l in report))

    def test_quoted_header_is_accepted(self):
        quoted = ",".join(f'"{h}"' for h in HYG_HEADER.split(","))
        stars, _ = self.read(header=quoted)
        self.assertEqual(len(stars), 5)

    def test_columns_and_radial_rates(self):
        near = hyg.Star(1, 1, 0.0, 0.0, 3000.0, 0.0, 1.0, 0.5, 5.0, -100.0, "")   # fast, nearby
        far = hyg.Star(2, 2, 10.0, 0.0, 5.0, 0.0, 2.0, 0.5, 400.0, 20.0, "")      # slow, far
        unknown = hyg.Star(3, 3, 20.0, 0.0, 500.0, 0.0, 3.0, 0.5, None, 50.0, "")
        cols = hyg.columns([near, far, unknown], Lines())
        self.assertEqual(len(cols["rad"]), 1)
        index, rate = cols["rad"][0]
        self.assertEqual(index, 0)
        # -100 km/s at 5 pc: -100 * 1.0227e-6 pc/yr / 5 pc.
        self.assertAlmostEqual(rate, -2.0454e-5, delta=1e-9)
        self.assertEqual(cols["pmra"], [3000, 5, 500])
        for key in ("ra", "dec", "pmra", "pmdec", "mag", "ci"):
            self.assertEqual(len(cols[key]), 3, key)


class Star:
    def __init__(self, hip, mag, proper=""):
        self.hip, self.mag, self.proper, self.primary = hip, mag, proper, True


class NamesTest(unittest.TestCase):
    # Stellarium entries as (name, references); 6 and 12 are the IAU's lists.
    STARS = [Star(10, -1.0, "Sirius"), Star(20, 1.0, "Alnath"), Star(30, 2.5, "Cih"),
             Star(40, 3.7), Star(50, 4.6), Star(60, 5.0, "82 G. Eri"), Star(70, 5.5, "Kuma"),
             Star(80, 3.5, "82 G. Eri"), Star(90, 3.2)]
    STELLARIUM = {10: [("Sirius", [1, 6, 12])],
                  20: [("Alnath", [2, 11]), ("Elnath", [1, 2, 6, 12])],  # the IAU's need not be first
                  30: [("Navi", [11])],                                  # no IAU name: traditional
                  40: [("Rana", [3, 10, 11])],                           # IAU by HYG's list
                  50: [("Al Naymat I", [11]), ("Heka", [11])],           # no IAU name, faint: none
                  70: [("Kuma", [2])],
                  90: [("Elnath", [6])]}                                 # a name held already
    HYG_IAU = {40: "Rana", 50: "Something else"}

    def test_iau_names_with_traditional_names_for_bright_stars_only(self):
        report = Lines()
        drawn, every = names.build(self.STARS, self.STELLARIUM, self.HYG_IAU, report)
        self.assertEqual(every, {"0": "Sirius", "1": "Elnath", "2": "Cih", "3": "Rana"})
        self.assertEqual(drawn, every)
        self.assertTrue(any("'Elnath' of HIP 90" in l for l in report))
        self.assertTrue(any("keep their traditional name: Cih (HIP 30" in l for l in report))
        self.assertTrue(any("1 of them confirmed by HYG" in l for l in report))

    def test_hyg_list_of_iau_names(self):
        text = ("|IAU Name|HR ID  |HD ID|HIP ID|Visual magnitude\n|--------|-------|-------|--------|--\n"
                "Rana|HR 1136|HD 23249|HIP 17378|3.52\nFelixvarela|||HIP 2247|9.62\nNoHip||HD 1||8\n")
        self.assertEqual(names.read_hyg_iau_names(text), {17378: "Rana", 2247: "Felixvarela"})

    def test_lexicon_for_the_texts_keeps_alternate_names(self):
        _, every = names.build(self.STARS, self.STELLARIUM, self.HYG_IAU, Lines())
        lex = names.lexicon(self.STARS, self.STELLARIUM, every)
        self.assertEqual(lex["elnath"], 1)
        self.assertEqual(lex["alnath"], 1)
        self.assertEqual(lex["navi"], 2)
        self.assertEqual(lex["heka"], 4)        # an alternate name still finds its star
        self.assertEqual(lex["kuma"], 6)
        self.assertNotIn("82 g. eri", lex)

    def test_never_linked_words_match_the_programs_linker(self):
        # The program's linker skips the same words; its list is read from its source.
        source = (Path(__file__).resolve().parents[2] / "data" / "star_lexicon.cpp").read_text(encoding="utf-8")
        listed = re.search(r"NEVER_LINKED\[\]\s*=\s*\{([^}]*)\}", source)
        self.assertIsNotNone(listed, "NEVER_LINKED not found in data/star_lexicon.cpp")
        self.assertEqual(tuple(re.findall(r'"([^"]+)"', listed.group(1))), names.NEVER_LINKED)


class TargetsTest(unittest.TestCase):
    def test_every_difference_is_reported_with_its_cause(self):
        doc = {"stars": {"mag": [-1.0, 2.0, 6.5]}, "names": {"0": "Sirius"}}
        counts = (targets.Count("stars", 3, lambda d: len(d["stars"]["mag"])),
                  targets.Count("stars.mag", (-1.0, 6.6), lambda d: (min(d["stars"]["mag"]), max(d["stars"]["mag"])),
                                "cut at {cut}"),
                  targets.Count("names", 2, lambda d: len(d["names"]), "{why}"),
                  targets.Count("others", 39, lambda d: len(d["others"])))
        report = Lines()
        targets.compare(doc, {"cut": "6.5", "why": "one IAU name"}, report, counts)
        self.assertEqual(report, [
            "stars: 3, as documented",
            "stars.mag: -1.00 to 6.50 against -1.00 to 6.60 documented: cut at 6.5",
            "names: 1 against 2 documented (short by 1): one IAU name",
            "others: not built (documented 39)",
            "counts: 3 of 4 differ from the documented ones",
        ])


class FiguresTest(unittest.TestCase):
    def culture(self):
        # Every code the story needs, with one line each; Ser has two halves, CMa a star
        # outside the catalogue, and two constellations stay as "others".
        hip = iter(range(1000, 2000))
        cons = {}
        for f in figures.STORY:
            for code in f.codes:
                cons[code] = {"name": code, "lines": [[next(hip), next(hip)]]}
        cons["Ser"]["lines"] = [[1, 2, 3], [4, 5]]
        cons["CMa"]["lines"] = [[6, 99999, 7, 8]]
        cons["Lyn"] = {"name": "Lynx", "lines": [[9, 10]]}
        cons["Ant"] = {"name": "Antlia", "lines": [[11, 12, 11]]}
        return cons

    def test_story_order_argo_serpens_and_drops(self):
        cons = self.culture()
        hips = [h for c in cons.values() for line in c["lines"] for h in line if h != 99999]
        index = {h: i for i, h in enumerate(sorted(set(hips)))}
        report = Lines()
        figs, others, signs = figures.build(cons, index, report)
        self.assertEqual(len(figs), 47)
        self.assertEqual(signs[0], "Virgo")
        self.assertEqual(signs[-1], "Leo")
        self.assertEqual([f["name"] for f in figs[:4]], ["Virgo", "Coma", "Centaurus", "Bootes"])
        self.assertEqual(sum(f["role"] == "sign" for f in figs), 12)
        argo = next(f for f in figs if f["name"] == "Argo")
        self.assertEqual(argo["codes"], ["Car", "Pup", "Vel"])
        self.assertEqual(len(argo["segs"]), 3)
        serpens = next(f for f in figs if f["name"] == "Serpens")
        self.assertEqual(serpens["segs"], [[index[1], index[2]], [index[2], index[3]], [index[4], index[5]]])
        cma = next(f for f in figs if f["name"] == "Canis Major")
        self.assertEqual(cma["segs"], [[index[7], index[8]]])
        self.assertEqual(sum("HIP 99999 not in the catalogue" in l for l in report), 2)
        self.assertEqual([o["name"] for o in others], ["Antlia", "Lynx"])
        for rec in figs + others:
            self.assertEqual(rec["idx"], sorted({i for s in rec["segs"] for i in s}), rec["name"])

    def test_missing_story_constellation_is_an_error(self):
        cons = self.culture()
        del cons["Vel"]
        with self.assertRaisesRegex(ValueError, "Argo: constellation Vel"):
            figures.build(cons, {}, Lines())


class GeonamesTest(unittest.TestCase):
    def town(self, gid, name, cc, a1, pop, tz, lat="51.50853", lon="-0.12574"):
        f = [""] * 19
        f[0], f[1], f[4], f[5], f[8], f[10], f[14], f[17] = str(gid), name, lat, lon, cc, a1, str(pop), tz
        return "\t".join(f)

    def test_divisions_sorting_and_indices(self):
        towns = geonames.read_towns("\n".join([
            self.town(3, "Hà Nội", "VN", "01", 8000000, "Asia/Bangkok", "21.0245", "105.84117"),
            self.town(1, "London", "GB", "ENG", 8961989, "Europe/London"),
            self.town(4, "Menongue", "AO", "04", 32203, "Africa/Luanda"),
            self.town(2, "Singapore", "SG", "", 5638700, "Asia/Singapore"),
            self.town(5, "Twin B", "GB", "ENG", 20000, "Europe/London"),
            self.town(6, "Twin A", "GB", "ENG", 20000, "Europe/London"),
        ]) + "\n")
        admin_json = geonames.read_admin_json(json.dumps([
            {"code": "GB.ENG", "name": "England"}, {"code": "VN.01", "name": "Hanoi"}]))
        admin_txt = geonames.read_admin_txt("VN.01\tHải Dương Province\tx\t1\nAO.04\tCuando Cobango\tx\t2\n")
        countries = geonames.read_countries(
            "#ISO\tISO3\tISO-Numeric\tfips\tCountry\n"
            "GB\tGBR\t826\tUK\tUnited Kingdom\t\nVN\tVNM\t704\tVM\tVietnam\t\n"
            "SG\tSGP\t702\tSN\tSingapore\t\nAO\tAGO\t024\tAO\tAngola \t\n")
        report = Lines()
        cities = geonames.build_cities(towns, admin_json, admin_txt, countries, report)
        rows = cities["rows"]
        self.assertEqual([r[0] for r in rows], ["London", "Hà Nội", "Singapore", "Menongue", "Twin B", "Twin A"])
        london = rows[0]
        self.assertEqual(cities["countries"][london[1]], "United Kingdom")
        self.assertEqual(cities["admins"][london[2]], "England")
        self.assertEqual((london[3], london[4]), (51.51, -0.13))
        self.assertEqual(cities["zones"][london[5]], "Europe/London")
        self.assertEqual(cities["admins"][rows[1][2]], "Hanoi")            # the JSON table wins
        self.assertEqual(cities["admins"][rows[3][2]], "Cuando Cobango")   # older table as fallback
        self.assertEqual(cities["countries"][rows[3][1]], "Angola")        # names trimmed
        self.assertEqual(rows[2][2], -1)                                   # no division
        self.assertEqual(cities["zones"], sorted(cities["zones"]))
        self.assertTrue(any("SG (no division code): 1" in l for l in report))

    def test_bad_rows_are_errors(self):
        with self.assertRaisesRegex(ValueError, "cities15000.txt:1: 3 fields"):
            geonames.read_towns("a\tb\tc\n")
        towns = geonames.read_towns(self.town(1, "X", "ZZ", "", 1, "UTC") + "\n")
        with self.assertRaisesRegex(ValueError, "unknown country 'ZZ'"):
            geonames.build_cities(towns, {}, {}, {}, Lines())


class DocumentTest(unittest.TestCase):
    def test_stamp_is_added_to_the_body(self):
        body = build.dumps({"stars": {"ra": [1.5]}, "names": {"0": "Sirius"}})
        doc = json.loads(build.finish(body, {"version": "0.1.0", "date": "13 Nov 2026", "commit": ""}))
        self.assertEqual(doc["build"]["version"], "0.1.0")
        self.assertEqual(doc["names"], {"0": "Sirius"})
        with self.assertRaises(ValueError):
            build.finish("[1]", {})

    def test_stamp_date_and_commit(self):
        os.environ["SOURCE_DATE_EPOCH"] = "1794528000"  # 13 Nov 2026, 00:00 UTC
        try:
            with tempfile.TemporaryDirectory() as d:
                s = build.stamp("0.1.0", Path(d))       # not a git tree: no commit
        finally:
            del os.environ["SOURCE_DATE_EPOCH"]
        self.assertEqual(s, {"version": "0.1.0", "date": "13 Nov 2026", "commit": ""})

    def test_missing_sources_are_named(self):
        with tempfile.TemporaryDirectory() as d:
            with self.assertRaisesRegex(FileNotFoundError, "missing source file .*hygdata"):
                build.build_body(Path(d), Path(d), build.Report())

    def test_dumps_is_compact_and_keeps_unicode(self):
        self.assertEqual(build.dumps({"a": [1, 2.5], "n": "Hà Nội"}), '{"a":[1,2.5],"n":"Hà Nội"}')
        with self.assertRaises(ValueError):
            build.dumps({"x": float("nan")})


if __name__ == "__main__":
    unittest.main()
