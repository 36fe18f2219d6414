#!/usr/bin/env bash
# Renders the pictures for the README into docs/: the two sprite sheets and one frame of each
# screen, played through the headless backend of an already built game.
# Usage: tools/make_doc_shots.sh [BUILD_DIR]   (default: build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
docs=$root/docs
[ -x "$build/nurumo" ] || { echo "no game at $build/nurumo: build it first" >&2; exit 1; }
[ -d "$build/data/Assets/Image" ] || { echo "no pictures in $build/data: build gamedata first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/frames" "$docs"
ln -s "$build/data/Assets" "$work/Assets"
ln -s "$build/data/quorvid.db" "$work/quorvid.db"

# One timed game on a 4 x 4 board, visiting every screen on the way; "N shot" keeps pass N.
cat > "$work/script" <<'KEYS'
80 shot
160 shot
170 SPACE
190 shot
200 DOWN
205 DOWN
210 SPACE
220 shot
230 ESC
240 DOWN
250 SPACE
255 LEFT
270 shot
280 ESC
290 UP
295 UP
300 UP
310 SPACE
320 shot
360 SPACE
375 shot
470 C
472 RIGHT
474 A
476 RIGHT
478 T
480 RIGHT
482 S
484 DOWN
486 O
488 LEFT
490 N
492 LEFT
494 E
496 DOWN
498 A
500 LEFT
502 T
505 shot
540 SPACE
550 shot
560 RETURN
575 shot
850 shot
860 close
KEYS

(cd "$work" && KIT_BACKEND=headless KIT_SCRIPT=script KIT_FRAMES=frames "$build/nurumo")

keep() { cp "$work/frames/$1.png" "$docs/$2.png"; }
keep 80 screen-logo
keep 160 screen-title
keep 190 screen-menu
keep 220 screen-manual
keep 270 screen-settings
keep 320 screen-size
keep 375 screen-countdown
keep 505 screen-play
keep 550 screen-finish
keep 575 screen-scoring
keep 850 screen-results
cp "$build/data/Assets/Image/GameMap.png" "$docs/sheet-play.png"
cp "$build/data/Assets/Image/MenuMap.png" "$docs/sheet-menu.png"
echo "pictures written to $docs"
