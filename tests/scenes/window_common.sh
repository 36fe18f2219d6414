# Shared by the game's window tests, sourced after `binary=$1 data=$2`: a work folder with
# two copies of the supplied data without a save file (so that the real and the headless
# run start alike), the game ($game_pid) ended on exit, fail, the stop of the real game, the
# headless run of the same moments, and the comparison of a screenshot with a frame.
# Usage: source window_common.sh NAME
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no DISPLAY; run under tests/support/in_xvfb.sh" >&2; exit 1; }
work=$(mktemp -d "/tmp/nurumo-$1-XXXXXX")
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

cp -rL "$data" "$work/real"
rm -f "$work/real/savedata"
cp -r "$work/real" "$work/headless"

# The real game must still run, and end by itself with exit code 0 when told to.
stop_game() {
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended early: $(cat "$work/game.log")"
  kill -TERM "$game_pid"
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "the game exited with $status: $(tail -n 20 "$work/game.log")"
}

# The game headless in the other copy, with the key script read from stdin; frames go to
# $work/frames.
run_headless() {
  mkdir -p "$work/frames"
  cat >"$work/script.txt"
  (cd "$work/headless" && KIT_BACKEND=headless KIT_SCRIPT="$work/script.txt" \
    KIT_FRAMES="$work/frames" "$binary") >"$work/headless.log" 2>&1 ||
    fail "headless run failed: $(cat "$work/headless.log")"
}

# Nearly every pixel alike: colour noise of the screenshot path is allowed, content is not.
# Usage: same REAL_PNG HEADLESS_PNG WHAT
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
