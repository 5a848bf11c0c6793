#!/usr/bin/env python3
"""Runs quantor with --json on every end-to-end fixture and compares the
document, field by field, with the fixture's text output (expected.out).

Usage: check_json.py QUANTOR_BINARY FIXTURES_DIRECTORY

For each fixture folder the program is run twice, with --json after the
fixture's words and with --json before them. Both runs must write exactly one
JSON document of valid UTF-8, the same one (apart from the elapsed time), and
exit with the fixture's status (a fixture that uses /DEBUG must give the usage
error instead). The document's figures are then compared with the columns of
the text report: every procedure line, the procedure totals, every file line,
the file totals and the hours line, and its messages with the message lines
of the text output; a files row holds "external" in a Windows-era document only.
A system's text is compared section by section with its applications'
documents, and its system report with the summary. Exits 1 after listing
every difference.
"""

import json
import math
import os
import re
import subprocess
import sys
import tempfile

PROCEDURE_HEADING = "Name                 Lines Comnt Com% Embed Files Incld Routn  Scr Rpt Gen"
FILES_HEADING = "Name               Driver      Keys  Memos Fields Strngs Others Groups "
NO_FILES = "-- No files for this application! "

# The counter columns of a procedure line and of the totals line: JSON member,
# first and last column (1-based).
PROCEDURE_COLUMNS = [
    ("lines", 22, 26),
    ("comment_lines", 28, 32),
    ("comment_percentage", 34, 37),
    ("embedded_blocks", 39, 43),
    ("file_declarations", 45, 49),
    ("includes", 51, 55),
    ("routines", 57, 61),
]
MARK_COLUMNS = [("screen", 65), ("report", 69), ("generated", 73)]
TOTAL_COUNT_COLUMNS = [("procedures", 7, 10), ("screens", 63, 65), ("reports", 67, 69),
                       ("generated", 71, 73)]
FILE_COLUMNS = [
    ("keys", 30, 35),
    ("memos", 37, 42),
    ("fields", 44, 49),
    ("strings", 51, 56),
    ("others", 58, 63),
    ("groups", 65, 70),
]
FILE_MEMBERS = ["label", "driver"] + [key for key, _, _ in FILE_COLUMNS]
PROCEDURE_COUNTERS = ["lines", "comment_lines", "text_length", "comment_length",
                      "embedded_blocks", "file_declarations", "includes", "routines"]


class Differences:
    def __init__(self):
        self.found = []
        self.fixture = ""

    def check(self, what, actual, expected):
        if actual != expected:
            self.found.append(f"{self.fixture}: {what}: JSON gives {actual!r}, "
                              f"the text report {expected!r}")


def picture(n, width):
    """The report's number picture: sign dropped, 1,234 when it fits, else the
    plain digits when they fit, else # in every position."""
    digits = str(abs(n))
    grouped = digits if len(digits) <= 3 else digits[:-3] + "," + digits[-3:]
    for form in (grouped, digits):
        if len(form) <= width:
            return form.rjust(width)
    return "#" * width


def column(line, first, last):
    return line[first - 1:last]


def mark_text(value):
    return {True: "Y", False: "N", None: " "}[value]


def percentage(comment, text):
    """The integer part of 100 * comment / text, truncated toward zero; 0 for no text."""
    if text == 0:
        return 0
    magnitude = abs(100 * comment) // abs(text)
    return -magnitude if (comment < 0) != (text < 0) else magnitude


def parse_text_output(raw):
    """Splits a text run's output into its parts: the application's name, the
    message lines, and the report's lines (None when it has no report)."""
    text = raw.decode("latin-1")
    banner_end = text.index("\r\n\r\n") + 4
    rest = text[banner_end:]
    application = None
    match = re.match(r" Processing ([^\r]*)\r\n", rest)
    if match:
        application = match.group(1)
        rest = rest[match.end():]
    report_start = rest.find("\r\n" + PROCEDURE_HEADING + "\r\n")
    before = rest if report_start < 0 else rest[:report_start]
    report = None if report_start < 0 else rest[report_start + 2:]
    # Progress lines end in a CR alone; the message lines in CR LF, the fatal
    # stop's "Fatal error" in nothing.
    before = re.sub(r"mod=[^\r\n]*\r(?!\n)", "", before)
    messages = before.split("\r\n")
    if messages[-1] == "":
        messages.pop()
    return application, messages, report


def compare_procedures(diff, doc, lines):
    rows = doc["procedures"]
    diff.check("number of procedure lines", len(rows), len(lines))
    for row, line in zip(rows, lines):
        name = row["name"]
        where = f"procedure {name.strip()}"
        diff.check(f"{where} Name", name[:20].ljust(20), line[:20])
        if row["status"] != 0:
            diff.check(f"{where} status text", " " + row["status_text"], line[20:].rstrip(" "))
            for key in PROCEDURE_COUNTERS + ["comment_percentage", "screen", "report",
                                             "generated"]:
                diff.check(f"{where} {key}", row[key], None)
            continue
        diff.check(f"{where} status text", row["status_text"], None)
        diff.check(f"{where} line length", 73, len(line))
        for key, first, last in PROCEDURE_COLUMNS:
            diff.check(f"{where} {key}", picture(row[key], last - first + 1),
                       column(line, first, last))
        for key, at in MARK_COLUMNS:
            diff.check(f"{where} {key}", mark_text(row[key]), column(line, at, at))
        diff.check(f"{where} comment_percentage from the lengths", row["comment_percentage"],
                   percentage(row["comment_length"], row["text_length"]))


def compare_procedure_totals(diff, doc, line):
    totals = doc["procedure_totals"]
    for key, first, last in PROCEDURE_COLUMNS:
        diff.check(f"procedure totals {key}", picture(totals[key], last - first + 1),
                   column(line, first, last))
    for key, first, last in TOTAL_COUNT_COLUMNS:
        diff.check(f"procedure totals {key}", picture(totals[key], last - first + 1),
                   column(line, first, last))
    # The totals are the sums over the measured rows, the counts those of the
    # listed rows and of the measured rows with each mark.
    measured = [row for row in doc["procedures"] if row["status"] == 0]
    for key in PROCEDURE_COUNTERS:
        diff.check(f"procedure totals {key} as the sum of the rows", totals[key],
                   sum(row[key] for row in measured))
    diff.check("procedure totals comment_percentage from the lengths",
               totals["comment_percentage"],
               percentage(totals["comment_length"], totals["text_length"]))
    diff.check("procedure totals procedures", totals["procedures"], len(doc["procedures"]))
    for key, mark in (("screens", "screen"), ("reports", "report"), ("generated", "generated")):
        diff.check(f"procedure totals {key} as the count of the rows", totals[key],
                   sum(1 for row in measured if row[mark] is True))


def compare_files(diff, doc, section):
    files = doc["files"]
    totals = doc["file_totals"]
    if section[0] == NO_FILES:
        diff.check("files", files, [])
        diff.check("file totals files", totals["files"], 0)
        return section[1:]
    diff.check("files heading", section[0], FILES_HEADING)
    lines = section[1:1 + len(files)]
    for row, line in zip(files, lines):
        where = f"file {row['label']}"
        diff.check(f"{where} Name", row["label"][:18].ljust(18), line[:18])
        diff.check(f"{where} Driver", row["driver"][:10].ljust(10), column(line, 20, 29))
        for key, first, last in FILE_COLUMNS:
            diff.check(f"{where} {key}", picture(row[key], last - first + 1),
                       column(line, first, last))
        # Only a Windows-era row tells, after groups, whether its FILE is EXTERNAL.
        diff.check(f"{where} members", list(row), FILE_MEMBERS + (
            ["external"] if doc["mode"] == "modern" else []))
        diff.check(f"{where} external", type(row.get("external", False)), bool)
    dashes_at = 1 + len(files)
    diff.check("dashes after the file lines", section[dashes_at].lstrip(" ").startswith("-----"),
               True)
    total_line = section[dashes_at + 1]
    diff.check("file totals files", picture(totals["files"], 4), column(total_line, 7, 10))
    for key, first, last in FILE_COLUMNS:
        diff.check(f"file totals {key}", picture(totals[key], last - first + 1),
                   column(total_line, first, last))
        diff.check(f"file totals {key} as the sum of the rows", totals[key],
                   sum(row[key] for row in files))
    diff.check("file totals files as the count of the rows", totals["files"], len(files))
    return section[dashes_at + 2:]


BREAKDOWN_PARTS = ("lines_not_generated", "listed_procedures", "screens", "reports", "includes",
                   "short_embedded_blocks", "long_embedded_blocks")
BREAKDOWN_WEIGHTS = {"lines_not_generated": 2, "listed_procedures": 7, "screens": 50,
                     "reports": 50, "includes": 7, "short_embedded_blocks": 1,
                     "long_embedded_blocks": 2}


def wrap32(n):
    return (n + 2**31) % 2**32 - 2**31


def compare_breakdown(diff, doc, measured_rows):
    """The parts of the estimate add up to the points before scaling, and
    those that the report's rows give equal the rows' figures."""
    breakdown = doc["effort_breakdown"]
    points = doc["effort_points"]
    diff.check("effort_breakdown members", list(breakdown),
               list(BREAKDOWN_PARTS) + ["files_scaling"])
    for key in BREAKDOWN_PARTS:
        part = breakdown[key]
        diff.check(f"effort_breakdown {key} weight", part["weight"], BREAKDOWN_WEIGHTS[key])
        units = part["lines"] if "lines" in part else part["count"]
        diff.check(f"effort_breakdown {key} points", part["points"],
                   wrap32(units * part["weight"]))
    diff.check("effort_breakdown sums to the points before scaling",
               wrap32(sum(breakdown[key]["points"] for key in BREAKDOWN_PARTS)),
               points["before_scaling"])
    diff.check("effort_breakdown listed procedures", breakdown["listed_procedures"]["count"],
               len(doc["procedures"]))
    diff.check("effort_breakdown screens", breakdown["screens"]["count"],
               sum(row["screen"] is True for row in measured_rows))
    diff.check("effort_breakdown reports", breakdown["reports"]["count"],
               sum(row["report"] is True for row in measured_rows))
    diff.check("effort_breakdown lines not generated", breakdown["lines_not_generated"]["count"],
               sum(row["lines"] for row in measured_rows if row["generated"] is not True))
    scaling = breakdown["files_scaling"]
    files = doc["file_totals"]["files"]
    diff.check("files_scaling files", scaling["files"], files)
    diff.check("files_scaling factor", scaling["factor"],
               (files / 10.0) ** 1.3 if files > 9 else 1)
    diff.check("files_scaling points", (scaling["points_before"], scaling["points_after"]),
               (points["before_scaling"], points["after_scaling"]))


def compare_estimate(diff, doc, lines):
    time_line = next(line for line in lines if line.startswith("  Processing time = "))
    hours_line = next(line for line in lines if line.startswith("Programming Hours = "))
    hours_text = hours_line[len("Programming Hours = "):]
    diff.check("programming_hours", doc["programming_hours"], float(hours_text))
    points = doc["effort_points"]
    diff.check("programming_hours from the points", doc["programming_hours"],
               points["after_scaling"] / 80.0)
    files = doc["file_totals"]["files"]
    scaled = points["before_scaling"]
    if files > 9:
        scaled = math.trunc(scaled * (files / 10.0) ** 1.3)
    diff.check("effort points after scaling", points["after_scaling"], scaled)
    # The points of the report's rows; reading adds those of includes and
    # embedded blocks, never less than nothing.
    rows = [row for row in doc["procedures"] if row["status"] == 0]
    from_rows = 7 * len(doc["procedures"]) + sum(
        50 * (row["screen"] is True) + 50 * (row["report"] is True) +
        (0 if row["generated"] is True else 2 * row["lines"]) for row in rows)
    diff.check("effort points before scaling cover the rows' points",
               points["before_scaling"] >= from_rows, True)
    compare_breakdown(diff, doc, rows)
    elapsed = doc["elapsed_seconds"]
    diff.check("elapsed_seconds is a number of hundredths within a day",
               isinstance(elapsed, (int, float)) and 0 <= elapsed < 86400 and
               abs(elapsed * 100 - round(elapsed * 100)) < 1e-6, True)
    diff.check("time line present", time_line[:20], "  Processing time = ")


def compare(diff, doc, expected_raw, expected_status):
    application, messages, report = parse_text_output(expected_raw)
    diff.check("exit_status", doc["exit_status"], expected_status)
    diff.check("application", doc["application"], application)
    diff.check("messages", doc["messages"], messages)
    diff.check("completed", doc["completed"], report is not None)
    stopped = bool(messages) and messages[-1] == "Fatal error"
    diff.check("fatal_message", doc["fatal_message"], messages[-2] if stopped else None)
    if report is None:
        for key in ("procedures", "procedure_totals", "files", "file_totals", "effort_points",
                    "effort_breakdown", "programming_hours", "elapsed_seconds"):
            diff.check(key, doc[key], None)
        return
    lines = report.split("\r\n")
    dashes_at = lines.index(" " * 21 + "----- -----      ----- ----- ----- -----  --- --- ---")
    compare_procedures(diff, doc, lines[1:dashes_at])
    compare_procedure_totals(diff, doc, lines[dashes_at + 1])
    # The totals line ends in CR LF LF; the files section follows a CR LF.
    section = report.split("\r\n\n\r\n", 1)[1].split("\r\n")
    rest = compare_files(diff, doc, section)
    compare_estimate(diff, doc, [line.lstrip("\n") for line in rest])


def compare_system(diff, doc, expected_raw, expected_status):
    """A system's text is the banner, each application's section as its own
    run writes it after the banner (ending in a form feed), then the system
    report: each section is compared with its application's document, the
    report's lines with the summary and the totals."""
    diff.check("exit_status", doc["exit_status"], expected_status)
    banner, body = expected_raw.split(b"\r\n\r\n", 1)
    chunks = body.split(b"\f")
    applications = doc["applications"]
    if len(chunks) != len(applications) + 2 or chunks[-1] != b"":
        diff.found.append(f"{diff.fixture}: {len(chunks) - 2} sections, "
                          f"{len(applications)} applications")
        return
    for app, section in zip(applications, chunks):
        compare(diff, app, banner + b"\r\n\r\n" + section + b"\f", app["exit_status"])
    report = chunks[-2].decode("latin-1")
    rows = {}
    lines = report.split("\r\n")
    for line in lines:
        fields = line.split()
        if len(fields) == 8 and fields[0] in {a["name"] for a in doc["summary"]}:
            rows[fields[0]] = fields[1:]
    for entry in doc["summary"]:
        want = [picture_of(entry[key]) for key in ("procedures", "measured_procedures",
                                                 "resolved_imports", "lines", "files")]
        want += [hours_text(entry["programming_hours"]), hours_text(entry["hours_in_system"])]
        diff.check(f"system report line of {entry['name']}", want, rows.get(entry["name"]))
    diff.check("system hours",
               "Programming Hours = " + hours_text(doc["totals"]["programming_hours"]),
               lines[-2] if len(lines) > 1 else None)


def picture_of(n):
    return f"{n:,}"


def hours_text(hours):
    """The hours as the report writes them: at most 14 significant digits."""
    return f"{hours:.14g}"


def run_json(binary, args, workdir):
    completed = subprocess.run([os.fsencode(binary)] + args, cwd=workdir, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               start_new_session=True, timeout=60)
    return completed.returncode, completed.stdout, completed.stderr


def parse_document(diff, what, output):
    try:
        text = output.decode("utf-8")  # strict: the document must be valid UTF-8
        doc = json.loads(text)  # one document and nothing after it
    except (UnicodeDecodeError, json.JSONDecodeError) as error:
        diff.found.append(f"{diff.fixture}: {what}: not one JSON document: {error}")
        return None
    diff.check(f"{what}: a JSON object", isinstance(doc, dict), True)
    diff.check(f"{what}: ends with a line end", text.endswith("}\n"), True)
    return doc if isinstance(doc, dict) else None


def main():
    binary, fixtures = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    repo = os.path.normpath(os.path.join(fixtures, "..", "..", ".."))
    diff = Differences()
    names = sorted(name for name in os.listdir(fixtures)
                   if os.path.isdir(os.path.join(fixtures, name)))
    for name in names:
        folder = os.path.join(fixtures, name)
        diff.fixture = name
        with open(os.path.join(folder, "args"), "rb") as f:
            args = f.read().split(b"\n")  # the words as bytes, passed on unchanged
        if args and args[-1] == b"":
            args.pop()
        if b"--compare" in args:
            print(f"{name}: a comparison, checked by its own expected output")
            continue
        if b"--html" in args:
            print(f"{name}: a report page (tests/e2e/check_html.py checks it)")
            continue
        if any(a.startswith(b"--csv") for a in args):
            print(f"{name}: a CSV table (tests/e2e/check_csv.py checks it)")
            continue
        if b"--json" in args:
            print(f"{name}: a JSON document, checked by its own expected output")
            continue
        with open(os.path.join(folder, "expected.out"), "rb") as f:
            expected_raw = f.read()
        with open(os.path.join(folder, "expected.status")) as f:
            expected_status = int(f.read().strip())
        with tempfile.TemporaryDirectory(prefix="quantor-json-") as empty:
            if os.path.isdir(os.path.join(folder, "app")):
                workdir = os.path.join(folder, "app")
            elif os.path.exists(os.path.join(folder, "workdir")):
                with open(os.path.join(folder, "workdir")) as f:
                    workdir = os.path.join(repo, f.read().strip())
            else:
                workdir = empty
            after = run_json(binary, args + [b"--json"], workdir)
            before = run_json(binary, [b"--json"] + args, workdir)
        docs = []
        for what, (status, output, errors) in (("--json last", after), ("--json first", before)):
            diff.check(f"{what}: standard error", errors, b"")
            doc = parse_document(diff, what, output)
            if doc is None:
                continue
            diff.check(f"{what}: exit status of the process", status, doc["exit_status"])
            docs.append(doc)
        if len(docs) != 2:
            continue
        for doc in docs:
            for app, first in zip(doc.get("applications", [doc]), docs[0].get("applications", [docs[0]])):
                app["elapsed_seconds"] = first["elapsed_seconds"]
        diff.check("the document does not depend on where --json stands", docs[1], docs[0])
        doc = docs[0]
        if any(word.upper().startswith(b"/DEBUG") for word in args):
            diff.check("exit_status with /DEBUG", doc["exit_status"], 2)
            diff.check("messages with /DEBUG", doc["messages"],
                       ["Error - --json cannot be used with /DEBUG."])
            diff.check("completed with /DEBUG", doc["completed"], False)
            print(f"{name}: /DEBUG with --json is the usage error")
            continue
        found_before = len(diff.found)
        if doc.get("system"):
            compare_system(diff, doc, expected_raw, expected_status)
            print(f"{name}: a system of {len(doc['applications'])} applications: "
                  f"{'same' if len(diff.found) == found_before else 'DIFFERENT'}")
            continue
        compare(diff, doc, expected_raw, expected_status)
        verdict = "same" if len(diff.found) == found_before else "DIFFERENT"
        print(f"{name}: {len(doc['messages'])} messages, {len(doc['procedures'] or [])} "
              f"procedures, {len(doc['files'] or [])} files: {verdict}")
    for line in diff.found:
        print(line)
    if diff.found:
        print(f"{len(diff.found)} differences")
        return 1
    print(f"{len(names)} fixtures compared")
    return 0


if __name__ == "__main__":
    sys.exit(main())
