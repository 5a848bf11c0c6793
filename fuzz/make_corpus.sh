#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets from the end-to-end fixtures and
# the sample application:
#   DIR/application/  one input per fixture: the command line, then every file
#                     of the fixture's application (see application_fuzzer.cc)
#   DIR/line/         one input per source file
#   DIR/document/     the JSON documents of tests/compare, the JSON
#                     comparison of the fixture compare_json and, given the
#                     program, the JSON document that it writes for every
#                     fixture, both ways (classic and --modern)
# Usage: fuzz/make_corpus.sh [DIR [QUANTOR]]   (default: build-fuzz/corpus)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build-fuzz/corpus}"
quantor="${2:-}"
if [ -n "$quantor" ]; then quantor="$(cd "$(dirname "$quantor")" && pwd)/$(basename "$quantor")"; fi
rm -rf "$out/application" "$out/line" "$out/document"
mkdir -p "$out/application" "$out/line" "$out/document"

# write_input NAME WORDS DIR: one application input, the files of DIR (may be empty).
write_input() {
  local name="$1" words="$2" dir="$3" file
  {
    printf '%s' "$words"
    if [ -n "$dir" ]; then
      (cd "$dir" && find . -type f ! -name '*.md' | sed 's|^\./||' | LC_ALL=C sort) |
        while IFS= read -r file; do
          printf '\036\036%s\n' "$file"
          cat "$dir/$file"
          cp "$dir/$file" "$out/line/$name-$(printf '%s' "$file" | tr '/' '_')"
        done
    fi
  } > "$out/application/$name"
}

for fixture in "$root"/tests/e2e/fixtures/*/; do
  name="$(basename "$fixture")"
  words=""
  [ -f "$fixture/args" ] && words="$(tr '\n' ' ' < "$fixture/args" | sed 's/ *$//')"
  # A comparison reads documents, not sources: the document corpus has them.
  case " $words " in *" --compare "*) continue ;; esac
  dir=""
  if [ -d "$fixture/app" ]; then
    dir="$fixture/app"
  elif [ -f "$fixture/workdir" ]; then
    dir="$root/$(tr -d '\r\n' < "$fixture/workdir")"
  fi
  write_input "$name" "$words" "$dir"
  # The documents that the program writes, hostile names and all, for the
  # document fuzzer to start from.
  if [ -n "$quantor" ] && [ -n "$dir" ]; then
    base="$(printf '%s' "$words" | tr ' ' '\n' | grep -v -e '^--' -e '^/' | head -n 1)"
    if [ -n "$base" ]; then
      for rules in "" "--modern"; do
        (cd "$dir" && "$quantor" $rules --json "$base" </dev/null 2>/dev/null) \
          > "$out/document/$name${rules:+-modern}.json" || true
      done
    fi
  fi
done
write_input orders "ORDERS" "$root/examples/orders"
write_input orders-trace "ORDERS /DEBUG" "$root/examples/orders"

# Inputs of the system mode: the byte 0x1D, the byte that chooses the system
# (bit 0 three applications, bit 1 named by a list, bit 2 in reverse order,
# bit 3 the classic rules), then an input as above whose applications import
# from each other.
for seed in orders:1 orders:14 modern_example:1 modern_example:6 system_sample:7 \
  map_and_headers:9 missing_module:2 counting_rules:5; do
  name="${seed%:*}"
  [ -f "$out/application/$name" ] || continue
  { printf '\035'"\\$(printf '%03o' "${seed#*:}")"; cat "$out/application/$name"; } \
    > "$out/application/system-$name-${seed#*:}"
done

# Include files that include themselves or each other several times: the
# inputs whose reading would multiply without the limits on includes (kept
# small, so that the fixed runs of .ci/run keep their time).
printf -- '--modern APP\036\036APP.CLW\n  PROGRAM\r\n  MAP\r\n  END\r\n  CODE\r\n  INCLUDE('"'"'X.INC'"'"')\r\n\036\036X.INC\n%s' \
  "$(for i in 1 2 3 4 5; do printf "  INCLUDE('X.INC')\r\n"; done)" > "$out/application/includes-itself"
{
  printf -- '--modern APP\036\036APP.CLW\n  PROGRAM\r\n  MAP\r\n  END\r\n  CODE\r\n  INCLUDE('"'"'C1.INC'"'"')\r\n'
  for n in 1 2 3; do
    printf '\036\036C%d.INC\nC LONG\r\n' "$n"
    for i in 1 2 3; do printf "  INCLUDE('C%d.INC')\r\n  INCLUDE('')\r\n" "$((n + 1))"; done
  done
  printf '\036\036C4.INC\nC LONG\r\n'
} > "$out/application/include-chain"

cp "$root"/tests/compare/*.json "$out/document/"
# The documents of the other pairs of releases, named by their pair.
for document in "$root"/tests/compare/*/*.json; do
  pair=$(basename "$(dirname "$document")")
  cp "$document" "$out/document/$pair-$(basename "$document")"
done
cp "$root/tests/e2e/fixtures/compare_json/expected.out" "$out/document/comparison.json"

echo "corpus: $(ls "$out/application" | wc -l) application inputs, $(ls "$out/line" | wc -l) line inputs, $(ls "$out/document" | wc -l) documents in $out"
