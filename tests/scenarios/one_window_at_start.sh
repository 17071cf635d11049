#!/usr/bin/env bash
# The game shows one window at start and keeps it: a window that flashes and is replaced (or is
# unmapped and mapped again) is what a player sees as a flicker and a window manager may place
# twice.
#   one_window_at_start.sh MECHCITY
# Polls the visible windows named "Mech City" on a display of its own from before the game
# starts until it exits; fails on more than one window, on a window that goes and comes back,
# and on none at all. With a display that does not answer the game says so and fails.
# Skipped (77) without Xvfb and xdotool.
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb > /dev/null && command -v xdotool > /dev/null || { echo "no Xvfb or xdotool"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/mechcity-one-window.XXXXXX")
trap 'rm -rf "$work"' EXIT

cat > "$work/watch.sh" <<'WATCH'
#!/usr/bin/env bash
# Starts the game and writes what every poll saw, one line each ("-" for no window), until it
# exits. The polls follow each other without a pause: a window that lives for a few frames
# still shows in one.
bin=$1 work=$2
"$bin" --data-dir "$work/data" --seed 3 --quit-after 3 > "$work/game.log" 2>&1 &
game=$!
while kill -0 "$game" 2> /dev/null; do
  ids=$(xdotool search --onlyvisible --name "^Mech City$" 2> /dev/null | tr "\n" " " | sed "s/ $//")
  echo "${ids:--}"
done > "$work/polls"
wait "$game"
WATCH
chmod +x "$work/watch.sh"
mkdir "$work/data"
set +e
"$here/in_xvfb.sh" "$work/watch.sh" "$bin" "$work"
code=$?
set -e
if [ "$code" -ne 0 ]; then
  echo "the game exited with $code:"
  tail -20 "$work/game.log"
  exit 1
fi
# What the polls saw, each change once: no window, then one, then none after the game closed it.
seen=$(uniq < "$work/polls" | grep -v '^-$' || true)
polls=$(wc -l < "$work/polls")
if [ -z "$seen" ]; then
  echo "no window named \"Mech City\" in $polls polls; the game said:"
  tail -20 "$work/game.log"
  exit 1
fi
if [ "$(echo "$seen" | wc -l)" -ne 1 ] || [ "$(echo "$seen" | wc -w)" -ne 1 ]; then
  echo "the start showed more than one window, or one window twice, in $polls polls:"
  uniq -c < "$work/polls"
  exit 1
fi

# A display that does not answer (a number no server holds): the game says it cannot open its
# window and fails, rather than run unseen.
unused=900
while [ -e "/tmp/.X11-unix/X$unused" ] || [ -e "/tmp/.X$unused-lock" ]; do unused=$((unused + 1)); done
mkdir "$work/no-display"
set +e
DISPLAY=":$unused" "$bin" --data-dir "$work/no-display" --quit-after 0.5 > "$work/no-display.log" 2>&1
code=$?
set -e
nowindow="cannot open the game's window"
if [ "$code" -ne 1 ] || ! grep -q "$nowindow" "$work/no-display.log"; then
  echo "with a display that does not answer the game exited $code and did not say \"$nowindow\":"
  tail -5 "$work/no-display.log"
  exit 1
fi
echo "one window ($seen) through the start, in $polls polls"
