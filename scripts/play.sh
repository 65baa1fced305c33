#!/usr/bin/env bash
# Builds the release build and plays the demo game: in a window when a display is present,
# otherwise headless through the bundled autoplay script, writing screenshots and a log to out/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-release.sh
mkdir -p out
player=build/release/app/kiln_player
if [ -n "${DISPLAY:-}" ] && [ "${KILN_HEADLESS:-0}" != 1 ]; then
  exec "$player" --assets assets --strict "$@"
fi
# A fresh data folder and screenshot folder each time, so the pictures never depend on an earlier
# run, and one seed (a later --seed wins), so every headless play is the same play.
rm -rf out/data out/screenshots out/play.log
"$player" --assets assets --headless --strict --seed 1 --autoplay assets/autoplay.json --screenshots out/screenshots --every 120 \
  --data-dir out/data --log out/play.log "$@"
echo "Screenshots: $(pwd)/out/screenshots"
echo "Log: $(pwd)/out/play.log"
