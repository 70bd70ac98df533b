"""The verses the commentary quotes or cites, chapter by chapter and figure by figure
(versesAll), and the top picks of each story step (verses).

A reference counts as quoted when the commentary gives the verse's words with it: a
quotation right after the reference or after a short lead-in and a dash, verse lines right after a paragraph that ends with
it, or a quotation that the reference closes ("Behold your GOD." (Isa. xl. 9.)).
"""
import re

from .refs import find_old_refs

TOP_PER_CHAPTER = 6
_QUOTE_AFTER = re.compile(r"^[\s.,:;)\]]*(?:\([^)]*\))?[\s.,:;]*[\u2014\u2013-]*\s*[\u201c\u2018]")
# "Gen. iii. 15, spoken to the serpent:—“I will ...": a short lead-in, then the words.
_QUOTE_AFTER_LEAD = re.compile(r"^[^\u201c.;()]{0,40}[:,]?\s*[\u2014\u2013]\s*[\u201c\u2018]")
_END_OF_PARA = re.compile(r"^[\s.,:;)\]\u2014\u2013-]*(?:\([^)]*\)[\s.,:;\u2014\u2013-]*)?$")
_QUOTE_BEFORE = re.compile(r"[\u201d\u2019][\s.,;:]*\(?\s*(?:[Aa]s in |[Ss]ee )?$")


def section_refs(items, notes):
    """{ref: [mentions, quoted, page of first mention, order]} for one section."""
    found = {}
    order = 0

    def add(ref, page, quoted):
        nonlocal order
        rec = found.setdefault(ref, [0, False, page, order])
        order += 1
        rec[0] += 1
        rec[1] = rec[1] or quoted

    for i, (kind, text, page) in enumerate(items):
        next_is_verse = i + 1 < len(items) and items[i + 1][0] == "v"
        for start, end, refs in find_old_refs(text):
            after = text[end:]
            quoted = bool(_QUOTE_AFTER.match(after) or _QUOTE_AFTER_LEAD.match(after)) or (next_is_verse and bool(_END_OF_PARA.match(after))) \
                or bool(_QUOTE_BEFORE.search(text[:start]))
            # Only the first reference of a group is the one the quotation gives.
            for k, ref in enumerate(refs):
                add(ref, page, quoted and k == 0)
    note_page = {}
    for kind, text, page in items:
        for n in re.findall(r"\[\^(\d+)\]", text):
            note_page.setdefault(n, page)
    for n in sorted(notes, key=int):
        for _, _, refs in find_old_refs(notes[n]):
            for ref in refs:
                add(ref, note_page.get(n, ""), False)
    return found


def _how_all(mentions, quoted):
    count = f"{mentions} mention{'s' if mentions != 1 else ''} here"
    return f"quoted in full, {count}" if quoted else count


def _how_top(mentions, quoted):
    return "quoted in full" if quoted else f"cited {mentions}x"


def verses_tables(chapters, bibles, editorial, report):
    """(verses, versesAll); editorial is {"0": [...], "13": [...]} of {ref, note}."""
    every, top = [], []
    dropped = []
    for step, ch in enumerate(chapters, 1):
        candidates = []
        for si, sec in enumerate(ch.sections):
            fig = "" if si == 0 else " and ".join(sec.names)
            found = section_refs(sec.division.items, sec.division.notes)
            rows = sorted(found.items(), key=lambda kv: (-kv[1][0], not kv[1][1], kv[1][3]))
            for ref, (mentions, quoted, page, order) in rows:
                kjv, bsb = bibles.passage(ref, "kjv"), bibles.passage(ref, "bsb")
                if kjv is None or bsb is None:
                    dropped.append(f"{ch.sign}/{fig or 'sign'}: {ref}")
                    continue
                page = page or _first_page(sec.division)
                every.append({"step": step, "fig": fig, "ref": ref, "page": page,
                              "how": _how_all(mentions, quoted), "text": kjv, "bsb": bsb})
                candidates.append((mentions + (1 if quoted else 0), si, order, every[-1], mentions, quoted))
        top += _pick(candidates)
    for step_key in ("0", "13"):
        for e in editorial.get(step_key, []):
            kjv, bsb = bibles.passage(e["ref"], "kjv"), bibles.passage(e["ref"], "bsb")
            if kjv is None or bsb is None:
                dropped.append(f"editorial step {step_key}: {e['ref']}")
                continue
            top.append({"step": int(step_key), "fig": "", "ref": e["ref"], "page": "",
                        "how": "editorial: " + e["note"], "text": kjv, "bsb": bsb})
    top.sort(key=lambda r: r["step"])
    for d in dropped:
        report(f"verses: dropped {d}: no such verse in both Bibles")
    return top, every


def _first_page(division):
    return division.items[0][2] if division.items else ""


def _pick(candidates):
    """The best verse of each figure first, then the best of the rest, up to the limit;
    a reference appears once per chapter."""
    ranked = sorted(candidates, key=lambda c: (-c[0], c[1], c[2]))
    chosen, refs = [], set()
    for sec in sorted({c[1] for c in candidates}):
        best = next((c for c in ranked if c[1] == sec and c[3]["ref"] not in refs), None)
        if best and len(chosen) < TOP_PER_CHAPTER:
            chosen.append(best)
            refs.add(best[3]["ref"])
    for c in ranked:
        if len(chosen) >= TOP_PER_CHAPTER:
            break
        if c[3]["ref"] not in refs:
            chosen.append(c)
            refs.add(c[3]["ref"])
    chosen.sort(key=lambda c: (c[1], -c[0], c[2]))
    return [dict(c[3], how=_how_top(c[4], c[5])) for c in chosen]
