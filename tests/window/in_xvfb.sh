#!/usr/bin/env bash
# Runs a command inside a fresh Xvfb (xvfb-run -a). Two tests that start at the same moment
# may pick the same free display number; the loser's Xvfb fails to start, and it tries again.
# Usage: in_xvfb.sh COMMAND ARGS...
set -uo pipefail

out=$(mktemp /tmp/kit-xvfb-XXXXXX)
trap 'rm -f "$out"' EXIT
status=1
for attempt in 1 2 3 4; do
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$@" >"$out" 2>&1
  status=$?
  if ! grep -q 'Xvfb failed to start' "$out"; then break; fi
  echo "Xvfb did not start (attempt $attempt), trying again" >&2
  sleep "$((attempt + RANDOM % 3))"
done
cat "$out"
exit "$status"
