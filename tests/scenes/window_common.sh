# shellcheck shell=bash source-path=SCRIPTDIR
# shellcheck disable=SC2154 # binary and data are set by the test that sources this
# Shared by the game's window tests, sourced after `binary=$1 data=$2`: a work folder with
# two copies of the supplied data without a save file (so that the real and the headless
# run start alike), fail, the headless run that gives the expected frames, the real game
# ($game_pid, $window) started and stopped, and the steps that drive it: waiting until the
# window shows a headless frame, and a key held until the window shows its effect.
# Usage: source window_common.sh NAME
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no DISPLAY; run under tests/support/in_xvfb.sh" >&2; exit 1; }
# shellcheck source=../support/poll.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/poll.sh"
work=$(mktemp -d "/tmp/nurumo-$1-XXXXXX")
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# ImageMagick by its Debian path: another "compare" may come first on PATH.
IMPORT=/usr/bin/import
COMPARE=/usr/bin/compare

cp -rL "$data" "$work/real"
rm -f "$work/real/savedata"
cp -r "$work/real" "$work/headless"

# The game headless in the other copy, with the key script read from stdin; frames go to
# $work/frames. It runs first, so that every frame the real window is awaited on is there.
run_headless() {
  mkdir -p "$work/frames"
  cat >"$work/script.txt"
  (cd "$work/headless" && KIT_BACKEND=headless KIT_SCRIPT="$work/script.txt" \
    KIT_FRAMES="$work/frames" "$binary") >"$work/headless.log" 2>&1 ||
    fail "headless run failed: $(cat "$work/headless.log")"
}

# The game in its data folder, as a player starts it, and its window once it is mapped.
window=""
find_window() {
  kill -0 "$game_pid" 2>/dev/null ||
    fail "the game ended before its window appeared: $(cat "$work/game.log")"
  window=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q 'IsViewable'
}
start_game() {
  xdpyinfo >/dev/null 2>&1 || fail "no X display at $DISPLAY"
  (cd "$work/real" && SDL_AUDIODRIVER=dummy exec "$binary") >"$work/game.log" 2>&1 &
  game_pid=$!
  poll find_window || fail "no visible game window: $(cat "$work/game.log")"
  local geometry
  geometry=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
  [ "$geometry" = "720x480" ] || fail "window is $geometry, not 720x480"
  timeout 20 xdotool windowfocus --sync "$window" 2>/dev/null || true
}

# The real game must still run, and end by itself with exit code 0 when told to.
stop_game() {
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended early: $(cat "$work/game.log")"
  kill -TERM "$game_pid"
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "the game exited with $status: $(tail -n 20 "$work/game.log")"
}

# A screenshot of the window in $work/window.png, compared with a headless frame: $differing
# is the count of pixels that differ (or what went wrong). Nearly every pixel alike is alike:
# colour noise of the screenshot path is allowed, content is not, down to one typed letter
# (which changes about 190 pixels).
ALIKE_MAX_PIXELS=50
differing=""
difference() {
  if [[ "$differing" =~ ^[0-9]+$ ]]; then
    echo "pixels differing: $differing of 345600"
  else
    echo "$differing"
  fi
}
window_alike() {
  local frame=$1
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended early: $(tail -n 20 "$work/game.log")"
  if ! timeout 20 $IMPORT -window "$window" "$work/window.png" 2>"$work/import.err"; then
    differing="no screenshot ($(head -c 200 "$work/import.err"))"
    return 1
  fi
  differing=$($COMPARE -metric AE -fuzz 2% "$work/window.png" "$frame" null: 2>&1 || true)
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le "$ALIKE_MAX_PIXELS" ]
}
window_changed() {
  ! window_alike "$1" && [[ "$differing" =~ ^[0-9]+$ ]]
}

# Waits until the window shows the headless frame FRAME, which stands for WHAT; that frame
# is then the one that the next key changes.
# Usage: await FRAME WHAT
shown=""
shown_what=""
await() {
  local frame=$1 what=$2
  [ -f "$frame" ] || fail "no headless frame for $what"
  poll window_alike "$frame" ||
    fail "the window did not show $what within ${POLL_DEADLINE_SECONDS} s;" \
      "last screenshot: $(difference)"
  echo "$what: $(difference)"
  shown=$frame
  shown_what=$what
}

# Holds KEY down until the window no longer shows the frame last awaited: the frame that
# read the key has then seen it down, however slow the game runs. The game sees a release
# only at its next frame, and a key let go and pressed again before that counts once. After
# another key, whose effect showed, that frame has passed; the same key again waits half a
# second, some ten frames even of a slow build on a loaded machine.
# Usage: press KEY
last_key=""
press() {
  local key=$1
  [ "$key" = "$last_key" ] && sleep 0.5
  xdotool keydown "$key"
  poll window_changed "$shown" ||
    fail "$key, held ${POLL_DEADLINE_SECONDS} s, did not change $shown_what;" \
      "last screenshot: $(difference)"
  xdotool keyup "$key"
  last_key=$key
}

# From the start to the opened menu, the same in both runs: the headless key script with a
# shot where the game stands still (the logo's hold, passes 46-105; the title; the menu past
# its six-frame opening), and the real keys, each awaited in the frame of that shot.
# shellcheck disable=SC2034 # used by the tests that source this
TO_MENU_KEYS='60 shot
70 SPACE
130 shot
140 SPACE
160 shot'
to_menu() {
  await "$work/frames/60.png" "logo"
  press space   # the logo skips to its fade-out; the title follows 46 frames later
  await "$work/frames/130.png" "title"
  press space   # the title opens the menu
  await "$work/frames/160.png" "menu"
}
