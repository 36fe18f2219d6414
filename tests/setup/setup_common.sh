# shellcheck shell=bash
# Shared by the set-up tests: a temporary folder removed on exit, the failure report, and the
# save record's music level, which a short key script lowers by one and saves.
work=$(mktemp -d /tmp/nurumo-setup-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Title -> menu -> settings (fourth item), LEFT on the music row, ESC saves; then close.
# shellcheck disable=SC2034 # used by the tests that source this
LOWER_MUSIC='152 SPACE
159 DOWN
161 DOWN
163 DOWN
165 SPACE
168 LEFT
170 ESC
175 close'

# The music level, slot 8 of the 32 little-endian int32 slots of "savedata".
music_level() {
  [ -f "$1" ] || { echo "no file"; return; }
  od -An -t d4 --endian=little -j 32 -N 4 "$1" | tr -d ' '
}

# A default record (slot 0 = 1, effects 7) with the given music level.
save_with_music() {
  python3 -c 'import struct, sys
slots = [0] * 32
slots[0], slots[8], slots[9] = 1, int(sys.argv[1]), 7
open(sys.argv[2], "wb").write(struct.pack("<32i", *slots))' "$1" "$2"
}
