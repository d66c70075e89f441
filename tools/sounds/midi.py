"""A small writer of Standard MIDI Files (format 1): the scores of the music and the sounds are
written with it and played by FluidSynth."""
import struct

TICKS = 480  # per quarter note


def _vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


class Track:
    """Events at absolute times in beats (quarter notes); written in time order, and at one time
    note-offs before everything else, so a note repeated legato ends before it starts again."""

    def __init__(self, channel=0):
        self.channel = channel
        self.events = []  # (tick, order, bytes)

    def _add(self, beat, order, data):
        self.events.append((round(beat * TICKS), order, len(self.events), data))

    def program(self, beat, program, bank=None):
        """A program change; `bank` (0-127) selects a bank first. (FluidSynth's drum channel, 9,
        always plays the drum kits, whose program picks the kit.)"""
        ch = self.channel
        if bank is not None:
            self._add(beat, 1, bytes([0xB0 | ch, 0, bank]))
        self._add(beat, 1, bytes([0xC0 | ch, program]))

    def control(self, beat, number, value):
        self._add(beat, 2, bytes([0xB0 | self.channel, number, max(0, min(127, round(value)))]))

    def note(self, beat, length, key, velocity):
        ch = self.channel
        self._add(beat, 3, bytes([0x90 | ch, key, max(1, min(127, round(velocity)))]))
        self._add(beat + length, 0, bytes([0x80 | ch, key, 0]))

    def tempo(self, beat, bpm):
        self._add(beat, 1, b"\xff\x51\x03" + round(60_000_000 / bpm).to_bytes(3, "big"))

    def end(self, beat):
        self._add(beat, 9, b"\xff\x2f\x00")

    def bytes(self):
        body, last = b"", 0
        events = sorted(self.events)
        if not events or events[-1][3] != b"\xff\x2f\x00":
            events.append((events[-1][0] if events else 0, 9, 0, b"\xff\x2f\x00"))
        for tick, _, _, data in events:
            body += _vlq(tick - last) + data
            last = tick
        return b"MTrk" + struct.pack(">I", len(body)) + body


def midi_file(tracks):
    return b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS) + b"".join(t.bytes() for t in tracks)
