"""The TEI reader on a small section of our own: footnote, quoted verse, page breaks."""
import unittest

from texts.tei import parse_tei

TEI = """<?xml version="1.0" encoding="utf-8" ?>
<!DOCTYPE TEI.2 SYSTEM "pgtei.dtd" [
<!ENTITY u5  "http://example.org/">
]>
<TEI.2><teiHeader/><text><front/><body>
<div><head>Chapter I. The Sign VIRGO.</head>
<p rend='text-align: center'><hi rend='italic'>The Promised Seed</hi>.</p>
<pb n='030'/><anchor id='Pg030'/>
<p>The star is called <hi rend='italic'>Al
Zimach</hi>,<note place='foot'>The star <emph>α</emph>.</note> which means <hi rend='italic'>the branch</hi>;
see Isa. iv. 2&mdash;<q>In that day</q> and
<pb n='031'/><anchor id='Pg031'/>
more.</p>
<p rend='text-align: center'><figure url='plate.png'><head>Plate 1: Virgo (the Virgin)</head></figure></p>
<quote rend='display'><lg>
<l><q rend='pre'>Behold, a virgin</q></l>
<pb n='032'/>
<l><q rend='post'>shall <q>conceive</q>.</q></l>
</lg></quote>
<p>After.</p>
<div><head>1. COMA (The Woman and Child).</head><p>Child<note place='foot'>Second.</note>.</p></div>
</div>
</body><back/></text></TEI.2>
"""


class TeiSection(unittest.TestCase):
    def setUp(self):
        c = parse_tei(TEI)
        self.assertEqual(c.issues, [])
        self.div = c.divisions[0]

    def test_items_with_their_pages(self):
        self.assertEqual(self.div.items, [
            ["p", "*The Promised Seed*.", ""],
            ["p", "The star is called *Al Zimach*,[^1] which means *the branch*; see Isa. iv. 2\u2014"
                  "\u201cIn that day\u201d and \u27e6pg 31\u27e7 more.", "30"],
            ["v", "\u201cBehold, a virgin", "31"],
            ["v", "shall \u2018conceive\u2019.\u201d", "32"],
            ["p", "After.", "32"],
        ])

    def test_footnotes_numbered_through_the_book(self):
        self.assertEqual(self.div.notes, {"1": "The star *α*."})
        self.assertEqual(self.div.children[0].notes, {"2": "Second."})

    def test_heading_subtitle_and_plate(self):
        self.assertEqual(self.div.head, "Chapter I. The Sign VIRGO.")
        self.assertEqual(self.div.children[0].head, "1. COMA (The Woman and Child).")
        self.assertEqual(self.div.centred, {0})
        self.assertEqual(self.div.plates, ["Plate 1: Virgo (the Virgin)"])

    def test_broken_xml_reports_its_line(self):
        c = parse_tei("<TEI.2>\n<text>\n<body><p>open</body></text></TEI.2>")
        self.assertEqual(len(c.issues), 1)
        self.assertEqual(c.issues[0].line, 3)


if __name__ == "__main__":
    unittest.main()
