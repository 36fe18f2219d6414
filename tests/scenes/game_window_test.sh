#!/usr/bin/env bash
# A whole untimed game in a real X window: real key presses from the logo through the
# title, the menu and the size selection into play, letters typed, the finish confirmed,
# and the results. Screenshots of play and of the results view are compared with the
# headless frames of the same moments.
# Usage (under tests/support/in_xvfb.sh): game_window_test.sh NURUMO_BINARY DATA_DIR
set -euo pipefail

binary=$1
data=$2
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no DISPLAY; run under in_xvfb.sh" >&2; exit 1; }
work=$(mktemp -d /tmp/nurumo-game-window-XXXXXX)
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# ImageMagick by its Debian path: another "compare" may come first on PATH.
IMPORT=/usr/bin/import
COMPARE=/usr/bin/compare

# Two copies of the supplied data without a save file: both runs start alike.
cp -rL "$data" "$work/real"
rm -f "$work/real/savedata"
cp -r "$work/real" "$work/headless"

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

kill -0 "$game_pid" 2>/dev/null || fail "the game ended early: $(cat "$work/game.log")"
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game exited with $status"

# The same moments headless: play entered at pass 58, the letters typed from its frame
# 121, the finish confirmed at pass 204, the results long since shown at pass 505.
mkdir -p "$work/frames"
cat >"$work/script.txt" <<'EOF'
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
EOF
(cd "$work/headless" && KIT_BACKEND=headless KIT_SCRIPT="$work/script.txt" \
  KIT_FRAMES="$work/frames" "$binary") >"$work/headless.log" 2>&1 ||
  fail "headless run failed: $(cat "$work/headless.log")"

# Nearly every pixel alike: colour noise of the screenshot path is allowed, content is not.
same() {
  local real=$1 headless=$2 what=$3
  [ -f "$headless" ] || fail "no headless frame for $what"
  local differing
  differing=$($COMPARE -metric AE -fuzz 2% "$real" "$headless" null: 2>&1 || true)
  echo "$what: pixels differing: $differing of 345600"
  case "$differing" in
    ''|*[!0-9]*) fail "compare failed for $what: $differing" ;;
  esac
  [ "$differing" -le 700 ] || fail "the window's $what differs from the headless frame"
}
same "$work/real-play.png" "$work/frames/200.png" "play"
same "$work/real-results.png" "$work/frames/505.png" "results"
echo "PASS"
