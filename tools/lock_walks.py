#!/usr/bin/env python3
"""Writes the console walks of the locks: for every lock whose puzzle is built, a scenario that
prepares the progress store with the lock's further condition, goes to its lock view, enters a
wrong answer (the lock stays closed), then the answer the lock's clue teaches (the open view
appears), is killed a second later and finds the open lock stored on the next start.

    python3 tools/lock_walks.py           write tests/scenarios/lock_NN.txt and .out
    python3 tools/lock_walks.py --check   fail when a committed walk is out of date

Answers and conditions come from the rules the game exports with its class tables
(content/generated/classes.json, "rules"), controls and views from content/house/placements.json;
the expected output from the code's open views and the view grid. Nothing here keeps a copy of an
answer: a changed answer in the code is a changed walk.
The way to a lock view is tapped through the hotspots the game has; while the hotspots that lead
there are still missing, the walk names the view itself and runs what each control calls, in order.
"""
import collections
import itertools
import sys

from generated import sync
from scenes.common import ROOT, built_handlers, game_tables
from scenes.conditions import read_conditions
from scenes.game import house_design
from scenes.lock_design import lock_puzzles

OUT = ROOT / "tests" / "scenarios"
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


def holds(conditions, facts):
    return all((c[1:] not in facts) if c.startswith("!") else (c in facts) for c in conditions or [])


def door_target(nav, view, handler):
    """Where the door passage of `handler` on `view` leads (the climb has a passage of its own)."""
    climb = nav["climb"]
    if handler == climb["passage"]:
        return climb["to"] if view == climb["from"] else None
    ends = [p["to"] for p in nav["door_passages"] if p["from"] == view and p["to"] != climb["to"]]
    return ends[0] if ends else None


def tap_path(design, facts, target):
    """[(object, seconds to wait)] to tap from MAE to `target` with the game facts `facts` true,
    through the hotspots and door passages the game has, or None."""
    nav = read_conditions(game_tables())["navigation"]
    rows = {h["handler"]: h for h in nav["hotspots"]}
    steps = {s for t in game_tables()["classes"].values() for s in t["steps"]}
    fades = "FADE_26" in steps  # door passages change the view through the door fade
    edges = collections.defaultdict(list)
    back = {child: row["parent"] for row in nav["back_graph"] for child in row["children"]}
    for view in design["views"]:
        for c in view["controls"]:
            calls = c.get("calls") or []
            if not calls or not all(call in built_handlers() for call in calls):
                continue
            if c["kind"] == "flag" and not holds(nav["flag_objects"].get(c["object"]), facts):
                continue
            if calls[0] == "MoveManager.PushButtonBack" and view["name"] in back:
                edges[view["name"]].append((c["object"], 0.5, back[view["name"]]))
                continue
            for call in calls:
                row = rows.get(call.split(".", 1)[1])
                if row is None or not holds(row.get("works_while"), facts):
                    continue
                through = row.get("passage_when") in facts or (not row["shows"] and row["handler"] in nav["door_handlers"]) \
                    or row["handler"] == nav["climb"]["passage"]
                if through:
                    there = door_target(nav, view["name"], row["handler"])
                    if fades and there:
                        edges[view["name"]].append((c["object"], 2.0, there))
                elif row["shows"]:
                    opened = row.get("open_when") in facts
                    edges[view["name"]].append((c["object"], 0.5, row["shows"][0 if opened else -1]))
                break
    start = game_tables()["navigation"]["opening_view"]
    seen, queue = {start: []}, collections.deque([start])
    while queue:
        here = queue.popleft()
        if here == target:
            return seen[here]
        for obj, pause, there in edges[here]:
            if there not in seen:
                seen[there] = seen[here] + [(obj, pause)]
                queue.append(there)
    return None


def way_to(design, needs, target):
    """The fewest door facts (bath, sauna, games room, attic open) to add to the lock's own needs
    so that taps reach `target`: (facts, path), or (needs, None) when no taps reach it yet."""
    nav = read_conditions(game_tables())["navigation"]
    # Facts that open a way: door passages, door conditions, the climb's flag, opened views.
    doors = {h["passage_when"] for h in nav["hotspots"] if "passage_when" in h}
    doors |= {h["open_when"] for h in nav["hotspots"] if "open_when" in h}
    doors |= {c for h in nav["hotspots"] if h["handler"] in nav["door_handlers"] for c in h.get("works_while", [])}
    doors |= {f for v in design["views"] for c in v["controls"] if c["kind"] == "flag"
              if nav["climb"]["passage"] in " ".join(c.get("calls") or []) for f in nav["flag_objects"].get(c["object"], [])}
    doors = sorted(d for d in doors if not d.startswith("!") and d != target)
    for size in range(4):
        for extra in itertools.combinations(doors, size):
            facts = list(needs) + [d for d in extra if d not in needs]
            path = tap_path(design, set(facts), target)
            if path is not None:
                return facts, path
    return list(needs), None


def wrong_taps(puzzle, right):
    """Taps that must leave the lock closed: the answer backwards (or shifted when it reads the
    same both ways); for dials one step past each target; for toggles the other lamps."""
    if puzzle.is_dial_set:
        cycle = puzzle.cycle()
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


def walk(puzzle, design):
    lock = puzzle.lock
    n, view, open_view = lock["number"], lock["lock_view"], puzzle.rule["open_view"]
    needs = puzzle.rule["needs"]
    needs, path = way_to(design, needs, view)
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
            for obj, pause in path:
                script.extend([f"tap {obj}", f"wait {pause:g}"])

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
    files = {}
    for puzzle in lock_puzzles(design):
        if not built(puzzle):
            continue
        text, expected = walk(puzzle, design)
        name = f"lock_{puzzle.number:02d}"
        files.update({OUT / f"{name}.txt": text, OUT / f"{name}.out": expected})
    return sync(files, [], check, "python3 tools/lock_walks.py")

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
