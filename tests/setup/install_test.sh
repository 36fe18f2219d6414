#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The installed game: cmake --install into a temporary prefix (and into a DESTDIR stage) lays
# out the launcher, program, data, desktop entry, icons and licences, and the installed launcher
# runs the game headless from there in the player's folder.
# Usage: install_test.sh BUILD_DIR run|desktop
set -euo pipefail

build=$1
part=$2
# shellcheck source=setup_common.sh
. "$(dirname "$0")/setup_common.sh"

# Width and height of a PNG, from its header.
png_size() {
  od -An -t u1 -j 16 -N 8 "$1" | awk '{print ($1*16777216+$2*65536+$3*256+$4) "x" ($5*16777216+$6*65536+$7*256+$8)}'
}

exec_program() {
  python3 "$(dirname "$0")/desktop_exec.py" "$1"
}

check_layout() {
  local root=$1
  [ -x "$root/bin/nurumo" ] || fail "no launcher bin/nurumo"
  [ -x "$root/libexec/nurumo/nurumo" ] || fail "no program libexec/nurumo/nurumo"
  cmp -s "$root/share/nurumo/data/quorvid.db" "$build/data/quorvid.db" || fail "share/nurumo holds no dictionary"
  local file size
  for file in Image/Title.png Music/0.mp3 Voice/10_0.wav; do
    [ -s "$root/share/nurumo/data/Assets/$file" ] || fail "share/nurumo lacks Assets/$file"
  done
  [ ! -e "$root/share/nurumo/data/savedata" ] || fail "records were installed as data"
  [ -s "$root/share/doc/nurumo/WORDNET-LICENSE" ] || fail "no licence notice in share/doc/nurumo"
  for size in 16 32 64 128; do
    local icon=$root/share/icons/hicolor/${size}x${size}/apps/nurumo.png
    [ -f "$icon" ] || fail "no $size px icon"
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "the $size px icon is $(png_size "$icon")"
  done
  local entry=$root/share/applications/nurumo.desktop
  grep -qx 'Name=ヌルモ -ポルケリ-' "$entry" || fail "the desktop entry's name is wrong"
  grep -qx 'Categories=Game;LogicGame;' "$entry" || fail "the desktop entry's categories are wrong"
  grep -qx 'Icon=nurumo' "$entry" || fail "the desktop entry names no icon of the theme"
}

install_into() {
  cmake --install "$build" --prefix "$1" >"$work/install.log" || fail "install failed: $(cat "$work/install.log")"
}

# Runs a launcher with the music-lowering key script for the player whose home is $1, from
# outside the install; the remaining arguments are extra environment settings.
play_as() {
  local home=$1 launcher=$2 status=0
  shift 2
  printf '%s\n' "$LOWER_MUSIC" >"$work/script.txt"
  (cd / && env -u XDG_DATA_HOME -u NURUMO_GAME -u NURUMO_DATA HOME="$home" "$@" \
    KIT_BACKEND=headless KIT_SCRIPT="$work/script.txt" KIT_EVENTS="$work/events.txt" \
    "$launcher") >"$work/out.txt" 2>&1 || status=$?
  [ "$status" = 0 ] || fail "$launcher exited with $status: $(cat "$work/out.txt")"
}

# The player's folder links to the data in folder $2 and holds records with music level $3.
expect_folder() {
  local folder=$1/.local/share/nurumo
  [ "$(music_level "$folder/savedata")" = "$3" ] || fail "saved music level $(music_level "$folder/savedata"), not $3"
  [ "$(readlink "$folder/quorvid.db")" = "$2/quorvid.db" ] || fail "the dictionary is not the one in $2"
  [ "$(readlink "$folder/Assets")" = "$2/Assets" ] || fail "the pictures are not the ones in $2"
  grep -q 'graph-load [0-9].*Title.png' "$work/events.txt" || fail "the title picture did not load"
  ! grep -q 'load -1' "$work/events.txt" || fail "data did not load: $(grep 'load -1' "$work/events.txt")"
}

case $part in
run)
  echo "== an install under a prefix with a space runs headless from there"
  prefix="$work/my games"
  install_into "$prefix"
  check_layout "$prefix"
  [ "$(exec_program "$prefix/share/applications/nurumo.desktop")" = "$prefix/bin/nurumo" ] ||
    fail "the desktop entry starts $(exec_program "$prefix/share/applications/nurumo.desktop")"
  mkdir "$work/home"
  play_as "$work/home" "$prefix/bin/nurumo"
  expect_folder "$work/home" "$prefix/share/nurumo/data" 8
  cmp -s "$prefix/share/nurumo/data/quorvid.db" "$build/data/quorvid.db" || fail "the run changed the installed dictionary"

  echo "== installed into ~/.local, whose share/nurumo is the player's folder, beside ./play's build"
  home=$work/player
  mkdir "$home"
  install_into "$home/.local"
  play_as "$home" "$home/.local/bin/nurumo"
  expect_folder "$home" "$home/.local/share/nurumo/data" 8
  [ "$(stat -c %a "$home/.local/share/nurumo")" = 700 ] || fail "the player's folder stayed open to others"
  # ./play starts the same launcher pointed at the build.
  play_as "$home" "$home/.local/bin/nurumo" NURUMO_GAME="$build/nurumo" NURUMO_DATA="$build/data"
  expect_folder "$home" "$(readlink -f "$build/data")" 7
  install_into "$home/.local"
  play_as "$home" "$home/.local/bin/nurumo"
  expect_folder "$home" "$home/.local/share/nurumo/data" 6

  echo "== DESTDIR stages the install without touching the prefix"
  staged=/nurumo-test-prefix-$$
  DESTDIR="$work/stage" cmake --install "$build" --prefix "$staged" >"$work/install.log" ||
    fail "staged install failed: $(cat "$work/install.log")"
  [ ! -e "$staged" ] || fail "the staged install wrote into $staged"
  check_layout "$work/stage$staged"
  # The entry names the launcher where the package will put it, not where it was staged.
  [ "$(exec_program "$work/stage$staged/share/applications/nurumo.desktop")" = "$staged/bin/nurumo" ] ||
    fail "the staged entry starts $(exec_program "$work/stage$staged/share/applications/nurumo.desktop")"
  ;;
desktop)
  echo "== the desktop entry validates, for a plain prefix and one that needs quoting"
  for prefix in "$work/usr" "$work/a \"b\" \`c\` \$d 100%"; do
    cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "install failed: $(cat "$work/install.log")"
    entry=$prefix/share/applications/nurumo.desktop
    desktop-file-validate "$entry" >"$work/validate.txt" 2>&1 || fail "$(cat "$work/validate.txt")"
    [ ! -s "$work/validate.txt" ] || fail "desktop-file-validate warns: $(cat "$work/validate.txt")"
    [ "$(exec_program "$entry")" = "$prefix/bin/nurumo" ] || fail "the entry starts $(exec_program "$entry")"
    grep '^Exec=' "$entry"
  done
  ;;
*) fail "unknown part $part" ;;
esac
echo "PASS"
