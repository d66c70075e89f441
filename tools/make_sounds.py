#!/usr/bin/env python3
"""Synthesises the game's sounds and its music loop into content/sounds/ as MP3 files.

    python3 tools/make_sounds.py           write the files
    python3 tools/make_sounds.py --check   fail when a committed file differs from what this makes

Everything is made here from sine tones, noise and envelopes, so the sounds are ours and small:
the web build downloads them too. They are synthesised at 22050 Hz mono and encoded with LAME
(Debian's `lame`), a format every phone browser, desktop browser and SDL2_mixer decodes; 22050 Hz
keeps them in standard MPEG-2 audio rather than the rarer 2.5 extension that 11025 Hz would need.
The output is the same on every run: the noise has a fixed seed and LAME, given the same samples
and settings, writes the same bytes.
"""
import io
import math
import pathlib
import random
import shutil
import struct
import subprocess
import sys
import wave

from generated import sync

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "content" / "sounds"
FX_RATE = 22050
MUSIC_RATE = 22050
# Constant bit rates, in kbit/s: short effects need little, the music loop a little more.
FX_KBPS = 40
MUSIC_KBPS = 48
EXT = "mp3"


def silence(seconds, rate=FX_RATE):
    return [0.0] * int(seconds * rate)


def tone(freq, seconds, rate=FX_RATE, attack=0.004, decay=8.0, harmonics=((1, 1.0),), glide=0.0):
    """A note: a few harmonics of `freq` (gliding by `glide` octaves), a short attack and an
    exponential decay (`decay` per second), faded to zero at the very end so it never clicks."""
    n = int(seconds * rate)
    out = []
    phase = [0.0] * len(harmonics)
    for i in range(n):
        t = i / rate
        f = freq * (2.0 ** (glide * t / seconds))
        env = min(1.0, t / attack) * math.exp(-decay * t) * min(1.0, (n - i) / (0.004 * rate))
        s = 0.0
        for k, (mult, amp) in enumerate(harmonics):
            phase[k] += 2 * math.pi * f * mult / rate
            s += amp * math.sin(phase[k])
        out.append(env * s)
    return out


def noise(seconds, rate=FX_RATE, decay=20.0, smooth=0.0, seed=1):
    """Decaying noise; `smooth` (0..1) low-passes it (0 bright, 0.9 dull)."""
    rng = random.Random(seed)
    n = int(seconds * rate)
    out, last = [], 0.0
    for i in range(n):
        t = i / rate
        last = smooth * last + (1 - smooth) * rng.uniform(-1, 1)
        out.append(last * math.exp(-decay * t) * min(1.0, (n - i) / (0.004 * rate)))
    return out


def mix(*parts, at=None):
    """Adds sounds together; `at` gives each one's start in samples."""
    at = at or [0] * len(parts)
    length = max(a + len(p) for a, p in zip(at, parts))
    out = [0.0] * length
    for a, p in zip(at, parts):
        for i, s in enumerate(p):
            out[a + i] += s
    return out


def then(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def scaled(samples, peak):
    top = max((abs(s) for s in samples), default=0.0) or 1.0
    return [s * peak / top for s in samples]


def wav_bytes(samples, rate):
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))
    return buf.getvalue()


def mp3_bytes(samples, rate, kbps):
    """The samples as an MP3 (constant bit rate, mono, no ID3 tag; LAME's own header frame kept, as
    it tells decoders how much padding to trim, which keeps the music loop tight)."""
    encoder = shutil.which("lame")
    if not encoder:
        sys.exit("make_sounds.py: the MP3 encoder is missing (apt-get install -y lame, or bash tools/deps.sh build)")
    run = subprocess.run([encoder, "--quiet", "--nohist", "-m", "m", "-b", str(kbps), "--cbr", "-q", "2",
                          "--resample", str(rate / 1000), "-", "-"],
                         input=wav_bytes(samples, rate), capture_output=True, check=False)
    if run.returncode != 0:
        sys.exit("make_sounds.py: lame failed: " + run.stderr.decode(errors="replace").strip())
    return run.stdout


BELL = ((1, 1.0), (2.76, 0.35), (5.4, 0.12))
WARM = ((1, 1.0), (2, 0.25), (3, 0.08))


def effects():
    ms = FX_RATE // 1000
    return {
        # A soft button press and its deeper twin.
        "click": scaled(mix(tone(1800, 0.05, decay=90), noise(0.02, decay=200, smooth=0.5)), 0.6),
        "push": scaled(tone(520, 0.12, decay=40, harmonics=WARM), 0.6),
        # A lock giving way: a latch, then a rising two-note chime.
        "unlock": scaled(mix(noise(0.03, decay=150, smooth=0.3), tone(660, 0.25, decay=10, harmonics=BELL),
                             tone(990, 0.3, decay=9, harmonics=BELL), at=[0, 20 * ms, 110 * ms]), 0.7),
        # The last lock: three notes up, a little longer.
        "last_unlock": scaled(mix(tone(523, 0.3, decay=7, harmonics=BELL), tone(659, 0.3, decay=7, harmonics=BELL),
                                  tone(784, 0.6, decay=4, harmonics=BELL), at=[0, 120 * ms, 240 * ms]), 0.7),
        # Something opening: a short upward sweep.
        "open": scaled(tone(300, 0.22, decay=9, harmonics=WARM, glide=1.0), 0.6),
        # An item into the inventory: a bright blip.
        "get": scaled(mix(tone(1320, 0.12, decay=25, harmonics=BELL), tone(1760, 0.18, decay=18, harmonics=BELL),
                          at=[0, 60 * ms]), 0.6),
        # Room sounds.
        "door": scaled(mix(noise(0.35, decay=9, smooth=0.92, seed=2), tone(90, 0.35, decay=8)), 0.7),
        "creak": scaled(tone(180, 0.4, decay=4, harmonics=((1, 1.0), (1.5, 0.5), (2.3, 0.3)), glide=0.4), 0.5),
        "paper": scaled(noise(0.18, decay=18, smooth=0.2, seed=3), 0.5),
        "rustle": scaled(then(noise(0.08, decay=30, smooth=0.5, seed=4), noise(0.1, decay=25, smooth=0.6, seed=5)), 0.5),
        "metal": scaled(tone(880, 0.35, decay=9, harmonics=((1, 1.0), (2.4, 0.6), (4.1, 0.4), (6.3, 0.2))), 0.6),
        "wood": scaled(mix(tone(240, 0.1, decay=50, harmonics=WARM), noise(0.03, decay=120, smooth=0.8, seed=6)), 0.7),
        "cushion": scaled(noise(0.15, decay=25, smooth=0.95, seed=7), 0.6),
        "bars": scaled(mix(tone(140, 0.4, decay=6, harmonics=((1, 1.0), (2.9, 0.5), (5.1, 0.3))),
                           noise(0.05, decay=80, smooth=0.4, seed=8)), 0.6),
        "twist": scaled(then(tone(400, 0.06, decay=40), silence(0.03), tone(460, 0.06, decay=40)), 0.5),
        # The title's "start the game".
        "start": scaled(mix(tone(392, 0.25, decay=8, harmonics=WARM), tone(587, 0.45, decay=5, harmonics=WARM),
                            at=[0, 90 * ms]), 0.6),
    }


def music_loop():
    """A calm 5-second loop: a pentatonic arpeggio over two soft bass notes. Every note has died
    away before the loop's end, so it repeats without a seam."""
    rate = MUSIC_RATE
    beat = 60.0 / 96  # seconds
    length = int(8 * beat * rate)
    out = [0.0] * length
    scale = [220.0, 246.9, 277.2, 329.6, 370.0, 440.0]  # A major pentatonic, one octave and a bit
    pattern = [0, 2, 4, 3, 5, 4, 2, 1, 0, 3, 4, 2, 5, 3, 1, 2]
    for step, degree in enumerate(pattern):
        start = int(step * beat / 2 * rate)
        note = tone(scale[degree], 0.9, rate=rate, attack=0.01, decay=4.5, harmonics=WARM)
        note = note[: length - start]
        for i, s in enumerate(note):
            out[start + i] += 0.35 * s
    for bar, root in enumerate([110.0, 82.4]):
        start = int(bar * 4 * beat * rate)
        note = tone(root, 4 * beat, rate=rate, attack=0.05, decay=1.2, harmonics=((1, 1.0), (2, 0.3)))
        for i, s in enumerate(note):
            out[start + i] += 0.5 * s
    tail = int(0.02 * rate)  # ease the last samples into the first
    for i in range(tail):
        out[length - tail + i] *= 1 - i / tail
    return scaled(out, 0.5)


def main(argv):
    check = "--check" in argv
    files = {f"{name}.{EXT}": mp3_bytes(samples, FX_RATE, FX_KBPS) for name, samples in effects().items()}
    files[f"music.{EXT}"] = mp3_bytes(music_loop(), MUSIC_RATE, MUSIC_KBPS)
    # Recordings of an earlier format or of a sound no longer made would ship unused.
    leftovers = [p for p in OUT.iterdir() if p.is_file() and p.name not in files] if OUT.exists() else []
    if sync({OUT / name: data for name, data in files.items()}, leftovers, check, "python3 tools/make_sounds.py"):
        return 1
    if not check:
        total = sum(len(d) for d in files.values())
        print(f"wrote {len(files)} files, {total // 1024} KB, to {OUT}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
