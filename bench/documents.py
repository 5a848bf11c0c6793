#!/usr/bin/env python3
"""Writes two JSON documents as `quantor --json` writes them, for the
benchmark of --compare: OLD with N procedures (and N / 100 files), NEW with
1% of them removed, 1% added and 10% changed.

    documents.py DIR N     (writes DIR/old.json and DIR/new.json)
"""
import json
import os
import random
import sys


def procedure(rng, i):
    lines = rng.randint(20, 200)
    return {"name": f"PROC{i:07d}", "kind": "procedure", "module_number": i // 100 + 2,
            "module_file": f"M{i // 100:05d}.CLA", "status": 0, "status_text": None,
            "lines": lines, "comment_lines": lines // 10, "text_length": lines * 40,
            "comment_length": lines * 4, "comment_percentage": 10,
            "embedded_blocks": rng.randint(0, 3), "file_declarations": 0,
            "includes": rng.randint(0, 2), "routines": rng.randint(0, 4),
            "screen": rng.random() < 0.5, "report": rng.random() < 0.2, "generated": False}


def document(rows, files):
    measured = rows
    totals = {"procedures": len(rows)}
    for key in ("lines", "comment_lines", "text_length", "comment_length"):
        totals[key] = sum(r[key] for r in measured)
    totals["comment_percentage"] = 10
    for key in ("embedded_blocks", "file_declarations", "includes", "routines"):
        totals[key] = sum(r[key] for r in measured)
    totals["screens"] = sum(r["screen"] for r in measured)
    totals["reports"] = sum(r["report"] for r in measured)
    totals["generated"] = 0
    file_totals = {"files": len(files)}
    for key in ("keys", "memos", "fields", "strings", "others", "groups"):
        file_totals[key] = sum(f[key] for f in files)
    points = 7 * len(rows) + 2 * totals["lines"]
    return {"program": "quantor", "version": "1.0.0", "mode": "classic",
            "application": "APP.CLA", "completed": True, "exit_status": 0,
            "fatal_message": None, "procedures": rows, "procedure_totals": totals,
            "files": files, "file_totals": file_totals,
            "effort_points": {"before_scaling": points, "after_scaling": points},
            "programming_hours": points / 80, "elapsed_seconds": 1.5, "messages": []}


def main():
    directory, n = sys.argv[1], int(sys.argv[2])
    rng = random.Random(19)
    rows = [procedure(rng, i) for i in range(n)]
    files = [{"label": f"FILE{i:05d}", "driver": "TOPSPEED", "keys": 2, "memos": 0,
              "fields": 10, "strings": 6, "others": 4, "groups": 1} for i in range(n // 100)]
    new_rows = []
    for i, row in enumerate(rows):
        if i % 100 == 0:
            continue  # removed
        row = dict(row)
        if i % 10 == 1:
            row["lines"] += 5
        new_rows.append(row)
    new_rows += [procedure(rng, n + i) for i in range(n // 100)]  # added
    os.makedirs(directory, exist_ok=True)
    for name, doc in (("old.json", document(rows, files)), ("new.json", document(new_rows, files))):
        with open(os.path.join(directory, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(json.dumps(doc, indent=2, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
