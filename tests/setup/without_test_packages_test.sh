#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# A machine without the tests' packages: with GoogleTest hidden from find_package, a fresh
# configure says in one line that tests/ and bench/ are skipped, and the game and its data
# still build and run.
# Usage: without_test_packages_test.sh SOURCE_DIR
set -euo pipefail

source_dir=$1
# shellcheck source=setup_common.sh
. "$(dirname "$0")/setup_common.sh"

cmake -S "$source_dir" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$work/configure.txt" 2>&1 ||
  fail "configure failed: $(cat "$work/configure.txt")"
skipped=$(grep -c 'tests/ and bench/ are skipped' "$work/configure.txt" || true)
[ "$skipped" = 1 ] || fail "the skip is said $skipped times: $(cat "$work/configure.txt")"
! grep -q 'CMake Warning' "$work/configure.txt" || fail "configure warns: $(cat "$work/configure.txt")"
if [ -e "$work/build/tests" ] || [ -e "$work/build/bench" ]; then
  fail "tests or benchmarks were configured"
fi

cmake --build "$work/build" -j 4 --target nurumo gamedata >"$work/build.txt" 2>&1 ||
  fail "the game or its data did not build: $(tail -n 30 "$work/build.txt")"
data=$work/build/data
for file in quorvid.db WORDNET-LICENSE Assets/Image/Title.png Assets/Icon/813-32.png \
            Assets/Music/0.mp3 Assets/Voice/10_0.wav; do
  [ -s "$data/$file" ] || fail "the data build made no $file"
done

printf '60 close\n' >"$work/script.txt"
(cd "$data" && KIT_BACKEND=headless KIT_SCRIPT="$work/script.txt" KIT_EVENTS="$work/events.txt" \
  "$work/build/nurumo") >"$work/run.txt" 2>&1 || fail "the game did not run: $(cat "$work/run.txt")"
grep -q 'graph-load [0-9].*Tolvane.png' "$work/events.txt" || fail "the game showed no logo"
echo "PASS"
