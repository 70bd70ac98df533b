"""Bible references: the commentary's old style and the program's own form."""
import unittest

from texts.refs import find_old_refs, parse_ref, roman


class OldStyleReferences(unittest.TestCase):
    def test_table(self):
        cases = [
            ("Gen. iii. 15", ["Genesis 3:15"]),
            ("Ps. xix. 1-4", ["Psalms 19:1-4"]),
            ("Rev. xii. 1", ["Revelation 12:1"]),
            ("Isa. ix. 6, 7", ["Isaiah 9:6-7"]),
            ("Ps. xix. 1, 3", ["Psalms 19:1", "Psalms 19:3"]),
            ("Luke ii. 11 and i. 32, 33", ["Luke 2:11", "Luke 1:32-33"]),
            ("Pss. xxvi. 8; lxiii. 3", ["Psalms 26:8", "Psalms 63:3"]),
            ("1 Thess. iv. 16", ["1 Thessalonians 4:16"]),
            ("Job xxxviii. 31, 32", ["Job 38:31-32"]),
            ("Is. liii. 2", ["Isaiah 53:2"]),
            ("Psalm cxlvii. 4", ["Psalms 147:4"]),
        ]
        for text, refs in cases:
            with self.subTest(text=text):
                self.assertEqual([r for _, _, rs in find_old_refs(text) for r in rs], refs)

    def test_positions_and_prose_without_references(self):
        text = "in Gen. iii. 15, and again (Rev. xii. 1)."
        self.assertEqual([(s, e) for s, e, _ in find_old_refs(text)], [(3, 15), (28, 39)])
        self.assertEqual(find_old_refs("In the year 1893 he wrote vol. ii. of it."), [])

    def test_roman(self):
        for s, n in [("i", 1), ("iv", 4), ("ix", 9), ("xix", 19), ("xlix", 49), ("cxlvii", 147)]:
            with self.subTest(s=s):
                self.assertEqual(roman(s), n)


class ProgramReferences(unittest.TestCase):
    def test_table(self):
        cases = [
            ("Psalm 19:1", (18, 19, 1, 1)),
            ("Psalms 19:1", (18, 19, 1, 1)),
            ("Isaiah 9:6-7", (22, 9, 6, 7)),
            ("Isaiah 9:6\u20137", (22, 9, 6, 7)),
            ("Acts 2:20 (compare Joel 2:31)", (43, 2, 20, 20)),
            ("2 Kings 25:8\u20139; Jeremiah 52:12\u201313", (11, 25, 8, 9)),
            ("Song of Solomon 2:13", (21, 2, 13, 13)),
            ("Jubilees 1:1", None),
            ("Genesis 1", None),
        ]
        for ref, want in cases:
            with self.subTest(ref=ref):
                self.assertEqual(parse_ref(ref), want)


if __name__ == "__main__":
    unittest.main()
