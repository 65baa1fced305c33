#!/usr/bin/env bash
# Builds the release build and runs every benchmark under bench/; each prints its RATIO lines.
# KILN_JOBS limits the build's parallelism (default: every core). Arguments go to every bench:
# the paired ones take --rounds=N, --sizes=a,b,c and --seed=N. Run it on a quiet machine.
set -euo pipefail
cd "$(dirname "$0")/.."
KILN_BENCH=ON KILN_JOBS="${KILN_JOBS:-$(nproc)}" bash scripts/build-release.sh
status=0
for b in build/release/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@" || status=1
done
exit $status
