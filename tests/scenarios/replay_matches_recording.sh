#!/usr/bin/env bash
# A recorded run replays to the same final state dump.
#   replay_matches_recording.sh MECHCITY headless SCRIPT
#       records a headless level session driven by SCRIPT, replays it headless, compares the two
#       dumps; a cut-short recording and a replay with a script are refused with one line
#   replay_matches_recording.sh MECHCITY window
#       records a level played in a window (Xvfb, real-time pacing, X key events), replays it
#       headless and in a window, compares the dumps; skipped (77) without Xvfb and xdotool;
#       each failure names the step it failed at
set -euo pipefail
bin=$1 mode=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/mechcity-replay.XXXXXX")
trap 'rm -rf "$work"' EXIT

same() {
  if ! cmp -s "$1" "$2"; then
    echo "$(basename "$2" .json): the replay's state differs from the recorded run's: $1 $2"
    diff <(tr ',' '\n' < "$1") <(tr ',' '\n' < "$2") | head -20
    exit 1
  fi
}

refused() {  # expected exit code, a word of the message, command...
  local code=$1 says=$2
  shift 2
  set +e
  "$@" > "$work/out" 2> "$work/err"
  local got=$?
  set -e
  if [ "$got" -ne "$code" ] || ! grep -q "$says" "$work/err" || [ "$(wc -l < "$work/err")" -ne 1 ]; then
    echo "expected exit $code and one line with '$says', got $got:"
    cat "$work/err"
    exit 1
  fi
}

if [ "$mode" = headless ]; then
  script=$3
  mkdir "$work/a" "$work/b"
  "$bin" --headless --seed 7 --level 1 --data-dir "$work/a" --script "$script" \
    --record "$work/run.jsonl" --dump-state "$work/recorded.json"
  "$bin" --headless --data-dir "$work/b" --replay "$work/run.jsonl" --dump-state "$work/replayed.json"
  same "$work/recorded.json" "$work/replayed.json"
  # The player's own files in the replay's data folder are left alone.
  for own in settings.json analytics.jsonl; do
    [ ! -e "$work/b/$own" ] || { echo "the replay wrote the player's $own"; exit 1; }
  done
  [ -e "$work/b/replay/settings.json" ] || { echo "the replay kept no settings of its own"; exit 1; }
  head -n -1 "$work/run.jsonl" > "$work/cut.jsonl"
  refused 2 "without the end of the run" "$bin" --headless --data-dir "$work/b" --replay "$work/cut.jsonl"
  refused 2 "excludes" "$bin" --headless --replay "$work/run.jsonl" --script "$script"
  printf 'tap op:OkButtonClicked\n' > "$work/taps.txt"
  refused 2 "line 1 does more" "$bin" --headless --data-dir "$work/b" --script "$work/taps.txt" \
    --record "$work/taps.jsonl"
  echo "headless replay: same state"
  exit 0
fi

command -v Xvfb > /dev/null && command -v xdotool > /dev/null || { echo "no Xvfb or xdotool"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
mkdir "$work/a" "$work/b" "$work/c"
cat > "$work/play.sh" <<'PLAY'
#!/usr/bin/env bash
# Plays level 1 in a window as a player would from the keyboard: OK, walk, fly, fire, pause.
# The keys land whenever a loaded machine lets them (the replay checks what was recorded, not
# when); the run lasts long enough for all of them to land before it quits.
bin=$1 work=$2
"$bin" --data-dir "$work/a" --seed 11 --level 1 --record "$work/run.jsonl" \
  --dump-state "$work/recorded.json" --quit-after 40 > "$work/window.log" 2>&1 &
game=$!
failed() {
  echo "window play, $1"
  kill "$game" 2> /dev/null
  tail -5 "$work/window.log"
  exit 1
}
# Keys go to the window once it stays: the same one over five polls in a row, a minute at most
# for a slow start.
window= polls=0
for _ in $(seq 1 600); do
  kill -0 "$game" 2> /dev/null || failed "waiting for the game's window: the game exited first"
  id=$(xdotool search --onlyvisible --name "^Mech City$" 2> /dev/null | tail -1)
  if [ -n "$id" ] && [ "$id" = "$window" ]; then polls=$((polls + 1)); else window=$id polls=1; fi
  [ "$polls" -ge 5 ] && break
  sleep 0.1
done
[ "$polls" -ge 5 ] || failed "waiting for the game's window: none stayed for five polls"
send() { xdotool "$1" --window "$window" "${@:2}" 2> /dev/null || failed "sending $*: the window is gone"; }
xdotool windowfocus "$window" 2> /dev/null || true
# The level's cut scene plays first; its end opens the objective.
sleep 20
send key Return
sleep 0.5
send keydown w; sleep 1; send keyup w
send key z
sleep 1
send keydown f; sleep 0.6; send keyup f
send key Escape
sleep 0.4
send key Escape
kill -0 "$game" 2> /dev/null || failed "after the last key: the game had already quit"
wait "$game" || failed "the game's end: exit code $?"
PLAY
chmod +x "$work/play.sh"
"$here/in_xvfb.sh" "$work/play.sh" "$bin" "$work"
grep -q '"realTime":true' "$work/run.jsonl" || { echo "window play: the run did not follow the clock"; exit 1; }
for key in Return W Z F Escape; do
  grep -q "\"key\",\"$key\",1" "$work/run.jsonl" || { echo "window play: the window never saw $key"; exit 1; }
done
"$bin" --headless --data-dir "$work/b" --replay "$work/run.jsonl" --dump-state "$work/replayed.json" \
  || { echo "headless replay: exit code $?"; exit 1; }
same "$work/recorded.json" "$work/replayed.json"
"$here/in_xvfb.sh" "$bin" --data-dir "$work/c" --replay "$work/run.jsonl" \
  --dump-state "$work/replayed-window.json" > "$work/replay-window.log" 2>&1 \
  || { echo "window replay: exit code $?"; tail -5 "$work/replay-window.log"; exit 1; }
same "$work/recorded.json" "$work/replayed-window.json"
echo "window recording: the same state replayed headless and in a window"
