"""Reading the commentary's section headings into figure names and glosses."""
import unittest

from texts.chapters import parse_decan_head, plate_gloss
from texts.starnames import names_in_section


class DecanHeadings(unittest.TestCase):
    def test_table(self):
        cases = [
            ("1. COMA (The Woman and Child).", (["Coma"], "The Woman and Child")),
            ("3. BO\u00d6TES (The Coming One).", (["Bo\u00f6tes"], "The Coming One")),
            ("2. LUPUS or VICTIMA (The Victim).", (["Lupus"], "The Victim")),
            ("1 and 2. SERPENS and OPHIUCHUS.", (["Serpens", "Ophiuchus"], "")),
            ("1. THE BAND.", (["The Band"], "")),
            ("3. PERSEUS (\u201cThe Breaker.\u201d)", (["Perseus"], "The Breaker")),
            ("1. LEPUS (the Hare), THE ENEMY.", (["Lepus"], "The Hare")),
            ("2. CANIS MAJOR (The Dog), or SIRIUS (The Prince).", (["Canis Major"], "The Dog")),
            ("Summary.", None),
        ]
        for head, want in cases:
            with self.subTest(head=head):
                self.assertEqual(parse_decan_head(head), want)

    def test_plate_caption(self):
        caps = ["Plate 10: SERPENS (the Serpent) and OPHIUCHUS (the Serpent Holder)"]
        self.assertEqual(plate_gloss(caps, "Ophiuchus"), "The Serpent Holder")
        self.assertEqual(plate_gloss(caps, "Hercules"), "")


class StarNames(unittest.TestCase):
    def test_name_meaning_language_letter_page(self):
        items = [
            ["p", "*Sub*", ""],
            ["p", "The name is *Bethulah*, which means *a virgin*. Another name is *Sunbul*, Arabic, *an ear of corn*.", "30"],
            ["p", "The star \u03b2 is called *Zavijaveh*, which means *the gloriously beautiful*. \u27e6pg 33\u27e7 It is "
                  "called in Arabic *Al Zimach*, which means *the branch*.", "32"],
            ["p", "*Subilah, who carries*. (Isa. xlvi. 4.)", "33"],
            ["p", "*Virgo* contains 110 stars, *viz.*, one of the 1st magnitude.", "33"],
        ]
        got = [(e.name, e.gloss, e.language, e.letter, e.page)
               for e in names_in_section(items, False, {"1": "The star \u03b1, *Al Zimach*."})]
        self.assertEqual(got, [
            ("Bethulah", "a virgin", "", "", "30"),
            ("Sunbul", "an ear of corn", "Arabic", "", "30"),
            ("Zavijaveh", "the gloriously beautiful", "", "\u03b2", "32"),
            ("Al Zimach", "the branch", "Arabic", "\u03b1", "33"),
            ("Subilah", "who carries", "", "", "33"),
        ])


if __name__ == "__main__":
    unittest.main()
