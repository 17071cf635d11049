#!/usr/bin/env bash
# Plays one scenario on the desktop build and on the web build under node, with the same seed
# and fresh data folders, and compares their final state dumps (compare_dumps.mjs).
#   same_game_as_desktop.sh DESKTOP_GAME WEB_GAME [--args "EXTRA ARGS"] SCRIPT
set -euo pipefail
desktop=$1 web=$2
shift 2
extra=""
if [ "${1:-}" = "--args" ]; then
  extra=$2
  shift 2
fi
script=$1
if [ ! -x "$desktop" ]; then
  echo "no desktop build at $desktop: build it first (make build)" >&2
  exit 1
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/mechcity-same-game.XXXXXX")
trap 'rm -rf "$work"' EXIT
for side in desktop web; do
  mkdir -p "$work/$side/data" "$work/$side/cache"
  game=$desktop
  [ "$side" = web ] && game=$web
  # shellcheck disable=SC2086
  XDG_CACHE_HOME="$work/$side/cache" "$game" --headless --seed 11 --data-dir "$work/$side/data" \
    $extra --script "$script" --dump-state "$work/$side/state.json" >"$work/$side/out.txt" 2>&1 || {
    cat "$work/$side/out.txt"
    echo "the $side build failed the scenario" >&2
    exit 1
  }
done
node "$(dirname "$0")/compare_dumps.mjs" "$work/desktop/state.json" "$work/web/state.json"
