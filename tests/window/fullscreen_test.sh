#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Runs under tests/support/in_xvfb.sh, on a 1024 x 768 screen that offers no 720 x 480
# mode. With a window manager (openbox) the probe switches to full screen: its window
# covers the screen, and the picture is letterboxed: scaled by nearest neighbour to the
# full width, centred, with black bands above and below.
# Usage: fullscreen_test.sh WINDOW_PROBE
set -euo pipefail

probe=$1
# shellcheck source=probe_common.sh
source "$(dirname "$0")/probe_common.sh" fullscreen

mkdir -p "$work/frames"
printf '8 shot\n9 close\n' >"$work/script.txt"
KIT_BACKEND=headless KIT_SCRIPT="$work/script.txt" KIT_FRAMES="$work/frames" \
  timeout 30 "$probe" fullscreen >/dev/null 2>"$work/headless.err" ||
  fail "headless run failed: $(cat "$work/headless.err")"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
wm_ready() {
  kill -0 "$wm" 2>/dev/null || fail "openbox ended: $(cat "$work/openbox.log")"
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
poll wm_ready || fail "openbox did not take the screen: $(cat "$work/openbox.log")"

SDL_AUDIODRIVER=dummy "$probe" fullscreen >"$work/probe.out" 2>"$work/probe.err" &
pid=$!
# The window is full screen once it covers the whole screen.
window=""
geometry=""
covers_screen() {
  kill -0 "$pid" 2>/dev/null || fail "the probe ended early"
  window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] || return 1
  geometry=$(xwininfo -id "$window" 2>/dev/null |
    awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
         /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}')
  [ "$geometry" = "1024x768+0+0" ]
}
poll covers_screen || fail "the window is ${geometry:-not there}, not the whole screen"

# 720 x 480 scaled by 1024 / 720 is 1024 x 682, centred: 43 black rows above, 43 below.
# The screen is taken again until it shows that, as the first full-screen frames may not.
/usr/bin/convert "$work/frames/8.png" -filter point -resize '1024x682!' "$work/expected.png"
top=""
bottom=""
differing="no screenshot"
letterboxed() {
  kill -0 "$pid" 2>/dev/null || fail "the probe ended early"
  timeout 20 /usr/bin/import -window root "$work/screen.png" 2>/dev/null || return 1
  /usr/bin/convert "$work/screen.png" -crop 1024x43+0+0 +repage "$work/top.png"
  /usr/bin/convert "$work/screen.png" -crop 1024x43+0+725 +repage "$work/bottom.png"
  /usr/bin/convert "$work/screen.png" -crop 1024x682+0+43 +repage "$work/picture.png"
  top=$(/usr/bin/convert "$work/top.png" -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)
  bottom=$(/usr/bin/convert "$work/bottom.png" -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)
  # Nearest scaling may pick the neighbouring source pixel at some edges; content is alike.
  differing=$(/usr/bin/compare -metric AE -fuzz 3% "$work/picture.png" "$work/expected.png" \
    null: 2>&1 || true)
  [ "$top" = "0" ] && [ "$bottom" = "0" ] && [[ "$differing" =~ ^[0-9]+$ ]] &&
    [ "$differing" -le 3500 ]
}
ok=""
poll letterboxed && ok=1
echo "bands: top $top, bottom $bottom; picture pixels differing: $differing of 698368"
[ -n "$ok" ] || fail "the full-screen picture is not the letterboxed frame"

stop_probe
echo "PASS"
