#!/usr/bin/env bash
# Monkey soak: runs `mechcity --monkey` for SOAK_EVENTS events (default 250000) with each seed of
# SOAK_SEEDS (default "1 2 3 4", so a million events in all), SOAK_JOBS seeds at a time (default
# 4), by default on the AddressSanitizer/UBSan build. A crash, a sanitizer report, a stuck screen
# or a broken invariant fails it, with the seed and the last events, so that
# `mechcity --monkey EVENTS --seed SEED` replays the same run.
#   scripts/soak.sh [MECHCITY_BINARY]
set -uo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/asan/apps/mechcity/mechcity}
events=${SOAK_EVENTS:-250000}
seeds=${SOAK_SEEDS:-1 2 3 4}
jobs=${SOAK_JOBS:-4}
if [ ! -x "$bin" ]; then
  echo "soak: no game at $bin (build it first)" >&2
  exit 1
fi
runs=$(mktemp -d "${TMPDIR:-/tmp}/mechcity-soak.XXXXXX")

# One seed: its data folder, output, error stream, exit code and seconds in $runs/<seed>/.
soak_one() {
  local seed=$1 dir=$runs/$1
  mkdir -p "$dir/data"
  local start
  start=$(date +%s)
  "$bin" --monkey "$events" --seed "$seed" --data-dir "$dir/data" >"$dir/out.txt" 2>"$dir/err.txt"
  echo $? >"$dir/rc"
  echo $(($(date +%s) - start)) >"$dir/seconds"
}

running=0
for seed in $seeds; do
  soak_one "$seed" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
for seed in $seeds; do
  dir=$runs/$seed
  rc=$(cat "$dir/rc")
  took=$(cat "$dir/seconds")
  sanitizer=$(grep -m 5 -E 'runtime error|ERROR: AddressSanitizer|ERROR: LeakSanitizer' "$dir/err.txt")
  if [ "$rc" -eq 0 ] && [ -z "$sanitizer" ]; then
    summary=$(grep -m 1 ' events over ' "$dir/out.txt")
    screens=$(grep -m 1 -o '[0-9]* screens seen' "$dir/out.txt")
    echo "soak: seed $seed: ${summary#monkey: }; $screens; ${took} s"
  else
    failed=1
    echo "soak: seed $seed FAILED (exit $rc) after ${took} s; replay: $bin --monkey $events --seed $seed"
    [ -n "$sanitizer" ] && echo "$sanitizer" | sed 's/^/    /'
    grep -E 'FAILED|^monkey:   ' "$dir/out.txt" | tail -45 | sed 's/^/    /'
    tail -5 "$dir/err.txt" | sed 's/^/    /'
  fi
done
if [ $failed -eq 0 ]; then rm -rf "$runs"; else echo "soak: output kept in $runs"; fi
exit $failed
