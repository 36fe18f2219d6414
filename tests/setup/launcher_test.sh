#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The launcher runs the real game (headless) in the player's own folder: the records stay there
# across runs and across a rebuild of the data, an older build's records are taken over once,
# the game's exit code comes back, and a folder that cannot be made gives one clear line.
# Usage: launcher_test.sh LAUNCHER NURUMO_BINARY DATA_DIR
set -euo pipefail

launcher=$1
binary=$2
built_data=$3
# shellcheck source=setup_common.sh
. "$(dirname "$0")/setup_common.sh"

# The supplied data as a build leaves it; removing and remaking it at the same place stands for
# rm -rf build and a rebuild.
make_data() {
  rm -rf "$1"
  cp -rL "$built_data" "$1"
  rm -f "$1/savedata"
}

# Runs the launcher for the build in data folder $1 with key script $2, in the temporary home.
launch() {
  printf '%s\n' "$2" >"$work/script.txt"
  env -u XDG_DATA_HOME HOME="$work/home" NURUMO_GAME="$binary" NURUMO_DATA="$1" \
    KIT_BACKEND=headless KIT_SCRIPT="$work/script.txt" KIT_EVENTS="$work/events.txt" \
    "$launcher" >"$work/out.txt" 2>&1
}

folder=$work/home/.local/share/nurumo
mkdir -p "$work/home"

echo "== records survive a second run and a rebuild"
make_data "$work/data"
launch "$work/data" "$LOWER_MUSIC" || fail "first run failed: $(cat "$work/out.txt")"
[ "$(music_level "$folder/savedata")" = 8 ] || fail "the first run saved music level $(music_level "$folder/savedata")"
[ "$(stat -c %a "$folder")" = 700 ] || fail "the folder has mode $(stat -c %a "$folder")"
[ ! -e "$work/data/savedata" ] || fail "the game wrote into the data folder"
for name in Assets quorvid.db WORDNET-LICENSE; do
  [ "$(readlink "$folder/$name")" = "$work/data/$name" ] || fail "$name is not linked to the data"
done
launch "$work/data" "$LOWER_MUSIC" || fail "second run failed: $(cat "$work/out.txt")"
# Lowered from the 8 it read back, not from the default 9.
[ "$(music_level "$folder/savedata")" = 7 ] || fail "the second run saved music level $(music_level "$folder/savedata")"
make_data "$work/data"
launch "$work/data" "$LOWER_MUSIC" || fail "run after the rebuild failed: $(cat "$work/out.txt")"
[ "$(music_level "$folder/savedata")" = 6 ] || fail "after the rebuild the game saved music level $(music_level "$folder/savedata")"

echo "== every start links the data of the build or install that starts it"
make_data "$work/other data"
rm "$folder/quorvid.db"  # a link lost in between comes back too
launch "$work/other data" "30 close" || fail "run from another data folder failed: $(cat "$work/out.txt")"
for name in Assets quorvid.db WORDNET-LICENSE; do
  [ "$(readlink "$folder/$name")" = "$work/other data/$name" ] || fail "$name still links to the old data"
done
[ "$(music_level "$folder/savedata")" = 6 ] || fail "the records changed with the data folder"
! grep -q 'load -1' "$work/events.txt" || fail "data did not load: $(grep 'load -1' "$work/events.txt")"

echo "== an older build's records are taken over once and stay where they were"
rm -rf "${work:?}/home"
# The folder may be there already without records, made by an install into ~/.local.
mkdir -p "$work/home" "$work/xdg/nurumo"
make_data "$work/old"
save_with_music 3 "$work/old/savedata"
cp "$work/old/savedata" "$work/old-copy"
printf '%s\n' "$LOWER_MUSIC" >"$work/script.txt"
run_with_xdg() {
  HOME="$work/home" XDG_DATA_HOME="$work/xdg" NURUMO_GAME="$binary" NURUMO_DATA="$work/old" \
    KIT_BACKEND=headless KIT_SCRIPT="$work/script.txt" "$launcher" >"$work/out.txt" 2>&1
}
run_with_xdg || fail "run with the old records failed: $(cat "$work/out.txt")"
[ "$(music_level "$work/xdg/nurumo/savedata")" = 2 ] || fail "the old records were not read (music $(music_level "$work/xdg/nurumo/savedata"))"
[ ! -e "$work/home/.local/share/nurumo" ] || fail "XDG_DATA_HOME was not used"
run_with_xdg || fail "second run with the old records failed: $(cat "$work/out.txt")"
[ "$(music_level "$work/xdg/nurumo/savedata")" = 1 ] || fail "the old records were copied again"
cmp -s "$work/old/savedata" "$work/old-copy" || fail "the old records were changed"

echo "== the game's exit code comes back"
status=0
env -u XDG_DATA_HOME HOME="$work/home" NURUMO_GAME="$binary" NURUMO_DATA="$work/data" \
  KIT_BACKEND=headless KIT_FAIL=init "$launcher" >"$work/out.txt" 2>&1 || status=$?
[ "$status" = 255 ] || fail "a failed start gave exit code $status"

echo "== a folder that cannot be prepared gives one line and no game"
touch "$work/a-file"
mkdir -p "$work/blocked/nurumo/Assets"
# Under a file no folder can be made; a real folder in place of a link cannot be replaced.
for xdg in "$work/a-file/below" "$work/blocked"; do
  status=0
  HOME="$work/home" XDG_DATA_HOME="$xdg" NURUMO_GAME="$binary" NURUMO_DATA="$work/data" \
    KIT_BACKEND=headless KIT_EVENTS="$work/none.txt" "$launcher" >"$work/out.txt" 2>&1 || status=$?
  [ "$status" = 1 ] || fail "exit code $status for $xdg"
  [ "$(wc -l <"$work/out.txt")" = 1 ] || fail "not one line: $(cat "$work/out.txt")"
  grep -q "^nurumo: cannot prepare the game folder $xdg/nurumo: " "$work/out.txt" ||
    fail "unclear message: $(cat "$work/out.txt")"
  [ ! -e "$work/none.txt" ] || fail "the game ran although its folder was not ready"
  cat "$work/out.txt"
done

echo "PASS"
