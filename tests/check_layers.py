#!/usr/bin/env python3
"""Checks that the folders of src/ include only folders below them.

text/ <- model/ <- scan/ <- modern/, and report/ beside scan/ and modern/;
page/ (the pieces of an HTML page) on text/ alone; compare/ on text/ and page/
(it reads documents, not sources); all <- driver/: a folder may include its
own headers and those of the folders it stands on, never one above it or
beside it. Prints every include that
breaks the order and exits 1 when there is one.
"""
import pathlib
import re
import sys

BELOW = {
    "text": {"text"},
    "page": {"text", "page"},
    "model": {"text", "model"},
    "scan": {"text", "model", "scan"},
    "modern": {"text", "model", "scan", "modern"},
    "report": {"text", "model", "page", "report"},
    "compare": {"text", "page", "compare"},
    "driver": {"text", "page", "model", "scan", "modern", "report", "compare", "driver"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/[^"]+"')


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    broken = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cc") or path.name.endswith("_test.cc"):
            continue
        folder = path.relative_to(src).parts[0]
        allowed = BELOW.get(folder)
        if allowed is None:
            broken.append(f"{path}: folder {folder}/ has no place in the order")
            continue
        for number, line in enumerate(path.read_text(encoding="latin-1").splitlines(), 1):
            match = INCLUDE.match(line)
            if match and match.group(1) not in allowed:
                broken.append(f"{path}:{number}: {folder}/ includes {match.group(1)}/")
    for line in broken:
        print(line)
    print(f"{len(broken)} includes against the order of the folders")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
