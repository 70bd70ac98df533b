"""The USFM reader on a small chapter of our own: headings, blocks, mid-verse breaks."""
import unittest

from texts.usfm import BREAK, parse_usfm

CHAPTER = "\n".join([
    r"\id PSA - test",
    r"\h Psalm",
    r"\c 3",
    r"\cl Psalm 3",
    r"\d A Psalm of David, when he fled.",
    r"\q1",
    r"\v 1 O \nd Lord\nd*, how my foes\f + \fr 3:1 \ft a note\f* have increased!",
    r"\q2 How many rise up against me!",
    r"\v 2 Many say of me,",
    r"\qr Selah",
    r"\s1 A Morning Prayer",
    r"\r (Psalm 4:1)",
    r"\p",
    r"\v 3 But You are a shield.",
    r"\s2 The Speaker",
    r"\q1 and the One who lifts my head.",
    r"\b",
    r"\d For the choirmaster.",
])


class UsfmChapter(unittest.TestCase):
    def setUp(self):
        self.book = parse_usfm(CHAPTER)
        self.ch = self.book.chapters[3]

    def test_verses(self):
        cases = [
            (1, f"O LORD, how my foes have increased!{BREAK}2How many rise up against me!"),
            (2, f"Many say of me,{BREAK}sSelah"),
            # the subscription after the last verse becomes a prose line of that verse
            (3, f"But You are a shield.{BREAK}1and the One who lifts my head.{BREAK}pFor the choirmaster."),
        ]
        for v, text in cases:
            with self.subTest(verse=v):
                self.assertEqual(self.ch.verses[v], text)

    def test_headings_stand_before_their_verse(self):
        self.assertEqual(self.ch.heads, {1: [["suphdg", "A Psalm of David, when he fled."]],
                                         3: [["hdg", "A Morning Prayer"]]})

    def test_lead_names_the_block_a_verse_opens(self):
        self.assertEqual(self.ch.lead, {1: "1", 3: "p"})

    def test_heading_inside_a_verse_is_reported_with_its_line(self):
        self.assertEqual([(i.line, i.message) for i in self.book.issues],
                         [(16, "heading inside verse 3 left out: The Speaker")])

    def test_problems_come_back_by_value(self):
        book = parse_usfm("\\id X\n\\v 1 too early\n\\c 1\n\\zz odd\nloose text\n")
        self.assertEqual([(i.line, i.message) for i in book.issues],
                         [(2, "\\v before the first chapter"), (4, "unknown marker \\zz"),
                          (5, "text outside a marker")])


if __name__ == "__main__":
    unittest.main()
