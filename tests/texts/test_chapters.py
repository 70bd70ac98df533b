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



class LinkingNamesToStars(unittest.TestCase):
    def test_table(self):
        from texts.ashlame import StarLinker
        stars = {"names": {"alcor": 5, "mizar": 3, "mirzam": 7}, "hip": {1: 3, 2: 5, 3: 7}}
        linker = StarLinker(stars, {("UMa", "\u03b6"): 1}, {1: "UMa", 2: "UMa", 3: "CMa"})
        cases = [
            ("Ursa Major", "\u03b6", "Al Cor", 5),     # the name wins over the sentence's letter
            ("Ursa Major", "\u03b6", "Unknown", 3),    # else the letter in the figure's constellation
            ("Canis Major", "", "Mirzam", 7),
            ("Orion", "", "Al Mirzam", None),          # a name of another figure's star
            ("Orion", "\u03b6", "Unknown", None),
        ]
        for figure, letter, name, want in cases:
            with self.subTest(name=name, figure=figure):
                self.assertEqual(linker.find(figure, letter, name), want)


if __name__ == "__main__":
    unittest.main()
