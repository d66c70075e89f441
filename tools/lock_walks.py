#!/usr/bin/env python3
"""Writes the console walks of the locks: for every lock whose puzzle is built, a scenario that
prepares the progress store with the lock's further condition, goes to its lock view, enters a
wrong answer (the lock stays closed), then the answer the lock's clue teaches (the open view
appears), is killed a second later and finds the open lock stored on the next start.

    python3 tools/lock_walks.py           write tests/scenarios/lock_NN.txt and .out
    python3 tools/lock_walks.py --check   fail when a committed walk is out of date

Answers, controls, views and conditions all come from content/house/placements.json (and the
game's rules beside the house check, tests/content/game_rules.json); the expected output from the
design's open views and the view grid the game exports. Nothing here keeps a copy of an answer.
The way to a lock view is tapped through the hotspots the game has; while the hotspots that lead
there are still missing, the walk names the view itself and runs what each control calls, in order.
"""
import collections
import json
import sys

from scenes.common import ROOT, built_handlers, game_tables
from scenes.game import house_design
from scenes.lock_design import lock_puzzles

OUT = ROOT / "tests" / "scenarios"
RULES = ROOT / "tests" / "content" / "game_rules.json"
PRESS_GAP = 0.25  # longer than a pass's held-down picture, so every press counts


def store_key(fact):
    """A game fact of the rules -> its progress key ('tama8_In' -> 'KEY_TAMA8')."""
    if fact.startswith("item"):
        return "KEY_HAVEITEM" + fact[4:]
    if fact.startswith("t") and fact.endswith("open"):
        return "KEY_T" + fact[1:-4] + "OPEN"
    if fact.startswith("tama"):
        return "KEY_TAMA" + fact[4:-3]
    return "KEY_" + fact[:-3].upper()


def panel_position(view):
    for v in game_tables()["views"]:
        if v["name"] == view:
            row, column = v["row"], v["column"]
            y = 0 if row == 0 else 116 + 600 * row
            return f"{-700 * column} {y} 0"
    raise KeyError(view)


def tap_path(design, rules, target):
    """The hotspot objects to tap from MAE to `target`, through built hotspots only, or None."""
    shows = {h["handler"]: h for h in rules["hotspots"]}
    edges = collections.defaultdict(list)
    for view in design["views"]:
        for c in view["controls"]:
            calls = c.get("calls") or []
            if c["kind"] != "hotspot" or not calls or not all(call in built_handlers() for call in calls):
                continue
            handler = calls[0].split(".", 1)[1]
            row = shows.get(handler)
            if row and row["shows"]:
                edges[view["name"]].append((c["object"], row["shows"][-1]))  # the lock still closed
    seen, queue = {"MAE": []}, collections.deque(["MAE"])
    while queue:
        here = queue.popleft()
        if here == target:
            return seen[here]
        for obj, there in edges[here]:
            if there not in seen:
                seen[there] = seen[here] + [obj]
                queue.append(there)
    return None


def wrong_taps(puzzle, right):
    """Taps that must leave the lock closed: the answer backwards (or shifted when it reads the
    same both ways); for dials one step past each target; for toggles the other lamps."""
    if puzzle.is_dial_set:
        cycle = len(puzzle.dial_faces())
        wrong = []
        for k, control in sorted(puzzle.controls.items()):
            target = next((t for c, t in right if c is control), 0)
            wrong.append((control, (target + 1) % cycle))
        return [(c, t) for c, t in wrong if t]
    if puzzle.is_toggle:
        lit = {id(c) for c, _ in right}
        return [(c, 1) for _, c in sorted(puzzle.controls.items()) if id(c) not in lit]
    backwards = list(reversed(right))
    if [id(c) for c, _ in backwards] == [id(c) for c, _ in right]:
        backwards = right[1:] + right[:1]
    return backwards


def walk(puzzle, design, rules):
    lock = puzzle.lock
    n, view, open_view = lock["number"], lock["lock_view"], lock["open_view"]
    needs = next((r.get("needs") or [] for r in rules["locks"] if r["lock"] == n), [])
    path = tap_path(design, rules, view)
    script = ["#options: --store @DIR@/progress.sav",
              f"# Lock {n} on {view}: written by tools/lock_walks.py from the house design; never edit by hand.",
              f"# Its clue teaches: {lock['answer']}."]
    out = []

    def go():
        script.extend(f"put {store_key(f)} 1" for f in needs)
        script.append("load GameScene")
        if path is None:
            script.append(f"# (no hotspots lead to {view} yet: the walk names the view and runs what each tap calls)")
            script.extend([f"set MoveManager.wallNo {view}", "frame"])
        else:
            for obj in path:
                script.extend([f"tap {obj}", "wait 0.5"])

    def enter(taps):
        for control, times in taps:
            for _ in range(times):
                if path is None:
                    script.extend(f"call {call}" for call in control["calls"])
                else:
                    script.append(f"tap {control['object']}")
                script.append(f"wait {PRESS_GAP}")

    right = puzzle.answer_taps()
    script.append("# A wrong answer: the lock stays closed.")
    go()
    enter(wrong_taps(puzzle, right))
    script.extend(["wait 0.5", "get MoveManager.wallNo", f"get MoveManager.t{n}open"])
    out.extend([view, "0", "exit 0"])
    script.extend(["#--- restart", "# The answer: the lock opens and its view appears."])
    go()
    enter(right)
    script.extend(["get MoveManager.wallNo", f"get MoveManager.t{n}open", "pos MoveManager.move", "wait 1", "kill"])
    out.extend([open_view, "1", panel_position(open_view), "exit 0"])
    script.extend(["#--- restart", "# Killed a second after the unlock: the open lock was written out.",
                   "load GameScene", f"store KEY_T{n}OPEN", f"get MoveManager.t{n}open"])
    out.extend(["1", "1", "exit 0"])
    return "\n".join(script) + "\n", "\n".join(out) + "\n"


def built(puzzle):
    return all(call in built_handlers() for c in puzzle.controls.values() for call in c["calls"])


def main(argv):
    check = "--check" in argv
    design = house_design()
    rules = json.loads(RULES.read_text())
    stale = []
    for puzzle in lock_puzzles(design):
        if not built(puzzle):
            continue
        text, expected = walk(puzzle, design, rules)
        name = f"lock_{puzzle.number:02d}"
        for path, content in ((OUT / f"{name}.txt", text), (OUT / f"{name}.out", expected)):
            if check:
                if not path.exists() or path.read_text() != content:
                    stale.append(str(path))
            else:
                path.write_text(content)
    if stale:
        print("out of date (run python3 tools/lock_walks.py):", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
