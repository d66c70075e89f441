#!/usr/bin/env python3
"""Plays the game's sounds and its music on sampled instruments into content/sounds/ as MP3 files.

    python3 tools/make_sounds.py           write the files
    python3 tools/make_sounds.py --check   fail when a committed file differs from what this makes

The scores are ours (tools/sounds/score.py for the music, tools/sounds/effects.py for the sounds),
written as MIDI and played by FluidSynth with the General MIDI soundfont MuseScore General Lite
(Debian's fluidsynth and musescore-general-soundfont-small); content/sounds/SOURCES.md lists what
each file is made of and its licence. Each sound is trimmed to its ring, faded out, and set to one
loudness (EBU R128, measured by FFmpeg's ebur128 filter); the music is cut to one pass of the piece
with what rings past its end laid over its start, so that it loops without a seam. Everything is
mono at 22050 Hz, encoded with LAME at an average bit rate: a format every phone browser, desktop
browser and SDL2_mixer decodes.

The output is the same on every run: FluidSynth writes 32-bit floats (no dither) from the same
score and soundfont, FFmpeg's measure of the same samples is the same, and LAME, given the same
samples and settings, writes the same bytes. So the check makes everything again and compares.
"""
import math
import pathlib
import sys

from generated import sync
from sounds import audio, effects, score

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "content" / "sounds"
RATE = 22050
# Average bit rates, in kbit/s: short sounds need little; the music is long, and the whole game
# on the web stays under a megabyte.
FX_KBPS = 40
MUSIC_KBPS = 32
EXT = "mp3"

# The sounds' lengths, their loudness and their headroom; the music sits below the sounds.
SHORTEST, LONGEST = 0.45, 1.45  # s (FFmpeg's loudness needs 0.4 s to measure anything at all)
FX_LUFS, MUSIC_LUFS = -18.0, -27.0
PEAK_DB = -1.5
RING_DB = -50.0  # a sound has rung out below this, relative to its peak


def fade_out(samples, seconds):
    n = min(len(samples), int(seconds * RATE))
    for i in range(n):
        samples[len(samples) - n + i] *= 0.5 * (1 + math.cos(math.pi * (i + 1) / n))
    return samples


def trimmed(samples):
    """From just before the attack to where it has rung out (at most LONGEST, then faded over its
    last 0.3 s), at least SHORTEST long."""
    top = audio.peak(samples)
    first = next(i for i, s in enumerate(samples) if abs(s) > top * 0.01)
    first = max(0, first - int(0.003 * RATE))
    quiet = top * 10 ** (RING_DB / 20)
    last = max(i for i, s in enumerate(samples) if abs(s) > quiet) + int(0.01 * RATE)
    end = min(last, first + int(LONGEST * RATE))
    out = samples[first:end]
    fade_out(out, 0.3 if last > end else 0.04)
    return out + [0.0] * max(0, int(SHORTEST * RATE) - len(out))


def gain(samples, db):
    k = 10 ** (db / 20)
    return [s * k for s in samples]


def loudness(samples):
    return audio.loudness(audio.wav_bytes(samples, RATE))


def sounds():
    """Every sound at one loudness: FX_LUFS, or lower if the peakiest sound would go past PEAK_DB."""
    made = {}
    for name, parts in effects.SOUNDS.items():
        shaped = trimmed(audio.render(effects.score(parts), RATE))
        made[name] = gain(shaped, PEAK_DB - audio.db(audio.peak(shaped)))  # to the headroom, so that it measures well
    measured = {name: loudness(s)[0] for name, s in made.items()}
    target = min(FX_LUFS, min(measured.values()))
    return {name: gain(s, target - measured[name]) for name, s in made.items()}


def music():
    """One pass of the piece; the tails of its last notes, rung past its end, are laid over its
    start, as they would ring into the next pass."""
    played = audio.render(score.score(1), RATE)
    length = round(score.SECONDS * RATE)
    loop = played[:length]
    for i, s in enumerate(played[length:2 * length]):
        loop[i] += s
    loop = gain(loop, PEAK_DB - audio.db(audio.peak(loop)))
    return gain(loop, min(0.0, MUSIC_LUFS - loudness(loop)[0]))


def main(argv):
    check = "--check" in argv
    files = {f"{name}.{EXT}": audio.mp3_bytes(samples, RATE, FX_KBPS) for name, samples in sounds().items()}
    files[f"music.{EXT}"] = audio.mp3_bytes(music(), RATE, MUSIC_KBPS)
    # Recordings of an earlier format or of a sound no longer made would ship unused.
    keep = set(files) | {"SOURCES.md"}
    leftovers = [p for p in OUT.iterdir() if p.is_file() and p.name not in keep] if OUT.exists() else []
    if sync({OUT / name: data for name, data in files.items()}, leftovers, check, "python3 tools/make_sounds.py"):
        return 1
    if not check:
        total = sum(len(d) for d in files.values())
        print(f"wrote {len(files)} files, {total // 1024} KB, to {OUT}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
