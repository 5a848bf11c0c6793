#!/usr/bin/env python3
"""Runs every end-to-end fixture that writes the page of a comparison
(--compare OLD NEW --html) and the JSON comparison of the same two documents,
and checks the page against it.

Usage: check_comparison_html.py QUANTOR_BINARY FIXTURES_DIRECTORY

The page must be valid UTF-8 and parse (Python's html.parser) into balanced
elements; it must reference nothing outside itself (as check_html.py checks
the report page) and hold exactly one script and one style element, so that
no text from the documents opened or closed one; and its documents (with
their file names as the command line gives them), warnings, summary, every
row of the procedures and files tables (the rows that are the same
included, each procedure with where it was measured), the totals and the
estimate's parts must equal the JSON comparison's, every delta with its sign
("+", a minus sign, none on 0) and the per cent of OLD truncated. The names
in the tables are also checked against the two documents themselves: every
name of either, in byte order. Exits 1 after listing every difference.
"""

import json
import math
import os
import re
import sys
from collections import Counter

from check_html import RENDER_HOLD, Page, as_page_text, cells, number, read_args, run

PROCEDURE_DELTAS = ["lines", "comment_lines", "embedded_blocks", "file_declarations",
                    "includes", "routines"]
FILE_DELTAS = ["keys", "memos", "fields", "strings", "others", "groups"]
MINUS = "\u2212"
SUMMARY = ("added", "removed", "changed", "moved", "same")
MEASURED = {"both": "both", "old": "OLD only", "new": "NEW only", "neither": "neither"}


def signed(n):
    return f"+{n:,}" if n > 0 else f"{MINUS}{-n:,}" if n < 0 else "0"


def lines_shown(row):
    """A row's lines as the comparison counts them (0 when absent or not
    measured), and as the page shows them."""
    if row is None:
        return (0, "\u2013")
    if row["status"] != 0:
        return (0, "not measured")
    return (row["lines"], f"{row['lines']:,}")


class Checker:
    def __init__(self, name, documents, file_names):
        self.name, self.found, self.documents = name, [], documents
        self.file_names = file_names

    def check(self, what, actual, expected):
        if actual != expected:
            self.found.append(f"{self.name}: {what}: page gives {actual!r}, JSON {expected!r}")

    def structure(self, raw, page):
        self.check("starts with the doctype", raw.startswith("<!DOCTYPE html>\n"), True)
        self.check("html lang", page.root.first("html").attrs.get("lang"), "en")
        self.check("meta charset", page.root.first("meta", charset="utf-8") is not None, True)
        self.check("one title in the head", len(list(page.root.first("head").all("title"))), 1)
        self.check("open elements at the end", page.open.tag, "#document")
        scripts, styles = list(page.root.all("script")), list(page.root.all("style"))
        self.check("one script, named by the link that holds the first drawing",
                   [s.attrs for s in scripts], [{"id": "page-script"}])
        self.check("the links", [n.attrs for n in page.root.all("link")], [RENDER_HOLD])
        self.check("one style without attributes", [s.attrs for s in styles], [{}])
        for tag in ("script", "style"):
            for form in (f"<{tag}", f"</{tag}"):
                self.check(f"{form} in the bytes", len(re.findall(form, raw, re.I)), 1)
        for node in scripts + styles:
            for outside in ("http:", "https:", "//", "url(", "@import", "fetch(", "XMLHttp",
                            "import(", "WebSocket", "sendBeacon"):
                self.check(f"{outside} in <{node.tag}>", outside in node.text(), False)

    def heading(self, page, doc):
        rows = {r.attrs["data-key"]: [c.text() for c in cells(r)[1:]]
                for r in page.root.first("table", id="documents-table").all("tr")
                if "data-key" in r.attrs}
        sides = [doc["old"], doc["new"]]
        self.check("main files", rows["application"],
                   [as_page_text(d["application"]) if d["application"] is not None
                    else "(none named)" for d in sides])
        self.check("versions", rows["version"], ["quantor " + as_page_text(d["version"])
                                                 for d in sides])
        self.check("runs", rows["completed"], ["completed" if d["completed"] else
                                               "\u26a0 did not complete" for d in sides])
        self.check("the documents' file names", rows["document"],
                   [as_page_text(n) for n in self.file_names])
        banner = page.root.first("div", id="warnings")
        self.check("the warnings, one item each",
                   [li.text() for li in banner.all("li")] if banner is not None else [],
                   [as_page_text(w) for w in doc["warnings"]])
        self.check("one banner, only with warnings", len(list(page.root.all("div", role="alert"))),
                   1 if doc["warnings"] else 0)
        title = page.root.first("head").first("title").text()
        for d in sides:
            if d["application"] is not None:
                self.check("the title names the main file",
                           as_page_text(d["application"]) in title, True)

    def summary(self, page, doc):
        table = page.root.first("table", id="summary-table")
        for key, summary in (("procedures", "procedure_summary"), ("files", "file_summary")):
            row = table.first("tr", data_key=key)
            self.check(f"summary of {key}", [int(c.text().replace(",", "")) for c in cells(row)[1:]],
                       [doc[summary][k] for k in SUMMARY])

    def changes(self, page, doc, table_id, keys, deltas, sides, first_delta):
        """keys: the members of the changes, of the summary, of a change's name
        and of the documents' rows;
        sides(change, cells): the old and new cells as the page gives them, and as
        the JSON comparison says they must be;
        first_delta: the cell of the first delta."""
        changes_key, summary_key, name_key, rows_key = keys
        table = page.root.first("table", id=table_id)
        summary = doc[summary_key]
        if table is None:
            self.check(f"no {table_id} table without rows", sum(summary.values()), 0)
            return
        rows = list(table.first("tbody").all("tr"))
        short = [r for r in rows if len(cells(r)) < first_delta + len(deltas)]
        self.check(f"{table_id}: rows without all their cells", len(short), 0)
        if short:
            return
        # Every name of either document, a name listed n times in one of them
        # n times, in the order of the bytes the names stand for.
        counts = {}
        for side in self.documents:
            for name, n in Counter(r[name_key] for r in (side.get(rows_key) or [])).items():
                counts[name] = max(counts.get(name, 0), n)
        names = sorted((n for n, k in counts.items() for _ in range(k)),
                       key=lambda n: n.encode("latin-1"))
        self.check(f"{table_id}: the names of both documents in byte order",
                   [cells(r)[0].text() for r in rows], [as_page_text(n) for n in names])
        change_of = {id(r): r.attrs.get("class", "").split(" ")[0] for r in rows}
        same = [r for r in rows if change_of[id(r)] == "same"]
        listed = [r for r in rows if change_of[id(r)] != "same"]
        self.check(f"{table_id}: rows that are the same", len(same), summary["same"])
        for row in same:
            c = cells(row)
            self.check(f"{table_id}: a same row's change and deltas",
                       [c[1].text()] + [x.text() for x in c[first_delta:first_delta + len(deltas)]],
                       ["same"] + ["0"] * len(deltas))
        self.check(f"{table_id}: rows listed", len(listed), len(doc[changes_key]))
        for row, change in zip(listed, doc[changes_key]):
            c = cells(row)
            name = change[name_key]
            self.check(f"{name!r}: name", c[0].text(), as_page_text(name))
            self.check(f"{name!r}: change", (change_of[id(row)], c[1].text()),
                       (change["change"], change["change"]))
            if "measured" in change:
                self.check(f"{name!r}: where it was measured",
                           (row.attrs.get("class"), c[2].text()),
                           (f"{change['change']} measured-{change['measured']}",
                            MEASURED[change["measured"]]))
            actual, expected = sides(change, c)
            self.check(f"{name!r}: old and new", actual, expected)
            shown = c[first_delta:first_delta + len(deltas)]
            self.check(f"{name!r}: deltas", [number(x) for x in shown],
                       [change["delta"][k] for k in deltas])
            self.check(f"{name!r}: signs", [x.text() for x in shown],
                       [signed(change["delta"][k]) for k in deltas])

    def totals(self, page, doc):
        table = page.root.first("table", id="totals-table")
        rows = {r.attrs["data-key"]: cells(r) for r in table.all("tr") if "data-key" in r.attrs}
        self.check("totals listed", list(rows), list(doc["totals"]))
        for key, total in doc["totals"].items():
            c = rows.get(key)
            if c is None:
                continue
            value = float if key == "programming_hours" else int
            self.check(f"total {key}", [value(x.attrs["data-value"]) for x in c[1:4]],
                       [total["old"], total["new"], total["delta"]])
            share = "\u2013"
            if total["old"] != 0:
                share = signed(math.trunc(total["delta"] / total["old"] * 100.0)) + "%"
            self.check(f"total {key} per cent", c[4].text(), share)
            if key != "programming_hours":
                self.check(f"total {key} delta shown", c[3].text(), signed(total["delta"]))

    def breakdown(self, page, doc):
        table = page.root.first("table", id="breakdown-table")
        parts = doc["effort_breakdown"]
        self.check("a table of the estimate's parts when both documents hold them",
                   table is not None, parts is not None)
        if table is None or parts is None:
            return
        rows = {r.attrs["data-key"]: cells(r) for r in table.all("tr") if "data-key" in r.attrs}
        self.check("the estimate's parts listed", list(rows), list(parts))
        for key, part in parts.items():
            c = rows.get(key)
            if c is None:
                continue
            value = float if key == "factor" else int
            self.check(f"part {key}", [value(x.attrs["data-value"]) for x in c[1:4]],
                       [part["old"], part["new"], part["delta"]])

    def run(self, raw, doc):
        problems = []
        page = Page(problems)
        page.feed(raw)
        page.close()
        self.found += [f"{self.name}: {p}" for p in problems]
        self.structure(raw, page)
        self.heading(page, doc)
        self.summary(page, doc)
        self.changes(page, doc, "procedure-changes",
                     ("procedure_changes", "procedure_summary", "name", "procedures"), PROCEDURE_DELTAS,
                     lambda change, c: ([(number(x), x.text()) for x in c[3:5]],
                                        [lines_shown(change[s]) for s in ("old", "new")]), 5)
        self.changes(page, doc, "file-changes", ("file_changes", "file_summary", "label", "files"),
                     FILE_DELTAS,
                     lambda change, c: ([x.text() for x in c[2:4]],
                                        [as_page_text(change[s]["driver"])
                                         if change[s] is not None else "\u2013"
                                         for s in ("old", "new")]), 4)
        self.totals(page, doc)
        self.breakdown(page, doc)


def main():
    binary, fixtures = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    repo = os.path.normpath(os.path.join(fixtures, "..", "..", ".."))
    found, checked = [], 0
    for name in sorted(os.listdir(fixtures)):
        folder = os.path.join(fixtures, name)
        if not os.path.isdir(folder):
            continue
        args = read_args(folder)
        if b"--compare" not in args or b"--html" not in args:
            continue
        workdir = os.path.join(folder, "app")
        if not os.path.isdir(workdir):
            with open(os.path.join(folder, "workdir")) as f:
                workdir = os.path.join(repo, f.read().strip())
        page_status, page_bytes = run(binary, args, workdir)
        json_status, json_bytes = run(binary, [b"--json" if a == b"--html" else a for a in args],
                                      workdir)
        documents = []
        for document in args[1:3]:
            with open(os.path.join(workdir, os.fsdecode(document)), encoding="utf-8") as f:
                documents.append(json.load(f))
        checker = Checker(name, documents, [a.decode("latin-1") for a in args[1:3]])
        checker.check("exit status", (page_status, json_status), (0, 0))
        try:
            raw = page_bytes.decode("utf-8")  # strict: the page must be valid UTF-8
        except UnicodeDecodeError as error:
            found.append(f"{name}: the page is not UTF-8: {error}")
            continue
        checker.run(raw, json.loads(json_bytes.decode("utf-8")))
        checked += 1
        print(f"{name}: {'same' if not checker.found else 'DIFFERENT'}")
        found += checker.found
    if checked == 0:
        found.append("no fixture writes the page of a comparison")
    for line in found:
        print(line)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
