#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ and runs each for a while.
#   scripts/fuzz.sh [SECONDS] [TARGET...]    default 60 s each, every target
#   FUZZ_JOBS=N scripts/fuzz.sh ...          N fuzzing processes per target (default 1)
# New inputs go to build-fuzz/fuzz-corpus/TARGET (the seeds in fuzz/corpus stay as they are);
# an input that crashes is written to build-fuzz/fuzz-crashes/TARGET/. Prints executions and
# crashes per target and exits non-zero when any target crashed. Each run's process logs go to
# build-fuzz/fuzz-logs/TARGET/<time>-<pid>/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
jobs=${FUZZ_JOBS:-1}
build=build-fuzz

bash scripts/setup.sh
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzzers

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in fuzz/targets/fuzz_*.cpp; do targets+=("$(basename "$t" .cpp)"); done
fi

# The save database's seeds are kept as SQL text; the fuzzer needs the files they make, and a few
# broken copies of the packaged one (empty, cut short, the header alone).
seeds() {
  local name=$1 out="$build/fuzz-seeds/$1"
  rm -rf "$out"
  mkdir -p "$out"
  if [ "$name" = save_database ]; then
    # The valid seed is the packaged save itself, made from its own SQL (no copy to drift).
    { echo "PRAGMA page_size = 512;"; cat content/db/schema.sql content/db/start.sql; } | sqlite3 "$out/packaged.db"
    for sql in fuzz/corpus/save_database/*.sql; do
      { echo "PRAGMA page_size = 512;"; cat "$sql"; } | sqlite3 "$out/$(basename "$sql" .sql).db"
    done
    : >"$out/empty.db"
    for n in 16 100 512 1000 2048; do head -c "$n" "$out/packaged.db" >"$out/packaged-cut-$n.db"; done
  else
    cp fuzz/corpus/"$name"/* "$out"/
  fi
  # What once crashed is a seed too: mutations of it probe the same mend.
  if compgen -G "fuzz/regressions/$name/*" >/dev/null; then cp fuzz/regressions/"$name"/* "$out"/; fi
  echo "$out"
}

# A smaller quarantine and shorter allocation stacks: the save reader allocates a lot per input
# (a connection per read), and the checks stay the same.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=32:malloc_context_size=8}"

status=0
summary=()
for name in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$name"
  crashes="$build/fuzz-crashes/$name"
  # A log folder per run: runs of the same target at once share the corpus, never the logs.
  logs="$build/fuzz-logs/$name/$(date +%Y%m%d-%H%M%S)-$$"
  mkdir -p "$corpus" "$crashes" "$logs"
  seed_dir=$(seeds "${name#fuzz_}")
  echo "fuzz: $name for ${seconds}s with $jobs process(es)"
  # Each process logs on its own; the game's log lines (stderr) are closed off so only the
  # fuzzer's own lines and any sanitizer report remain.
  pids=()
  for ((j = 0; j < jobs; j++)); do
    "$build/fuzz/$name" "$corpus" "$seed_dir" -max_total_time="$seconds" -timeout=10 -close_fd_mask=2 \
      -print_final_stats=1 -artifact_prefix="$crashes/" >"$logs/job-$j.log" 2>&1 &
    pids+=($!)
  done
  failed=0
  for p in "${pids[@]}"; do wait "$p" || failed=$((failed + 1)); done
  execs=$({ grep -h '^stat::number_of_executed_units' "$logs"/*.log || true; } | awk '{s += $2} END {print s + 0}')
  found=$(find "$crashes" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  line="$name: $execs executions, $found crashes ($failed process(es) stopped on a finding)"
  echo "fuzz: $line"
  summary+=("$line")
  if [ "$found" -gt 0 ] || [ "$failed" -gt 0 ]; then status=1; fi
done

echo "fuzz: summary"
printf '  %s\n' "${summary[@]}"
exit $status
