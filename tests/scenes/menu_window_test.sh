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

run_headless <<KEYS
$TO_MENU_KEYS
161 close
KEYS

start_game
to_menu
stop_game
echo "PASS"
