#!/bin/sh
# Installs a build into a fresh prefix and checks what lands there: the
# executable runs and tells the version that the manual page names, and the
# manual page renders without a single warning.
#
# Usage: install_check.sh BUILD_DIRECTORY
# Exits 0 when everything holds, 1 at the first fault, and 77 (the skip status
# of CTest) when everything but the rendering holds because `man` is missing.
set -eu

build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/quantor-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT

fail() {
  echo "install check: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"

binary=$prefix/bin/quantor
page=$prefix/share/man/man1/quantor.1
[ -x "$binary" ] || fail "no executable bin/quantor"
[ -f "$page" ] || fail "no manual page share/man/man1/quantor.1"

version=$("$binary" --version | tr -d '\r')
case $version in
  "quantor "[0-9]*) ;;
  *) fail "bin/quantor --version wrote '$version'" ;;
esac
grep -q "^\.TH QUANTOR 1 \"[^\"]*\" \"$version\"" "$page" ||
  fail "the manual page does not name $version"

if ! command -v man >/dev/null 2>&1; then
  echo "install check: man is not installed; the manual page was not rendered"
  exit 77
fi
rendered=$prefix/rendered.txt
warnings=$prefix/warnings.txt
MANPAGER=cat MANWIDTH=80 man -l --warnings -E UTF-8 "$page" >"$rendered" 2>"$warnings" ||
  fail "man -l failed: $(cat "$warnings")"
[ -s "$warnings" ] && fail "man -l --warnings: $(cat "$warnings")"
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS OUTPUT "JSON OUTPUT" "TRACE MODE" \
  "EXIT STATUS"; do
  grep -q "^$heading\$" "$rendered" || fail "the rendered page has no section $heading"
done
echo "install check: bin/quantor ($version) and share/man/man1/quantor.1 installed; the page renders without warnings"
