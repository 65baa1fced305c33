#!/usr/bin/env bash
# Builds the fuzz targets with clang in build/fuzz and runs each for KILN_FUZZ_SECONDS
# (default 600) from its seeds. An input that crashes a target is copied to
# tests/fuzz/<target>/crashes/, where the normal test build replays it from then on.
#   scripts/fuzz.sh                 # every target, ten minutes each
#   KILN_FUZZ_SECONDS=20 scripts/fuzz.sh font sound
#   KILN_FUZZ_RUNS=20000 scripts/fuzz.sh  # a repeatable run: N inputs per target from a fixed
#                                         # seed and a fresh corpus (what scripts/test.sh runs)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${KILN_FUZZ_SECONDS:-600}"
runs_limit="${KILN_FUZZ_RUNS:-}"
jobs="${KILN_JOBS:-$(nproc)}"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene_loader saved_data config_records image sound font autoplay xml_node shared_object)
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKILN_FUZZ=ON >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"
failed=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t" artifacts="$build/artifacts/$t/"
  limits=(-max_total_time="$seconds")
  if [ -n "$runs_limit" ]; then
    corpus="$build/corpus-repeatable/$t"
    rm -rf "$corpus"
    limits=(-runs="$runs_limit" -seed=1 -max_total_time=300)
  fi
  mkdir -p "$corpus" "$artifacts"
  log="$build/$t.log"
  set +e
  ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/tests/fuzz/fuzz_$t" "$corpus" "tests/fuzz/$t/seeds" "${limits[@]}" -timeout=10 \
    -rss_limit_mb=3072 -max_len=65536 -artifact_prefix="$artifacts" -print_final_stats=1 >"$log" 2>&1
  rc=$?
  set -e
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  if [ $rc -ne 0 ]; then
    failed=1
    for f in "$artifacts"*; do [ -f "$f" ] && cp "$f" "tests/fuzz/$t/crashes/"; done
    echo "FUZZ $t: FOUND A FAULT after $runs runs (input kept in tests/fuzz/$t/crashes; log $log)"
    grep -m3 -E 'ERROR|SUMMARY|runtime error' "$log" || true
  else
    echo "FUZZ $t: $runs runs, no fault"
  fi
done
exit $failed
