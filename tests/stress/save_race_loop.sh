#!/usr/bin/env bash
# Several save writers at once in one folder, as several copies of the game would be:
#  1. WRITERS writers, each writing a record of its own for ever, while a reader reads the
#     save file READS times: how many reads found a whole record, an empty or short file, a
#     torn one (128 bytes, not one record) or no file;
#  2. ROUNDS rounds of two writers started together and killed together with SIGKILL at a
#     random moment: what each round left as the save file, and the temporaries left.
# Run by hand, never by ctest.
# Usage: save_race_loop.sh SAVE_WRITER [READS] [ROUNDS] [WRITERS]
set -euo pipefail

writer=$(realpath "$1")
reads=${2:-200000}
rounds=${3:-300}
writers=${4:-4}
work=$(mktemp -d /tmp/save-race-XXXXXX)
pids=()
stop_writers() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
}
trap 'stop_writers; rm -rf "$work"' EXIT

# Waits until every writer of this round has said that it writes (or has died).
wait_writing() {
  local said
  for said in "$@"; do
    until [ -s "$said" ]; do sleep 0.001; done
  done
}

# The files in folder $1 other than the save file: temporaries.
temporaries() { find "$1" -mindepth 1 -maxdepth 1 ! -name savedata | wc -l; }

# 1. A reader among writers.
folder="$work/readers"
mkdir "$folder"
(cd "$folder" && "$writer" --fill 1)  >/dev/null &
pids+=($!)
sleep 0.05
stop_writers
said_files=()
for k in $(seq "$writers"); do
  said="$work/said-$k"
  : >"$said"
  (cd "$folder" && exec "$writer" --fill $((16 * k + k))) >"$said" 2>/dev/null &
  pids+=($!)
  said_files+=("$said")
done
wait_writing "${said_files[@]}"
result=$(cd "$folder" && "$writer" --read "$reads")
stop_writers
echo "$writers writers at once, $result; temporaries left by the killed writers $(temporaries "$folder")"

# 2. Writers killed in pairs.
folder="$work/pairs"
mkdir "$folder"
whole=0 empty=0 torn=0 missing=0 with_temp=0 most_temps=0
for i in $(seq "$rounds"); do
  for k in 1 2; do
    : >"$work/said-$k"
    (cd "$folder" && exec "$writer" --fill $((0x30 * k))) >"$work/said-$k" 2>/dev/null &
    pids+=($!)
  done
  wait_writing "$work/said-1" "$work/said-2"
  sleep "0.00$((RANDOM % 10))$((RANDOM % 10))"
  stop_writers

  file="$folder/savedata"
  if [ ! -e "$file" ]; then
    missing=$((missing + 1))
  elif [ ! -s "$file" ]; then
    empty=$((empty + 1))
  elif [ "$(stat -c %s "$file")" -eq 128 ] &&
       [ "$(od -An -v -tx1 "$file" | tr -s ' \n' '\n\n' | sed '/^$/d' | sort -u | wc -l)" -eq 1 ]; then
    whole=$((whole + 1))
  else
    torn=$((torn + 1))
  fi
  temps=$(temporaries "$folder")
  [ "$temps" -gt 0 ] && with_temp=$((with_temp + 1))
  [ "$temps" -gt "$most_temps" ] && most_temps=$temps
done
(cd "$folder" && "$writer" --once)
echo "pairs killed together, $rounds rounds: whole records $whole, 0-byte files $empty," \
  "torn or short $torn, no file $missing; rounds leaving a temporary $with_temp, most" \
  "temporaries at once $most_temps, temporaries left after the next write $(temporaries "$folder")"
