#!/usr/bin/env python3
"""Measures the game's sounds as a player's device decodes them (FFmpeg): every sound 0.1 to 1.5 s
long, none clipped, all within 2 LU of one another (EBU R128 integrated loudness); the music at
least 90 s before it repeats, quieter than the sounds, and as smooth across its seam as anywhere
inside it. Prints each file's figures.

    python3 tests/content/sounds_check.py            measure content/sounds/
    python3 tests/content/sounds_check.py --faults   show that each fault is caught, on made-up files
"""
import pathlib
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from sounds import audio  # noqa: E402

RATE = 22050
SHORTEST, LONGEST = 0.1, 1.5  # s
SPREAD = 2.0  # LU
CLIPPED = -0.1  # dBFS: a peak at or above it is taken as clipped
MUSIC_SHORTEST = 90.0  # s
MUSIC = "music.mp3"
GAP_DB = -50.0  # dBFS: the music's first or last 50 ms this quiet is a gap at its seam


def seam(samples):
    """The step from the music's last sample to its first, and the largest step between neighbours
    found in 999 of every 1000 places inside it."""
    steps = sorted(abs(b - a) for a, b in zip(samples, samples[1:]))
    return abs(samples[0] - samples[-1]), steps[int(len(steps) * 0.999)]


def edge_levels(samples, seconds=0.05):
    n = int(seconds * RATE)
    def rms(part):
        return (sum(s * s for s in part) / len(part)) ** 0.5
    return audio.db(rms(samples[:n])), audio.db(rms(samples[-n:]))


def measure(folder):
    """{file: figures} and the faults found, for every MP3 in `folder`."""
    figures, faults = {}, []
    for path in sorted(pathlib.Path(folder).glob("*.mp3")):
        data = path.read_bytes()
        samples = audio.decode(data, RATE)
        lufs, peak = audio.loudness(data)
        f = figures[path.name] = {"seconds": len(samples) / RATE, "peak": peak, "lufs": lufs}
        if peak >= CLIPPED:
            faults.append(f"{path.name}: peaks at {peak:.1f} dBFS: clipped")
        if path.name == MUSIC:
            f["seam"], f["step"] = seam(samples)
            f["start_db"], f["end_db"] = edge_levels(samples)
            if f["seconds"] < MUSIC_SHORTEST:
                faults.append(f"{path.name}: repeats after {f['seconds']:.1f} s, under {MUSIC_SHORTEST:.0f} s")
            if f["seam"] > f["step"]:
                faults.append(f"{path.name}: steps {f['seam']:.4f} at its seam, past {f['step']:.4f} inside it: a click")
            if min(f["start_db"], f["end_db"]) < GAP_DB:
                faults.append(f"{path.name}: {f['end_db']:.1f} dB at its end, {f['start_db']:.1f} dB at its start: a gap")
        elif not SHORTEST <= f["seconds"] <= LONGEST:
            faults.append(f"{path.name}: {f['seconds']:.2f} s long, outside {SHORTEST}-{LONGEST} s")
    sounds = {n: f["lufs"] for n, f in figures.items() if n != MUSIC}
    if sounds:
        loudest, quietest = max(sounds, key=sounds.get), min(sounds, key=sounds.get)
        if sounds[loudest] - sounds[quietest] > SPREAD:
            faults.append(f"{loudest} ({sounds[loudest]:.1f} LUFS) and {quietest} ({sounds[quietest]:.1f} LUFS) "
                          f"are more than {SPREAD} LU apart")
        if MUSIC in figures and figures[MUSIC]["lufs"] > sounds[quietest]:
            faults.append(f"{MUSIC} ({figures[MUSIC]['lufs']:.1f} LUFS) is louder than {quietest}")
    if MUSIC not in figures:
        faults.append(f"no {MUSIC}")
    return figures, faults


def report(figures):
    for name, f in figures.items():
        line = f"{name:16s} {f['seconds']:7.3f} s  peak {f['peak']:6.1f} dBFS  {f['lufs']:6.1f} LUFS"
        if "seam" in f:
            line += (f"  seam step {f['seam']:.5f} (inside: {f['step']:.5f} at the 99.9th percentile);"
                     f" edges {f['end_db']:.1f} -> {f['start_db']:.1f} dBFS")
        print(line)
    sounds = [f["lufs"] for n, f in figures.items() if n != MUSIC]
    if sounds:
        print(f"sounds' loudness spread: {max(sounds) - min(sounds):.2f} LU")


def faults_caught():
    """Made-up files, each with one fault, and the words the check must say about it."""
    import math
    def tone(seconds, level, freq=440.0):
        return [level * math.sin(2 * math.pi * freq * i / RATE) for i in range(int(seconds * RATE))]
    good = tone(0.5, 0.3)
    cases = [
        # 110 Hz cut a quarter of a wave in: it ends at its crest and starts again at nought.
        ("a music loop too short, with a cut at its seam", {"music.mp3": tone(5 + 1 / 440, 0.2, 110), "a.mp3": good},
         ["repeats after", "at its seam"]),
        ("a music loop ending in silence", {"music.mp3": tone(91, 0.05)[:-RATE] + [0.0] * RATE, "a.mp3": good},
         ["a gap"]),
        ("a sound too long, one clipped, one too loud",
         {"music.mp3": tone(91, 0.02, 441), "a.mp3": tone(2.0, 0.3), "b.mp3": tone(0.5, 1.5),
          "c.mp3": tone(0.5, 0.05)},
         ["a.mp3: 2.0", "b.mp3: peaks", "LU apart"]),
    ]
    missed = []
    for what, files, expected in cases:
        with tempfile.TemporaryDirectory() as tmp:
            for name, samples in files.items():
                (pathlib.Path(tmp) / name).write_bytes(audio.mp3_bytes(samples, RATE, 40))
            _, faults = measure(tmp)
        for words in expected:
            if not any(words in fault for fault in faults):
                missed.append(f"{what}: no fault says '{words}' (found: {faults})")
    return missed


def main(argv):
    if "--faults" in argv:
        missed = faults_caught()
        print(*missed, sep="\n", file=sys.stderr)
        return 1 if missed else 0
    figures, faults = measure(ROOT / "content" / "sounds")
    report(figures)
    print(*faults, sep="\n", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
