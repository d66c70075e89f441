"""What the house design says about each lock's puzzle, read from content/house/placements.json:
its controls in press order, the names of its buttons or the faces of its dials, and its answer as
the taps that give it. The scene builder draws the puzzles from it, and tools/lock_walks.py writes
the console walks that solve every lock with the answer its clue teaches."""
import re

MANAGER = "ButtonPassManager."


def _split(text):
    """'a fish, a shell and an octopus' -> ['fish', 'shell', 'octopus']"""
    parts = re.split(r",\s*|\s+and\s+", text)
    out = []
    for p in parts:
        p = re.sub(r"^(a|an|the)\s+", "", p.strip())
        p = re.sub(r"\s*\(\d+\)$", "", p)
        p = re.sub(r"\s+(button|buttons)$", "", p)
        if p:
            out.append(p)
    return out


class LockPuzzle:
    """One lock of the design and the puzzle controls on its lock view."""

    def __init__(self, lock, view):
        self.lock = lock
        self.number = lock["number"]
        self.view = view
        # Press controls in button order: the ones whose first call is a ButtonPassManager press
        # handler ending in the button's number.
        self.controls = {}
        for c in view["controls"]:
            calls = c.get("calls") or []
            if calls and calls[0].startswith(MANAGER) and re.search(r"_\d+$", calls[0]):
                self.controls[int(calls[0].rsplit("_", 1)[1])] = c
        kind, _, rest = lock["puzzle"].partition(":")
        self.kind = kind
        self.rest = rest.strip()

    @property
    def is_dial_set(self):
        return self.kind.startswith("dial set")

    @property
    def is_toggle(self):
        return self.kind.startswith("toggle panel")

    def button_names(self):
        """The buttons' names in entry order, as the puzzle's description lists them."""
        text = re.sub(r"\s+(on|framed)\s+.*$", "", self.rest)
        m = re.search(r"(?:buttons|keys|over),?\s+(.*)$", text)
        names = _split(m.group(1) if m else text)
        if len(names) == len(self.controls):
            return names
        m = re.match(r"(.*) buttons$", self.rest.split(" on ")[0])
        names = _split(m.group(1)) if m else []
        return names if len(names) == len(self.controls) else [str(k) for k in sorted(self.controls)]

    def dial_faces(self):
        """The pictures every dial of the set cycles through, picture 0 first."""
        m = re.search(r"each (.*)$", self.rest)
        if m:
            return _split(m.group(1))
        return [str(d) for d in range(10)]  # number dials and wheels: the digits 0 to 9

    def answer_taps(self):
        """[(control, times)] in the order the answer taps them."""
        answer = self.lock["answer"].split(", with ")[0]
        words, _, note = answer.partition(" (")
        note = note.rstrip(")")
        tokens = [w.strip() for w in words.split(",")]
        if self.is_dial_set:
            faces = self.dial_faces()
            m = re.match(r"pictures ([\d, ]+)$", note)
            if m:
                targets = [int(x) for x in m.group(1).split(",")]
            else:
                targets = [faces.index(t.split()[-1]) for t in tokens]
            return [(self.controls[k + 1], t) for k, t in enumerate(targets) if t]
        if self.is_toggle:
            return [(self.controls[k + 1], 1) for k, t in enumerate(tokens) if t == "on"]
        m = re.match(r"(?:buttons|candles) ([\d, ]+|\d+ to \d+)$", note)
        if m:
            listed = m.group(1)
            if " to " in listed:
                a, b = (int(x) for x in listed.split(" to "))
                order = list(range(a, b + 1))
            else:
                order = [int(x) for x in listed.split(",")]
        else:
            names = self.button_names()
            order = [names.index(t) + 1 for t in tokens]
        return [(self.controls[k], 1) for k in order]


def lock_puzzles(design):
    """Every lock whose lock view holds ButtonPassManager press controls, lock 1 first."""
    views = {v["name"]: v for v in design["views"]}
    out = []
    for lock in design["locks"]:
        puzzle = LockPuzzle(lock, views[lock["lock_view"]])
        if puzzle.controls:
            out.append(puzzle)
    return out
