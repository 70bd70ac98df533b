#!/usr/bin/env python3
"""Writes a program's manual page from its own --help, so that the page cannot drift from it.

The help texts share one shape: blocks separated by blank lines; a block starting "Usage:"
is the synopsis; a line indented by two spaces names an item (an option, an argument, a
function) followed after two or more spaces by its text, and lines indented further carry
that text on; any other line is prose. Subcommands with help of their own (--sub NAME) each
get a subsection of COMMANDS.

Usage: make_man.py --program PATH --name NAME --summary TEXT --version X.Y.Z --date YYYY-MM-DD
                   [--sub NAME ...] [--files TEXT ...] [--see-also PAGE ...] --out FILE.1.gz

The page is written gzip-compressed at level 9 without a time stamp (as Debian expects), and
the same input gives the same bytes.
"""
import argparse
import gzip
import re
import subprocess
import sys

ITEM = re.compile(r"^  (\S(?:.*?\S)?)(?: {2,}(\S.*))?$")


def esc(text):
    """Roff text: backslashes doubled, minus signs that start a word marked as such."""
    text = text.replace("\\", "\\e")
    return re.sub(r"(^|(?<=[\s\[(|=,]))-", r"\\-", text).replace("\\--", "\\-\\-")


def line(text):
    """A text line that roff will not read as a request."""
    t = esc(text)
    return "\\&" + t if t.startswith((".", "'")) else t


def term(text):
    """An item's name in bold, its argument words in italics: --place LAT,LON."""
    words = text.split(" ")
    out = "\\fB" + esc(words[0]) + "\\fR"
    if len(words) > 1:
        out += " \\fI" + esc(" ".join(words[1:])) + "\\fR"
    return out


def blocks(help_text):
    block = []
    for raw in help_text.rstrip("\n").split("\n"):
        if raw.strip():
            block.append(raw.rstrip())
        elif block:
            yield block
            block = []
    if block:
        yield block


def render(help_text):
    """(synopsis lines, body roff lines) of one help text."""
    synopsis, body = [], []
    for block in blocks(help_text):
        if block[0].startswith("Usage:"):
            # The lines after the first keep their indentation relative to it.
            cut = len("Usage: ")
            synopsis.append(block[0][cut:].strip())
            synopsis.extend(b[min(cut, len(b) - len(b.lstrip(" "))):] for b in block[1:])
            continue
        body.append(".PP")
        in_item = False
        for raw in block:
            indent = len(raw) - len(raw.lstrip(" "))
            m = ITEM.match(raw) if indent == 2 else None
            if m:
                body.append(".TP")
                body.append(term(m.group(1)))
                if m.group(2):
                    body.append(line(m.group(2)))
                in_item = True
            elif indent > 2 and in_item:
                body.append(line(raw.strip()))
            else:
                if in_item:
                    body.append(".PP")
                    in_item = False
                body.append(line(raw.strip()))
    return synopsis, body


def run_help(program, args):
    r = subprocess.run([program, *args, "--help"], capture_output=True, text=True, check=False,
                       env={"QT_QPA_PLATFORM": "offscreen", "LC_ALL": "C.UTF-8", "PATH": "/usr/bin:/bin"})
    if r.returncode != 0 or not r.stdout.strip():
        sys.exit(f"make_man.py: '{program} {' '.join(args)} --help' failed ({r.returncode}): {r.stderr}")
    return r.stdout


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--name", required=True)
    ap.add_argument("--summary", required=True)
    ap.add_argument("--version", required=True)
    ap.add_argument("--date", required=True)
    ap.add_argument("--sub", action="append", default=[])
    ap.add_argument("--files", action="append", default=[])
    ap.add_argument("--see-also", action="append", default=[])
    ap.add_argument("--out", required=True)
    a = ap.parse_args()

    synopsis, body = render(run_help(a.program, []))
    page = [f'.TH {a.name.upper()} 1 "{a.date}" "Caelora {a.version}" "User Commands"',
            # Options are never hyphenated across lines, and lines are not stretched to the margin.
            ".nh", ".ad l",
            ".SH NAME", f"{esc(a.name)} \\- {esc(a.summary)}", ".SH SYNOPSIS", ".nf"]
    page += [line(s) for s in synopsis]
    page += [".fi", ".SH DESCRIPTION"] + body
    if a.sub:
        page.append(".SH COMMANDS")
        for sub in a.sub:
            sub_synopsis, sub_body = render(run_help(a.program, [sub]))
            page += [f".SS {sub}", ".nf"] + [line(s) for s in sub_synopsis] + [".fi"] + sub_body
    if a.files:
        page += [".SH FILES"]
        for f in a.files:
            page += [".PP", line(f)]
    page += [".SH VERSION", f"This page describes {esc(a.name)} {a.version} and is made from its \\fB\\-\\-help\\fR."]
    if a.see_also:
        page += [".SH SEE ALSO", ",\n".join(f"\\fB{esc(p.split('(')[0])}\\fR({p.split('(')[1]}" for p in a.see_also)]
    text = "\n".join(page) + "\n"
    with open(a.out, "wb") as f:
        with gzip.GzipFile(filename="", mode="wb", fileobj=f, compresslevel=9, mtime=0) as z:
            z.write(text.encode("utf-8"))


if __name__ == "__main__":
    main()
