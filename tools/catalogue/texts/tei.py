"""Reader of the Project Gutenberg TEI (TEI.2) edition of the 1893 commentary.

Turns every <div> of the body into a Division: its printed heading, its items in order
(("p", text, page) for a paragraph, ("v", text, page) for a line of quoted verse) and its
footnotes. Text markup: *words* for italics, [^N] for footnote N (numbered through the
book in order, as the plain-text edition numbers them), and "⟦pg N⟧" where printed page N
begins inside a paragraph. Plates and figures are left out; small capitals keep their
letters as written.

Problems come back by value with their line number.
"""
from dataclasses import dataclass, field
import re
import xml.etree.ElementTree as ET

from .usfm import Issue

PAGE_MARK = "⟦pg {}⟧"
ENTITIES = {"&mdash;": "\u2014", "&ndash;": "\u2013", "&nbsp;": "\u00a0"}
_SKIP = {"figure", "index", "anchor", "divGen", "figDesc"}


@dataclass
class Division:
    head: str = ""
    items: list = field(default_factory=list)     # [kind, text, page]
    notes: dict = field(default_factory=dict)     # "N" -> text
    centred: set = field(default_factory=set)     # indices of centred items (subtitles)
    plates: list = field(default_factory=list)    # captions of the plates and figures
    children: list = field(default_factory=list)  # nested Divisions


@dataclass
class Commentary:
    divisions: list = field(default_factory=list)  # top-level divisions of front, body and back
    issues: list = field(default_factory=list)


def parse_tei(text: str) -> Commentary:
    out = Commentary()
    text = re.sub(r"<!DOCTYPE.*?\]>", lambda m: "\n" * m.group(0).count("\n"), text, count=1, flags=re.S)
    for name, char in ENTITIES.items():
        text = text.replace(name, char)
    try:
        root = ET.fromstring(text.encode("utf-8"))
    except ET.ParseError as e:
        out.issues.append(Issue(e.position[0], f"not well-formed: {e}"))
        return out
    state = _State()
    for part in ("front", "body", "back"):
        node = root.find(f"text/{part}")
        if node is None:
            continue
        for div in node.findall("div"):
            out.divisions.append(_division(div, state))
    return out


class _State:
    def __init__(self):
        self.page = ""
        self.note_no = 0


def _division(div, state) -> Division:
    d = Division()
    for child in div:
        tag = child.tag
        if tag == "head":
            d.head = _tidy(_inline(child, state, d, in_head=True))
        elif tag == "div":
            d.children.append(_division(child, state))
        elif tag == "pb":
            state.page = _page(child)
        elif tag == "p":
            before = len(d.items)
            _paragraph(child, state, d, "p")
            if "center" in child.get("rend", "") and len(d.items) > before:
                d.centred.add(before)
        elif tag in ("quote", "lg"):
            _verse_block(child, state, d)
        # index, anchor, divGen and the like carry no text
    return d


def _page(pb) -> str:
    n = pb.get("n", "")
    return n.lstrip("0") or n


def _paragraph(p, state, d, kind):
    page = state.page
    text = _tidy(_inline(p, state, d))
    # A page that begins exactly at the paragraph's start belongs to the paragraph.
    m = re.match(r"⟦pg (\w+)⟧\s*", text)
    if m:
        page, text = m.group(1), text[m.end():]
    if text:
        d.items.append([kind, text, page])


def _verse_block(block, state, d):
    for child in block:
        if child.tag == "pb":
            state.page = _page(child)
        elif child.tag == "l":
            text = _tidy(_inline(child, state, d))
            if text:
                d.items.append(["v", text, state.page])
        elif child.tag in ("lg", "quote"):
            _verse_block(child, state, d)
        elif child.tag == "p":
            _paragraph(child, state, d, "v")
        if child.tail and child.tail.strip():
            d.items.append(["v", _tidy(child.tail), state.page])


def _inline(node, state, d, in_head=False, italic=False, qdepth=0) -> str:
    parts = [node.text or ""]
    for child in node:
        tag = child.tag
        if tag == "figure":
            head = child.find("head")
            if head is not None:
                d.plates.append(_tidy("".join(head.itertext())))
        elif tag in _SKIP:
            pass
        elif tag == "pb":
            state.page = _page(child)
            if not in_head:
                parts.append(" " + PAGE_MARK.format(state.page) + " ")
        elif tag == "note":
            state.note_no += 1
            n = str(state.note_no)
            d.notes[n] = _tidy(_inline(child, state, d))
            parts.append(f"[^{n}]")
        elif tag == "lb":
            parts.append(" ")
        elif tag == "q":
            inner = _inline(child, state, d, in_head, italic, qdepth + 1)
            open_q, close_q = ("\u201c", "\u201d") if qdepth % 2 == 0 else ("\u2018", "\u2019")
            rend = child.get("rend", "")
            parts.append(("" if rend == "post" else open_q) + inner + ("" if rend == "pre" else close_q))
        elif _is_italic(child) and not italic:
            inner = _inline(child, state, d, in_head, True, qdepth)
            parts.append(_star(inner))
        else:
            parts.append(_inline(child, state, d, in_head, italic or _is_italic(child), qdepth))
        parts.append(child.tail or "")
    return "".join(parts)


def _is_italic(node) -> bool:
    if node.tag == "emph":
        return True
    return node.tag in ("hi", "foreign") and "italic" in node.get("rend", "")


def _star(inner: str) -> str:
    core = inner.strip()
    if not core:
        return inner
    lead = inner[: len(inner) - len(inner.lstrip())]
    trail = inner[len(inner.rstrip()):]
    return f"{lead}*{core}*{trail}"


def _tidy(text: str) -> str:
    return re.sub(r"\s+", " ", text).strip()
