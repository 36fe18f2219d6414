#!/usr/bin/env bash
# Runs inside xvfb-run. An icon file too large for the window system (X refuses one past
# 256 x 256 with BadLength, which ends the program) is passed over: the window takes the
# next smaller icon file, or keeps the desktop's default when there is none, and runs on.
# Usage: icon_test.sh WINDOW_PROBE
set -euo pipefail

probe=$1
source "$(dirname "$0")/probe_common.sh" icon

# Runs the probe in a folder holding the given icon files (SIZE:SIDE, e.g. 128:2048 for a
# 2048 px picture named 813-128.png); sets icon to what the window's icon property says.
icon=""
icon_of_window_with() {
  local run="$work/run-$RANDOM"
  mkdir -p "$run/Assets/Icon"
  for icon in "$@"; do
    local side=${icon#*:}
    /usr/bin/convert -size "${side}x${side}" xc:'#2080f0' \
      "PNG32:$run/Assets/Icon/813-${icon%%:*}.png"
  done
  (cd "$run" && SDL_AUDIODRIVER=dummy exec "$probe") >"$work/probe.out" 2>"$work/probe.err" &
  pid=$!
  wait_for_window
  # A few frames later the probe must still be running.
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || fail "the probe ended after its window appeared"
  icon=$(xprop -id "$window" -notype -f _NET_WM_ICON 32c ' = $0 x $1' _NET_WM_ICON 2>&1 || true)
  stop_probe
}

icon_of_window_with 128:2048 64:64 32:32
[ "$icon" = "_NET_WM_ICON = 64 x 64" ] || fail "with a 2048 px icon file first: $icon"
icon_of_window_with 128:257
[ "$icon" = "_NET_WM_ICON:  not found." ] || fail "with only a 257 px icon file: $icon"
icon_of_window_with 128:256
[ "$icon" = "_NET_WM_ICON = 256 x 256" ] || fail "with a 256 px icon file: $icon"
echo "PASS"
