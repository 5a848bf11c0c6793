#!/usr/bin/env bash
# Builds quantor in Release mode and times it on synthetic applications:
#   bench/run.sh [--scale S] [--runs R] [--timeout T] [--only PREFIX]
# The applications are generated once under build-bench/cases.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQUANTOR_TESTS=OFF >/dev/null
cmake --build build-bench -j2 --target quantor >/dev/null
mkdir -p build-bench/cases
python3 bench/bench.py build-bench/quantor build-bench/cases "$@"
