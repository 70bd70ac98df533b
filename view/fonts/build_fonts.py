#!/usr/bin/env python3
"""Builds the three typefaces compiled into the program, into one output folder.

Space Grotesk comes from @fontsource/space-grotesk, whose files are split by script and whose
name tables are wrong (the .woff2 files call the family "Space Grotesk Light"): per weight the
latin and latin-ext subsets are merged into one face and the names are set again. Inter comes
from Debian's fonts-inter, IBM Plex Mono from @ibm/plex-mono. Every face is written as WOFF2
with family "<name>" and its style in name IDs 1 and 2, so each family and weight registers
as exactly one face.

Usage: build_fonts.py --npm-prefix DIR --inter-dir DIR --out DIR
"""
import argparse
import os
import shutil
import subprocess
import sys

from fontTools.merge import Merger
from fontTools.ttLib import TTFont

# Pinned package versions; the npm packages are installed with their scripts disabled.
NPM_PACKAGES = ["@fontsource/space-grotesk@5.3.0", "@ibm/plex-mono@1.1.0"]

STYLE_OF_WEIGHT = {400: "Regular", 500: "Medium", 600: "SemiBold", 700: "Bold"}

# (output file, family, style, source kind, source)
GROTESK_WEIGHTS = (400, 500, 600, 700)
INTER_FACES = (("Inter-Regular.otf", "Regular"), ("Inter-Medium.otf", "Medium"),
               ("Inter-SemiBold.otf", "SemiBold"), ("Inter-Italic.otf", "Italic"))
PLEX_FACES = (("IBMPlexMono-Regular.woff2", "Regular"),)


def npm_install(prefix):
    marker = os.path.join(prefix, "node_modules", "@fontsource", "space-grotesk", "package.json")
    plex = os.path.join(prefix, "node_modules", "@ibm", "plex-mono", "package.json")
    if os.path.exists(marker) and os.path.exists(plex):
        return
    os.makedirs(prefix, exist_ok=True)
    subprocess.run(["npm", "install", "--prefix", prefix, "--ignore-scripts", "--no-audit",
                    "--no-fund", "--no-save", *NPM_PACKAGES], check=True)


def set_names(font, family, style):
    """Family in ID 1 (and 16), style in ID 2 (and 17), full and PostScript names to match."""
    name = font["name"]
    full = family if style == "Regular" else f"{family} {style}"
    ps = family.replace(" ", "") + "-" + style
    for rec_id in (16, 17, 21, 22):
        name.removeNames(nameID=rec_id)
    for rec_id, text in ((1, family), (2, style), (4, full), (6, ps), (3, ps)):
        name.setName(text, rec_id, 3, 1, 0x409)
        name.setName(text, rec_id, 1, 0, 0)


def save_woff2(font, path):
    font.flavor = "woff2"
    font.save(path)


def build_grotesk(npm_prefix, out):
    files = os.path.join(npm_prefix, "node_modules", "@fontsource", "space-grotesk", "files")
    for w in GROTESK_WEIGHTS:
        parts = [os.path.join(files, f"space-grotesk-{subset}-{w}-normal.woff2")
                 for subset in ("latin", "latin-ext")]
        # The merger reads plain sfnt data; it takes the first subset's tables as the base.
        plain = []
        for i, p in enumerate(parts):
            f = TTFont(p)
            f.flavor = None
            for t in ("STAT",):
                if t in f:
                    del f[t]
            tmp = os.path.join(out, f".grotesk-{w}-{i}.ttf")
            f.save(tmp)
            plain.append(tmp)
        merged = Merger().merge(plain)
        for tmp in plain:
            os.remove(tmp)
        merged["OS/2"].usWeightClass = w
        set_names(merged, "Space Grotesk", STYLE_OF_WEIGHT[w])
        save_woff2(merged, os.path.join(out, f"SpaceGrotesk-{STYLE_OF_WEIGHT[w]}.woff2"))


def build_inter(inter_dir, out):
    for src, style in INTER_FACES:
        f = TTFont(os.path.join(inter_dir, src))
        set_names(f, "Inter", style)
        save_woff2(f, os.path.join(out, f"Inter-{style}.woff2"))


def build_plex(npm_prefix, out):
    base = os.path.join(npm_prefix, "node_modules", "@ibm", "plex-mono", "fonts", "complete", "woff2")
    for src, style in PLEX_FACES:
        f = TTFont(os.path.join(base, src))
        set_names(f, "IBM Plex Mono", style)
        save_woff2(f, os.path.join(out, f"IBMPlexMono-{style}.woff2"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--npm-prefix", required=True)
    ap.add_argument("--inter-dir", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    npm_install(a.npm_prefix)
    build_grotesk(a.npm_prefix, a.out)
    build_inter(a.inter_dir, a.out)
    build_plex(a.npm_prefix, a.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
