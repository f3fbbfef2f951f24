#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest.
#   scripts/test.sh              both builds below, one after the other (what CI runs)
#   scripts/test.sh --normal     the normal build, in build/
#   scripts/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer, in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."

run() {
  local build=build
  local flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  if [ "$1" = sanitize ]; then
    build=build-asan
    flags=(-DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON)
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    # Mesa and libdbus leak by design inside the window tests; nothing of ours is suppressed.
    if [ -f tests/frontend/lsan.supp ]; then
      export LSAN_OPTIONS="suppressions=$PWD/tests/frontend/lsan.supp:print_suppressions=0"
    fi
  fi
  echo "test: the $1 build, in $build/"
  cmake -S . -B "$build" -G Ninja "${flags[@]}"
  cmake --build "$build" -j "$(nproc)"
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
}

case "${1:-}" in
  "") modes=(normal sanitize) ;;
  --normal) modes=(normal) ;;
  --sanitize) modes=(sanitize) ;;
  *) echo "usage: scripts/test.sh [--normal | --sanitize]" >&2; exit 2 ;;
esac

bash scripts/setup.sh
for mode in "${modes[@]}"; do run "$mode"; done
