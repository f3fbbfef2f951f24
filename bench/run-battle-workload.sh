#!/usr/bin/env bash
# The battle workload W(N) on the peer engine and on ours, back to back, both pinned to one core
# (this machine's speed varies from run to run: only figures taken together compare), and the
# ratios per N (peer / ours: above 1 means we are faster).
#   bench/run-battle-workload.sh              W(100), W(300), W(1000), and the crowd variant
#   SIZES="300" CROWD=0 bench/run-battle-workload.sh
# BUILD_DIR (default build/) holds bench_BattleWorkloadBench; PEER_DIR (default
# ../shared/peers/godot-battle beside the repo) the peer, whose run.sh installs what it needs.
# The peer prints its mean, median and max, not its p99: the p99 ratio shown is the peer's median
# over our p99, a floor on the true one (a p99 is never below the median).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
bench="${BUILD_DIR:-$repo/build}/bench/bench_BattleWorkloadBench"
peer="${PEER_DIR:-$repo/../shared/peers/godot-battle}/run.sh"
[ -x "$bench" ] || { echo "no $bench: build first" >&2; exit 1; }
[ -x "$peer" ] || { echo "no peer at $peer" >&2; exit 1; }

field() { sed -n "s/.*[ ,]$1[ =]\([0-9.]*\).*/\1/p" <<<"$2" | head -1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf (b > 0 ? "%.1fx" : "-"), a / b }'; }

ours() {  # $1 benchmark name, $2 N: our line in the peer's shape
  taskset -c 0 "$bench" --benchmark_filter="^$1/$2/" --benchmark_format=console 2>/dev/null | grep '^quillmere W'
}

for n in ${SIZES:-100 300 1000}; do
  peer_out=$(VERBOSE=1 SIZES="$n" taskset -c 0 "$peer")
  result=$(grep 'RESULT' <<<"$peer_out")
  p_mean=$(field mean_ms "$result"); p_median=$(field median_ms "$result"); p_max=$(field max_ms "$result")
  grep '^godot3' <<<"$peer_out"
  echo "  peer max $p_max ms"
  variants=(BM_BattleWorkload)
  [ "${CROWD:-1}" = 1 ] && variants+=(BM_BattleWorkloadCrowd)
  for v in "${variants[@]}"; do
    line=$(ours "$v" "$n")
    echo "$line"
    o_mean=$(field mean "$line"); o_p99=$(field p99 "$line"); o_max=$(field max "$line")
    printf '  ratio W(%s)%s: mean %s, p99 (peer median / our p99) %s, max %s\n' "$n" \
      "$([ "$v" = BM_BattleWorkloadCrowd ] && echo ' crowd' || true)" \
      "$(ratio "$p_mean" "$o_mean")" "$(ratio "$p_median" "$o_p99")" "$(ratio "$p_max" "$o_max")"
  done
done
