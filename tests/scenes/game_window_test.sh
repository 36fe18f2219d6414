#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# A whole untimed game in a real X window: real key presses from the logo through the
# title, the menu and the size selection into play, letters typed, the finish confirmed,
# and the results. Each key is pressed once the window shows the frame that the headless
# game shows at that moment, and held until the window changes; every frame awaited,
# play with its letters and the results view among them, is compared with the headless one.
# Usage (under tests/support/in_xvfb.sh): game_window_test.sh NURUMO_BINARY DATA_DIR
set -euo pipefail

binary=$1
data=$2
# shellcheck source=window_common.sh
source "$(dirname "$0")/window_common.sh" game-window

# The headless moments, each shot taken where the game stands still: the way to the menu,
# the menu at its second item, the size selection, untimed play past its countdown and
# start banner (which has no clock to change it) after each key, the finish dialog, and the
# results view, long since shown once the scan that follows the finish has run by itself.
frames=$work/frames
run_headless <<KEYS
$TO_MENU_KEYS
165 DOWN
170 shot
175 SPACE
185 shot
190 SPACE
330 shot
335 C
340 shot
345 RIGHT
350 shot
355 A
360 shot
365 RIGHT
370 shot
375 T
380 shot
385 RIGHT
390 shot
395 S
400 shot
405 SPACE
410 shot
415 RETURN
715 shot
716 close
KEYS

start_game
to_menu
press Down    # untimed play
await "$frames/170.png" "menu at untimed play"
press space
await "$frames/185.png" "size selection"
press space   # a 4 x 4 board; the countdown and the start second with its banner follow
await "$frames/330.png" "play"
# The word typed a letter at a time; each letter and each cursor step shows before the next key.
step=340
while read -r key what <&3; do
  press "$key"
  await "$frames/$step.png" "$what"
  step=$((step + 10))
done 3<<'STEPS'
c      play with C in the first cell
Right  play with the cursor on the second cell
a      play with CA
Right  play with the cursor on the third cell
t      play with CAT
Right  play with the cursor on the fourth cell
s      play with CATS
STEPS
press space   # the finish dialog
await "$frames/410.png" "finish dialog"
press Return  # confirmed; the scan runs: at most six lookups held a second each
await "$frames/715.png" "results"
stop_game
echo "PASS"
