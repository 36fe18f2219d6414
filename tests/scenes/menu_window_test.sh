#!/usr/bin/env bash
# The menu in a real X window: real key presses through the logo and the title, then a
# screenshot of the window compared with the headless frame of the same menu.
# Usage (under tests/support/in_xvfb.sh): menu_window_test.sh NURUMO_BINARY DATA_DIR
set -euo pipefail

binary=$1
data=$2
source "$(dirname "$0")/window_common.sh" menu-window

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
$IMPORT -window "$window" "$work/real.png"
stop_game

# The same menu frame from the headless backend.
printf '152 SPACE\n175 shot\n176 close\n' | run_headless
same "$work/real.png" "$work/frames/175.png" "menu"
echo "PASS"
