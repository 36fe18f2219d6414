#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# A second start on the desktop in the folder where the game runs in its window: one line on
# stderr, a small box titled with the game's title and no window of its own, and once the
# player closes the box, exit code 3; the running copy and its records stay as they were.
# Usage (under tests/support/in_xvfb.sh): second_copy_window_test.sh NURUMO_BINARY DATA_DIR
set -euo pipefail

binary=$1
data=$2
# shellcheck source=window_common.sh
source "$(dirname "$0")/window_common.sh" second-copy-window

second_pid=""
stop_second() {
  if [ -n "$second_pid" ]; then kill "$second_pid" 2>/dev/null || true; fi
}
trap 'stop_second; cleanup' EXIT

start_game
# The window shows before the records are read, so the first copy's savedata comes a moment later.
records() { stat -c '%i %s %y %z' "$work/real/savedata" && md5sum <"$work/real/savedata"; }
poll test -s "$work/real/savedata" || fail "the running copy wrote no savedata"
before=$(records)

# The second start, its own process id and, once it has ended, its exit code.
(
  cd "$work/real"
  SDL_AUDIODRIVER=dummy "$binary" >"$work/second.out" 2>"$work/second.err" &
  echo $! >"$work/second.pid"
  status=0
  wait $! || status=$?
  echo "$status" >"$work/second.status"
) &
poll test -s "$work/second.pid" || fail "the second start did not start"
second_pid=$(cat "$work/second.pid")

# The box: a viewable top-level window with the game's title that is not the game's window.
title='ヌルモ -ポルケリ-'
box=""
find_box() {
  [ ! -e "$work/second.status" ] ||
    fail "the second start ended before showing a box: $(cat "$work/second.err")"
  local id
  box=""
  while read -r id; do
    [ "$((id))" -ne "$window" ] || continue
    xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable' && box=$id
  done < <(xwininfo -root -children | sed -n "s/^ *\(0x[0-9a-f]*\) \"$title\": .*/\1/p")
  [ -n "$box" ]
}
poll find_box || fail "no box titled $title: $(xwininfo -root -children)"
kind=$(xprop -id "$box" _NET_WM_WINDOW_TYPE)
[[ "$kind" == *_NET_WM_WINDOW_TYPE_DIALOG* ]] || fail "the box is no dialog: $kind"
size=$(xwininfo -id "$box" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
echo "box $box: $size"
[ "$size" != 720x480 ] || fail "the second start opened a game window, not a box"
[ -z "$(xdotool search --pid "$second_pid" 2>/dev/null || true)" ] ||
  fail "the second start opened a window of its own"

# The line comes first, so that it is there whether or not a box can be shown.
expected="the game is already running in $(readlink -f "$work/real"); close it before starting it again"
[ "$(cat "$work/second.err")" = "$expected" ] || fail "stderr is not the one line: $(cat "$work/second.err")"

# RETURN is the box's OK; sent to the box itself, so no other window's focus matters.
closed() {
  [ -e "$work/second.status" ] && return 0
  xdotool key --window "$box" Return 2>/dev/null || true
  [ -e "$work/second.status" ]
}
poll closed || fail "the second start went on after its box was closed"
second_pid=""
status=$(cat "$work/second.status")
[ "$status" = 3 ] || fail "the second start ended with $status: $(cat "$work/second.err")"
[ ! -s "$work/second.out" ] || fail "the second start wrote to stdout: $(cat "$work/second.out")"

find_window || fail "the running copy's window is gone"
[ "$(records)" = "$before" ] || fail "the records changed: $before -> $(records)"
stop_game
echo "PASS"
