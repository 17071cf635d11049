#!/usr/bin/env bash
# FFmpeg's libraries are opened when the first video plays, not at start: a start into level 1
# maps none of them, and the start-up screens' intro video opens them (the dynamic loader's own
# list of the files it loads, LD_DEBUG=files, tells which).
#   tests/packaging/ffmpeg_on_first_video_test.sh MECHCITY_BINARY
set -euo pipefail
game=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/mechcity-ffmpeg-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
passed=0 failed=0

# run NAME SCRIPT_LINES ARGS...: a headless run with its own data folder; its loader log in NAME.log.
run() {
  local name=$1 lines=$2
  shift 2
  printf '%b' "$lines" >"$work/$name.txt"
  LD_DEBUG=files "$game" --headless --seed 3 --data-dir "$work/$name-data" \
    --script "$work/$name.txt" "$@" >"$work/$name.log" 2>&1
}
# expect NAME yes|no: whether the run loaded libavcodec.
expect() {
  local name=$1 want=$2 got=no
  grep -q 'file=libavcodec\.so' "$work/$name.log" && got=yes
  if [ "$got" = "$want" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $name: libavcodec loaded: $got, expected $want"
    grep -E 'file=|expect|error' "$work/$name.log" | tail -n 5
  fi
}

run level1 'expect scene GamePlay\nframes 2\nquit\n' --level 1
expect level1 no
run intro 'tap op:OnClickYes\nframes 2\nexpect active SplashVideo/VideoScreen\nquit\n'
expect intro yes

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
