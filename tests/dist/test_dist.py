#!/usr/bin/env python3
"""The desktop files, manual pages, versions and licence file the package installs.

Environment: CAELORA and CAELORA_SKY (the programs), DIST_SRC (dist/ in the source tree),
DIST_OUT (dist/ in the build tree), CREDITS (CREDITS.md), VERSION (the project's version).
"""
import gzip
import os
import re
import subprocess
import sys
import unittest

ENV = os.environ
APP_ID = "app.caelora.Caelora"


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, check=False, **kw)


def help_texts(program, subs):
    texts = [run([program, "--help"]).stdout]
    texts += [run([program, sub, "--help"]).stdout for sub in subs]
    return texts


class DesktopFiles(unittest.TestCase):
    def test_menu_entry_and_metadata_validate(self):
        desktop = os.path.join(ENV["DIST_SRC"], APP_ID + ".desktop")
        r = run(["desktop-file-validate", desktop])
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertNotIn("error:", r.stdout + r.stderr)
        # --no-net: the build machine may have no internet; the web addresses are checked for form only.
        metainfo = os.path.join(ENV["DIST_OUT"], APP_ID + ".metainfo.xml")
        r = run(["appstreamcli", "validate", "--no-net", metainfo])
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def test_entry_names_the_icon_and_program_the_metadata_launches(self):
        with open(os.path.join(ENV["DIST_SRC"], APP_ID + ".desktop"), encoding="utf-8") as f:
            entry = dict(l.rstrip("\n").split("=", 1) for l in f if "=" in l)
        self.assertEqual(entry["Icon"], APP_ID)
        self.assertEqual(entry["Exec"].split()[0], "caelora")
        self.assertEqual(entry["GenericName"], "Planetarium")
        self.assertEqual(entry["Categories"], "Education;Science;Astronomy;")
        with open(os.path.join(ENV["DIST_OUT"], APP_ID + ".metainfo.xml"), encoding="utf-8") as f:
            self.assertIn(f'<launchable type="desktop-id">{APP_ID}.desktop</launchable>', f.read())
        for size in (16, 48, 256):
            png = os.path.join(ENV["DIST_OUT"], "icons", "hicolor", f"{size}x{size}", "apps", APP_ID + ".png")
            with open(png, "rb") as f:
                head = f.read(24)
            self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
            self.assertEqual(int.from_bytes(head[16:20], "big"), size)


class Versions(unittest.TestCase):
    def test_one_version_everywhere(self):
        v = ENV["VERSION"]
        self.assertEqual(run([ENV["CAELORA"], "--version"]).stdout, f"caelora {v}\n")
        self.assertEqual(run([ENV["CAELORA_SKY"], "--version"]).stdout, f"caelora-sky {v}\n")
        with open(os.path.join(ENV["DIST_OUT"], APP_ID + ".metainfo.xml"), encoding="utf-8") as f:
            newest = re.search(r'<release version="([^"]+)"', f.read()).group(1)
        self.assertEqual(newest, v, "the metadata's newest release notes are not this version's")
        with gzip.open(os.path.join(ENV["DIST_OUT"], "changelog.gz"), "rt", encoding="utf-8") as f:
            first = f.readline()
        self.assertEqual(first.split()[1], f"({v})", "the package changelog's newest entry is not this version")


class ManualPages(unittest.TestCase):
    PAGES = (("caelora", "CAELORA", []), ("caelora-sky", "CAELORA_SKY", ["eval", "calendar", "holds"]))

    def rendered(self, name):
        page = os.path.join(ENV["DIST_OUT"], "man", name + ".1.gz")
        # As lintian reads a page: every groff warning is a fault.
        env = dict(ENV, LC_ALL="C.UTF-8", MANWIDTH="80")
        r = run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page], env=env)
        self.assertEqual(r.stderr, "", f"{name}(1): {r.stderr}")
        r = run(["man", "-l", page], env=dict(env, MAN_KEEP_FORMATTING="", PAGER="cat"))
        self.assertEqual(r.returncode, 0, r.stderr)
        # Plain text: no overstriking, hyphenation or justification in the way of a search.
        return re.sub(r".\x08", "", r.stdout)

    def test_every_option_of_the_help_is_in_the_page(self):
        for name, var, subs in self.PAGES:
            text = self.rendered(name)
            flat = re.sub(r"\s+", " ", text)
            for help_text in help_texts(ENV[var], subs):
                self.assertTrue(help_text.strip(), f"{name}: empty --help")
                for option in sorted(set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", help_text))):
                    self.assertIn(option, flat, f"{name}(1) lacks {option}")
            for sub in subs:
                self.assertRegex(text, rf"\n {{3}}{sub}\n", f"{name}(1) lacks the {sub} command")
            self.assertIn(ENV["VERSION"], text)


class Licences(unittest.TestCase):
    def test_copyright_names_every_credited_work_and_licence(self):
        with open(ENV["CREDITS"], encoding="utf-8") as f:
            credits = f.read()
        with open(os.path.join(ENV["DIST_SRC"], "copyright"), encoding="utf-8") as f:
            copyright_text = f.read()
        flat = re.sub(r"\s+", " ", copyright_text)
        works = re.findall(r"\*\*(.+?)\*\*", credits)
        self.assertGreaterEqual(len(works), 8)
        for work in works:
            self.assertTrue(re.sub(r"\s+", " ", work) in flat, f"the copyright file lacks {work}")
        for url in re.findall(r"https://creativecommons\.org/licenses/[a-z-]+/[0-9.]+/", credits):
            self.assertTrue(url in flat, f"the copyright file lacks {url}")
        for in_credits, in_copyright in (("GeoNames", "GeoNames"), ("lutangar", "lutangar"),
                                         ("Eleanor Lutz", "Eleanor Lutz"), ("Crown", "Crown"),
                                         ("Open Font License 1.1", "License: OFL-1.1"),
                                         ("SoX and LAME", "SoX and LAME")):
            self.assertIn(in_credits, re.sub(r"\s+", " ", credits))
            self.assertTrue(in_copyright in flat, f"the copyright file lacks {in_copyright}")

    def test_every_licence_named_has_its_text(self):
        with open(os.path.join(ENV["DIST_SRC"], "copyright"), encoding="utf-8") as f:
            paragraphs = f.read().split("\n\n")
        used, given = set(), set()
        for p in paragraphs:
            m = re.search(r"^License: (\S+)$", p, re.M)
            if not m:
                continue
            (used if p.startswith("Files:") else given).add(m.group(1))
        self.assertTrue(used)
        self.assertEqual(used, given)


if __name__ == "__main__":
    sys.exit(unittest.main())
