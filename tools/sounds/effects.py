"""The game's sounds, each a short score for the soundfont's sampled instruments and drum kits.
A part is (start in seconds, instrument, key, velocity, length in seconds): an instrument is a
General MIDI program (a number) or a drum kit ("kit", "brush"), whose keys are its drums."""
from .midi import Track, midi_file

# General MIDI programs
CELESTA, VIBRAPHONE, TUBULAR_BELLS, PIANO, HARP = 8, 11, 14, 0, 46
# General MIDI drum keys (the standard and brush kits share them)
KICK, SIDE_STICK, BRUSH_SLAP, BRUSH_SWIRL, RIDE_BELL, CLOSED_HAT = 35, 37, 39, 40, 53, 42
MUTE_CONGA, CABASA, MARACAS, SHORT_GUIRO, LONG_GUIRO = 62, 69, 70, 73, 74
HIGH_BLOCK, LOW_BLOCK, MUTE_TRIANGLE = 76, 77, 80
KITS = {"kit": 0, "brush": 40}  # drum kit programs on the drum channel
# What each is called, for the list of sources.
NAMES = {
    CELESTA: "celesta", VIBRAPHONE: "vibraphone", TUBULAR_BELLS: "tubular bells",
    PIANO: "grand piano", HARP: "harp", "kit": "standard drum kit", "brush": "brush drum kit",
}
DRUM_NAMES = {
    KICK: "bass drum", SIDE_STICK: "side stick", BRUSH_SLAP: "brush slap", BRUSH_SWIRL: "brush swirl",
    RIDE_BELL: "ride cymbal's bell", CLOSED_HAT: "closed hi-hat", MUTE_CONGA: "muted conga", CABASA: "cabasa",
    MARACAS: "maracas", SHORT_GUIRO: "short guiro", LONG_GUIRO: "long guiro", HIGH_BLOCK: "high wood block",
    LOW_BLOCK: "low wood block", MUTE_TRIANGLE: "muted triangle",
}

SOUNDS = {
    "click": [(0, "kit", SIDE_STICK, 70, 0.2)],
    "push": [(0, "kit", MUTE_CONGA, 80, 0.2)],
    "unlock": [(0, "kit", MUTE_TRIANGLE, 60, 0.1), (0.04, CELESTA, 84, 80, 0.5), (0.16, CELESTA, 91, 80, 0.8)],
    "last_unlock": [(0, TUBULAR_BELLS, 72, 80, 0.4), (0.16, TUBULAR_BELLS, 76, 80, 0.4),
                    (0.32, TUBULAR_BELLS, 79, 90, 1.0), (0.32, CELESTA, 91, 60, 1.0)],
    "open": [(0.05 * i, HARP, key, 70, 0.6) for i, key in enumerate((65, 69, 72, 77))],
    "get": [(0, VIBRAPHONE, 81, 80, 0.3), (0.08, VIBRAPHONE, 88, 80, 0.6)],
    "door": [(0, "kit", LONG_GUIRO, 50, 0.3), (0.26, "kit", KICK, 90, 0.4), (0.26, "kit", LOW_BLOCK, 50, 0.2)],
    "creak": [(0, "kit", LONG_GUIRO, 70, 0.6)],
    "paper": [(0, "brush", BRUSH_SWIRL, 80, 0.4)],
    "rustle": [(0, "kit", MARACAS, 70, 0.1), (0.09, "kit", CABASA, 60, 0.1), (0.18, "kit", MARACAS, 60, 0.1)],
    "metal": [(0, "kit", RIDE_BELL, 80, 0.5), (0, "kit", CLOSED_HAT, 50, 0.1)],
    "wood": [(0, "kit", SHORT_GUIRO, 50, 0.1), (0.1, "kit", LOW_BLOCK, 80, 0.2), (0.1, "kit", HIGH_BLOCK, 40, 0.2)],
    "cushion": [(0, "brush", KICK, 70, 0.3), (0, "brush", BRUSH_SLAP, 40, 0.2)],
    "bars": [(0, TUBULAR_BELLS, 45, 90, 0.8), (0.01, TUBULAR_BELLS, 51, 70, 0.8), (0, "kit", MUTE_TRIANGLE, 50, 0.1)],
    "twist": [(0, "kit", SHORT_GUIRO, 70, 0.1), (0.13, "kit", SHORT_GUIRO, 60, 0.1)],
    "start": [(0.06 * i, PIANO, key, 60, 1.0) for i, key in enumerate((53, 60, 65, 69, 72))]
             + [(0.3, CELESTA, 89, 50, 1.0)],
}
# What each sound is, for the list of sources.
WHAT = {
    "click": "a light button press",
    "push": "a deeper button press",
    "unlock": "a lock giving way: a small metal latch, then two celesta notes up",
    "last_unlock": "the last lock: three bells up, the top one held",
    "open": "something opening: a harp's quick run up",
    "get": "an item into the inventory: two vibraphone notes",
    "door": "a door: its hinge, then it meets the frame",
    "creak": "a creak: a slow scrape",
    "paper": "paper: a brush swept over a drum head",
    "rustle": "grass, water and dirt: shakers",
    "metal": "a can, a hammer, a lock: a struck bell of metal and a closed hi-hat's click",
    "wood": "wood, a drawer: a short scrape and two knocks of wood blocks",
    "cushion": "a cushion: the soft bass drum of the brush kit and a brush slap",
    "bars": "iron bars: low bells struck together, and a triangle's rattle",
    "twist": "a twist: two clicks of a ratchet",
    "start": "the title's start: a rolled chord on the piano with a celesta on top",
}


def instruments(parts):
    """What a sound is played on, in words: 'celesta; standard drum kit (muted triangle)'."""
    used = {}
    for _, instrument, key, _, _ in parts:
        drums = used.setdefault(instrument, [])
        if instrument in KITS and DRUM_NAMES[key] not in drums:
            drums.append(DRUM_NAMES[key])
    return "; ".join(NAMES[i] + (f" ({', '.join(d)})" if d else "") for i, d in used.items())


def score(parts):
    """A sound's score at 60 beats a minute (so a beat is a second): one channel per instrument."""
    tempo = Track(0)
    tempo.tempo(0, 60)
    tracks, end = {}, 0.0
    for start, instrument, key, velocity, length in parts:
        if instrument not in tracks:
            drums = instrument in KITS
            track = tracks[instrument] = Track(9 if drums else len([i for i in tracks if i not in KITS]))
            track.program(0, KITS[instrument] if drums else instrument, bank=None if drums else 0)
            track.control(0, 7, 110)
            track.control(0, 91, 20)
            track.control(0, 93, 0)
        tracks[instrument].note(start, length, key, velocity)
        end = max(end, start + length)
    for track in (tempo, *tracks.values()):
        track.end(end + 2.0)
    return midi_file([tempo, *tracks.values()])
