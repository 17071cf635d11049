#!/usr/bin/env bash
# Runs a command on a virtual X display of its own and exits with the command's code.
#   in_xvfb.sh COMMAND [ARGS...]
# The screen is 1280x720 unless XVFB_SCREEN gives another WIDTHxHEIGHTxDEPTH (a larger window).
# Tests start side by side, and other programs on the machine start X servers too. A display
# number is taken only by the server that holds its lock file: the server is started on a
# number and, if another server holds it, on the next one (xvfb-run -a looks for a free number
# first and two runs at once can both take it; -displayfd takes no lock, so a server closing
# on the same number can remove the new server's socket). The command starts once the server
# says it accepts clients (SIGUSR1 to its parent, which it sends when it inherits the signal
# ignored).
set -euo pipefail
dir=$(mktemp -d "${TMPDIR:-/tmp}/mechcity-xvfb.XXXXXX")
server=
trap 'if [ -n "$server" ]; then kill "$server" 2> /dev/null || true; wait "$server" 2> /dev/null || true; fi; rm -rf "$dir"' EXIT
ready=
trap 'ready=1' USR1
display=$((200 + RANDOM % 600))
for _ in $(seq 1 50); do
  (
    trap '' USR1
    exec Xvfb ":$display" -screen 0 "${XVFB_SCREEN:-1280x720x24}" -nolisten tcp -noreset 2> "$dir/xvfb.log"
  ) &
  server=$!
  # Until the server's signal, or its exit when the number is taken.
  while [ -z "$ready" ] && kill -0 "$server" 2> /dev/null; do sleep 0.05; done
  [ -n "$ready" ] && break
  wait "$server" 2> /dev/null || true
  server=
  display=$((display + 1))
done
if [ -z "$server" ]; then
  echo "in_xvfb: no X server started; the last one said:"
  cat "$dir/xvfb.log"
  exit 1
fi
set +e
DISPLAY=":$display" "$@"
code=$?
set -e
exit "$code"
