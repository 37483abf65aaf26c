#!/bin/sh
# Rewrites the stored regression references (tests/reference/*/expected/)
# from the programs of a build. Use it only when a change of results is
# intended, and say in the commit why the results changed.
#
#   tests/regenerate-references.sh [build-dir]      (default: build)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target test_regression wavetrans-225 wavetrans-166 wavetrans-124
WAVETRANS_REGENERATE_REFERENCES=1 "$build/tests/test_regression"
git -C "$root" status --short -- tests/reference
