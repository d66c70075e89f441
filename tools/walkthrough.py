#!/usr/bin/env python3
"""Writes the walkthrough: a console script that plays the whole game by taps, from NEW GAME on
the title to the end panel, then into the bonus stage until every keepsake is found, with one
comment per player action. A player bot plays it live on `escape console`: it reads what the house
offers (content/house/placements.json) and what the code allows (the rules and navigation the
game exports, through the house search's model), always takes the nearest thing it can do, reads
each lock's clue before entering the code's answer, and checks every step on the game itself
(views, items and flags) before it writes the step down.

    python3 tools/walkthrough.py           write tests/scenarios/walkthrough.txt and .out
    python3 tools/walkthrough.py --check   fail when the committed walk is out of date

It also writes tests/scenarios/walkthrough.steps.json, the walk's stuck points in order (each
lock, use and close-up, and the view it needs), which the hints check reads. Needs the built game
(build/escape, or --escape PATH).
"""
import collections
import json
import pathlib
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import house_search  # noqa: E402
from generated import sync  # noqa: E402
from scenes.common import ROOT  # noqa: E402
from scenes.conditions import read_conditions  # noqa: E402
from scenes.lock_design import lock_puzzles  # noqa: E402

OUT = ROOT / "tests" / "scenarios"
ESCAPE = ROOT / "build" / "escape"  # --escape PATH for another build
PRESS_GAP = 0.25  # longer than a pass's held-down picture, so every press counts
ENDING = 11  # the front door's cover, the clear screen, the congratulation, then the end panel


class Stuck(Exception):
    pass


class Console:
    """`escape console` driven line by line; the commands that play are kept as the script."""

    def __init__(self, store):
        self.p = subprocess.Popen([str(ESCAPE), "console", "--store", store], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, bufsize=1)
        self.script = []
        self.expected = []

    def _send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def ask(self, query):
        """A query's one line (not part of the script)."""
        self._send(query)
        answer = self.p.stdout.readline().rstrip("\n")
        if answer.startswith("error:"):
            raise Stuck(f"{query}: {answer}")
        return answer

    def do(self, command):
        self._send(command)
        self._send("scene")  # a query after it, so an error shows before the answer
        answer = self.p.stdout.readline().rstrip("\n")
        if answer.startswith("error:"):
            raise Stuck(f"{command}: {answer}")
        self.script.append(command)

    def check(self, query, want):
        """A query the script keeps, with the answer it must print."""
        got = self.ask(query)
        if got != str(want):
            raise Stuck(f"{query}: {got}, expected {want}")
        self.script.append(query)
        self.expected.append(got)

    def note(self, comment):
        self.script.append(f"# {comment}")

    def close(self):
        self._send("quit")
        self.p.communicate()


class Player:
    def __init__(self, design, tables_path, early=None):
        self.design = design
        self.rules = house_search.load_rules(tables_path, design)
        self.house = house_search.House(design, self.rules, 256, True, False)
        self.views = {v["name"]: v for v in design["views"]}
        self.items = {i["number"]: i["name"] for i in design["items"]}
        self.locks = {lock["number"]: lock for lock in design["locks"]}
        self.puzzles = {p.number: p for p in lock_puzzles(design)}
        self.exported = read_conditions(json.loads(pathlib.Path(tables_path).read_text()))["rules"]
        self.early = early  # a lock opened by trying as soon as its view is reachable
        self.s = 0
        self.here = self.rules["opening_view"]
        self.steps = []  # the stuck points, in the walk's order

    # --- the game's facts, as the console reads them ---

    def field(self, token):
        if token.startswith("item"):
            return f"ItemManager.haveItem{token[4:]}"
        if token.startswith("t") and token.endswith("open"):
            return f"MoveManager.{token}"
        return f"ItemManager.{token}"

    def expect(self, what, got, want):
        if str(got) != str(want):
            raise Stuck(f"{what}: {got}, expected {want} (at {self.here})")

    # --- moving ---

    def route(self, targets):
        """The taps from here to the nearest of `targets` under the facts now true."""
        h = self.house
        seen, todo = {self.here: []}, collections.deque([self.here])
        while todo:
            v = todo.popleft()
            if v in targets:
                return v, seen[v]
            for to, pos, neg in h.edges.get(v, ()):
                if self.s & pos != pos or self.s & neg or to in seen:
                    continue
                seen[to] = seen[v] + [(h.edge_tap[(v, to, pos, neg)], to)]
                todo.append(to)
        return None, None

    def go(self, c, view):
        target, path = self.route({view})
        if path is None:
            raise Stuck(f"no way from {self.here} to {view}")
        for (control, pause), to in path:
            for slot in self.slots_for(control):
                c.note(f"Hold the {self.holding(slot)}.")
                self.select(c, slot)
            c.do(f"tap {'Back' if control == 'back' else control}")
            c.do(f"wait {pause:g}")
            self.here = to
            self.expect("view", c.ask("get MoveManager.wallNo"), to)

    def slots_for(self, control):
        """The slots a hotspot works with (selected, not merely found)."""
        rows = {h["handler"]: h for h in self.rules["hotspots"]}
        out = []
        for v in self.design["views"]:
            for x in v["controls"]:
                if x["object"] == control:
                    for call in x.get("calls") or []:
                        row = rows.get(call.split(".", 1)[1], {})
                        out += [int(t[4:]) for t in row.get("works_while", []) if t.startswith("slot")]
        return out

    # --- doing ---

    def select(self, c, slot):
        c.do(f"tap Item{slot}_Icon")
        c.do("frame")

    def take(self, c, label, n, view):
        c.note(f"Take the {self.items.get(n, f'item {n}')} (item {n}).")
        need = self.rules["pickup_needs"].get(str(n), [])
        for t in need:
            if t.startswith("slot"):
                self.select(c, int(t[4:]))
        c.do(f"tap {self.house.action_control[label]}")
        c.do("wait 0.5")
        self.expect(f"item {n}", c.ask(f"get ItemManager.haveItem{n}"), 1)
        if c.ask("shown About_Item_Modori") == "1":  # a pick-up that opens the close-up on itself
            c.note("Look at it in the close-up, then put it away.")
            c.do("tap About_Item_Modori")
            c.do("frame")

    def use(self, c, label, add):
        handler = label.split()[1]
        slot = int(label.rsplit("slot ", 1)[1].rstrip(")"))
        c.note(f"Hold the {self.holding(slot)} and tap it on {self.label_of(self.house.action_control[label])}.")
        self.select(c, slot)
        c.do(f"tap {self.house.action_control[label]}")
        c.do("wait 0.5")
        row = next(u for u in self.exported["uses"] if u["handler"] == handler)
        if row.get("later"):
            c.do("wait 4")
        for name in self.house.facts.names(add):
            if name.startswith("slot"):
                continue
            if name == row.get("shows"):
                self.expect(name, c.ask(f"shown {name}"), 1)
            else:
                self.expect(name, c.ask(f"get {self.field(name)}"), 1)
        if c.ask("shown About_Item_Modori") == "1":
            c.note("It shows in the close-up; put it away.")
            c.do("tap About_Item_Modori")
            c.do("frame")
        self.steps.append({"kind": "use", "handler": handler, "view": self.here, "slot": slot})
        # A control may go on to open what the item unlocked (the key in the locker): the walk
        # stands where the game now shows.
        self.here = c.ask("get MoveManager.wallNo")

    def closeup(self, c, label, add):
        item, taps, _ = self.house.closeup_taps[label]
        slot = (item - 1) % 10 + 1
        c.note(f"Hold the {self.items.get(item, f'item {item}')} and look at it closely.")
        self.select(c, slot)
        c.do("tap ExamineButton")
        c.do("frame")
        for other in taps:
            if other:
                c.note(f"Hold the {self.holding(other)} and tap the close-up.")
                self.select(c, other)
            else:
                c.note("Tap the close-up.")
            c.do("tap About_Item")
            c.do("wait 0.3")
        c.do("wait 2")
        c.note("Put the close-up away.")
        c.do("tap About_Item_Modori")
        c.do("frame")
        for name in self.house.facts.names(add):
            if not name.startswith("slot"):
                self.expect(name, c.ask(f"get {self.field(name)}"), 1)
        self.steps.append({"kind": "closeup", "item": item, "sets": [n for n in self.house.facts.names(add)
                                                                      if not n.startswith("slot")]})

    def clue(self, c, n):
        lock = self.locks[n]
        where = lock["clue_view"]
        if where.startswith("item "):
            item = int(where[5:])
            c.note(f"The clue of lock {n} is on the {self.items[item]}: look at it closely.")
            self.select(c, (item - 1) % 10 + 1)
            c.do("tap ExamineButton")
            c.do("frame")
            c.do("tap About_Item_Modori")
            c.do("frame")
        else:
            c.note(f"Read the clue of lock {n}: {lock['clue']}.")
            self.go(c, where)

    def open_lock(self, c, n, tried=False):
        lock = self.locks[n]
        rule = next(r for r in self.rules["locks"] if r["lock"] == n)
        self.steps.append({"kind": "lock", "lock": n, "view": lock["lock_view"]})
        if tried:
            c.note(f"Lock {n}, clue unseen: trying its {rule['answers']} answers finds {lock['answer']}.")
        else:
            c.note(f"Lock {n}: {lock['answer']}.")
        if c.ask(f"get MoveManager.t{n}open") == "1":
            c.note(f"Lock {n} opened with the tap that used the item.")
            self.here = rule["open_view"]
            self.expect("view", c.ask("get MoveManager.wallNo"), self.here)
            return
        view = self.views[lock["lock_view"]]
        calling = lambda handler: next(x["object"] for x in view["controls"] if handler in (x.get("calls") or []))
        hand = self.exported["hand"]
        if hand["lock"] == n:
            for move in hand["moves"]:
                c.do(f"tap {calling('MoveManager.' + hand[move])}")
                c.do("wait 0.6")
        elif "cells" in next(r for r in self.exported["locks"] if r["lock"] == n):
            cells = next(r for r in self.exported["locks"] if r["lock"] == n)["cells"]
            tray = next(t for t in self.exported["trays"] if t["cells"] == cells["tray"])
            for i, allowed in enumerate(cells["allowed"]):
                codes = [x for x in tray["codes"] if x["code"] in allowed and
                         (not x["item"] or self.s & self.house.facts(f"item{x['item']}"))]
                if not codes or 0 in allowed and len(allowed) > 1 and i % 2:
                    continue
                self.select(c, codes[0]["slot"])
                c.do(f"tap {calling('ItemManager.' + cells['tray'] + str(i + 1))}")
                c.do(f"wait {PRESS_GAP}")
        else:
            for control, times in self.puzzles[n].answer_taps():
                for _ in range(times):
                    c.do(f"tap {control['object']}")
                    c.do(f"wait {PRESS_GAP}")
        c.do("wait 0.5")
        self.expect(f"lock {n}", c.ask(f"get MoveManager.t{n}open"), 1)
        self.here = rule["open_view"]
        self.expect("view", c.ask("get MoveManager.wallNo"), self.here)

    def tier(self, item):
        return self.rules["slot_chains"][str((item - 1) % 10 + 1)].index(item)

    def shown_in(self, slot):
        chain = self.rules["slot_chains"][str(slot)]
        found = [n for n in chain if self.s & self.house.facts(f"item{n}")]
        return found[-1] if found else None

    def partners_match(self, label):
        """A join in the close-up that asks only for a slot held is made with the partner of the
        same standing: the key blade with the key head, not with the bottle that slot 2 showed
        before (the game would take either)."""
        item, taps, needs = self.house.closeup_taps[label]
        if any(not t.startswith(("slot", "!")) for t in needs):
            return True
        return all(self.shown_in(slot) is not None and self.tier(self.shown_in(slot)) == self.tier(item)
                   for slot in taps if slot)

    def holding(self, slot):
        """The item slot k shows now."""
        chain = self.rules["slot_chains"][str(slot)]
        found = [n for n in chain if self.s & self.house.facts(f"item{n}")]
        return self.items.get(found[-1], f"item in slot {slot}") if found else f"slot {slot}"

    def label_of(self, obj):
        for v in self.design["views"]:
            for x in v["controls"]:
                if x["object"] == obj:
                    text = x.get("label", obj)
                    return text if text.startswith(("the ", "a ", "an ")) else "the " + text
        return obj

    # --- the plan ---

    def play(self, c):
        h = self.house
        c.note("A new game from the title; the advert that follows is closed.")
        c.do("tap NewGame")
        c.do("wait 5.5")
        c.do("tap AdvertClose")
        c.do("wait 1")
        c.check("scene", "GameScene")
        while not self.s & h.ended:
            best = None
            for label, pos, neg, add, views in h.actions:
                kind = h.kinds[label]
                tried = self.early is not None and h.lock_of.get(label) == self.early
                if kind == "clue" and self.early is not None and label.endswith(f" {self.early}"):
                    continue  # the lock tried early is opened without its clue
                if tried and f"clue{self.early}" in h.facts.bit:
                    pos &= ~h.facts(f"clue{self.early}")  # no clue needed: the player tries
                if kind == "lock1" or self.s & add == add or self.s & pos != pos or self.s & neg:
                    continue
                if h.canonical(self.s | add) == self.s:
                    continue  # it would only bring back what no longer matters
                if kind == "closeup" and not self.partners_match(label):
                    continue
                names = [v for v in h.views if views & h.vbit[v]]
                if kind == "clue":
                    where = self.locks[int(label.rsplit(" ", 1)[1])]["clue_view"]
                    names = [] if where.startswith("item ") else [where]
                if names:
                    target, path = self.route(set(names))
                    if path is None:
                        continue
                else:
                    target, path = self.here, []
                rank = (not tried, kind == "end", len(path))
                if best is None or rank < best[0]:
                    best = (rank, label, kind, add, target)
            if best is None:
                raise Stuck(f"nothing to do at {self.here}")
            _, label, kind, add, target = best
            before = sorted(h.facts.names(self.s))  # the facts true at this stuck point
            opened = kind == "lock" and c.ask(f"get MoveManager.t{h.lock_of[label]}open") == "1"
            if kind != "clue" and not opened:
                self.go(c, target)
            if kind == "take":
                self.take(c, label, int(label.split()[2]), target)
            elif kind == "use":
                self.use(c, label, add)
            elif kind == "closeup":
                self.closeup(c, label, add)
            elif kind == "clue":
                self.clue(c, int(label.rsplit(" ", 1)[1]))
            elif kind == "lock":
                self.open_lock(c, h.lock_of[label], tried=h.lock_of[label] == self.early)
            elif kind == "end":
                c.note("Open the front door: the clear screen, the congratulation, the end panel.")
                c.do(f"tap {h.action_control[label]}")
                c.do(f"wait {ENDING}")
                c.check("shown OPENURL_Gamen2", 1)
            if self.steps and "facts" not in self.steps[-1]:
                self.steps[-1]["facts"] = before
            self.s = h.canonical(self.s | add)
        if self.early is None:
            self.bonus(c)
        else:
            c.note("At the end: the lock tried early is open, and the end panel shows.")
            c.check(f"get MoveManager.t{self.early}open", 1)

    def bonus(self, c):
        c.note("From the end panel into the bonus stage: its advert watched to the end and closed.")
        c.do("tap BonusButton")
        c.do("frame")
        c.do("tap BonusWatch")
        c.do("wait 5.5")
        c.do("tap AdvertClose")
        c.do("wait 4")
        c.check("get MoveManager.wallNo", "1_2")
        here = "1_2"
        ways = {"1_2": "BonusScreen", "1_3": "FoldedScreen"}
        for view in ("1_2", "1_3"):
            if view != here:
                c.note("Through the folding screen.")
                c.do(f"tap {ways[here]}")
                c.do("wait 0.5")
                here = view
                self.expect("view", c.ask("get MoveManager.wallNo"), view)
            for x in self.views[view]["controls"]:
                if x["kind"] == "pickup":
                    n = int(x["object"][4:].split("_")[0])
                    c.note(f"Find the keepsake {self.items.get(n, n)} (item {n}).")
                    c.do(f"tap {x['object']}")
                    c.do("frame")
                    self.expect(f"item {n}", c.ask(f"get ItemManager.haveItem{n}"), 1)
        c.note("At the end: the locks the walk opened stay open, every keepsake is found, the bonus stage is kept.")
        for step in self.steps:
            if step["kind"] == "lock":
                c.check(f"get MoveManager.t{step['lock']}open", 1)
        for view in ("1_2", "1_3"):
            for x in self.views[view]["controls"]:
                if x["kind"] == "pickup":
                    c.check(f"get ItemManager.haveItem{x['object'][4:].split('_')[0]}", 1)
        c.check("store KEY_OMK", 1)


def play(design, early=None):
    """The walk's script, its expected output and its stuck points."""
    player = Player(design, ROOT / "content" / "generated" / "classes.json", early)
    with tempfile.TemporaryDirectory() as tmp:
        c = Console(str(pathlib.Path(tmp) / "progress.sav"))
        try:
            player.play(c)
        except Stuck as e:
            c.close()
            (ROOT / "build" / "walkthrough_stuck.txt").write_text("\n".join(c.script) + "\n")
            print("\n".join(c.script[-30:]))
            print(f"(the walk so far: {ROOT / 'build' / 'walkthrough_stuck.txt'})")
            raise SystemExit(f"the walk{f' trying lock {early} early' if early else ''} is stuck: {e}")
        c.close()
    return c, player


def main(argv):
    global ESCAPE
    check = "--check" in argv
    if "--escape" in argv:
        ESCAPE = pathlib.Path(argv[argv.index("--escape") + 1])
    design = json.loads((ROOT / "content" / "house" / "placements.json").read_text())
    c, player = play(design)
    head = ["#options: --store @DIR@/progress.sav",
            "# The whole game by taps: written by tools/walkthrough.py from the house and the game's rules; never",
            "# edit by hand. New game, every lock, the end panel, then the bonus stage's keepsakes."]
    files = {OUT / "walkthrough.txt": "\n".join(head + c.script) + "\n",
             OUT / "walkthrough.out": "\n".join(c.expected + ["exit 0"]) + "\n",
             OUT / "walkthrough.steps.json": json.dumps(player.steps, indent=1) + "\n"}
    # Each lock a player may open by trying, tried as soon as its view is reachable, then the game
    # finished from there.
    search = house_search.House(design, player.rules, 256, False, False)
    tried = sorted(n for n, ok in search.triable.items() if ok)
    for n in tried:
        c, _ = play(design, early=n)
        head = ["#options: --store @DIR@/progress.sav",
                f"# Lock {n} opened by trying, before its clue, as soon as its view can be reached; then the game",
                "# finished by taps. Written by tools/walkthrough.py; never edit by hand."]
        files[OUT / f"early_lock_{n:02d}.txt"] = "\n".join(head + c.script) + "\n"
        files[OUT / f"early_lock_{n:02d}.out"] = "\n".join(c.expected + ["exit 0"]) + "\n"
    leftovers = [p for p in OUT.glob("early_lock_*") if p not in files]
    return sync(files, leftovers, check, "python3 tools/walkthrough.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
