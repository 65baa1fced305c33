#!/usr/bin/env bash
# Builds the release build and runs every benchmark under bench/; each prints its RATIO lines.
set -euo pipefail
cd "$(dirname "$0")/.."
KILN_BENCH=ON bash scripts/build-release.sh
status=0
for b in build/release/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@" || status=1
done
exit $status
