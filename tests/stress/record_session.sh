#!/usr/bin/env bash
# Records one whole session through the headless backend: the event log, a shot every third
# pass and the savedata it leaves. Two recordings of builds that should behave alike are
# compared with `diff -r`. Run by hand, never by ctest.
# Usage: record_session.sh GAME DATA_DIR OUT_DIR
#   GAME      the game program (build/nurumo)
#   DATA_DIR  the data folder (build/data); keep it the same for both recordings when only the
#             code should differ
#   OUT_DIR   made afresh: events, frames/, savedata
set -euo pipefail

game=$(realpath "$1")
data=$(realpath "$2")
out=$3
rm -rf "$out"
mkdir -p "$out/frames"
out=$(realpath "$out")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for item in "$data"/*; do
  [ "${item##*/}" = savedata ] || ln -s "$item" "$work/${item##*/}"
done

# Logo, title, menu, the manual, the settings (music down one, kept with ESC), the size
# selection, a timed 4 x 4 game with a pause, the finish dialog, the scan, the results paged
# both ways, back to the logo and on to the menu once more.
{
  cat <<'KEYS'
170 SPACE
200 DOWN
205 DOWN
210 SPACE
230 ESC
240 DOWN
250 SPACE
255 LEFT
260 DOWN
265 RIGHT
280 ESC
290 UP
295 UP
300 UP
310 SPACE
330 RIGHT
335 LEFT
360 SPACE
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
510 ESC
530 ESC
540 SPACE
550 RETURN
860 RIGHT
870 RIGHT
880 LEFT
900 SPACE
1060 SPACE
1100 close
KEYS
  for pass in $(seq 3 3 1098); do echo "$pass shot"; done
} >"$work/script"

(cd "$work" && KIT_BACKEND=headless KIT_SCRIPT=script KIT_FRAMES="$out/frames" \
   KIT_EVENTS="$out/events" "$game")
cp "$work/savedata" "$out/savedata"
echo "recorded $(find "$out/frames" -name '*.png' | wc -l) shots, $(wc -l <"$out/events") events"
