#!/usr/bin/env bash
# The menu in a real X window: real key presses through the logo and the title, then a
# screenshot of the window compared with the headless frame of the same menu.
# Usage (under tests/support/in_xvfb.sh): menu_window_test.sh NURUMO_BINARY DATA_DIR
set -euo pipefail

binary=$1
data=$2
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no DISPLAY; run under in_xvfb.sh" >&2; exit 1; }
work=$(mktemp -d /tmp/nurumo-window-XXXXXX)
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Two copies of the supplied data, with no save file: both runs start from the defaults.
cp -rL "$data" "$work/real"
rm -f "$work/real/savedata"
cp -r "$work/real" "$work/headless"

xdpyinfo >/dev/null 2>&1 || fail "no X display at $DISPLAY"

# The game, in its data folder, as a player starts it.
(cd "$work/real" && SDL_AUDIODRIVER=dummy exec "$binary") >"$work/game.log" 2>&1 &
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1) ||
  fail "no game window: $(cat "$work/game.log")"
xdotool windowfocus --sync "$window" 2>/dev/null || true

# A key held for a few frames, so that one frame's sampling sees it down.
press() {
  xdotool keydown "$1"
  sleep 0.2
  xdotool keyup "$1"
}

sleep 0.5
press space   # the logo skips to its fade-out; the title follows 46 frames later
sleep 2.5
press space   # the title opens the menu
sleep 1.5     # past the menu's six-frame opening

geometry=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$geometry" = "720x480" ] || fail "window is $geometry, not 720x480"
import -window "$window" "$work/real.png"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended early: $(cat "$work/game.log")"
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game exited with $status: $(tail -n 20 "$work/game.log")"

# The same menu frame from the headless backend.
mkdir -p "$work/frames"
printf '152 SPACE\n175 shot\n176 close\n' >"$work/script.txt"
(cd "$work/headless" && KIT_BACKEND=headless KIT_SCRIPT="$work/script.txt" \
  KIT_FRAMES="$work/frames" "$binary") >"$work/headless.log" 2>&1 ||
  fail "headless run failed: $(cat "$work/headless.log")"
[ -f "$work/frames/175.png" ] || fail "no headless frame"

# Nearly every pixel alike: colour noise of the screenshot path is allowed, content is not.
differing=$(compare -metric AE -fuzz 2% "$work/real.png" "$work/frames/175.png" null: 2>&1 || true)
echo "pixels differing: $differing of 345600"
case "$differing" in
  ''|*[!0-9]*) fail "compare failed: $differing" ;;
esac
[ "$differing" -le 700 ] || fail "the window's menu differs from the headless frame"
echo "PASS"
