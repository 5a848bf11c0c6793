#!/usr/bin/env python3
"""Runs quantor with --html and with --json on every end-to-end fixture (and
on the extra applications that the test suite writes) and checks the page
against the JSON document of the same run.

Usage: check_html.py QUANTOR_BINARY FIXTURES_DIRECTORY [EXTRA_CASES_DIRECTORY]

Each fixture's words are used without a --html, --json or --csv word of their own. A
system's page (--system) is checked by check_system_html.py. The page must be
valid UTF-8 and parse (Python's html.parser) into balanced elements; it must
reference nothing outside itself (no element that loads anything, no URL, no
event-handler attribute, one script and one style element without a source, the one
link holding the first drawing until the script is parsed);
and every figure in its summary, estimate, procedures, size and files tables
and every message line must equal the JSON document's. Exits 1 after listing
every difference.

An extra case is a folder with `args` (the words, one per line) and `app/`
(the working directory of the run).
"""

import json
import math
import os
import subprocess
import sys
import tempfile

# check_system_html.py takes the parser and the cell readers from here.
from page_tree import RENDER_HOLD, Page, as_page_text, cells, number

FIGURES = ["lines", "comment_lines", "comment_percentage", "embedded_blocks",
           "file_declarations", "includes", "routines"]
MARKS = ["screen", "report", "generated"]
FILE_FIGURES = ["keys", "memos", "fields", "strings", "others", "groups"]
PARTS = ["lines_not_generated", "listed_procedures", "screens", "reports", "includes",
         "short_embedded_blocks", "long_embedded_blocks"]
BUCKETS = [10, 50, 100, 250, 500, 1000]
# The sections of an application, in the page's order: the decider's first.
SECTIONS = ["summary", "estimate", "size", "procedures", "files", "messages"]
# The columns of the table per module file after its number and file, as the CSV modules table.
MODULE_FIGURES = ["procedures", "measured", "lines", "comment_lines", "embedded_blocks",
                  "routines", "screens", "reports", "generated"]
INCLUDE_NOT_FOUND = "include not found = "


def scaled(points, files):
    """The points scaled by the number of files, truncated as the report does."""
    return points if files <= 9 else math.trunc(points * (files / 10) ** 1.3)


def person_days(points):
    """The person-days of 8 hours that the points stand for, to one decimal, truncated."""
    tenths = points * 10 // 640
    return f"{tenths // 10:,}.{tenths % 10}"


class Checker:
    def __init__(self, name):
        self.name, self.found = name, []

    def check(self, what, actual, expected):
        if actual != expected:
            self.found.append(f"{self.name}: {what}: page gives {actual!r}, JSON {expected!r}")

    def structure(self, raw, page, elapsed_ids=("elapsed",)):
        self.check("starts with the doctype", raw.startswith("<!DOCTYPE html>\n"), True)
        html_node = page.root.first("html")
        self.check("html lang", html_node is not None and html_node.attrs.get("lang"), "en")
        self.check("meta charset", page.root.first("meta", charset="utf-8") is not None, True)
        head = page.root.first("head")
        self.check("one title in the head", head is not None and len(list(head.all("title"))), 1)
        self.check("open elements at the end", page.open.tag, "#document")
        scripts, styles = list(page.root.all("script")), list(page.root.all("style"))
        self.check("one script, named by the link that holds the first drawing",
                   [s.attrs for s in scripts], [{"id": "page-script"}])
        self.check("the links", [n.attrs for n in page.root.all("link")], [RENDER_HOLD])
        self.check("one style without attributes", [s.attrs for s in styles], [{}])
        for node in scripts + styles:
            code = node.text()
            for outside in ("http:", "https:", "//", "url(", "@import", "fetch(", "XMLHttp",
                            "import(", "WebSocket", "sendBeacon"):
                self.check(f"{outside} in <{node.tag}>", outside in code, False)
        spans = [s.attrs.get("id") for s in page.root.all("span") if
                 s.attrs.get("id", "").endswith("elapsed")]
        self.check("the elapsed elements", spans, list(elapsed_ids))

    def summary(self, page, doc):
        values = {dd.attrs["data-key"]: dd.text() for dd in page.root.all("dd")
                  if "data-key" in dd.attrs}
        rows = doc["procedures"]
        measured = [r for r in rows if r["status"] == 0]
        totals, files = doc["procedure_totals"], doc["file_totals"]
        expected = {
            "procedures": len(rows), "measured": len(measured),
            "not_measured": len(rows) - len(measured), "lines": totals["lines"],
            "files": files["files"], "fields": files["fields"], "screens": totals["screens"],
            "reports": totals["reports"]}
        for key, value in expected.items():
            self.check(f"summary {key}", int(values.get(key, "nan").replace(",", "")), value)
        self.check("summary comment share", values.get("comment_percentage"),
                   f"{totals['comment_percentage']}%")
        self.check("summary hours", float(values["programming_hours"]), doc["programming_hours"])
        points = doc["effort_points"]["after_scaling"]
        self.check("summary person-days", values.get("person_days", "").split(" ")[0],
                   person_days(points))

    def estimate(self, page, doc):
        breakdown = doc["effort_breakdown"]
        for key in PARTS:
            row = page.root.first("tr", data_part=key)
            if row is None:
                self.found.append(f"{self.name}: estimate row {key} missing")
                continue
            shown = [c.text().replace(",", "") for c in cells(row)[1:]]
            part = breakdown[key]
            self.check(f"estimate {key}", shown, [str(part["count"]),
                                                  str(part["lines"]) if "lines" in part else "\u2013",
                                                  str(part["weight"]), str(part["points"])])
        foot = {row.attrs["data-key"]: cells(row)[-1].text().replace(",", "")
                for row in page.root.all("tr") if "data-key" in row.attrs}
        scaling = breakdown["files_scaling"]
        self.check("estimate points before", int(foot["points_before"]), scaling["points_before"])
        self.check("estimate points after", int(foot["points_after"]), scaling["points_after"])
        self.check("estimate hours", float(foot["programming_hours"]), doc["programming_hours"])
        # The points that the fields recompute the hours from, by each choice of scaling.
        box = page.root.first("div", class_="adjust controls")
        before, labels = scaling["points_before"], scaling["distinct_labels"]
        self.check("distinct labels", labels,
                   len({f["label"].strip().upper() for f in doc["files"]}))
        self.check("the fields' points", box and [int(box.attrs.get(f"data-points-{k}", "-1"))
                                                  for k in ("rows", "labels", "none")],
                   [scaling["points_after"], scaled(before, labels), before])
        shown = {s.attrs["id"]: s.text() for s in page.root.all("span")
                 if s.attrs.get("id", "").startswith("adjusted-")}
        self.check("the adjusted figures as the report's", shown,
                   {"adjusted-hours": foot["programming_hours"],
                    "adjusted-days": person_days(scaling["points_after"]), "adjusted-cost": ""})
        ids = [field.attrs.get("id") for field in (box.all() if box else [])
               if field.tag in ("input", "select")]
        self.check("the fields", ids, ["points-per-hour", "hours-per-day", "cost-per-hour",
                                       "files-scaling"])

    def procedures(self, page, doc):
        table = page.root.first("table", id="procedure-table")
        modern = doc["mode"] == "modern"
        body = list(table.first("tbody").all("tr"))
        self.check("procedure rows", len(body), len(doc["procedures"]))
        for row, proc in zip(body, doc["procedures"]):
            c = cells(row)
            name = proc["name"]
            self.check("procedure name", c[0].text(), as_page_text(name))
            rest = c[1:]
            if modern:
                self.check(f"{name} kind", rest[0].text(), proc["kind"])
                rest = rest[1:]
            self.check(f"{name} module", rest[0].text(), as_page_text(proc["module_file"] or ""))
            if proc["status"] != 0:
                status = proc["status_text"]
                if "resolved_in" in proc:  # a system's import, found in another application
                    status += f" \u00b7 found in {as_page_text(proc['resolved_in'])}"
                self.check(f"{name} status", [x.text() for x in rest[1:]], [status])
                self.check(f"{name} unmeasured mark", "data-unmeasured" in row.attrs, True)
                continue
            self.check(f"{name} figures", [number(x) for x in rest[1:8]],
                       [proc[k] for k in FIGURES])
            self.check(f"{name} marks", [x.text() for x in rest[8:11]],
                       ["Y" if proc[k] else "N" for k in MARKS])
        foot = cells(table.first("tfoot").first("tr"))[(3 if modern else 2):]
        totals = doc["procedure_totals"]
        self.check("procedure totals", [number(x) for x in foot],
                   [totals[k] for k in FIGURES + ["screens", "reports", "generated"]])

    def size(self, page, doc):
        measured = [r for r in doc["procedures"] if r["status"] == 0]
        largest = sorted(enumerate(measured), key=lambda p: (-p[1]["lines"], p[0]))[:20]
        table = page.root.first("table", id="largest-table")
        if not measured:
            self.check("no largest table without measured rows", table, None)
        else:
            shown = [(cells(r)[0].text(), number(cells(r)[1])) for r in table.first("tbody").all("tr")]
            self.check("largest procedures", shown,
                       [(as_page_text(p["name"]), p["lines"]) for _, p in largest])
        counts = [0] * (len(BUCKETS) + 1)
        for p in measured:
            counts[sum(p["lines"] > most for most in BUCKETS)] += 1
        table = page.root.first("table", id="histogram-table")
        self.check("histogram", [number(cells(r)[1]) for r in table.first("tbody").all("tr")],
                   counts)
        modules = {}
        for p in doc["procedures"]:
            m = modules.setdefault(p["module_number"], [0] * len(MODULE_FIGURES))
            m[0] += 1
            if p["status"] == 0:
                m[1] += 1
                for i, key in enumerate(["lines", "comment_lines", "embedded_blocks", "routines"]):
                    m[2 + i] += p[key]
                for i, key in enumerate(["screen", "report", "generated"]):
                    m[6 + i] += int(p[key])
        table = page.root.first("table", id="module-table")
        body = list(table.first("tbody").all("tr"))
        shown = {number(cells(r)[0]): [number(x) for x in cells(r)[2:11]] for r in body}
        numbers = [number(cells(r)[0]) for r in body]
        self.check("modules in module-number order", numbers, sorted(numbers))
        self.check("module files", sorted(shown), sorted(modules))
        for key, figures in modules.items():
            self.check(f"module {key}", shown.get(key), figures)
        foot = [number(x) for x in cells(table.first("tfoot").first("tr"))[2:11]]
        self.check("module totals", foot, [sum(m[i] for m in modules.values())
                                           for i in range(len(MODULE_FIGURES))])

    def files(self, page, doc):
        table = page.root.first("table", id="file-table")
        if not doc["files"]:
            self.check("no files table without files", table, None)
            return
        body = list(table.first("tbody").all("tr"))
        shown = [[cells(r)[0].text(), cells(r)[1].text()] + [number(x) for x in cells(r)[2:]]
                 for r in body]
        self.check("file rows", shown, [[as_page_text(f["label"]), as_page_text(f["driver"])] +
                                        [f[k] for k in FILE_FIGURES] for f in doc["files"]])
        foot = cells(table.first("tfoot").first("tr"))[2:]
        self.check("file totals", [number(x) for x in foot],
                   [doc["file_totals"][k] for k in FILE_FIGURES])

    def messages(self, page, doc):
        listed = page.root.first("ol", class_="messages")
        shown = [li.text() for li in listed.all("li")] if listed is not None else []
        self.check("messages", shown, [as_page_text(m) for m in doc["messages"]])
        self.check("every message in a <details>", listed is None or listed.parent.tag,
                   "details" if doc["messages"] else True)
        # The include files not found, each once with the times it was met.
        met = {}
        for m in doc["messages"]:
            if m.startswith(INCLUDE_NOT_FOUND):
                name = as_page_text(m[len(INCLUDE_NOT_FOUND):].strip(" "))
                met[name] = met.get(name, 0) + 1
        groups = [ul for ul in page.root.all("ul", class_="message-group")]
        grouped = [li.text() for ul in groups for li in ul.all("li")]
        for name, times in met.items():
            item = name + (f" \u00b7 met {times:,} times" if times > 1 else "")
            self.check(f"include {name} once in the groups", grouped.count(item), 1)

    def application(self, view, doc):
        """The sections of one application: its page's, or its part of a system's page
        (`view.root`, its ids without the application's prefix)."""
        self.messages(view, doc)
        alert = view.root.first("div", role="alert") is not None
        if not doc["completed"]:
            self.check("banner when not completed", alert, True)
            self.check("no tables when not completed", list(view.root.all("table")), [])
            return
        self.check("banner only when the main file failed", alert, doc["exit_status"] != 0)
        order = [node.attrs["id"] for node in view.root.all("section") if node.attrs.get("id")
                 in SECTIONS]
        self.check("the sections' order", order, SECTIONS)
        self.summary(view, doc)
        self.estimate(view, doc)
        self.procedures(view, doc)
        self.size(view, doc)
        self.files(view, doc)

    def run(self, raw, doc):
        problems = []
        page = Page(problems)
        page.feed(raw)
        page.close()
        self.found += [f"{self.name}: {p}" for p in problems]
        self.structure(raw, page)
        self.check("title", page.root.first("head").first("title").text().split(" \u00b7 ")[0],
                   as_page_text(doc["application"] or "quantor"))
        self.application(page, doc)


def run(binary, args, workdir):
    completed = subprocess.run([os.fsencode(binary)] + args, cwd=workdir, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               start_new_session=True, timeout=120)
    return completed.returncode, completed.stdout


def check_case(binary, name, args, workdir):
    checker = Checker(name)
    args = [a for a in args if a not in (b"--html", b"--json") and not a.startswith(b"--csv")]
    html_status, page_bytes = run(binary, [b"--html"] + args, workdir)
    json_status, json_bytes = run(binary, args + [b"--json"], workdir)
    try:
        raw = page_bytes.decode("utf-8")  # strict: the page must be valid UTF-8
    except UnicodeDecodeError as error:
        return [f"{name}: the page is not UTF-8: {error}"]
    doc = json.loads(json_bytes.decode("utf-8"))
    checker.check("exit status", html_status, json_status)
    if b"--system" in args:
        from check_system_html import check_system_page  # which builds on this file
        check_system_page(checker, raw, doc)
        print(f"{name}: a system of {len(doc['applications'])} applications: "
              f"{'same' if not checker.found else 'DIFFERENT'}")
        return checker.found
    if any(a.upper().startswith(b"/DEBUG") for a in args):
        checker.check("/DEBUG with --html is a usage error", html_status, 2)
        checker.check("its one message", "Error - --html cannot be used with /DEBUG." in raw, True)
        return checker.found
    checker.run(raw, doc)
    print(f"{name}: {len(doc['procedures'] or [])} procedures, {len(doc['messages'])} messages: "
          f"{'same' if not checker.found else 'DIFFERENT'}")
    return checker.found


def read_args(folder):
    with open(os.path.join(folder, "args"), "rb") as f:
        args = f.read().split(b"\n")
    return args[:-1] if args and args[-1] == b"" else args


def fixture_workdir(folder, repo):
    """The folder a fixture runs in: its app/, the folder its workdir names
    (relative to the repository), or None for a run in an empty folder."""
    if os.path.isdir(os.path.join(folder, "app")):
        return os.path.join(folder, "app")
    if os.path.exists(os.path.join(folder, "workdir")):
        with open(os.path.join(folder, "workdir")) as f:
            return os.path.join(repo, f.read().strip())
    return None


def main():
    binary, fixtures = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    repo = os.path.normpath(os.path.join(fixtures, "..", "..", ".."))
    found = []
    for name in sorted(os.listdir(fixtures)):
        folder = os.path.join(fixtures, name)
        if not os.path.isdir(folder):
            continue
        if b"--compare" in read_args(folder):
            print(f"{name}: a comparison, which measures nothing")
            continue
        with tempfile.TemporaryDirectory(prefix="quantor-html-") as empty:
            workdir = fixture_workdir(folder, repo) or empty
            found += check_case(binary, name, read_args(folder), workdir)
    if len(sys.argv) > 3:
        for name in sorted(os.listdir(sys.argv[3])):
            folder = os.path.join(sys.argv[3], name)
            found += check_case(binary, name, read_args(folder), os.path.join(folder, "app"))
    for line in found:
        print(line)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
