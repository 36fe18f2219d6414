#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The launcher runs the real game (headless) in the player's own folder: the records stay there
# across runs and across a rebuild of the data, an older build's records are taken over once,
# the game's exit code comes back, and a folder that cannot be made gives one clear line: a file
# of the player's under a data name is left as it was, and so is another user's home in a run
# as root (./play stops there before it builds).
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

# Runs the launcher for the build in data folder $1 with key script $2, in the temporary home;
# the remaining arguments are extra environment settings.
launch() {
  printf '%s\n' "$2" >"$work/script.txt"
  env -u XDG_DATA_HOME HOME="$work/home" NURUMO_GAME="$binary" NURUMO_DATA="$1" "${@:3}" \
    KIT_BACKEND=headless KIT_SCRIPT="$work/script.txt" KIT_EVENTS="$work/events.txt" \
    "$launcher" >"$work/out.txt" 2>&1
}

# Runs the launcher where it must stop: exit code 1, one line that matches the glob $1 on its
# output, and no game; the remaining arguments are the environment settings.
refused() {
  local pattern=$1 status=0
  shift
  rm -f "$work/none.txt"
  env -u XDG_DATA_HOME NURUMO_GAME="$binary" NURUMO_DATA="$work/data" "$@" \
    KIT_BACKEND=headless KIT_EVENTS="$work/none.txt" "$launcher" >"$work/out.txt" 2>&1 || status=$?
  [ "$status" = 1 ] || fail "exit code $status: $(cat "$work/out.txt")"
  [ "$(wc -l <"$work/out.txt")" = 1 ] || fail "not one line: $(cat "$work/out.txt")"
  # shellcheck disable=SC2053 # the pattern is a glob on purpose
  [[ $(cat "$work/out.txt") == $pattern ]] || fail "unclear message: $(cat "$work/out.txt")"
  [ ! -e "$work/none.txt" ] || fail "the game ran although its folder was not ready"
  cat "$work/out.txt"
}

# Every entry below the given paths with its type, owner, mode, time and link target, and every
# file's content: the same before and after a run that must change nothing there.
listing() {
  find "$@" -printf '%p %y %u:%g %m %T@ %l\n' | sort
  find "$@" -type f -exec md5sum {} + | sort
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
  refused "nurumo: cannot prepare the game folder $xdg/nurumo: *" HOME="$work/home" XDG_DATA_HOME="$xdg"
done

echo "== a file or folder of the player's under a data name stops the start, and nothing changes"
# The folder holds links of an older build and no records, so a start that went on would renew
# the links, take over the old build's records and make the folder private.
own=$work/own/nurumo
while read -r name kind; do
  rm -rf "${work:?}/own"
  mkdir -p "$own"
  chmod 0755 "$own"
  for item in "$work/old"/*; do
    [ "${item##*/}" = savedata ] || ln -s "$work/gone/${item##*/}" "$own/${item##*/}"
  done
  rm "$own/$name"
  case $kind in
    file) printf 'my own notes on %s\n' "$name" >"$own/$name" ;;
    folder) mkdir "$own/$name" && printf 'notes\n' >"$own/$name/notes.txt" ;;
  esac
  before=$(listing "$work/own")
  refused "nurumo: cannot prepare the game folder $own: $name there is a $kind, not a link to the game's data; move it elsewhere to start the game" \
    HOME="$work/home" XDG_DATA_HOME="$work/own" NURUMO_DATA="$work/old"
  [ "$(listing "$work/own")" = "$before" ] || fail "the folder changed around the player's $name"
done <<'EOF'
quorvid.db file
WORDNET-LICENSE file
Assets folder
EOF

echo "== links of every kind are renewed: right, to other data, to a folder, dangling, missing"
links=$work/links/nurumo
mkdir -p "$links" "$work/stale/Assets"
ln -s "$work/data/WORDNET-LICENSE" "$links/WORDNET-LICENSE"
ln -s "$work/other data/EDICT-LICENSE" "$links/EDICT-LICENSE"
# Replaced as a link, not followed into the folder it points at.
ln -s "$work/stale/Assets" "$links/Assets"
ln -s "$work/gone/quorvid.db" "$links/quorvid.db"
launch "$work/data" "30 close" XDG_DATA_HOME="$work/links" || fail "run over old links failed: $(cat "$work/out.txt")"
for item in "$work/data"/*; do
  [ "$(readlink "$links/${item##*/}")" = "$item" ] || fail "${item##*/} is not linked to the data"
done
[ -z "$(ls -A "$work/stale/Assets")" ] || fail "a link was made inside the folder an old link pointed at"
! grep -q 'load -1' "$work/events.txt" || fail "data did not load: $(grep 'load -1' "$work/events.txt")"

echo "== a start while a copy runs in the folder leaves its links and records alone"
[ -L "$folder/quorvid.db" ] || fail "no game folder with links to start beside"
make_data "$work/next"
before=$(listing "$folder")
status=0
# The running copy's claim, held by this shell for the length of the start.
exec 9<"$folder"
flock -n 9 || fail "the folder could not be claimed for the test"
launch "$work/next" "30 close" 9<&- || status=$?
exec 9<&-
[ "$status" = 3 ] || fail "a start beside a running copy ended with $status: $(cat "$work/out.txt")"
grep -q "already running" "$work/out.txt" || fail "no word of the running copy: $(cat "$work/out.txt")"
[ "$(listing "$folder")" = "$before" ] || fail "a start beside a running copy changed its folder"
rm -rf "$work/next"

echo "== a run as root with another user's home leaves that home alone"
if [ "$(id -u)" != 0 ]; then
  echo "skipped: only root can run with a home of another user here (running as uid $(id -u))"
else
  player=65534
  who=$(id -nu "$player" 2>/dev/null || echo "user $player")
  alice=$work/alice
  roots=$work/roots
  # Each shape of the player's home (all of it the player's) and of root's folders around it;
  # the place is where the folder would be made, "=" when the folder is there.
  while IFS='|' read -r shape home xdg place; do
    rm -rf "$alice" "$roots"
    mkdir -p "$alice" "$roots"
    case $shape in
      empty-home) ;;
      share-without-folder) mkdir -p "$alice/.local/share" ;;
      folder-with-records)
        mkdir -p "$alice/.local/share/nurumo"
        save_with_music 4 "$alice/.local/share/nurumo/savedata"
        ln -s "$work/gone/quorvid.db" "$alice/.local/share/nurumo/quorvid.db" ;;
      xdg-in-home) ;;
      folder-in-roots) mkdir "$roots/nurumo" && chown "$player:$player" "$roots/nurumo" ;;
      roots-link-to-home) mkdir "$alice/share" && ln -s "$alice/share" "$roots/link" ;;
      *) fail "unknown shape $shape" ;;
    esac
    chown -hR "$player:$player" "$alice"
    game_folder=${xdg:-$home/.local/share}/nurumo
    if [ "$place" = "=" ]; then
      what="the game folder $game_folder belongs to $who"
    else
      what="the game folder $game_folder would be made in $place, which belongs to $who"
    fi
    before=$(listing "$alice" "$roots")
    refused "nurumo: $what; start the game as $who (without sudo), e.g.: $launcher" \
      HOME="$home" ${xdg:+XDG_DATA_HOME="$xdg"} NURUMO_DATA="$work/old"
    [ "$(listing "$alice" "$roots")" = "$before" ] || fail "$shape: the run changed $(diff <(echo "$before") <(listing "$alice" "$roots"))"
  done <<EOF
empty-home|$alice||$alice
share-without-folder|$alice||$alice/.local/share
folder-with-records|$alice||=
xdg-in-home|$roots|$alice/xdg|$alice
folder-in-roots|$roots|$roots|=
roots-link-to-home|$roots|$roots/link|$alice/share
EOF

  echo "== a link of the player's to root's own folder is root's place"
  rm -rf "$alice" "$roots"
  mkdir -p "$alice" "$roots"
  ln -s "$roots" "$alice/to-roots"
  chown -hR "$player:$player" "$alice"
  before=$(listing "$alice")
  launch "$work/data" "30 close" HOME="$alice" XDG_DATA_HOME="$alice/to-roots" ||
    fail "the run into root's folder failed: $(cat "$work/out.txt")"
  [ "$(readlink "$roots/nurumo/quorvid.db")" = "$work/data/quorvid.db" ] || fail "root's folder was not prepared"
  [ "$(listing "$alice")" = "$before" ] || fail "the run changed the player's home"

  echo "== ./play: as root with another user's home it stops before building; as that user or as root at home it installs"
  # A copy of the tree's start-up scripts, with package tools that only note what was asked.
  source_tree=$(dirname "$launcher")/..
  tree=$work/tree
  mkdir -p "$tree/desktop" "$tree/tools" "$work/bin" "$work/log"
  cp "$source_tree/play" "$tree/"
  cp "$launcher" "$tree/desktop/nurumo"
  cp "$source_tree/tools/build" "$source_tree/tools/setup_packages" "$tree/tools/"
  printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
  for tool in sudo apt-get; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$tool" "$work/log/asked.txt" >"$work/bin/$tool"
  done
  chmod 0755 "$work/bin"/*
  chmod 0777 "$work/log"
  chmod 0711 "$work"
  rm -rf "$alice" "$roots"
  mkdir -p "$alice" "$roots"
  chown "$player:$player" "$alice"
  # A shared folder of root's, as /tmp, is no other player's.
  chmod 1777 "$roots"
  while IFS='|' read -r runner home asked; do
    rm -f "$work/log/asked.txt"
    before=$(listing "$alice")
    as=()
    [ "$runner" = root ] || as=(setpriv --reuid="$player" --regid="$player" --clear-groups --)
    status=0
    (cd "$tree" && "${as[@]}" env -u XDG_DATA_HOME HOME="$home" PATH="$work/bin:$PATH" ./play) \
      >"$work/out.txt" 2>&1 || status=$?
    [ "$status" != 0 ] || fail "./play as $runner with the home $home went on past the stubbed installer"
    [ "$(head -n 1 "$work/log/asked.txt" 2>/dev/null)" = "$asked" ] ||
      fail "./play as $runner asked for '$(head -n 1 "$work/log/asked.txt" 2>/dev/null)', not '$asked': $(cat "$work/out.txt")"
    [ ! -e "$tree/build" ] || fail "./play as $runner built in the tree"
    if [ -z "$asked" ]; then
      [ "$(cat "$work/out.txt")" = "nurumo: the game folder $alice/.local/share/nurumo would be made in $alice, which belongs to $who; start the game as $who (without sudo), e.g.: ./play" ] ||
        fail "./play as root gave: $(cat "$work/out.txt")"
      [ "$(listing "$alice")" = "$before" ] || fail "./play as root changed the player's home"
    fi
  done <<EOF
root|$alice|
player|$alice|sudo apt-get update -qq
player|$roots|sudo apt-get update -qq
root|$roots|apt-get update -qq
EOF
  chmod 0700 "$work"
fi

echo "PASS"
