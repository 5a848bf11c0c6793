#!/usr/bin/env python3
"""Reads every CSV table of the end-to-end fixtures back and holds each field
against the JSON document of the same run.

Usage: check_csv.py QUANTOR_BINARY FIXTURES_DIRECTORY

A CSV fixture is one whose words hold a --csv word. Its expected output is
read with Python's csv module, and so are the other two tables of the same
application, which the program writes for the check; every table must be
valid UTF-8 with CR LF after every line, its header must list the table's
columns, and every field must be what the JSON document of the run gives:
texts whole (with a ' before one that begins with =, +, -, @, TAB or CR),
numbers as the document writes them, marks as Y or N, nulls as empty fields;
a module's figures must be the sums over its rows in the document. Exits 1
after listing every difference.
"""

import csv
import io
import json
import os
import subprocess
import sys

from check_html import fixture_workdir, read_args

PROCEDURE_COLUMNS = ["application", "name", "kind", "module_number", "module_file", "status",
                     "status_text", "lines", "comment_lines", "text_length", "comment_length",
                     "comment_percentage", "embedded_blocks", "file_declarations", "includes",
                     "routines", "screen", "report", "generated"]
MARKS = {"screen", "report", "generated"}
FILE_COLUMNS = ["application", "label", "driver", "keys", "memos", "fields", "strings",
                "others", "groups", "external"]
MODULE_COLUMNS = ["application", "module_number", "module_file", "procedures", "measured",
                  "lines", "comment_lines", "embedded_blocks", "routines", "screens", "reports",
                  "generated"]
TABLES = {b"--csv": "procedures", b"--csv=procedures": "procedures", b"--csv=files": "files",
          b"--csv=modules": "modules"}
HEADERS = {"procedures": PROCEDURE_COLUMNS, "files": FILE_COLUMNS, "modules": MODULE_COLUMNS}
# A system's procedures table tells where each import was found.
SYSTEM_PROCEDURE_COLUMNS = (PROCEDURE_COLUMNS[:7] + ["resolved_in"] + PROCEDURE_COLUMNS[7:])


def headers(table, system):
    return SYSTEM_PROCEDURE_COLUMNS if system and table == "procedures" else HEADERS[table]


def run(binary, args, workdir):
    completed = subprocess.run([os.fsencode(binary)] + args, cwd=workdir, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    return completed.returncode, completed.stdout, completed.stderr


def text_field(value):
    """A text as the table writes it: empty for null, guarded against formulas."""
    if value is None:
        return ""
    return "'" + value if value[:1] in ("=", "+", "-", "@", "\t", "\r") else value


def plain_field(value):
    """A number or a mark as the table writes it."""
    if value is None:
        return ""
    if value is True:
        return "Y"
    if value is False:
        return "N"
    return str(value)


def application_name(doc):
    name = doc["application"] or ""
    base = name.replace("\\", "/").rsplit("/", 1)[-1]
    dot = base.rfind(".")
    if dot > 0:
        base = base[:dot]
    return "".join(c.upper() if "a" <= c <= "z" else c for c in base)


def expected_rows(doc, table, system=False):
    """The table's rows as the JSON document gives them."""
    if doc.get("system"):
        return [row for app in doc["applications"] for row in expected_rows(app, table, True)]
    has_rows = doc["completed"] and doc["exit_status"] != 2
    if not has_rows:
        return []
    app = text_field(application_name(doc))
    rows = []
    if table == "procedures":
        for row in doc["procedures"]:
            values = [row.get(c) for c in headers(table, system)[1:]]
            rows.append([app] + [plain_field(v) if c in MARKS or not isinstance(v, str)
                                 else text_field(v)
                                 for c, v in zip(headers(table, system)[1:], values)])
    elif table == "files":
        for row in doc["files"]:
            rows.append([app, text_field(row["label"]), text_field(row["driver"])] +
                        [plain_field(row[c]) for c in FILE_COLUMNS[3:9]] +
                        [plain_field(row.get("external"))])
    else:
        modules = {}
        for row in doc["procedures"]:
            m = modules.setdefault(row["module_number"], {
                "module_file": row["module_file"], "procedures": 0, "measured": 0, "lines": 0,
                "comment_lines": 0, "embedded_blocks": 0, "routines": 0, "screens": 0,
                "reports": 0, "generated": 0})
            m["procedures"] += 1
            if row["status"] != 0:
                continue
            m["measured"] += 1
            for member in ("lines", "comment_lines", "embedded_blocks", "routines"):
                m[member] += row[member]
            m["screens"] += row["screen"] is True
            m["reports"] += row["report"] is True
            m["generated"] += row["generated"] is True
        for number in sorted(modules):
            m = modules[number]
            rows.append([app, str(number), text_field(m["module_file"])] +
                        [str(m[c]) for c in MODULE_COLUMNS[3:]])
    return rows


def check_table(name, table, raw, doc, found):
    try:
        text = raw.decode("utf-8")  # strict: the table must be valid UTF-8
    except UnicodeDecodeError as error:
        found.append(f"{name} ({table}): not UTF-8: {error}")
        return
    if not text.endswith("\r\n"):
        found.append(f"{name} ({table}): the last line does not end in CR LF")
    records = list(csv.reader(io.StringIO(text, newline=""), strict=True))
    # Every line ends in CR LF: a record's text without its quoted parts has
    # no LF that is not after a CR.
    unquoted = "".join(part for i, part in enumerate(text.split('"')) if i % 2 == 0)
    if unquoted.count("\n") != unquoted.count("\r\n"):
        found.append(f"{name} ({table}): a line ends in LF alone")
    columns = headers(table, bool(doc.get("system")))
    if not records or records[0] != columns:
        found.append(f"{name} ({table}): header {records[:1]!r}")
        return
    body = records[1:]
    expected = expected_rows(doc, table)
    if len(body) != len(expected):
        found.append(f"{name} ({table}): {len(body)} rows, the JSON document {len(expected)}")
    for number, (got, want) in enumerate(zip(body, expected), 1):
        for column, g, w in zip(columns, got, want):
            if g != w:
                found.append(f"{name} ({table}) row {number} {column}: CSV {g!r}, JSON {w!r}")
        if len(got) != len(columns):
            found.append(f"{name} ({table}) row {number}: {len(got)} fields")
    print(f"{name}: {table}: {len(body)} rows: {'same' if not found else 'checked'}")


def main():
    binary, fixtures = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    repo = os.path.normpath(os.path.join(fixtures, "..", "..", ".."))
    found = []
    checked = 0
    for name in sorted(os.listdir(fixtures)):
        folder = os.path.join(fixtures, name)
        if not os.path.isdir(folder):
            continue
        args = read_args(folder)
        tables = [TABLES[a] for a in args if a in TABLES]
        if not tables:
            continue
        workdir = fixture_workdir(folder, repo)
        words = [a for a in args if a not in TABLES]
        json_status, json_bytes, _ = run(binary, words + [b"--json"], workdir)
        doc = json.loads(json_bytes.decode("utf-8"))
        with open(os.path.join(folder, "expected.out"), "rb") as f:
            check_table(name, tables[0], f.read(), doc, found)
        for table, word in (("procedures", b"--csv"), ("files", b"--csv=files"),
                            ("modules", b"--csv=modules")):
            status, raw, errors = run(binary, words + [word], workdir)
            if status != json_status:
                found.append(f"{name} ({table}): status {status}, the JSON run's {json_status}")
            # The message lines, in UTF-8 as the document lists them, one per LF.
            # A system's: each application's, then the system's own.
            lines = [m for app in doc.get("applications", [doc]) for m in app["messages"]]
            if doc.get("system"):
                lines += doc["messages"]
            messages = "".join(m + "\n" for m in lines).encode("utf-8")
            if errors != messages:
                found.append(f"{name} ({table}): standard error {errors!r}, messages {messages!r}")
            check_table(name, table, raw, doc, found)
        checked += 1
    for line in found:
        print(line)
    print(f"{checked} CSV fixtures read back")
    sys.exit(1 if found or checked == 0 else 0)


if __name__ == "__main__":
    main()
