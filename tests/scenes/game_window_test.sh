#!/usr/bin/env bash
# A whole untimed game in a real X window: real key presses from the logo through the
# title, the menu and the size selection into play, letters typed, the finish confirmed,
# and the results. Screenshots of play and of the results view are compared with the
# headless frames of the same moments.
# Usage (under tests/support/in_xvfb.sh): game_window_test.sh NURUMO_BINARY DATA_DIR
set -euo pipefail

binary=$1
data=$2
source "$(dirname "$0")/window_common.sh" game-window

(cd "$work/real" && SDL_AUDIODRIVER=dummy exec "$binary") >"$work/game.log" 2>&1 &
game_pid=$!
window=""
for _ in $(seq 200); do
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window appeared: $(cat "$work/game.log")"
  window=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n 1 || true)
  if [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q 'IsViewable'; then break; fi
  window=""
  sleep 0.1
done
[ -n "$window" ] || fail "no visible game window: $(cat "$work/game.log")"
geometry=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$geometry" = "720x480" ] || fail "window is $geometry, not 720x480"
xdotool windowfocus --sync "$window" 2>/dev/null || true

# A key held for a few frames, so that one frame's sampling sees it go down.
press() {
  xdotool keydown "$1"
  sleep 0.2
  xdotool keyup "$1"
  sleep 0.3
}

sleep 0.5
press space   # the logo skips to its fade-out; the title follows 46 frames later
sleep 3.5     # with room for a slow machine: every wait below is generous
press space   # the title opens the menu
sleep 1.5     # past the menu's six-frame opening
press Down    # untimed play
press space
sleep 0.5
press space   # a 4 x 4 board
sleep 7       # the countdown and the start second with its banner
press c
press Right
press a
press Right
press t
press Right
press s
sleep 0.5
$IMPORT -window "$window" "$work/real-play.png"
press space   # the finish dialog
press Return  # confirmed
sleep 12      # the scan: at most six lookups held a second each, 48 candidates
$IMPORT -window "$window" "$work/real-results.png"

stop_game

# The same moments headless: play entered at pass 58, the letters typed from its frame
# 121, the finish confirmed at pass 204, the results long since shown at pass 505.
run_headless <<'KEYS'
2 SPACE
48 SPACE
55 DOWN SPACE
57 SPACE
179 C
181 RIGHT
183 A
185 RIGHT
187 T
189 RIGHT
191 S
200 shot
202 SPACE
204 RETURN
505 shot
506 close
KEYS
same "$work/real-play.png" "$work/frames/200.png" "play"
same "$work/real-results.png" "$work/frames/505.png" "results"
echo "PASS"
