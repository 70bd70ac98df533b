"""`caelora-sky calendar YEAR --ics` read back by Debian's python3-icalendar.

Every month start, feast and Church day of the year's JSON report must be one all-day event
on the same day (the engine's civil day, written as a Gregorian date, also before 1582), with
its name, the feast's verse reference, and the time of the sunset that begins a biblical day.
The file keeps to the letter of RFC 5545 (CRLF lines of at most 75 octets), and its UIDs
depend on the year, rule, place and item only.
"""

import datetime
import json
import os
import re
import subprocess
import unittest

import icalendar

SKY = os.environ.get("CAELORA_SKY", "build/bin/caelora-sky")
GREGORIAN_ORDINAL_TO_DAY = 1721425  # civil day number of 1 January AD 1 (Gregorian) is 1721426

# Year, rule and place: the three lunar ways, a 364-day year with its added week, and years
# whose days are Julian dates in the report.
CASES = [
    ("2024", "observed", "Jerusalem"),
    ("2024", "enochB", "Jerusalem"),
    ("2023", "fixed", "-33.9,18.4"),
    ("1500", "observedLeap", "rome"),
    ("33", "observed", "31.78,35.23"),
]


def run(*args):
    return subprocess.run([SKY, "calendar", *args], capture_output=True, check=True).stdout


def gregorian(day):
    return datetime.date.fromordinal(day - GREGORIAN_ORDINAL_TO_DAY)


def clock(jd):
    """The UT clock time of a Julian day rounded to the minute, as the program prints it."""
    minutes = round((jd + 0.5) * 1440) % 1440
    return f"{minutes // 60:02d}:{minutes % 60:02d} UT"


class CalendarIcs(unittest.TestCase):
    def check_year(self, year, rule, place):
        raw = run(year, "--rule", rule, "--place", place, "--ics")
        report = json.loads(run(year, "--rule", rule, "--place", place, "--json"))

        self.assertTrue(raw.endswith(b"\r\n"))
        for line in raw.split(b"\r\n")[:-1]:
            self.assertLessEqual(len(line), 75, line)
            self.assertNotIn(b"\n", line)

        cal = icalendar.Calendar.from_ical(raw)
        self.assertEqual(str(cal["VERSION"]), "2.0")
        self.assertIn("PRODID", cal)
        events = {}
        for ev in cal.walk("VEVENT"):
            start, end = ev["DTSTART"].dt, ev["DTEND"].dt
            self.assertIs(type(start), datetime.date, "an all-day event")
            self.assertEqual(end - start, datetime.timedelta(days=1))
            self.assertIn("DTSTAMP", ev)
            self.assertNotIn(str(ev["UID"]), events, "UIDs are unique")
            events[str(ev["UID"])] = ev

        place_key = f"{report['place']['lat']:.2f}_{report['place']['lon']:.2f}"
        def event(item):
            uid = f"{report['Y']}-{item}-{rule}-{place_key}@caelora-sky"
            self.assertIn(uid, events)
            return events[uid]

        for m in report["months"]:
            ev = event(f"month{m['n']}")
            self.assertEqual(ev["DTSTART"].dt, gregorian(m["start"]), m["name"])
            self.assertTrue(str(ev["SUMMARY"]).startswith(m["name"] + " begins"))
            self.assertIn(", " + clock(m["sunset"]), str(ev["DESCRIPTION"]))
        sunsets = self.feast_sunsets(report)
        for f in report["feasts"]:
            ev = event(f["id"])
            self.assertEqual(ev["DTSTART"].dt, gregorian(f["day"]), f["id"])
            self.assertEqual(str(ev["SUMMARY"]), f["name"])
            description = str(ev["DESCRIPTION"])
            self.assertTrue(description.startswith(f["ref"] + "\n"), description)
            self.assertIn("Begins at sunset on", description)
            self.assertIn(", " + clock(sunsets[f["id"]]), description)
        for c in report["church"]:
            self.assertEqual(event(c["id"])["DTSTART"].dt, gregorian(c["day"]), c["id"])
        self.assertEqual(len(events), len(report["months"]) + len(report["feasts"]) + len(report["church"]))

        # Before 15 October 1582 the description names the Julian date the report uses.
        for f in report["feasts"]:
            julian = "Julian" in str(event(f["id"])["DESCRIPTION"])
            self.assertEqual(julian, f["calendar"] == "Julian", f["id"])
        return events

    def feast_sunsets(self, report):
        """The sunset that begins each feast's biblical day, asked of the engine directly."""
        lines = "".join(json.dumps({"fn": "sunsetOnDay", "args": {"N": f["day"] - 1, "lat": report["place"]["lat"],
                                                                  "lon": report["place"]["lon"]}}) + "\n"
                        for f in report["feasts"])
        out = subprocess.run([SKY, "eval"], input=lines, capture_output=True, text=True, check=True).stdout
        return {f["id"]: json.loads(a)["result"] for f, a in zip(report["feasts"], out.splitlines())}

    def test_each_day_lands_on_the_engines_day(self):
        for year, rule, place in CASES:
            with self.subTest(year=year, rule=rule, place=place):
                self.check_year(year, rule, place)

    def test_uids_are_stable_and_differ_by_rule(self):
        again = icalendar.Calendar.from_ical(run("2024", "--ics"))
        first = icalendar.Calendar.from_ical(run("2024", "--ics"))
        uids = lambda cal: {str(ev["UID"]) for ev in cal.walk("VEVENT")}
        self.assertEqual(uids(again), uids(first))
        fixed = icalendar.Calendar.from_ical(run("2024", "--ics", "--rule", "fixed"))
        self.assertFalse(uids(fixed) & uids(first))
        self.assertTrue(all(re.fullmatch(r"2024-[a-z0-9]+-observed-31\.78_35\.21@caelora-sky", u) for u in uids(first)))


if __name__ == "__main__":
    unittest.main()
