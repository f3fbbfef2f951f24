#!/usr/bin/env bash
# Long soak: K seeded battles of "SampleScene 1" per hero, for every hero, each a
# `quillmere sim --check-invariants` of its own (the invariants are checked after every frame, see
# src/app/BattleInvariants.h), J at a time. Draws its progress on stderr, and stops at the first
# broken invariant or failed battle with what broke and the command that plays it again (with
# --record, so the battle can be kept and replayed). Ends with the totals: battles, game
# seconds, wall time, violations.
#
#   scripts/soak.sh [-k RUNS] [-s SEED] [-j JOBS] [-t SECONDS] [-b QUILLMERE] [-- SIM OPTIONS...]
#     -k  battles per hero (default 20), seeded SEED, SEED+1, ...
#     -s  first seed (default 1)
#     -j  battles at once (default: half the cores)
#     -t  game seconds before a battle is cut off (default 1200)
#     -b  the quillmere program (default build/src/app/quillmere)
#     anything after -- goes to every sim (e.g. -- --no-autopilot, -- --cards random)
set -euo pipefail

cd "$(dirname "$0")/.."
runs=20
seed=1
jobs=$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))
limit=1200
bin=build/src/app/quillmere
usage() { sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2; }
whole() { [[ "$2" =~ ^[0-9]+$ ]] || { echo "soak: $1 needs a whole number (got '$2')" >&2; exit 2; }; }
while getopts "k:s:j:t:b:h" opt; do
  case "$opt" in
    k) whole -k "$OPTARG"; runs=$OPTARG ;;
    s) whole -s "$OPTARG"; seed=$OPTARG ;;
    j) whole -j "$OPTARG"; jobs=$OPTARG ;;
    t) limit=$OPTARG ;;
    b) bin=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
extra=("$@")
(( runs >= 1 && jobs >= 1 )) || { echo "soak: -k and -j must be at least 1" >&2; exit 2; }
[[ -x "$bin" ]] || { echo "soak: no program at $bin (build it, or give -b)" >&2; exit 2; }

# The heroes, as the program names them when asked for one it does not know.
heroes=$("$bin" sim --hero '?' 2>&1 | sed -n "s/.*(heroes: \(.*\), or all).*/\1/p" | tr -d ',' || true)
[[ -n "$heroes" ]] || { echo "soak: could not read the hero names from $bin" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quillmere-soak-XXXXXX")
trap 'rm -rf "$work"' EXIT
battles=()
for hero in $heroes; do
  for (( i = 0; i < runs; i++ )); do battles+=("$hero $((seed + i))"); done
done
total=${#battles[@]}

command_of() {  # the command line of one battle
  printf '%s sim --hero %s --seed %s --time-limit %s --check-invariants' "$bin" "$1" "$2" "$limit"
  (( ${#extra[@]} )) && printf ' %q' "${extra[@]}"
  return 0
}

declare -A running=()  # pid -> "hero seed"
done_count=0
game_seconds=0
start=$(date +%s.%N)
progress() {
  printf '\r[%d/%d] battles, %.0f game s, %d running' "$done_count" "$total" "$game_seconds" "${#running[@]}" >&2
}

# Ends the battles still running (only the ones started here) and reports the broken one.
fail() {
  local hero=$1 seed=$2 out=$3
  for pid in "${!running[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  printf '\n' >&2
  echo "soak: $hero, seed $seed failed:" >&2
  grep -v '^\[info\]' "$out.err" | tail -n 5 | sed 's/^/  /' >&2
  echo "play it again (and keep it as a replay) with:" >&2
  echo "  $(command_of "$hero" "$seed") --record soak-$hero-$seed.replay" >&2
  exit 1
}

# Waits for one battle to finish and books it.
reap() {
  local pid=""
  wait -n -p pid || true
  [[ -n "$pid" && -n "${running[$pid]:-}" ]] || return 0
  local battle=${running[$pid]}
  unset "running[$pid]"
  local hero=${battle% *} s=${battle#* } out="$work/${battle/ /-}"
  local rc
  rc=$(cat "$out.rc" 2>/dev/null || echo 1)
  (( rc == 0 )) || fail "$hero" "$s" "$out"
  local seconds
  seconds=$(grep -o '"game_seconds": *[0-9.e+-]*' "$out.json" | sed 's/.*: *//')
  game_seconds=$(awk -v a="$game_seconds" -v b="${seconds:-0}" 'BEGIN { print a + b }')
  done_count=$((done_count + 1))
  progress
}

for battle in "${battles[@]}"; do
  while (( ${#running[@]} >= jobs )); do reap; done
  hero=${battle% *}
  s=${battle#* }
  out="$work/$hero-$s"
  ( set +e
    "$bin" sim --hero "$hero" --seed "$s" --time-limit "$limit" --check-invariants "${extra[@]}" --json >"$out.json" 2>"$out.err"
    echo $? >"$out.rc" ) &
  running[$!]=$battle
  progress
done
while (( ${#running[@]} > 0 )); do reap; done

wall=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
printf '\n' >&2
echo "soak: $total battles ($runs per hero from seed $seed, time limit $limit s), $(printf '%.0f' "$game_seconds") game seconds, ${wall} s wall, $jobs at once, 0 violations"
