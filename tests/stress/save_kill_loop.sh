#!/usr/bin/env bash
# Kills the save writer with SIGKILL at random moments of its writes, KILLS times in a
# writable folder and KILLS times in a read-only folder holding a writable save file, and
# counts what each kill left: a whole record, a 0-byte file, anything else, and temporaries.
# Run by hand, never by ctest. As root the writer runs as nobody (setpriv), since root may
# create files in any folder whatever its mode.
# Usage: save_kill_loop.sh SAVE_WRITER [KILLS]
set -euo pipefail

writer=$(realpath "$1")
kills=${2:-300}
work=$(mktemp -d /tmp/save-kill-XXXXXX)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"

as_player=()
if [ "$(id -u)" -eq 0 ]; then
  as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi

"$writer" --records "$work"

# One run of the loop in folder $1 (already prepared); prints its figures.
run_loop() {
  local folder=$1 label=$2
  local whole=0 empty=0 other=0 with_temp=0 most_temps=0
  for i in $(seq "$kills"); do
    local said="$work/said"
    : >"$said"
    (cd "$folder" && exec "${as_player[@]}" "$writer") >"$said" 2>/dev/null &
    local pid=$!
    # The kill lands inside the write loop: after its first write, at a random moment.
    until [ -s "$said" ] || ! kill -0 "$pid" 2>/dev/null; do sleep 0.001; done
    sleep "0.00$((RANDOM % 10))$((RANDOM % 10))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

    local file="$folder/savedata"
    if [ -f "$file" ] && { cmp -s "$file" "$work/a" || cmp -s "$file" "$work/b"; }; then
      whole=$((whole + 1))
    elif [ -f "$file" ] && [ ! -s "$file" ]; then
      empty=$((empty + 1))
    else
      other=$((other + 1))
    fi
    local temps
    temps=$(find "$folder" -mindepth 1 -maxdepth 1 ! -name savedata | wc -l)
    [ "$temps" -gt 0 ] && with_temp=$((with_temp + 1))
    [ "$temps" -gt "$most_temps" ] && most_temps=$temps
  done
  # One whole write more: it must leave no temporary behind.
  (cd "$folder" && "${as_player[@]}" "$writer" --once)
  local left
  left=$(find "$folder" -mindepth 1 -maxdepth 1 ! -name savedata | wc -l)
  echo "$label: $kills kills: whole records $whole, 0-byte files $empty, other $other;" \
    "kills leaving a temporary $with_temp, most temporaries at once $most_temps," \
    "temporaries left after the next write $left"
}

writable="$work/writable"
mkdir "$writable"
readonly_dir="$work/read-only"
mkdir "$readonly_dir"
cp "$work/a" "$readonly_dir/savedata"
chmod 666 "$readonly_dir/savedata"
if [ "$(id -u)" -eq 0 ]; then
  chown 65534:65534 "$writable" "$readonly_dir/savedata"
fi
chmod 555 "$readonly_dir"
# The read-only folder must really refuse a new file to the writer.
if (cd "$readonly_dir" && "${as_player[@]}" touch probe 2>/dev/null); then
  echo "the read-only folder accepts new files; cannot test" >&2
  exit 1
fi

run_loop "$writable" "writable folder"
run_loop "$readonly_dir" "read-only folder"
