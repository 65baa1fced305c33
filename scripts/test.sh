#!/usr/bin/env bash
# Builds every module with AddressSanitizer and UndefinedBehaviorSanitizer and runs all tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKILN_SANITIZE=ON -DKILN_BENCH=OFF
jobs="${KILN_JOBS:-$(nproc)}"
cmake --build "$build" -j "$jobs"
# Without a display the window tests run under a virtual X server when one can start.
run=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1 && timeout 30 xvfb-run -a true >/dev/null 2>&1; then
  run=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi
"${run[@]}" ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
# With clang at hand, every fuzz target runs a bounded, repeatable number of inputs (a fixed
# seed) in a build of its own; scripts/fuzz.sh alone explores for longer.
probe="$(mktemp -d)"
if command -v clang++ >/dev/null 2>&1 &&
   echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
     clang++ -x c++ -fsanitize=fuzzer,address - -o "$probe/probe" >/dev/null 2>&1; then
  rm -rf "$probe"
  KILN_FUZZ_RUNS="${KILN_FUZZ_RUNS:-20000}" bash scripts/fuzz.sh
else
  rm -rf "$probe"
  echo "No clang with libFuzzer here: the fuzz targets are not run (their inputs replay in fuzz_replay_tests)."
fi
