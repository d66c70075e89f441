#!/usr/bin/env python3
"""Every lock's clue against its answer: the clue each lock's "clue_data" in
content/house/placements.json writes (and the drawing kit draws, tools/art/clues.py) is read back
into the presses, moves or cells it teaches, and compared with the answer the game exports
(content/generated/classes.json, "rules"). A changed answer in the code, a changed dial face
order or a redrawn clue that no longer matches makes this fail, naming the lock. With --faults it
plants such changes in a copy of the data and fails unless each is caught. Tests (tests/content).

    python3 tests/content/clues_check.py [--tables FILE] [--faults]
"""
import argparse
import copy
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(ROOT / "tools"))
from art import clues  # noqa: E402
from scenes import common  # noqa: E402
from scenes.conditions import read_conditions  # noqa: E402
from scenes.lock_design import lock_puzzles  # noqa: E402


def _index(names, name, lock, what):
    if name not in names:
        raise ValueError(f"lock {lock}: the clue shows {name!r}, which no {what} carries ({names})")
    return names.index(name)


def _dial_presses(lock, data, puzzle):
    if data["dials"] != puzzle.set_name:
        raise ValueError(f"lock {lock}: the clue sets dials {data['dials']}, the lock view has {puzzle.set_name}")
    if len(data["faces"]) != puzzle.cycle():
        raise ValueError(f"lock {lock}: {len(data['faces'])} dial faces drawn, the code turns through {puzzle.cycle()}")
    presses = []
    for dial, face in enumerate(clues.dial_shows(lock)):
        presses += [dial] * _index(data["faces"], face, lock, "dial face")
    return presses


def _cushion_order(lock, data):
    at = {}
    for button, places in data["dots"].items():
        for place in places:
            if place in at:
                raise ValueError(f"lock {lock}: two cushions fill dot {place}")
            at[place] = button
    if sorted(at) != list(range(1, len(at) + 1)):
        raise ValueError(f"lock {lock}: the cushions' dots leave a gap: {sorted(at)}")
    return [_index(data["buttons"], at[place], lock, "button") for place in sorted(at)]


def taught(lock, data, puzzle, shows):
    """The presses (by button entry) the clue of `lock` teaches."""
    kind = data["kind"]
    if kind == "dials":
        return _dial_presses(lock, data, puzzle)
    if kind == "order":
        return [_index(data["buttons"], s, lock, "button") for s in data["shows"]]
    if kind == "candles":
        return [_index(data["panel"], colour, lock, "candle on the panel") for colour in data["doors"]]
    if kind == "glow":
        return sorted(_index(data["lamps"], s, lock, "lamp") for s in data["glowing"])
    if kind == "cushions":
        return _cushion_order(lock, data)
    if kind == "shade":  # a clear window is the white button, a black one the black button
        return [_index(data["buttons"], "white" if w else "black", lock, "button") for w in data["windows"]]
    if kind == "television":
        seen = [data["pictures"][p] for p in shows["television"]]
        return [_index(data["buttons"], s, lock, "button") for s in seen if s in data["buttons"]]
    if kind == "lamp":  # bulb k and button k share entry k of the ring
        ring = [r["colour"] for r in data["ring"]]
        return [_index(ring, ring[bulb], lock, "button") for bulb in shows["lamp"] if bulb >= 0]
    raise ValueError(f"lock {lock}: no reading for a clue of kind {kind!r}")


def check(design, rules):
    """The faults found, one line each."""
    faults = []
    data = {lock["number"]: lock.get("clue_data") for lock in design["locks"]}
    for number, clue in data.items():
        if clue is None:
            faults.append(f"lock {number}: no clue_data in the house design")
    by_lock = {p.number: p for p in lock_puzzles(design)}
    exported = {r["lock"]: r for r in rules["locks"]}
    for number, clue in data.items():
        if clue is None:
            continue
        try:
            if clue["kind"] == "hand":
                want, got = rules["hand"]["moves"], clue["tag"]
                if rules["hand"]["lock"] != number:
                    raise ValueError(f"the hand puzzle serves lock {rules['hand']['lock']}")
            elif clue["kind"] == "coins":
                want = exported[number]["cells"]["allowed"]
                got = [[clues_index(clue["coins"], coin, number) + 1] for coin in clue["placemat"]]
            elif clue["kind"] == "orbs":
                allowed = exported[number]["cells"]["allowed"]
                want = [k + 1 for k, cell in enumerate(allowed) if 0 not in cell]
                got = sorted(clue["orbs_on"])
            else:
                if number not in by_lock:
                    raise ValueError("its lock view holds no puzzle of the code")
                want = by_lock[number].answer()["presses"]
                got = taught(number, clue, by_lock[number], rules["shows"])
        except (KeyError, ValueError) as e:
            said = str(e).strip("'")
            faults.append(said if said.startswith(f"lock {number}:") else f"lock {number}: {said}")
            continue
        if want != got:
            faults.append(f"lock {number}: the clue teaches {got}, the game's answer is {want}")
    return faults


def clues_index(names, name, lock):
    return _index(names, name, lock, "coin")


# Faults planted in the data: (what, lock, change); each must be caught.
PLANTS = [
    ("dial faces reordered", 3, lambda c: c["faces"].reverse()),
    ("a dart moved", 15, lambda c: c["darts"].update(red=3)),
    ("arrow faces reordered", 13, lambda c: c["faces"].reverse()),
    ("shade window blacked", 16, lambda c: c["windows"].__setitem__(0, 0)),
    ("candle doors swapped", 1, lambda c: c["doors"].reverse()),
    ("towel moved to another hook", 10, lambda c: c["glowing"].__setitem__(0, 3)),
    ("card numbers swapped", 20, lambda c: c["cards"].update({"23": [["snowflake", 2], ["blossom", 1]]})),
    ("scorecard reordered", 19, lambda c: c["potted"].reverse()),
    ("placemat coins swapped", 7, lambda c: c["placemat"].reverse()),
    ("cushion dot moved", 5, lambda c: c["dots"].update(star=[6])),
]


def planted(design, rules):
    failures = []
    for what, lock, change in PLANTS:
        copy_design = copy.deepcopy(design)
        entry = next(lk for lk in copy_design["locks"] if lk["number"] == lock)
        change(entry["clue_data"])
        saved = clues.LOCKS
        clues.LOCKS = {lk["number"]: lk["clue_data"] for lk in copy_design["locks"] if "clue_data" in lk}
        try:
            caught = [f for f in check(copy_design, rules) if f.startswith(f"lock {lock}:")]
        finally:
            clues.LOCKS = saved
        print(f"{what} (lock {lock}): {'caught: ' + caught[0] if caught else 'NOT CAUGHT'}")
        if not caught:
            failures.append(what)
    return failures


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tables", type=pathlib.Path, default=common.TABLES)
    ap.add_argument("--faults", action="store_true")
    args = ap.parse_args()
    common.TABLES = args.tables
    common.game_tables.cache_clear()
    design = json.loads(common.DESIGN.read_text())
    rules = read_conditions(common.game_tables())["rules"]
    faults = check(design, rules)
    for f in faults:
        print("FAIL:", f)
    if faults:
        print("a clue no longer shows its lock's answer: draw it anew (clue_data in content/house/placements.json)")
        return 1
    if args.faults:
        missed = planted(design, rules)
        if missed:
            print("FAIL: planted clue faults not caught:", ", ".join(missed))
            return 1
    print(f"{len([lk for lk in design['locks'] if 'clue_data' in lk])} locks' clues show their answers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
