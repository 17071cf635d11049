#!/usr/bin/env bash
# Runs scenario scripts against the headless game, one run per script, all sharing one fresh
# data folder (so a second script sees what the first stored).
#   run_scenario.sh MECHCITY [--settings FILE] [--seed N] [--args "EXTRA ARGS"] SCRIPT...
# The seed is 7 unless given.
set -euo pipefail
bin=$1; shift
data=$(mktemp -d "${TMPDIR:-/tmp}/mechcity-scenario.XXXXXX")
trap 'rm -rf "$data"' EXIT
extra=""
seed=7
while [ $# -gt 0 ]; do
  case "$1" in
    --settings) cp "$2" "$data/settings.json"; shift 2 ;;
    --args) extra=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    *) break ;;
  esac
done
for script in "$@"; do
  echo "== $(basename "$script")"
  # shellcheck disable=SC2086
  "$bin" --headless --seed "$seed" --data-dir "$data" $extra --script "$script"
done
