"""Each lock's puzzle as the game's code has it (the "rules" the game exports with its class
tables, content/generated/classes.json): its press handlers, the family they belong to and the
presses that open it, joined with the controls content/house/placements.json puts on the lock
view. The scene builder draws the puzzles from it, and tools/lock_walks.py writes the console
walks that solve every lock with the answer the code accepts."""
from .common import game_tables
from .conditions import read_conditions

MANAGER = "ButtonPassManager."


def _rules():
    return read_conditions(game_tables())["rules"]


class LockPuzzle:
    """One lock of the design and the puzzle whose press controls sit on its lock view."""

    def __init__(self, lock, view, puzzle, number, rule):
        self.lock = lock
        self.number = lock["number"]
        self.view = view
        self.family = puzzle["family"]
        self.puzzle = puzzle
        self.index = number  # the puzzle's row within its family, from 0
        self.rule = rule
        # Press controls by button (entry + 1): the ones whose first call is one of its handlers.
        self.controls = {}
        for c in view["controls"]:
            calls = c.get("calls") or []
            if calls and calls[0].startswith(MANAGER):
                handler = calls[0][len(MANAGER):]
                if handler in puzzle["presses"]:
                    self.controls[puzzle["presses"].index(handler) + 1] = c

    @property
    def is_dial_set(self):
        return self.family == "dials"

    @property
    def is_toggle(self):
        return self.family == "toggle"

    @property
    def is_pass(self):
        return self.family == "pass"

    @property
    def set_name(self):
        """A dial set's name in the manager's fields: "APush_Change1_" -> "Change1"."""
        prefix = self.puzzle["presses"][0].rstrip("0123456789").rstrip("_").lstrip("A")
        return prefix.removeprefix("Push_")

    def cycle(self):
        """How many pictures every dial of the set steps through."""
        return self.puzzle.get("cycle", 0)

    def answer(self):
        """The code's answer for the signal the lock's unlock waits for (a dial set or a toggle
        panel has one)."""
        signal = self.rule["signal"]
        for a in self.puzzle["answers"]:
            if signal is None or a["signal"] == signal or self.family in ("dials", "toggle"):
                return a
        raise SystemExit(f"lock {self.number}: its puzzle never leaves the signal {signal}")

    def answer_taps(self):
        """[(control, times)] in the order the answer taps them (a dial's taps together)."""
        out = []
        for entry in self.answer()["presses"]:
            control = self.controls[entry + 1]
            if out and out[-1][0] is control and self.is_dial_set:
                out[-1] = (control, out[-1][1] + 1)
            else:
                out.append((control, 1))
        return out


def lock_puzzles(design):
    """Every lock whose lock view holds press controls of one of the code's puzzles, lock 1 first."""
    views = {v["name"]: v for v in design["views"]}
    rules = {r["lock"]: r for r in _rules()["locks"]}
    families = {}
    out = []
    numbered = []
    for p in _rules()["puzzles"]:
        families[p["family"]] = families.get(p["family"], -1) + 1
        numbered.append((p, families[p["family"]]))
    for lock in design["locks"]:
        if lock["lock_view"] not in views:
            raise SystemExit(f"lock {lock['number']}: its lock view {lock['lock_view']} is no view of the house design")
        if lock["number"] not in rules:
            raise SystemExit(f"lock {lock['number']} of the house design is no lock of the game's unlock table")
        view = views[lock["lock_view"]]
        called = {(c.get("calls") or [""])[0] for c in view["controls"]}
        for p, number in numbered:
            if any(MANAGER + h in called for h in p["presses"]):
                out.append(LockPuzzle(lock, view, p, number, rules[lock["number"]]))
                break
    return out
