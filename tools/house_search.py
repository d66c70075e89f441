#!/usr/bin/env python3
"""The house's progression search: from a new game, over every state of the game's saved facts,
is the ending always still reachable? Reads the house design (content/house/placements.json) and
the game's rules it relies on (its own export content/generated/classes.json, "navigation", and
tests/content/game_rules.json for what it does not export yet). Python 3 standard library only.

    python3 tools/house_search.py                       the house as it stands
    python3 tools/house_search.py --fault FILE          the house with a planted fault (tests/content/faults/)
    python3 tools/house_search.py --placements FILE     another placements file (an older one, say)
    python3 tools/house_search.py --clue-first          every lock waits for its clue (the old, blind rule)
    python3 tools/house_search.py --every-lock-early    every lock may open without its clue

A lock whose puzzle has at most --tries answers (default 256) may be opened by trying as soon as
its view can be reached and its further condition holds, clue seen or not; the others open only
once their clue has been seen. Exit status 0 when the result is the expected one (--expect, default
"ending": an ending exists and no reachable state is a dead end), 1 otherwise.
"""
import argparse
import collections
import copy
import json
import pathlib
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent


class Facts:
    """Names of the saved facts, each one bit of a state."""

    def __init__(self):
        self.bit = {}

    def __call__(self, name):
        if name not in self.bit:
            self.bit[name] = 1 << len(self.bit)
        return self.bit[name]

    def names(self, state):
        return [n for n, b in self.bit.items() if state & b]


class House:
    """The design and the rules turned into masks: edges between views and actions on facts."""

    def __init__(self, design, rules, tries, clue_first, every_lock_early):
        self.facts = f = Facts()
        self.rules = rules
        for n in range(1, 31):
            f(f"item{n}")
        self.chain = {k: rules["slot_chains"][str(k)] for k in range(1, 11)}
        self.views = [v["name"] for v in design["views"] if v["name"] != "HUD"]
        self.vbit = {name: 1 << i for i, name in enumerate(self.views)}
        self.flag_conds = rules["flag_objects"]
        self.edges = collections.defaultdict(list)  # view -> [(to, pos, neg)]
        self.actions = []  # (label, pos, neg, add, views)
        self.kinds = {}  # label -> what the action is, for the reports
        self.lock_of = {}  # label of an open-lock action -> its lock
        self.lock_view = {}  # lock -> its lock view
        self.triable = {}
        for lock in rules["locks"]:
            self.triable[lock["lock"]] = not clue_first and (every_lock_early or lock["answers"] <= tries)
        self._build(design)
        self.closing = 0
        for lst in self.edges.values():
            for _, _, neg in lst:
                self.closing |= neg
        for _, _, neg, _, _ in self.actions:
            self.closing |= neg
        self.view_facts = 0
        for lst in self.edges.values():
            for _, pos, neg in lst:
                self.view_facts |= pos | neg
        self.eager_locks = self._harmless_locks()
        for n in self.eager_locks:
            self.closing &= ~f(f"t{n}open")
        self.safe = [a for a in self.actions if a[2] == 0 and a[3] & self.closing == 0 and self.kinds[a[0]] != "lock"]
        # Opening such a lock loses nothing, so it is done as soon as it can be: its view's
        # parent reachable for good, and the way in closed by nothing but the lock itself.
        self.safe_locks = []
        for label, pos, neg, add, views in self.actions:
            n = self.lock_of.get(label)
            if n in self.eager_locks and neg == 0:
                ways = [(p, epos) for p, lst in self.edges.items() for to, epos, eneg in lst
                        if to == self.lock_view[n] and eneg == add]
                self.safe_locks.append((pos, add, [(self.vbit[p], epos) for p, epos in ways]))
        self.ended = f("ended")
        groups = collections.defaultdict(list)
        for label, pos, neg, add, views in self.actions:
            groups[add].append((label, pos, neg, views))
        self.by_add = list(groups.items())

    def _harmless_locks(self):
        """Locks whose opening closes nothing a player could still want: their flag only turns the
        lock view into the open view, and everything that can be done in the lock view and behind it
        serves that lock alone (its puzzle, its clue, and uses whose flag only that lock reads)."""
        f = self.facts
        every = collections.defaultdict(set)
        for v, lst in self.edges.items():
            for to, _, _ in lst:
                every[v].add(to)

        def reachable(without):
            seen, todo = {"MAE"}, ["MAE"]
            while todo:
                for to in every[todo.pop()]:
                    if to != without and to not in seen:
                        seen.add(to)
                        todo.append(to)
            return seen

        everywhere = reachable(None)
        readers = collections.defaultdict(set)  # fact -> labels of actions and edges that read it
        for label, pos, neg, _, _ in self.actions:
            for name, b in f.bit.items():
                if (pos | neg) & b:
                    readers[name].add(label)
        for v, lst in self.edges.items():
            for to, pos, neg in lst:
                for name, b in f.bit.items():
                    if (pos | neg) & b:
                        readers[name].add(f"edge {v}->{to}")
        out = set()
        for n, view in self.lock_view.items():
            own = f(f"t{n}open")
            if any(neg & own and to != view for lst in self.edges.values() for to, _, neg in lst):
                continue
            if any(neg & own and self.lock_of.get(label) != n and label != f"learn the clue of lock {n}"
                   for label, _, neg, _, _ in self.actions):
                continue
            behind = everywhere - reachable(view)
            mine = {label for label, k in self.lock_of.items() if k == n} | {f"learn the clue of lock {n}"}
            ok = True
            for label, pos, neg, add, views in self.actions:
                if label in mine or not any(views & self.vbit[v] for v in behind):
                    continue
                sets = f.names(add)
                if self.kinds[label] == "use" and all(readers[x] <= mine for x in sets if not x.startswith("slot")):
                    continue
                ok = False
                break
            if ok:
                out.add(n)
        return out

    # --- conditions ---

    def cond(self, tokens):
        """(pos, neg) masks of a list of condition tokens."""
        pos = neg = 0
        for t in tokens:
            if t.startswith("!"):
                neg |= self.fact(t[1:])
            else:
                pos |= self.fact(t)
        return pos, neg

    def fact(self, token):
        return self.facts(token)

    def shown(self, item):
        """Item `item` is the one its slot shows: found, and no later item of its chain found."""
        k = (item - 1) % 10 + 1
        chain = self.chain[k]
        later = chain[chain.index(item) + 1:]
        return self.facts(f"item{item}"), sum(self.facts(f"item{n}") for n in later)

    def add_item(self, n):
        """Finding item n also makes its slot selectable."""
        return self.facts(f"item{n}") | self.facts(f"slot{(n - 1) % 10 + 1}")

    def adds(self, name):
        return self.add_item(int(name[4:])) if name.startswith("item") else self.facts(name)

    def control_cond(self, view, control):
        """What must hold for a control to be tapped: its own flag object shown (when it is one and
        carries calls or pick-ups), and the flag object it lies inside."""
        owners = [control.get("inside")]
        if control["kind"] == "flag" and control.get("calls"):
            owners.append(control["object"])
        tokens = []
        for owner in filter(None, owners):
            if owner not in self.flag_conds:
                raise SystemExit(f"{view}: flag object {owner} carries a control, but the rules do not say when it shows")
            tokens += self.flag_conds[owner]
        return self.cond(tokens)

    # --- building ---

    def _build(self, design):
        r = self.rules
        hot = {h["handler"]: h for h in r["hotspots"]}
        uses = {u["handler"]: u for u in r["uses"]}
        passages = collections.defaultdict(list)
        for p in r["door_passages"]:
            passages[p["from"]].append(p["to"])
        climb = r["climb"]
        self.parent = {}
        for row in r["back_graph"]:
            for child in row["children"]:
                self.parent.setdefault(child, row["parent"])
                cond = r["back_while"].get(child, {}).get(row["parent"], [])
                self.edges[child].append((row["parent"], *self.cond(cond)))
        for door in ("GORAKU", "HURO", "SAUNA", "BIRIPASSOPEN", "HASIGOUE"):
            for to in passages[door]:
                self.edges[door].append((to, 0, 0))
        lock_views = {}
        for v in design["views"]:
            name = v["name"]
            if name == "HUD":
                continue
            for c in v["controls"]:
                cpos, cneg = self.control_cond(name, c)
                calls = [call.split(".", 1)[1] for call in c.get("calls") or []]
                here = name  # a control that calls back first acts on the view back leads to
                for i, h in enumerate(calls):
                    if h == "PushButtonBack" and i + 1 < len(calls):
                        here = self.parent.get(here, here)
                    if h in hot:
                        self._hotspot(name, here, hot[h], calls[:i], cpos, cneg, passages, climb)
                    if h in uses:
                        for case in uses[h]["cases"]:
                            pos, neg = self.cond([f"slot{case['slot']}"] + case.get("needs", []))
                            self._action(f"use {h} on {name} (slot {case['slot']})", "use", pos | cpos, neg | cneg,
                                         self.adds(case["sets"]), [name])
                    for lock in r["locks"]:
                        if h == lock["unlock"]:
                            lock_views.setdefault(lock["lock"], set()).add(name)
                if c["kind"] == "pickup":
                    n = int(c["object"][4:].split("_")[0])
                    if n > 30:
                        continue
                    pos, neg = self.cond(r["pickup_needs"].get(str(n), []))
                    self._action(f"take item {n} on {name}", "take", pos | cpos, neg | cneg, self.add_item(n), [name])
        for rule in r["closeup"]:
            pos, neg = self.shown(rule["shown"])
            p2, n2 = self.cond(rule["needs"])
            self._action(f"close-up of item {rule['shown']}: {rule['sets']}", "closeup", pos | p2, neg | n2,
                         self.adds(rule["sets"]), [])
        for lock in design["locks"]:
            self._lock(lock, r["locks"][lock["number"] - 1], lock_views.get(lock["number"], set()))
        pos, neg = self.cond(r["shortcut"]["while"])
        self._action("shortcut panel: lock 1 opened", "lock1", pos, neg, self.facts(r["shortcut"]["opens"]), ["MAE"])
        for v in design["views"]:
            for c in v["controls"]:
                if any(call.endswith("." + r["exit_door"]["handler"]) for call in c.get("calls") or []):
                    pos, neg = self.cond(r["exit_door"]["needs"])
                    self._action("front door: the ending", "end", pos, neg, self.facts("ended"), [v["name"]])

    def _hotspot(self, view, here, row, called_before, cpos, cneg, passages, climb):
        """The edges of one hotspot handler called by a control on `view`; `here` is the view on
        screen when it runs."""
        pos, neg = self.cond(row.get("works_while", []))
        pos, neg = pos | cpos, neg | cneg
        shows = row["shows"]
        if "open_when" in row:
            flag = self.fact(row["open_when"])
            self.edges[view].append((shows[0], pos | flag, neg))
            self.edges[view].append((shows[1], pos, neg | flag))
        elif "passage_when" in row:
            flag = self.fact(row["passage_when"])
            for to in passages[view]:
                if view != climb["from"] or to != climb["to"]:
                    self.edges[view].append((to, pos | flag, neg))
            for to in shows:
                self.edges[view].append((to, pos, neg | flag))
        elif row["handler"] == climb["passage"]:
            if here == climb["from"] and climb["arms"] in called_before:
                self.edges[view].append((climb["to"], pos, neg))
        elif row["handler"] in self.rules["door_handlers"]:
            for to in passages[view]:
                self.edges[view].append((to, pos, neg))
        else:
            for to in shows:
                self.edges[view].append((to, pos, neg))

    def _lock(self, design_lock, rule, views_with_unlock):
        n = design_lock["number"]
        own = self.fact(f"t{n}open")
        views = [design_lock["lock_view"]]
        if design_lock["lock_view"] not in views_with_unlock and n != 2:
            return  # no control calls its unlock handler on its view: it never opens
        base_pos, base_neg = self.cond(rule.get("needs", []))
        if not self.triable[n]:
            clue = self.fact(f"clue{n}")
            base_pos |= clue
            cviews, cpos, cneg = [], 0, own
            for where in [design_lock["clue_view"]] + design_lock.get("clue_also", []):
                if where.startswith("item "):
                    p, q = self.shown(int(where[5:]))
                    cpos, cneg = cpos | p, cneg | q
                else:
                    cviews.append(where)
            for need in design_lock.get("clue_needs", []):
                p, q = self.cond([f"slot{(int(need[5:]) - 1) % 10 + 1}" if need.startswith("item ") else need])
                cpos, cneg = cpos | p, cneg | q
            self._action(f"learn the clue of lock {n}", "clue", cpos, cneg, clue, cviews)
        self.lock_view[n] = design_lock["lock_view"]
        for i, alt in enumerate(rule.get("needs_any", [[]])):
            p, q = self.cond(alt)
            label = f"open lock {n} on {design_lock['lock_view']}" + (f" ({' '.join(alt)})" if alt else "")
            self._action(label, "lock", base_pos | p, base_neg | q, own, views)
            self.lock_of[label] = n

    def _action(self, label, kind, pos, neg, add, views):
        vmask = 0
        for v in views:
            if v not in self.vbit:
                raise SystemExit(f"{label}: no view {v}")
            vmask |= self.vbit[v]
        self.actions.append((label, pos, neg, add, vmask))
        self.kinds[label] = kind

    # --- per state ---

    def canonical(self, s):
        """Drop facts that no longer matter: a clue once its lock is open, the poked drain once the
        blade is taken."""
        for n in range(1, 21):
            if s & self.facts(f"t{n}open") and f"clue{n}" in self.facts.bit:
                s &= ~self.facts(f"clue{n}")
        if s & self.facts("item11"):
            s &= ~self.facts("drain_poked")
        return s


class Search:
    def __init__(self, house):
        self.h = house
        self.reach_cache = {}
        self.seen_views = 0  # every view reachable in some state
        self.close_cache = {}
        self.first_dead = None

    def reach(self, s):
        """(views reachable from MAE, views reachable by edges that can never close)."""
        key = s & self.h.view_facts
        got = self.reach_cache.get(key)
        if got is None:
            got = (self._walk(s, False), self._walk(s, True))
            self.reach_cache[key] = got
        return got

    def _walk(self, s, monotone):
        vbit, edges = self.h.vbit, self.h.edges
        seen = vbit["MAE"]
        todo = ["MAE"]
        while todo:
            v = todo.pop()
            for to, pos, neg in edges.get(v, ()):
                if (monotone and neg) or s & pos != pos or s & neg:
                    continue
                b = vbit[to]
                if not seen & b:
                    seen |= b
                    todo.append(to)
        return seen

    def close(self, s):
        """Apply every safe action: doing it now can neither remove an option nor be made
        impossible later, so a state is a dead end exactly when its closure is."""
        got = self.close_cache.get(s)
        if got is None:
            got = self.close_cache[s] = self._close(s)
        return got

    def _close(self, s):
        h = self.h
        while True:
            reach, mono = self.reach(s)
            self.seen_views |= reach
            before = s
            for _, pos, _, add, views in h.safe:
                if s & add != add and s & pos == pos and mono & views == views:
                    s |= add
            for pos, add, ways in h.safe_locks:
                if s & add != add and s & pos == pos:
                    for pbit, wp in ways:
                        if mono & pbit and s & wp == wp:
                            s |= add
                            break
            s = h.canonical(s)
            if s == before:
                return s

    def surely_dead(self, s):
        """True when even an optimist cannot reach the ending from s: every action may be done as
        long as what it must not see is not already true in s. Facts only grow, so a real way on
        is never easier; a state this finds is a dead end."""
        h, got = self.h, s
        while True:
            before = got
            reach = self._walk_optimist(got, s)
            for label, pos, neg, add, views in h.actions:
                if got & pos == pos and not s & neg and reach & views == views:
                    got |= add
            if got & h.ended:
                return False
            if got == before:
                return True

    def _walk_optimist(self, have, already):
        vbit, edges = self.h.vbit, self.h.edges
        seen, todo = vbit["MAE"], ["MAE"]
        while todo:
            for to, pos, neg in edges.get(todo.pop(), ()):
                if have & pos == pos and not already & neg and not seen & vbit[to]:
                    seen |= vbit[to]
                    todo.append(to)
        return seen

    def run(self, first_dead_end=False):
        h = self.h
        start = self.close(0)
        index = {start: 0}
        states = [start]
        parent = [(-1, "")]
        preds = [[]]
        before = collections.defaultdict(lambda: -1)  # kind -> facts common to every state it starts from
        i = 0
        while i < len(states):
            s = states[i]
            if not s & h.ended:
                reach, _ = self.reach(s)
                for add, group in h.by_add:
                    if s & add == add:
                        continue
                    for label, pos, neg, views in group:
                        if s & pos != pos or s & neg or reach & views != views:
                            continue
                        kind = h.kinds[label]
                        if label in h.lock_of:
                            kind = f"lock{h.lock_of[label]}"
                        before[kind] &= s
                        if kind == "use" and add & h.facts("key2_In"):
                            before["key2_In"] &= s
                        t = self.close(s | add)
                        j = index.get(t)
                        if j is None:
                            j = index[t] = len(states)
                            states.append(t)
                            parent.append((i, label))
                            preds.append([])
                            if first_dead_end and self.surely_dead(t):
                                self.first_dead = j
                                self.states, self.parent = states, parent
                                return self
                        preds[j].append(i)
            i += 1
        alive = [False] * len(states)
        todo = [k for k, s in enumerate(states) if s & h.ended]
        for k in todo:
            alive[k] = True
        while todo:
            k = todo.pop()
            for p in preds[k]:
                if not alive[p]:
                    alive[p] = True
                    todo.append(p)
        self.states, self.parent, self.alive, self.before = states, parent, alive, before
        self.first_dead = None
        return self

    def path(self, k):
        steps = []
        while k > 0:
            k, label = self.parent[k]
            steps.append(label)
        return steps[::-1]


def apply_fault(design, fault):
    """A planted fault: controls moved or removed, lock entries changed."""
    design = copy.deepcopy(design)
    for change in fault["changes"]:
        if "move" in change or "remove" in change:
            name = change.get("move") or change.get("remove")
            found = None
            for v in design["views"]:
                for c in v["controls"]:
                    if c["object"] == name:
                        found = c
                        v["controls"].remove(c)
                        break
            if found is None:
                raise SystemExit(f"fault: no control {name}")
            if "move" in change:
                found["rect"] = change.get("rect", found["rect"])
                next(v for v in design["views"] if v["name"] == change["to"])["controls"].append(found)
        elif "lock" in change:
            design["locks"][change["lock"] - 1][change["field"]] = change["value"]
        else:
            raise SystemExit(f"fault: unknown change {change}")
    return design


def load_rules(rules_path, tables_path):
    """The hand-kept rules with the game's exported navigation tables; a table of objects both
    hold (flag objects) is the union of the two."""
    rules = json.loads(pathlib.Path(rules_path).read_text())
    for key, table in json.loads(pathlib.Path(tables_path).read_text())["navigation"].items():
        if isinstance(table, dict) and isinstance(rules.get(key), dict):
            rules[key] = {**table, **rules[key]}
        else:
            rules[key] = table
    return rules


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--placements", default=str(ROOT / "content/house/placements.json"))
    ap.add_argument("--rules", default=str(ROOT / "tests/content/game_rules.json"))
    ap.add_argument("--tables", default=str(ROOT / "content/generated/classes.json"),
                    help="the game's export (`escape classes --json`), whose navigation tables it reads")
    ap.add_argument("--fault", help="a planted fault to apply (its own --expect is used)")
    ap.add_argument("--tries", type=int, default=256, help="a lock with at most this many answers can be opened by trying")
    ap.add_argument("--clue-first", action="store_true", help="every lock waits for its clue")
    ap.add_argument("--every-lock-early", action="store_true", help="every lock may open without its clue")
    ap.add_argument("--first-dead-end", action="store_true",
                    help="stop at the first state that is surely a dead end (fast; for planted faults)")
    ap.add_argument("--expect", choices=["ending", "dead-end", "no-ending"], default=None)
    args = ap.parse_args(argv)

    design = json.loads(pathlib.Path(args.placements).read_text())
    rules = load_rules(args.rules, args.tables)
    expect = args.expect or "ending"
    if args.fault:
        fault = json.loads(pathlib.Path(args.fault).read_text())
        print("fault:", fault["about"])
        design = apply_fault(design, fault)
        expect = args.expect or fault["expect"]

    t0 = time.time()
    house = House(design, rules, args.tries, args.clue_first, args.every_lock_early)
    early = sorted(n for n, ok in house.triable.items() if ok)
    print(f"locks that may open by trying, clue or not: {early or 'none'}")
    print(f"locks opened as soon as they can be (their opening closes nothing else): {sorted(house.eager_locks) or 'none'}")
    search = Search(house).run(first_dead_end=args.first_dead_end)
    h = house
    if search.first_dead is not None:
        print(f"states visited: {len(search.states)} ({time.time() - t0:.1f} s) before a state that is surely a dead end:")
        for step in search.path(search.first_dead):
            print("  ", step)
        got = "dead-end"
        print(f"result: {got} (expected {expect})")
        return 0 if got == expect else 1
    states, alive = search.states, search.alive
    ended = [k for k, s in enumerate(states) if s & h.ended]
    dead = [k for k in range(len(states)) if not alive[k]]
    print(f"states visited: {len(states)} ({time.time() - t0:.1f} s); endings: {len(ended)}; dead ends: {len(dead)}")

    if dead:
        k = dead[0]  # breadth first: the shortest way into a dead end
        s = states[k]
        print("shortest way into a dead end:")
        for step in search.path(k):
            print("  ", step)
        missing = [f"item {n}" for n in range(1, 31) if not s & h.facts(f"item{n}")]
        closed = [f"lock {n}" for n in range(1, 21) if not s & h.facts(f"t{n}open")]
        print("   then: items never found:", ", ".join(missing) or "none")
        print("         locks still closed:", ", ".join(closed) or "none")
    everything = 0
    for s in states:
        everything |= s
    unseen = [f"item {n}" for n in range(1, 31) if not everything & h.facts(f"item{n}")]
    unseen += [f"lock {n}" for n in range(1, 21) if not everything & h.facts(f"t{n}open")]
    unseen += [v for v in h.views if v not in h.rules["bonus_views"] and not search.seen_views & h.vbit[v]]
    if unseen:
        print("never reached in any state:", ", ".join(unseen))
    for kind, what in [("lock7", "lock 7 opens"), ("key2_In", "the iron key is used"), ("lock20", "lock 20 opens")]:
        common = search.before.get(kind)
        if common is not None and common != -1:
            print(f"always true just before {what}:", " ".join(sorted(h.facts.names(common))))

    if not ended:
        got = "no-ending"
    elif dead or unseen:
        got = "dead-end"
    else:
        got = "ending"
    print(f"result: {got} (expected {expect})")
    return 0 if got == expect else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
