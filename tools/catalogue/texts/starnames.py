"""Old star names and their meanings as the 1893 commentary records them, section by
section: "*Al Zimach*, which means *the branch*", "*Sunbul*, Arabic, *an ear of corn*",
the lists of names "not identified" ("*Subilah, who carries*."), with the language, the
star's Greek letter and the page where the text gives them."""
from dataclasses import dataclass
import re

from .refs import find_old_refs

LANGUAGES = ["Hebrew and Arabic", "Greek and Latin", "Arabic", "Hebrew", "Greek", "Latin",
             "Coptic", "Syriac", "Chaldee", "Persian", "Egyptian"]
_LANG = re.compile(r"\b(" + "|".join(LANGUAGES) + r")\b")
GREEK = "αβγδεζηθικλμνξοπρστυφχψω"
_NOTE = r"(?:\[\^\d+\])?"
_NAME = r"\*(?P<name>[A-Z][^*]{0,28}?)\*"
_GLOSS = r"\*(?P<gloss>[^*]{2,80}?)\*"
# "*Name*, which means *gloss*", "*Name* (Heb.), meaning *gloss*", "*Name*, Arabic, *gloss*",
# "*Name*, *the desired*": a name, at most a short aside, then the meaning in italics.
_PAIR = re.compile(
    _NAME + _NOTE + r"(?P<mid>,?" + _NOTE + r"\s*(?:\([^)]{0,40}\))?\s*,?\s*(?:in\s+)?(?:the\s+)?(?:" + "|".join(LANGUAGES)
    + r")?\s*,?\s*(?:word\s+)?(?:(?:which|and)\s+)?(?:means|meaning|signifies|signifying|denotes|i\.e\.,?)?\s*,?\s*)"
    + _GLOSS)
# "*Subilah, who carries*." standing alone as a paragraph of a list.
_LIST_ITEM = re.compile(r"^\*(?P<name>[A-Z][\w' -]{1,28}),\s+(?P<gloss>[^*]{2,80})\*")
_NOT_A_NAME = re.compile(r"^(?:The|A|An|This|That|It|He|She|They|His|Her|Viz|I\.e|Ib|Lit|Heb|See|Or|Vulg)\b\.?", re.I)


@dataclass
class NameEntry:
    name: str
    gloss: str
    language: str
    letter: str
    kind: str
    page: str
    ref: str = ""    # the verse the text gives with the name, as printed ("Isa. xlvi. 4")


def _sentence_before(text: str, pos: int) -> str:
    start = max(text.rfind(". ", 0, pos), text.rfind("; ", 0, pos), text.rfind("—", 0, pos))
    return text[start + 1:pos]


def _kind(context: str, is_sign_section: bool) -> str:
    c = context.lower()
    if "cluster" in c or "pleiades" in c or "group" in c:
        return "asterism"
    if "star" in c:
        return "star"
    if "constellation" in c:
        return "constellation"
    if "sign" in c and is_sign_section:
        return "sign"
    return "star"


def _clean(s: str) -> str:
    return re.sub(r"\[\^\d+\]", "", s).strip(" ,.;:")


_NOTE_LETTER = re.compile(r"([" + GREEK + r"])[^*]{0,24}\*([A-Z][^*]{0,28})\*")


def letters_in_notes(notes) -> dict:
    """Footnotes that name a star by its letter: "The star α, *Al Zimach*." -> {name: letter}."""
    return {m.group(2).strip(): m.group(1) for text in notes.values() for m in _NOTE_LETTER.finditer(text)}


def names_in_section(items, is_sign_section: bool, notes=None, figure_names=(), skip=(), other_figures=()):
    """The name entries of one section, in the order of the text; one entry per name.
    Items whose index is in skip (the centred subtitles) are not read; names of other
    figures ("Auriga" told as a star of the Great Bear) are left to those figures."""
    out, seen = [], set()
    note_letters = letters_in_notes(notes or {})
    for i, (kind, text, page) in enumerate(items):
        if kind != "p" or i in skip:
            continue
        found = []
        m = _LIST_ITEM.match(text)
        if m:
            found.append((m.start(), m.end(), m.group("name"), m.group("gloss"), ""))
        for m in _PAIR.finditer(text):
            mid = m.group("mid")
            # A bare comma between two italic spans is a name and its meaning only when
            # the meaning reads as one ("the desired", "who carries", "a virgin").
            if not re.search(r"[a-z]", mid) and not re.match(r"(?:the|a|an|who|which|he|she|to)\b", m.group("gloss")):
                continue
            lang = _LANG.search(mid)
            found.append((m.start(), m.end(), m.group("name"), m.group("gloss"), lang.group(1) if lang else ""))
        for pos, end, name, gloss, lang in found:
            name, gloss = _clean(name), _clean(gloss)
            # "*Scalooin*, *swift*; *Rotaneb*": the meaning ends where the next name starts.
            nxt = re.search(r";\s*[A-Z]", gloss)
            gloss = gloss[:nxt.start()] if nxt else gloss
            # A meaning that is itself a name ("Bellatrix", "Al Dehabeh"), one that only
            # repeats the name ("Set, set") or is too short to be a word is not a meaning.
            other_name = re.fullmatch(r"[A-Z][a-z]+|(?:Al|El) [A-Z].*", gloss) is not None
            if (_NOT_A_NAME.match(name) or len(name.split()) > 4 or len(gloss) < 3 or other_name
                    or gloss.lower() == name.lower() or name in seen or name in other_figures):
                continue
            before = _sentence_before(text, pos)
            if not lang:
                lm = list(_LANG.finditer(before))
                lang = lm[-1].group(1) if lm else ""
            letters = [ch for ch in before if ch in GREEK]
            letter = note_letters.get(name) or (letters[-1] if letters else "")
            kind = _kind(before, is_sign_section)
            if name in figure_names:
                kind = "sign" if is_sign_section else "constellation"
            seen.add(name)
            out.append(NameEntry(name, gloss, lang, letter, kind, _page_at(text, pos, page),
                                 _ref_after(text, end)))
    return out


def _ref_after(text: str, end: int) -> str:
    """A reference printed right after the meaning, within the same sentence:
    "*Subilah, who carries*. (Isa. xlvi. 4.)" or "*who shall come down* (as in Ps. lxxii. 8)"."""
    tail = text[end:end + 60]
    for start, stop, _ in find_old_refs(tail):
        lead = tail[:start]
        if re.fullmatch(r"[\s.,]*\(?\s*(?:[Aa]s in\s+|[Ss]ee\s+|[Cc]ompare\s+)?", lead):
            return tail[start:stop]
        break
    return ""


def _page_at(text: str, pos: int, page: str) -> str:
    marks = re.findall(r"⟦pg (\w+)⟧", text[:pos])
    return marks[-1] if marks else page
