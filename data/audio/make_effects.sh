#!/usr/bin/env bash
# Renders the seven sound effects (Assets/Voice/10_0.wav to 10_6.wav) from sox recipes.
# Usage: make_effects.sh OUTDIR
# Every effect is built from short tones mixed in float, then high-passed (no DC), faded to
# silence at both ends and normalised to -3 dBFS, written as 44.1 kHz 16-bit mono WAV.
set -euo pipefail
out=${1:?usage: make_effects.sh OUTDIR}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# -R: fixed random seed, -D: no dither, so every run writes the same bytes.
SOX=(sox -R -D -V1)
RAW=(-t wav -r 44100 -c 1 -e floating-point -b 32)

# tone FILE START LENGTH GAIN_DB SYNTH_ARGS...
# A tone that begins START seconds into the effect, with a 3 ms rise and a logarithmic
# decay over its whole LENGTH.
tone() {
  local file=$1 start=$2 len=$3 gain=$4
  shift 4
  "${SOX[@]}" -n "${RAW[@]}" "$work/$file.wav" synth "$len" "$@" \
    fade q 0.003 "$len" "$len" fade l 0 "$len" "$len" gain "$gain" pad "$start" 0
}

# finish NAME TAIL_SECONDS FILES...: mixes the parts into OUTDIR/NAME.wav.
finish() {
  local name=$1 tail=$2
  shift 2
  local inputs=()
  for f in "$@"; do inputs+=(-v 1 "$work/$f.wav"); done
  if [ $# -gt 1 ]; then
    "${SOX[@]}" -m "${inputs[@]}" "${RAW[@]}" "$work/$name.mix.wav"
  else
    "${SOX[@]}" "$work/$1.wav" "${RAW[@]}" "$work/$name.mix.wav"
  fi
  "${SOX[@]}" "$work/$name.mix.wav" -t wav -r 44100 -c 1 -e signed-integer -b 16 "$out/$name.wav" \
    highpass 25 pad 0 "$tail" fade h 0.002 -0 0.01 norm -3
}

# 10_0 move: a soft, short wooden tick.
tone m1 0 0.045 0 sine 1320
tone m2 0 0.025 -9 triangle 2640
finish 10_0 0.01 m1 m2

# 10_1 decide: two rising notes, a fifth apart, bell-like.
tone d1 0 0.09 0 sine 880
tone d2 0 0.09 -14 sine 1760
tone d3 0.07 0.22 0 sine 1318.5
tone d4 0.07 0.22 -14 sine 2637
finish 10_1 0.02 d1 d2 d3 d4

# 10_2 time up: a low, beating buzzer that dies away like a struck gong.
tone t1 0 1.1 0 square 196
tone t2 0 1.1 -2 square 198.5
tone t3 0 1.3 -6 sine 98
tone t4 0 0.6 -12 sine 523
"${SOX[@]}" -m -v 1 "$work/t1.wav" -v 1 "$work/t2.wav" "${RAW[@]}" "$work/t12.wav" lowpass 1400 lowpass 1400
finish 10_2 0.05 t12 t3 t4

# 10_3 start: a bright rising fanfare blip, C E G and a held high C.
i=0
parts=()
for f in 1046.5 1318.5 1568 2093; do
  len=0.07; [ $i -eq 3 ] && len=0.35
  start=$(awk -v i=$i 'BEGIN{printf "%.3f", i*0.055}')
  tone f$i "$start" "$len" 0 triangle "$f"
  tone g$i "$start" "$len" -16 square "$f"
  parts+=(f$i g$i)
  i=$((i + 1))
done
finish 10_3 0.02 "${parts[@]}"

# 10_4 count beat: a short clean beep.
tone c1 0 0.11 0 sine 988
tone c2 0 0.06 -18 sine 1976
finish 10_4 0.01 c1 c2

# 10_5 word found: a sparkly chime, bright partials struck one after another.
i=0
parts=()
for f in 2093 2637 3136 4186 5274; do
  start=$(awk -v i=$i 'BEGIN{printf "%.3f", i*0.035}')
  tone s$i "$start" 0.45 0 sine "$f"
  tone u$i "$start" 0.2 -15 sine "$(awk -v f=$f 'BEGIN{print f*2.76}')"
  parts+=(s$i u$i)
  i=$((i + 1))
done
finish 10_5 0.02 "${parts[@]}"

# 10_6 scoring done: a closing cadence, a dominant seventh that resolves to the tonic.
i=0
parts=()
for f in 196 493.9 587.3 698.5; do
  tone a$i 0 0.3 0 triangle "$f"
  parts+=(a$i)
  i=$((i + 1))
done
for f in 130.8 523.3 659.3 784 1046.5; do
  tone a$i 0.28 0.9 0 triangle "$f"
  parts+=(a$i)
  i=$((i + 1))
done
finish 10_6 0.05 "${parts[@]}"
