#!/usr/bin/env python3
"""The hint pages against the walkthrough: at each of the walk's stuck points (each lock, each use
of an item on the room, each close-up that yields something), in the walk's order, a player who
opens the hint pages finds a page that names that step ("steps" of the page in
content/house/placements.json); every step the page names before it is one the walk has already
done or one the player can do at that moment (the house search's model of the game says so), so no
page points ahead; and the taps a page spells out for a close-up ("closeup_taps": the slot held at
each tap, 0 for none, and what they give) give it, through the close-up's own rules as the game
exports them, from where the walk stands when it looks at that item. Reads tests/scenarios/walkthrough.steps.json (written by
tools/walkthrough.py). Tests (tests/content).

    python3 tests/content/hint_pages_check.py [--placements FILE]
"""
import argparse
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(ROOT / "tools"))
import house_search  # noqa: E402
from scenes.conditions import read_conditions  # noqa: E402


def step_id(step):
    if step["kind"] == "lock":
        return f"lock {step['lock']}"
    if step["kind"] == "use":
        return f"use {step['handler']}"
    return f"closeup {step['item']}"


def replay(closeup, item, facts, held):
    """The facts a close-up of `item` gains from taps with the slots `held` (0: keep what is held)."""
    have = set(facts)

    def holds(token):
        return (token[1:] not in have) if token.startswith("!") else (token in have)

    picture = next((f["picture"] for f in closeup["forms"] if f["item"] == item and all(holds(t) for t in f["needs"])),
                   item)
    selected, gained = 0, set()
    for slot in held:
        selected = slot or selected
        for tap in closeup["taps"]:
            if tap["picture"] != picture:
                continue
            slots = [int(t[4:]) for t in tap["needs"] if t.startswith("slot")]
            if any(s != selected for s in slots) or not all(holds(t) for t in tap["needs"] if not t.startswith("slot")):
                continue
            for fact in ([tap["sets"]] if tap.get("sets") else []) + ([f"item{tap['pickup']}"] if tap.get("pickup") else []):
                have.add(fact)
                gained.add(fact)
            picture = tap["shows"]
            if tap.get("clears"):
                selected = 0
            break
    return gained


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--placements", default=str(ROOT / "content/house/placements.json"))
    args = ap.parse_args(argv)
    design = json.loads(pathlib.Path(args.placements).read_text())
    tables = ROOT / "content/generated/classes.json"
    rules = house_search.load_rules(tables, design)
    house = house_search.House(design, rules, 256, True, False)
    closeup = read_conditions(json.loads(tables.read_text()))["rules"]["closeup"]
    walk = json.loads((ROOT / "tests/scenarios/walkthrough.steps.json").read_text())
    pages = design["hint_pages"]
    faults = []

    # Which action of the model each page step is, to ask whether it can be done.
    def doable(sid, facts):
        s = 0
        for name in facts:
            s |= house.facts(name)
        reach = house_search.Search(house).reach(s)[0]
        kind, what = sid.split(" ", 1)
        for label, pos, neg, add, views in house.actions:
            k = house.kinds[label]
            match = (kind == "lock" and house.lock_of.get(label) == int(what)) or \
                    (kind == "use" and k == "use" and label.split()[1] == what) or \
                    (kind == "closeup" and k == "closeup" and house.closeup_taps[label][0] == int(what))
            if match and s & pos == pos and not s & neg and reach & views == views:
                return True
        return False

    done = []
    for i, step in enumerate(walk):
        sid = step_id(step)
        found = [n for n, p in enumerate(pages, 1) if sid in p.get("steps", [])]
        if not found:
            faults.append(f"stuck point {i + 1} ({sid}): no hint page names it")
            done.append(sid)
            continue
        ok = False
        for n in found:
            listed = pages[n - 1]["steps"]
            ahead = [x for x in listed[:listed.index(sid)] if x not in done and not doable(x, step["facts"])]
            if not ahead:
                ok = True
                break
        if not ok:
            faults.append(f"stuck point {i + 1} ({sid}): page {found[0]} first asks for {', '.join(ahead)}, "
                          "which the player cannot do yet")
        done.append(sid)

    # The close-up taps a page gives: what it says they give, from where the walk's run of looks at
    # that item (the looks with nothing else done between them) begins.
    for n, page in enumerate(pages, 1):
        checked = 0
        for item, spelled in page.get("closeup_taps", {}).items():
            item = int(item)
            at = next((k for k, s in enumerate(walk) if s["kind"] == "closeup" and s["item"] == item
                       and spelled["gives"] in s["sets"]), None)
            if at is None:
                continue  # another way to the same join, which the walk did not take
            while at > 0 and walk[at - 1]["kind"] == "closeup" and walk[at - 1]["item"] == item:
                at -= 1
            gained = replay(closeup, item, walk[at]["facts"], spelled["held"])
            checked += 1
            if spelled["gives"] not in gained:
                faults.append(f"page {n}: the taps {spelled['held']} on item {item}'s close-up give "
                              f"{sorted(gained) or 'nothing'}, not {spelled['gives']}")
        if page.get("closeup_taps") and not checked:
            faults.append(f"page {n}: the walk gets nothing its close-up taps give")
    for f in faults:
        print("FAIL:", f)
    print(f"{len(walk)} stuck points of the walk checked against {len(pages)} hint pages: "
          f"{'all named in order' if not faults else f'{len(faults)} faults'}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
