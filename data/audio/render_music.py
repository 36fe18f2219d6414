#!/usr/bin/env python3
"""Renders one looping music track from our ABC source into an MP3.

Usage: render_music.py TUNE.abc OUT.mp3 SOUNDFONT

The tune's body (everything after the "% loop: N bars" line) is the loop. It is played three
times in a row and only the middle pass is kept, so the notes that ring over the end of the
loop are heard again at its start and the wrap is seamless. The pass is cut at an exact
sample count worked out from the metre, the tempo and the bar count, so two tunes with the
same metre, tempo and length always come out with the same number of samples.

Route: abc2midi -> fluidsynth (no chorus, no reverb, sample clock) -> sox (cut, normalise,
16-bit) -> lame 112 kbps CBR. LAME's info tag is kept: it records the encoder delay and
padding so the decoder returns exactly the samples that went in.

An MP3 encoder smears an abrupt start or end over a few hundred samples, which would click at
every wrap. So the encoder is given the loop with a little of the passes before and after it,
and the info tag is told that this context is part of the delay and the padding: the decoder
drops it again and the loop's edges come out as clean as its middle.
"""
import os
import re
import subprocess
import sys
import tempfile
from fractions import Fraction

RATE = 44100
# The MIDI player of fluidsynth works in whole milliseconds and in blocks of 64 samples;
# a pass that is a whole number of both repeats on exactly the same samples.
BLOCK = 64
# Samples of the neighbouring passes given to the encoder before and after the loop.
CONTEXT = 2048
# The info tag holds the delay and the padding in 12 bits each.
TAG_FIELD_MAX = 4095


def fail(message):
    sys.exit(f"render_music: {message}")


def field(header, name):
    match = re.search(rf"^{name}:\s*(\S+)", header, re.MULTILINE)
    if not match:
        fail(f"the tune has no {name}: field")
    return match.group(1)


def bar_counts(body):
    """Bar lines per voice, outside chord symbols and decorations."""
    counts = {}
    voice = "1"
    for line in body.splitlines():
        line = line.split("%", 1)[0]
        if line.startswith("V:"):
            voice = line[2:].split()[0]
            continue
        if re.match(r"^[A-Za-z]:", line):
            continue
        music = re.sub(r'"[^"]*"|![^!]*!', "", line)
        counts[voice] = counts.get(voice, 0) + music.count("|")
    return {v: n for v, n in counts.items() if n}


def pass_samples(header, body, bars):
    meter = Fraction(field(header, "M"))
    tempo = re.fullmatch(r"(\d+/\d+)=(\d+)", field(header, "Q"))
    if not tempo:
        fail("Q: must read like 1/4=120")
    beat, bpm = Fraction(tempo.group(1)), int(tempo.group(2))
    if Fraction(60_000_000, bpm).denominator != 1:
        fail("the tempo must give a whole number of microseconds per beat")
    seconds = bars * meter / beat * Fraction(60, bpm)
    samples = seconds * RATE
    if samples.denominator != 1 or (seconds * 1000).denominator != 1 or samples % BLOCK:
        fail(f"a pass of {float(seconds)} s is not a whole number of {BLOCK}-sample blocks")
    counts = bar_counts(body)
    if set(counts.values()) != {bars}:
        fail(f"every voice must have {bars} bars, found {counts}")
    return int(samples)


def crc16(data):
    """The CRC that the LAME tag keeps over the start of its frame."""
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def widen_gap(mp3, before, after):
    """Adds BEFORE samples to the encoder delay and AFTER to the padding in the LAME tag."""
    data = bytearray(mp3)
    info = max(data.find(b"Info", 0, 200), data.find(b"Xing", 0, 200))
    lame = data.find(b"LAME", info, info + 200)
    if info < 0 or lame != info + 120:
        fail("lame wrote no info tag")
    frame_crc = lame + 34
    if crc16(data[:frame_crc]) != int.from_bytes(data[frame_crc:frame_crc + 2], "big"):
        fail("the info tag's checksum does not match its frame")
    field = int.from_bytes(data[lame + 21:lame + 24], "big")
    delay, padding = (field >> 12) + before, (field & 0xFFF) + after
    if delay > TAG_FIELD_MAX or padding > TAG_FIELD_MAX:
        fail(f"encoder delay {delay} or padding {padding} does not fit the info tag")
    data[lame + 21:lame + 24] = ((delay << 12) | padding).to_bytes(3, "big")
    data[frame_crc:frame_crc + 2] = crc16(data[:frame_crc]).to_bytes(2, "big")
    return bytes(data)


def run(args):
    result = subprocess.run(args, capture_output=True, text=True)
    if result.returncode != 0:
        fail(f"{args[0]} failed:\n{result.stdout}{result.stderr}")
    return result.stdout + result.stderr


def main():
    if len(sys.argv) != 4:
        fail("usage: render_music.py TUNE.abc OUT.mp3 SOUNDFONT")
    source, target, soundfont = sys.argv[1:]
    if not os.path.isfile(soundfont):
        fail(f"sound font {soundfont} is missing (Debian package timgm6mb-soundfont)")
    with open(source, encoding="utf-8") as f:
        text = f.read()
    match = re.search(r"^% loop: (\d+) bars\n", text, re.MULTILINE)
    if not match:
        fail(f"{source} has no '% loop: N bars' line")
    header, body = text[: match.start()], text[match.end():]
    bars = int(match.group(1))
    length = pass_samples(header, body, bars)

    with tempfile.TemporaryDirectory() as work:
        abc = os.path.join(work, "tune.abc")
        mid = os.path.join(work, "tune.mid")
        raw = os.path.join(work, "tune.wav")
        cut = os.path.join(work, "loop.wav")
        mp3 = os.path.join(work, "loop.mp3")
        with open(abc, "w", encoding="utf-8") as f:
            f.write(header + body + body + body)
        log = run(["abc2midi", abc, "-o", mid])
        if re.search(r"^(Error|Warning)", log, re.MULTILINE):
            fail(f"abc2midi complained about {source}:\n{log}")
        run(["fluidsynth", "-n", "-i", "-q", "-C0", "-R0", "-g", "0.6", "-r", str(RATE),
             "-o", "player.timing-source=sample", "-O", "float", "-T", "wav", "-F", raw,
             soundfont, mid])
        # -D: no dither, so the same tune always gives the same bytes.
        run(["sox", "-D", "-V1", raw, "-b", "16", "-e", "signed-integer", cut,
             "trim", f"{length - CONTEXT}s", f"{length + 2 * CONTEXT}s", "norm", "-1"])
        got = int(run(["soxi", "-s", cut]).strip())
        if got != length + 2 * CONTEXT:
            fail(f"the render of {source} is too short: {got} of {length} samples")
        run(["lame", "--silent", "--noreplaygain", "-b", "112", "--cbr", cut, mp3])
        with open(mp3, "rb") as f:
            encoded = widen_gap(f.read(), CONTEXT, CONTEXT)
        part = target + ".part"
        with open(part, "wb") as f:
            f.write(encoded)
        os.replace(part, target)
    print(f"{os.path.basename(target)}: {bars} bars, {length} samples ({length / RATE:.2f} s)")


if __name__ == "__main__":
    main()
