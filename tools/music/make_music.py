#!/usr/bin/env python3
"""Generates the background music track: a calm ambient piece that loops seamlessly.

Everything is synthesised with SoX and encoded with LAME (Debian packages sox, lame); no
samples or recordings are used. SoX runs in repeatable mode (-R) and the bell part comes from
a fixed seed, so the same script gives the same track on every machine with the same tools.

How the loop closes: the piece is rendered LOOP + XFADE long. Every dry part is periodic in
LOOP by construction: the four chords repeat on a LOOP-long cycle (the first chord is rendered
again at LOOP, sample for sample), every held tone is a whole number of cycles per PERIOD (a
tenth of LOOP), and the bells stop well before the end. Only the reverb's memory and the noise
bed differ between the head and the tail, so the tail [LOOP, LOOP + XFADE) is faded linearly
into the head and the last sample runs straight into the first.

Output: MPEG-1 Layer III, 48 kHz, 128 kbit/s CBR, stereo, with LAME's gapless tag (encoder
delay 576, padding 768 samples). Optionally the 16-bit WAV that was encoded (--wav), which
loops sample-exactly; decoded from the MP3, the first and last millisecond carry the codec's
edge error, so a player should overlap a few milliseconds at the seam.
"""

import argparse
import random
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

RATE = 48000
LOOP = 7_166_400          # samples: 149.3 s, 6,222 MP3 frames after the tag frame
SECTION = LOOP // 4       # one chord: 37.325 s
PERIOD = LOOP // 10       # 14.93 s: every held tone repeats after this
SWELL = 12 * RATE         # each chord fades in and out over 12 s, overlapping its neighbours
XFADE = 8 * RATE          # the reverb tail needs about 5 s to settle: 8 s covers it
LENGTH = LOOP + XFADE
BELL_SEED = 1947
BITRATE_KBPS = 128

# D major, voiced low and open; MIDI note numbers. Dmaj9, Bm(add9), Gmaj7, Asus2.
CHORDS = [
    [50, 57, 64, 66, 69],
    [47, 54, 62, 66, 73],
    [43, 50, 57, 59, 66],
    [45, 52, 59, 64, 69],
]
DRONE = [38, 45]                      # D2 and A2 under the whole piece
BELL_NOTES = [74, 76, 78, 81, 83, 86]  # D major pentatonic, D5 to D6
BELLS = 14


def hz(midi):
    """Equal-tempered pitch rounded to a whole number of cycles per PERIOD (at most 0.034 Hz off,
    under 1 cent above 70 Hz), so a held tone can be rendered for one PERIOD and repeated."""
    f = 440.0 * 2.0 ** ((midi - 69) / 12.0)
    return round(f * PERIOD / RATE) * RATE / PERIOD


def cycles(n):
    """A frequency of exactly n cycles per PERIOD."""
    return n * RATE / PERIOD


SOX_FLOAT = ["-r", str(RATE), "-c", "2", "-e", "floating-point", "-b", "32"]


def sox(*args):
    subprocess.run(["sox", "-R", "-V1", *map(str, args)], check=True)


def held_tones(out, length, wave, freqs, spread, gain, *effects):
    """Tones of `wave` held for `length` samples, summed at `gain`: each pitch sounds `spread`
    lower on the left and higher on the right, a slow, wide shimmer. Pitches and spread are whole
    numbers of cycles per PERIOD (a half cycle would flip the sign at every repeat), so one PERIOD
    is synthesised, after a short run that settles the filter, and repeated."""
    settle = RATE // 10
    voices = []
    for f in freqs:
        voices += [wave, f - spread, wave, f + spread]
    left = ",".join(f"{2 * k + 1}v{gain}" for k in range(len(freqs)))
    right = ",".join(f"{2 * k + 2}v{gain}" for k in range(len(freqs)))
    repeats = -(-length // PERIOD) - 1
    sox("-r", RATE, "-c", 2 * len(freqs), "-n", "-e", "floating-point", "-b", "32", out,
        "synth", f"{PERIOD + settle}s", *voices, "lowpass", "-1", 900, "remix", left, right,
        "trim", f"{settle}s", "repeat", repeats, "trim", 0, f"{length}s", *effects)


def render_chord(work, index, notes):
    """One chord, SECTION + SWELL long, fading in and out over SWELL (quarter-sine: constant power
    against the neighbour it overlaps)."""
    length = SECTION + SWELL
    out = work / f"chord{index}.wav"
    held_tones(out, length, "sawtooth", [hz(m) for m in notes], cycles(1), 0.05,
               "lowpass", 1800, "fade", "q", f"{SWELL}s", f"{length}s", f"{SWELL}s")
    return out


def silence(work, samples):
    out = work / f"silence{samples}.wav"
    if not out.exists():
        sox("-n", *SOX_FLOAT, out, "trim", 0, f"{samples}s")
    return out


def chord_timeline(work, chords):
    """The chords on their cycle from -SECTION to LENGTH: chord i starts at i * SECTION, the end
    of the last chord of the previous cycle still sounds at 0 and the first comes again at LOOP.
    Chords two apart never overlap, so the even and the odd ones are each simply concatenated
    with silence between them, and only those two streams are mixed later."""
    gap = silence(work, SECTION - SWELL)
    lead_in = work / "lead_in.wav"
    sox(chords[3], lead_in, "trim", f"{SECTION}s")
    even = work / "chords_even.wav"
    odd = work / "chords_odd.wav"
    sox(chords[0], gap, chords[2], gap, chords[0], *SOX_FLOAT, even, "trim", 0, f"{LENGTH}s")
    sox(lead_in, gap, chords[1], gap, chords[3], *SOX_FLOAT, odd, "trim", 0, f"{LENGTH}s")
    return [even, odd]


def render_drone(work):
    out = work / "drone.wav"
    # The swell's rate is a whole number of cycles per PERIOD too.
    held_tones(out, LENGTH, "sine", [hz(m) for m in DRONE], cycles(1), 0.07, "tremolo", cycles(1), 35)
    return out


def render_air(work):
    out = work / "air.wav"
    sox("-n", *SOX_FLOAT, out, "synth", f"{LENGTH}s", "brownnoise", "brownnoise",
        "highpass", 80, "lowpass", 700, "vol", 0.05)
    return out


def render_bells(work):
    """Sparse plucked notes at seeded places, each done ringing (reverb included) before the
    cross-fade region, so no bell is ever cut by the loop. Bells that do not overlap share a
    stream of bell-and-silence pieces, so mixing handles a few streams, not every bell."""
    rng = random.Random(BELL_SEED)
    first, last = XFADE + 2 * RATE, LOOP - 16 * RATE
    bells = []
    for start in sorted(rng.randrange(first, last) for _ in range(BELLS)):
        bells.append((start, hz(rng.choice(BELL_NOTES)), rng.uniform(0.2, 0.8), rng.uniform(0.05, 0.09)))
    ring = 6 * RATE
    streams = []  # each: [end sample, pieces]
    for start, f, pan, gain in bells:
        stream = next((s for s in streams if s[0] <= start), None)
        if stream is None:
            stream = [0, []]
            streams.append(stream)
        if start > stream[0]:
            stream[1].append(str(silence(work, start - stream[0])))
        stream[1].append(f"|sox -R -V1 -r {RATE} -c 1 -n -p synth {ring}s pluck {f} lowpass 2400 "
                         f"fade l 0.01 {ring}s 5.9 remix 1v{gain * (1 - pan):.4f} 1v{gain * pan:.4f}")
        stream[0] = start + ring
    outs = []
    for n, (end, pieces) in enumerate(streams):
        outs.append(work / f"bells{n}.wav")
        sox(*pieces, *SOX_FLOAT, outs[-1], "pad", 0, f"{LENGTH - end}s")
    return outs


def close_loop(work, wet, out_wav):
    """Fades the tail [LOOP, LENGTH) linearly into the head: the dry parts are identical there,
    so a linear fade keeps them unchanged, and output[LOOP - 1] is followed by output[0]."""
    head = work / "head.wav"
    tail = work / "tail.wav"
    body = work / "body.wav"
    joined = work / "joined.wav"
    sox(wet, head, "trim", 0, f"{XFADE}s", "fade", "t", f"{XFADE}s")
    sox(wet, tail, "trim", f"{LOOP}s", f"{XFADE}s", "fade", "t", 0, f"{XFADE}s", f"{XFADE}s")
    sox(wet, body, "trim", f"{XFADE}s", f"{LOOP - XFADE}s")
    sox("-m", "-v", 1, head, "-v", 1, tail, *SOX_FLOAT, joined)
    # Peak at -3 dBFS; 16 bits with SoX's (seeded) dither.
    sox(joined, body, "-b", "16", "-e", "signed-integer", out_wav, "gain", "-n", -3)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, type=Path, help="MP3 file to write")
    parser.add_argument("--wav", type=Path, help="also keep the 16-bit WAV that was encoded")
    args = parser.parse_args()
    for tool in ("sox", "lame"):
        if not shutil.which(tool):
            sys.exit(f"make_music.py: {tool} not found (Debian package {tool})")

    shm = Path("/dev/shm")
    with tempfile.TemporaryDirectory(prefix="caelora-music-", dir=shm if shm.is_dir() else None) as tmp:
        work = Path(tmp)
        chords = [render_chord(work, i, notes) for i, notes in enumerate(CHORDS)]
        layers = [*chord_timeline(work, chords), render_drone(work), render_air(work), *render_bells(work)]
        mix = []
        for layer in layers:
            mix += ["-v", 1, layer]
        wet = work / "wet.wav"
        # Reverberance 60 %, damping 50 %, room 90 %, stereo depth 100 %, pre-delay 20 ms.
        sox("-m", *mix, *SOX_FLOAT, wet, "reverb", 60, 50, 90, 100, 20, 0)
        final = work / "music.wav"
        close_loop(work, wet, final)

        args.out.parent.mkdir(parents=True, exist_ok=True)
        partial = args.out.with_name(args.out.name + ".part")
        subprocess.run(["lame", "--quiet", "-b", str(BITRATE_KBPS), "--cbr", "-m", "s", "--resample", "48",
                        "--tt", "Caelora night air", "--tc", "generated by tools/music/make_music.py",
                        "--id3v2-only", str(final), str(partial)], check=True)
        partial.replace(args.out)
        if args.wav:
            args.wav.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(final, args.wav)


if __name__ == "__main__":
    main()
