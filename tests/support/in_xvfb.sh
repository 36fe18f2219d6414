#!/usr/bin/env bash
# Runs a command with a fresh Xvfb of its own on a free display, the one way the window
# tests start X. Xvfb picks the display number itself (-displayfd) and reports it once it
# is ready, so tests that start at the same moment never share one; a server that does not
# start is tried again. The server ends with the command, whose exit code this returns.
# It never resets: by default X resets when its last client leaves (a check before the
# program starts, say), and a program that connects during the reset cannot open its display.
# Usage: in_xvfb.sh COMMAND ARGS...
set -uo pipefail

dir=$(mktemp -d /tmp/kit-xvfb-XXXXXX)
xvfb=""
stop_xvfb() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    xvfb=""
  fi
}
trap 'stop_xvfb; rm -rf "$dir"' EXIT

for attempt in 1 2 3 4; do
  : >"$dir/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
    3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$dir/display" ] && break
  stop_xvfb
  echo "Xvfb did not start (attempt $attempt), trying again: $(tail -n 3 "$dir/xvfb.log")" >&2
  sleep "$((attempt + RANDOM % 3))"
done
if [ -z "$xvfb" ]; then
  echo "FAIL: Xvfb did not start: $(cat "$dir/xvfb.log")" >&2
  exit 1
fi

export DISPLAY=":$(head -n 1 "$dir/display")"
"$@"
status=$?
exit "$status"
