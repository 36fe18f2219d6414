#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Runs under tests/support/in_xvfb.sh. The probe opens a real window; SPACE and A typed
# with xdotool must reach CheckHitKey; then a screenshot of the window must equal, pixel for
# pixel, the frame that the headless backend presents for the same picture.
# Usage: window_test.sh WINDOW_PROBE
set -euo pipefail

probe=$1
# shellcheck source=probe_common.sh
source "$(dirname "$0")/probe_common.sh" window
alive() { kill -0 "$pid" 2>/dev/null; }

# The reference: the same picture once both keys are down, from the headless backend.
mkdir -p "$work/frames"
printf '3 SPACE\n4 A\n8 shot\n9 close\n' >"$work/script.txt"
KIT_BACKEND=headless KIT_SCRIPT="$work/script.txt" KIT_FRAMES="$work/frames" \
  timeout 30 "$probe" >"$work/headless.out" 2>"$work/headless.err" ||
  fail "headless run failed: $(cat "$work/headless.err")"
[ -f "$work/frames/8.png" ] || fail "no headless frame"
for name in SPACE A; do
  grep -qx "key $name" "$work/headless.out" ||
    fail "headless keys not seen: $(cat "$work/headless.out")"
done

# The real window, in a folder with an icon of 128 px.
mkdir -p "$work/run/Assets/Icon"
/usr/bin/convert -size 128x128 xc:'#2080f0' "PNG32:$work/run/Assets/Icon/813-128.png"
(cd "$work/run" && SDL_AUDIODRIVER=dummy exec "$probe") >"$work/probe.out" 2>"$work/probe.err" &
pid=$!
wait_for_window
geometry=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$geometry" = "720x480" ] || fail "window is $geometry, not 720x480"
icon=$(xprop -id "$window" -notype -f _NET_WM_ICON 32c ' = $0 x $1' _NET_WM_ICON 2>&1 || true)
[ "$icon" = "_NET_WM_ICON = 128 x 128" ] || fail "the window has not our 128 px icon: $icon"
xprop -id "$window" _NET_WM_NAME | grep -q '"kit window probe"' || fail "the window's title is wrong"

# A key held for a few frames; sent again until the probe reports it (focus may come late).
key_reached() {
  local key=$1 name=$2
  grep -qx "key $name" "$work/probe.out" && return 0
  alive || fail "the probe ended while keys were sent"
  timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool keydown "$key"
  sleep 0.1
  xdotool keyup "$key"
  for _ in $(seq 10); do
    grep -qx "key $name" "$work/probe.out" && return 0
    sleep 0.05
  done
  return 1
}
send_key() {
  poll key_reached "$1" "$2" || fail "$2 never reached CheckHitKey: $(cat "$work/probe.out")"
}
send_key space SPACE
send_key a A

# The window shows the picture of the keys seen from the next frame on; a screenshot taken
# before that frame, or while a frame is being presented, is taken again.
differing=""
picture_is_frame() {
  alive || fail "the probe ended before its picture was compared"
  differing="no screenshot"
  timeout 20 /usr/bin/import -window "$window" "$work/real.png" 2>"$work/import.err" || return 1
  differing=$(/usr/bin/compare -metric AE "$work/real.png" "$work/frames/8.png" null: 2>&1 || true)
  [ "$differing" = "0" ]
}
poll picture_is_frame || true
echo "pixels differing from the headless frame: $differing"
[ "$differing" = "0" ] || fail "the window's picture differs from the headless frame"

# Closing: the probe must end by itself, with exit code 0.
stop_probe
echo "PASS"
