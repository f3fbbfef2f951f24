#!/usr/bin/env bash
# The interrupted-save test at length: a worker plays every lobby action and the battle's reward
# on one save and is killed with SIGKILL at random moments; after each kill the file must pass
# SQLite's integrity check and hold whole actions only.
#   scripts/save-kills.sh [kills=5000] [window-ms=40] [build=build]
# A wider window lets more actions finish between kills; a narrow one lands more kills early
# in an action. The figures are printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-5000}
window=${2:-40}
build=${3:-build}
cmake --build "$build" --target test_reliability
mkdir -p "$build/test-data/save-kills"
QUILLMERE_DATA_DIR="$PWD/$build/test-data/save-kills" QM_SAVE_KILLS="$kills" QM_SAVE_KILL_MS="$window" \
  "$build/tests/test_reliability" --gtest_filter='InterruptedSaveTest.*' 2>&1 | grep -v '^\[\(info\|warn\|error\)\]'
