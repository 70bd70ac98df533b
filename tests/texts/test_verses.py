"""Counting the commentary's verses per section, and telling quotations from citations."""
import unittest

from texts.verses import _pick, section_refs


class SectionRefs(unittest.TestCase):
    def test_quoted_or_cited(self):
        cases = [
            ("inline quotation after the reference", [["p", "In Gen. iii. 15, spoken:\u2014\u201cI will put enmity.\u201d", "28"]],
             "Genesis 3:15", True),
            ("verse lines after a paragraph ending with it", [["p", "(1.) Jer. xxiii. 5, 6\u2014", "32"], ["v", "\u201cBehold", "32"]],
             "Jeremiah 23:5-6", True),
            ("quotation closed by the reference", [["p", "\u201cBehold your GOD.\u201d (Isa. xl. 9.)", "33"]],
             "Isaiah 40:9", True),
            ("a citation in passing", [["p", "as in Ps. lxxii. 8, or who shall rule.", "33"]],
             "Psalms 72:8", False),
            ("a paragraph ending with it but no verse lines next", [["p", "see Isa. iv. 2.", "33"], ["p", "Next.", "33"]],
             "Isaiah 4:2", False),
        ]
        for name, items, ref, quoted in cases:
            with self.subTest(name):
                found = section_refs(items, {})
                self.assertIn(ref, found)
                self.assertEqual(found[ref][1], quoted)

    def test_mentions_pages_and_footnotes(self):
        items = [["p", "Gen. iii. 15 first.", "28"], ["p", "Again Gen. iii. 15 and Hag. ii. 7.", "29"]]
        found = section_refs(items, {"3": "Compare Gen. iii. 15."})
        self.assertEqual(found["Genesis 3:15"][:3], [3, False, "28"])
        self.assertEqual(found["Haggai 2:7"][:3], [1, False, "29"])


class TopPicks(unittest.TestCase):
    def test_every_figure_first_then_the_best_and_no_repeats(self):
        def cand(score, sec, order, ref):
            return (score, sec, order, {"ref": ref}, score, False)
        picks = _pick([cand(5, 0, 0, "A"), cand(4, 0, 1, "B"), cand(3, 0, 2, "C"), cand(3, 0, 3, "D"),
                       cand(2, 0, 4, "E"), cand(2, 0, 5, "F"), cand(1, 1, 0, "G"), cand(1, 2, 0, "A")])
        self.assertEqual([p["ref"] for p in picks], ["A", "B", "C", "D", "E", "G"])
        self.assertEqual(picks[0]["how"], "cited 5x")


if __name__ == "__main__":
    unittest.main()
