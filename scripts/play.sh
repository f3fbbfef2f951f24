#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game. Without a display it runs a short battle
# headless instead and prints its report.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "$#" -eq 0 ]; then
  echo "play.sh: no display for the game window; a short headless battle instead:"
  echo "  (run it on a desktop session or under xvfb-run for the window)"
  exec ./build/src/app/quillmere sim --hero FIREBAT --seed 1 --time-limit 120
fi
exec ./build/src/app/quillmere "$@"
