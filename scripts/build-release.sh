#!/usr/bin/env bash
# Configures and builds the release build in build/release.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKILN_TESTS=OFF -DKILN_BENCH="${KILN_BENCH:-OFF}"
cmake --build build/release -j "${KILN_JOBS:-$(nproc)}" "$@"
