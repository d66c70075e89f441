"""The game scene's music: a slow piece in F major for piano and soft strings, 28 bars at 72 beats
a minute (93 s) before it repeats: a first theme (A), a second that climbs in D minor (B), the
first again with the strings carrying it (A'), and a four-bar close that leads back to the start."""
from .midi import Track, midi_file

BPM = 72
BAR = 4  # beats

# Each chord: its bass note and four tones above it, for the piano's broken chord and the strings.
CHORDS = {
    "F": (41, (48, 53, 57, 60)), "C/E": (40, (48, 55, 60, 64)), "Dm": (38, (45, 50, 53, 57)),
    "Am": (45, (52, 57, 60, 64)), "Bb": (46, (53, 58, 62, 65)), "F/A": (45, (48, 53, 57, 60)),
    "Gm7": (43, (50, 53, 58, 62)), "C": (36, (43, 48, 52, 55)), "Gm": (43, (50, 55, 58, 62)),
    "C7": (36, (43, 46, 52, 55)), "Csus": (36, (43, 48, 53, 55)), "Bb/D": (38, (46, 53, 58, 62)),
}

# The bars: (chord, melody as (key, beats) ..., or None for a held rest), grouped by section with
# the strings' level in it (0-127).
THEME = [
    ("F", [(69, 2), (72, 1), (69, 1)]),
    ("C/E", [(67, 3), (64, 1)]),
    ("Dm", [(65, 1.5), (69, 0.5), (74, 2)]),
    ("Am", [(72, 3), (69, 1)]),
    ("Bb", [(74, 2), (77, 1), (74, 1)]),
    ("F/A", [(72, 3), (69, 1)]),
    ("Gm7", [(70, 1), (69, 1), (67, 1), (65, 1)]),
    ("C", [(64, 2), (67, 2)]),
]
CLIMB = [
    ("Dm", [(77, 2), (76, 1), (74, 1)]),
    ("Bb", [(74, 2), (72, 1), (70, 1)]),
    ("F", [(69, 1), (72, 1), (77, 2)]),
    ("C", [(76, 3), (72, 1)]),
    ("Dm", [(74, 1.5), (76, 0.5), (77, 2)]),
    ("Gm", [(79, 2), (77, 1), (74, 1)]),
    ("Bb", [(77, 2), (74, 1), (70, 1)]),
    ("C7", [(72, 4)]),
]
RETURN = THEME[:6] + [("Gm7", [(70, 1), (69, 1), (67, 1), (72, 1)]), ("C7", [(76, 2), (72, 2)])]
CLOSE = [
    ("Bb/D", [(74, 4)]),
    ("F/A", [(72, 4)]),
    ("Gm7", [(70, 2), (69, 2)]),
    ("Csus", [(67, 2), (None, 1), (64, 1)]),
]
# The left hand under each section: (beat in the bar, tone, beats held), tone None for the bass.
# Eighths up and down the chord; in the climb they turn back sooner, so they flow; in the close,
# quarters, slowing to its end.
EIGHTHS = [(0, None, 4)] + [(0.5 * i, t, 0.5) for i, t in enumerate([0, 1, 2, 3, 2, 1, 0], 1)]
FLOWING = [(0, None, 4)] + [(0.5 * i, t, 0.5) for i, t in enumerate([1, 2, 3, 2, 3, 1, 2], 1)]
QUARTERS = [(0, None, 4), (1, 1, 1), (2, 2, 1), (3, 3, 1)]
# Each section: its bars, the strings' level (0-127), whether the strings double the tune an
# octave down, and the left hand.
SECTIONS = [(THEME, 62, False, EIGHTHS), (CLIMB, 92, False, FLOWING), (RETURN, 78, True, EIGHTHS),
            (CLOSE, 56, False, QUARTERS)]
BARS = sum(len(section[0]) for section in SECTIONS)
SECONDS = BARS * BAR * 60 / BPM  # before it repeats

PIANO, STRINGS, CELLO = 0, 49, 42  # General MIDI programs: grand piano, slow strings, cello


def instruments():
    return "grand piano, slow strings, cello"


def score():
    """The piece, once through (the music file lays what rings past its end over its start)."""
    tempo, piano, strings, cello = Track(0), Track(0), Track(1), Track(2)
    tempo.tempo(0, BPM)
    piano.program(0, PIANO)
    strings.program(0, STRINGS)
    cello.program(0, CELLO)
    for track, volume, reverb in ((piano, 92, 56), (strings, 95, 72), (cello, 45, 72)):
        track.control(0, 7, volume)
        track.control(0, 91, reverb)
        track.control(0, 93, 0)
    strings.control(0, 11, SECTIONS[0][1])
    beat = 0.0
    for bars, level, strings_sing, left_hand in SECTIONS:
        strings.control(beat, 11, level)
        for chord, melody in bars:
            bass, tones = CHORDS[chord]
            # The pedal is lifted just before each bar and pressed again just after it starts.
            piano.control(beat + 0.05, 64, 100)
            piano.control(beat + BAR - 0.08, 64, 0)
            for at, tone, held in left_hand:
                piano.note(beat + at, held, bass if tone is None else tones[tone],
                           40 if tone is None else 34 if at == int(at) else 30)
            for key in (bass + 12, *tones[1:]):
                strings.note(beat, BAR, key, 46)
            if strings_sing or level > 80:
                cello.note(beat, BAR, bass + (12 if bass < 40 else 0), 44)
            at = beat
            for i, (key, length) in enumerate(melody):
                if key is not None:
                    # The bar's first note leans a little; long notes sing out.
                    piano.note(at, length, key, 50 + 4 * (length >= 2) + 3 * (i == 0))
                    if strings_sing:
                        strings.note(at, length, key - 12, 40)
                at += length
            beat += BAR
    for track in (tempo, piano, strings, cello):
        track.end(beat + 2 * BAR)
    return midi_file([tempo, piano, strings, cello])
