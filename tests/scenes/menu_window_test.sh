#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The menu in a real X window: real key presses through the logo and the title, each made
# once the window shows the frame the headless game shows at that moment, until the window
# shows the headless frame of the opened menu.
# Usage (under tests/support/in_xvfb.sh): menu_window_test.sh NURUMO_BINARY DATA_DIR
set -euo pipefail

binary=$1
data=$2
# shellcheck source=window_common.sh
source "$(dirname "$0")/window_common.sh" menu-window

# The headless moments, each shot taken where the game stands still: the logo's hold
# (passes 46-105), the title, and the menu past its six-frame opening.
run_headless <<'KEYS'
60 shot
70 SPACE
130 shot
140 SPACE
160 shot
161 close
KEYS

start_game
await "$work/frames/60.png" "logo"
press space   # the logo skips to its fade-out; the title follows 46 frames later
await "$work/frames/130.png" "title"
press space   # the title opens the menu
await "$work/frames/160.png" "menu"
stop_game
echo "PASS"
