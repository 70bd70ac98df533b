"""KJV rows, packing, the BSB errata and verse look-ups, on small trees of our own."""
import base64
import gzip
import json
import unittest

from texts.bible import ERRATA, Bibles, _mend, flatten, pack
from texts.kjv import parse_kjv_tsv
from texts.usfm import BREAK


def tiny_bibles():
    """Genesis 1-10 and the start of Matthew 17; verse 21 omitted by the Berean text."""
    kjv = [[[f"kjv {c}:{v}" for v in range(1, 41)] for c in range(1, 11)]] + [[]] * 38 \
        + [[[]] * 16 + [[f"kjv 17:{v}" for v in range(1, 28)]]]
    bsb = json.loads(json.dumps(kjv).replace("kjv", "bsb"))
    bsb[39][16][20] = ""
    bsb[0][0][0] = f"line one{BREAK}1line two"
    return Bibles(kjv=kjv, bsb=bsb)


class KjvRows(unittest.TestCase):
    def test_rows_and_problems(self):
        text = ("book\tbook_no\tchapter\tverse\ttext\n"
                "Gen\t1\t1\t1\tIn the beginning\n"
                "Gen\t1\t1\t2\t\u00b6 And the earth\n"
                "Gen\t1\tx\t3\tbad\n"
                "Gen\t1\t1\t2\tagain\n")
        verses, issues = parse_kjv_tsv(text)
        self.assertEqual(verses[(1, 1, 1)], "In the beginning")
        self.assertEqual(verses[(1, 1, 2)], "again")
        self.assertEqual([(i.line, i.message) for i in issues], [(4, "malformed row"), (5, "verse twice")])
        self.assertEqual(parse_kjv_tsv("no header\n")[1][0].message, "missing header")

    def test_paragraph_sign_is_dropped(self):
        verses, _ = parse_kjv_tsv("book\tbook_no\tchapter\tverse\ttext\nGen\t1\t1\t6\t\u00b6 And God said\n")
        self.assertEqual(verses[(1, 1, 6)], "And God said")


class Packing(unittest.TestCase):
    def test_round_trip_and_same_bytes_every_time(self):
        tree = [[["In the beginning", "\u201cLight\u201d"]]]
        packed = pack(tree)
        self.assertEqual(packed, pack(tree))
        raw = gzip.decompress(base64.b64decode(packed))
        self.assertEqual(json.loads(raw), tree)
        self.assertEqual(base64.b64decode(packed)[4:8], b"\0\0\0\0")  # mtime 0


class Errata(unittest.TestCase):
    def test_both_defects_mended_and_a_clean_text_left_alone(self):
        bib = tiny_bibles()
        bib.bsb[0][1][3] = "when they were created, in the day that the LORD God made them." + BREAK + "pGod made them."
        bib.bsb[0][9][24] = "One was named Peleg, because in his days the earth was"
        _mend(bib)
        self.assertEqual(bib.bsb[0][1][3], "when they were created, in the day that the LORD God made them.")
        self.assertTrue(bib.bsb[0][9][24].endswith("the earth was divided, and his brother was named Joktan."))
        _mend(bib)
        self.assertEqual(len(ERRATA), 2)
        self.assertEqual(sum("expected defect not found" in n for n in bib.notes), 2)


class Passages(unittest.TestCase):
    def test_table(self):
        bib = tiny_bibles()
        cases = [
            ("Genesis 1:1", "kjv", "kjv 1:1"),
            ("Genesis 1:1", "bsb", "line one line two"),
            ("Genesis 3:2-3", "kjv", "kjv 3:2 kjv 3:3"),
            ("Matthew 17:20-21", "bsb", "bsb 17:20"),   # the omitted verse is skipped
            ("Matthew 17:21", "bsb", None),
            ("Genesis 1:41", "kjv", None),
            ("Genesis 11:1", "kjv", None),
            ("Nowhere 1:1", "kjv", None),
        ]
        for ref, trans, want in cases:
            with self.subTest(ref=ref, trans=trans):
                self.assertEqual(bib.passage(ref, trans), want)
        self.assertIsNone(bib.record("Matthew 17:21"))
        self.assertEqual(flatten(f"a{BREAK}2b{BREAK}sSelah"), "a b Selah")


if __name__ == "__main__":
    unittest.main()
