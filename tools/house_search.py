#!/usr/bin/env python3
"""The house's progression search: from a new game, over every state of the game's saved facts,
is the ending always still reachable? Reads the house design (content/house/placements.json) and
the game's rules as the game exports them (content/generated/classes.json, written by
`escape classes --json`: "navigation" and "rules"). Python 3 standard library only.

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
import itertools
import json
import pathlib
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tools"))
from scenes.conditions import read_conditions  # noqa: E402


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
        self.edge_tap = {}  # (view, to, pos, neg) -> (control object or "back", seconds)
        self.building = None  # the control whose edges and actions are being added
        self.action_control = {}
        self.actions = []  # (label, pos, neg, add, views)
        self.kinds = {}  # label -> what the action is, for the reports
        self.lock_of = {}  # label of an open-lock action -> its lock
        self.lock_view = {}  # lock -> its lock view
        self.triable = {}
        self.clue_lock = {}  # label of a learn-the-clue action -> its lock's flag
        self.closeup_taps = {}  # label of a close-up action -> (item, the slot selected for each tap, needs)
        for lock in rules["locks"]:
            tries_ok = lock["answers"] is not None and lock["answers"] <= tries
            self.triable[lock["lock"]] = not clue_first and (every_lock_early or tries_ok)
        self._build(design)
        self.spent_objects = []
        for u in rules["uses"]:
            if u.get("shows"):
                inside = [int(c["object"][4:].split("_")[0]) for v in design["views"] for c in v["controls"]
                          if c["kind"] == "pickup" and c.get("inside") == u["shows"]]
                if inside:
                    self.spent_objects.append((f(u["shows"]), sum(f(f"item{n}") for n in inside)))
        # (facts that, all true, make another fact pointless, that fact)
        self.spent = [(f(f"t{n}open"), f.bit[f"clue{n}"]) for n in range(1, 26) if f"clue{n}" in f.bit]
        self.spent += [(taken, shown) for shown, taken in self.spent_objects]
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
        # Learning a clue only ever lets its lock open, and is forgotten once the lock is open: it
        # is learnt as soon as its place is reachable for good (its one bar is its own lock open).
        self.safe += [a for a in self.actions if self.kinds[a[0]] == "clue" and a[3] & self.closing == 0
                      and a[2] & ~self.clue_lock[a[0]] == 0]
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
            start = self.rules["opening_view"]
            seen, todo = {start}, [start]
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
                self._edge(child, row["parent"], *self.cond(cond), tap=("back", 0.5))
        for door in r["door_views"]:
            for to in passages[door]:
                self._edge(door, to, 0, 0, tap=("back", 2.0))
        lock_views = {}
        for v in design["views"]:
            name = v["name"]
            if name == "HUD":
                continue
            for c in v["controls"]:
                self.building = c["object"]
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
                            sets = [case["sets"], uses[h].get("shows"), uses[h].get("later")]
                            add = sum(self.adds(x) for x in set(sets) if x)
                            self._action(f"use {h} on {name} (slot {case['slot']})", "use", pos | cpos, neg | cneg,
                                         add, [name])
                    for lock in r["locks"]:
                        if h == lock["unlock"]:
                            lock_views.setdefault(lock["lock"], set()).add(name)
                if c["kind"] == "pickup":
                    n = int(c["object"][4:].split("_")[0])
                    if n > 30:
                        continue
                    pos, neg = self.cond(r["pickup_needs"].get(str(n), []))
                    self._action(f"take item {n} on {name}", "take", pos | cpos, neg | cneg, self.add_item(n), [name])
        for item, needs, sets, taps in r["closeup"]:
            pos, neg = self.shown(item)
            p2, n2 = self.cond(needs)
            add = 0
            for name in sets:
                add |= self.adds(name)
            label = f"close-up of item {item}: {' '.join(sets)} (with {' '.join(needs) or 'nothing'})"
            self._action(label, "closeup", pos | p2, neg | (n2 & ~add), add, [])
            self.closeup_taps[label] = (item, taps, needs)
        for lock in design["locks"]:
            self._lock(lock, r["locks"][lock["number"] - 1], lock_views.get(lock["number"], set()))
        pos, neg = self.cond(r["shortcut"]["while"])
        opens = sum(self.facts(t) for t in r["shortcut"]["opens"])
        self._action("shortcut panel: " + " ".join(r["shortcut"]["opens"]), "lock1", pos, neg & ~opens, opens,
                     [r["opening_view"]])
        for door in r["exit_doors"]:
            for v in design["views"]:
                for c in v["controls"]:
                    if any(call.endswith("." + door["handler"]) for call in c.get("calls") or []):
                        self.building = c["object"]
                        pos, neg = self.cond(door["needs"])
                        self._action(f"exit door {door['handler']}: the ending", "end", pos, neg, self.facts("ended"),
                                     [v["name"]])

    def _hotspot(self, view, here, row, called_before, cpos, cneg, passages, climb):
        """The edges of one hotspot handler called by a control on `view`; `here` is the view on
        screen when it runs."""
        pos, neg = self.cond(row.get("works_while", []))
        pos, neg = pos | cpos, neg | cneg
        shows = row["shows"]
        if "open_when" in row:
            flag = self.fact(row["open_when"])
            self._edge(view, shows[0], pos | flag, neg)
            self._edge(view, shows[1], pos, neg | flag)
        elif "passage_when" in row:
            flag = self.fact(row["passage_when"])
            for to in passages[view]:
                if view != climb["from"] or to != climb["to"]:
                    self._edge(view, to, pos | flag, neg, pause=2.0)
            for to in shows:
                self._edge(view, to, pos, neg | flag)
        elif row["handler"] == climb["passage"]:
            if here == climb["from"] and climb["arms"] in called_before:
                self._edge(view, climb["to"], pos, neg, pause=2.0)
        elif row["handler"] in self.rules["door_handlers"]:
            for to in passages[view]:
                self._edge(view, to, pos, neg, pause=2.0)
        else:
            for to in shows:
                self._edge(view, to, pos, neg)

    def _edge(self, view, to, pos, neg, pause=0.5, tap=None):
        """An edge between views, and the tap that takes it (the control being built, or the back
        button) with the time its view change takes."""
        self.edges[view].append((to, pos, neg))
        self.edge_tap.setdefault((view, to, pos, neg), tap or (self.building, pause))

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
            self.clue_lock[f"learn the clue of lock {n}"] = own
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
        self.action_control[label] = self.building  # the control tapped, for takes, uses and doors

    # --- per state ---

    def canonical(self, s):
        """Drop facts that no longer matter: a clue once its lock is open, an object a use shows
        (the blade pushed out of the drain) once every item lying in it is taken."""
        for done, gone in self.spent:
            if s & done == done:
                s &= ~gone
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
        start = self.h.rules["opening_view"]
        seen = vbit[start]
        todo = [start]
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
        # Only the safe actions not done yet can change anything.
        safe = [(pos, neg, add, views) for _, pos, neg, add, views in h.safe if s & add != add]
        locks = [row for row in h.safe_locks if s & row[1] != row[1]]
        while True:
            reach, mono = self.reach(s)
            self.seen_views |= reach
            before = s
            for pos, neg, add, views in safe:
                if s & add != add and s & pos == pos and not s & neg and mono & views == views:
                    s |= add
            for pos, add, ways in locks:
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
        start = self.h.rules["opening_view"]
        seen, todo = vbit[start], [start]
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
        close_cache = self.close_cache
        # Each action with the kinds of step whose common facts the report gives.
        key2 = h.facts("key2_In")
        groups = []
        for add, group in h.by_add:
            rows = []
            for label, pos, neg, views in group:
                kind = f"lock{h.lock_of[label]}" if label in h.lock_of else h.kinds[label]
                watched = [kind] + (["key2_In"] if kind == "use" and add & key2 else [])
                rows.append((label, pos, neg, views, watched))
            groups.append((add, rows))
        i = 0
        while i < len(states):
            s = states[i]
            if not s & h.ended:
                reach, _ = self.reach(s)
                for add, group in groups:
                    if s & add == add:
                        continue
                    for label, pos, neg, views, watched in group:
                        if s & pos != pos or s & neg or reach & views != views:
                            continue
                        for kind in watched:
                            before[kind] &= s
                        t = close_cache.get(s | add)
                        if t is None:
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


def holds_token(token, values):
    """A condition token against assumed values: True, False, or None when it says nothing yet."""
    name, want = (token[1:], 0) if token.startswith("!") else (token, 1)
    return None if name not in values else values[name] == want


def closeup_rules(closeup, items):
    """What taps on the close-up can do, as (item, needs, sets): the picture an item opens on
    (its changed forms, by the facts they test), then every chain of taps from it. A tap needing a
    fact not known yet makes it a need of the chain; a tap's own flag counts for the taps after it."""
    forms = collections.defaultdict(list)
    for f in closeup["forms"]:
        forms[f["item"]].append(f)
    taps = collections.defaultdict(list)
    for t in closeup["taps"]:
        taps[t["picture"]].append(t)
    out, chains = set(), []

    def walk(item, picture, assumed, current, slots, seen, earlier=(), path=()):
        for tap in taps[picture]:
            assumed2, current2, slots2 = dict(assumed), dict(current), set(slots)
            ok = True
            selected = 0
            for token in tap["needs"]:
                if token.startswith("slot"):
                    slots2.add(token)
                    selected = int(token[4:])
                    continue
                got = holds_token(token, current2)
                if got is False:
                    ok = False
                    break
                if got is None:
                    name, want = (token[1:], 0) if token.startswith("!") else (token, 1)
                    assumed2[name] = current2[name] = want
            if not ok:
                continue
            sets = []
            if tap.get("sets"):
                sets.append(tap["sets"])
                current2[tap["sets"]] = 1
            if tap.get("pickup"):
                sets.append(f"item{tap['pickup']}")
                current2[f"item{tap['pickup']}"] = 1
            if sets:
                needs = sorted(slots2) + sorted(("" if v else "!") + k for k, v in assumed2.items())
                chains.append((item, tuple(needs), tuple(sets), earlier, path + (selected,)))
            if tap["shows"] not in seen:
                walk(item, tap["shows"], assumed2, current2, slots2, seen | {tap["shows"]}, earlier + tuple(sets),
                     path + (selected,))

    for item in items:
        tested = sorted({t.lstrip("!") for f in forms[item] for t in f["needs"]})
        for values in itertools.product([0, 1], repeat=len(tested)):
            assumed = dict(zip(tested, values))
            picture = next((f["picture"] for f in forms[item] if all(holds_token(t, assumed) for t in f["needs"])), item)
            walk(item, picture, assumed, dict(assumed), set(), {picture})
    # A chain that first sets a fact and goes on is the same as the chain that sets it followed by
    # a fresh look that starts with it, when there is one.
    taps_of = {}
    for item, needs, sets, earlier, path in chains:
        have = {t for t in needs if t.lstrip("!") not in earlier} | set(earlier)
        if earlier and any(i == item and set(s) >= set(sets) and set(n) <= have and not e
                           for i, n, s, e, _ in chains):
            continue
        out.add((item, needs, sets))
        taps_of.setdefault((item, needs, sets), path)
    # Two chains that differ only in one fact, held in one and not in the other, are one chain
    # that does not need that fact.
    merged = True
    while merged:
        merged = False
        for a, b in itertools.combinations(sorted(out), 2):
            if a[0] != b[0] or a[2] != b[2]:
                continue
            only_a, only_b = set(a[1]) - set(b[1]), set(b[1]) - set(a[1])
            if len(only_a) == len(only_b) == 1 and next(iter(only_a)).lstrip("!") == next(iter(only_b)).lstrip("!"):
                out -= {a, b}
                merged_chain = (a[0], tuple(t for t in a[1] if t not in only_a), a[2])
                out.add(merged_chain)
                taps_of[merged_chain] = taps_of[a]
                merged = True
                break
    # Each chain with the slot selected for each of its taps on the picture (0: any).
    return [(item, list(needs), list(sets), list(taps_of[(item, needs, sets)])) for item, needs, sets in sorted(out)]


def lock_rules(design, rules):
    """Each lock as the search reads it: its unlock handler, further conditions (a tray's cells
    become the selections that fill them) and how many answers a player could try: the paw's, a
    tray's, or those of the puzzle whose presses sit on the lock view."""
    views = {v["name"]: v for v in design["views"]}
    by_number = {lock["number"]: lock for lock in design["locks"]}
    trays = {t["cells"]: t for t in rules["trays"]}
    out = []
    for rule in rules["locks"]:
        n = rule["lock"]
        row = {"lock": n, "unlock": rule["unlock"], "open_view": rule["open_view"], "needs": list(rule["needs"])}
        answers = None
        if rules["hand"]["lock"] == n:
            answers = rules["hand"]["answers"]
        if "cells" in rule:
            cells = rule["cells"]
            answers = cells["answers"]
            codes = {c["code"]: [f"slot{c['slot']}"] + ([f"item{c['item']}"] if c["item"] else [])
                     for c in trays[cells["tray"]]["codes"]}
            anys = []
            for allowed in cells["allowed"]:
                if 0 in allowed:
                    continue
                if len(allowed) == 1:
                    row["needs"] += [t for t in codes[allowed[0]] if t not in row["needs"]]
                elif [codes[c] for c in allowed] not in anys:
                    anys.append([codes[c] for c in allowed])
            if len(anys) > 1:
                raise SystemExit(f"lock {n}: cells of two kinds of choice")
            if anys:
                row["needs_any"] = anys[0]
        lock = by_number.get(n)
        if answers is None and lock and lock["lock_view"] in views:
            called = {call.split(".", 1)[1] for c in views[lock["lock_view"]]["controls"] for call in (c.get("calls") or [])[:1]}
            for p in rules["puzzles"]:
                if called & set(p["presses"]):
                    fits = [a for a in p["answers"] if rule["signal"] is None or a["signal"] == rule["signal"]
                            or p["family"] in ("dials", "toggle")]
                    answers = fits[0]["answers"] if fits else None
                    break
        row["answers"] = answers
        out.append(row)
    return out


def load_rules(tables_path, design):
    """The game's exported navigation tables and rules, in the shapes the search reads."""
    tables = read_conditions(json.loads(pathlib.Path(tables_path).read_text()))
    rules = dict(tables["navigation"])
    exported = tables["rules"]
    rules.update({k: exported[k] for k in ("uses", "trays", "puzzles", "hand", "exit_doors", "shortcut")})
    rules["flag_objects"] = {**rules["flag_objects"], **rules.pop("frame_flag_objects", {})}
    for u in exported["uses"]:
        if u.get("shows"):
            rules["flag_objects"][u["shows"]] = [u["shows"]]
    rules["closeup"] = closeup_rules(exported["closeup"], range(1, 31))
    rules["locks"] = lock_rules(design, exported)
    rules["shortcut"] = {"while": exported["shortcut"]["shown_while"], "opens": exported["shortcut"]["opens"]}
    return rules


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--placements", default=str(ROOT / "content/house/placements.json"))
    ap.add_argument("--tables", default=str(ROOT / "content/generated/classes.json"),
                    help="the game's export (`escape classes --json`), whose navigation tables and rules it reads")
    ap.add_argument("--fault", help="a planted fault to apply (its own --expect is used)")
    ap.add_argument("--tries", type=int, default=256, help="a lock with at most this many answers can be opened by trying")
    ap.add_argument("--clue-first", action="store_true", help="every lock waits for its clue")
    ap.add_argument("--every-lock-early", action="store_true", help="every lock may open without its clue")
    ap.add_argument("--first-dead-end", action="store_true",
                    help="stop at the first state that is surely a dead end (fast; for planted faults)")
    ap.add_argument("--list-locks", action="store_true",
                    help="print each lock's answers as the game's code counts them and whether it may open by trying, then stop")
    ap.add_argument("--expect", choices=["ending", "dead-end", "no-ending"], default=None)
    args = ap.parse_args(argv)

    design = json.loads(pathlib.Path(args.placements).read_text())
    expect = args.expect or "ending"
    if args.fault:
        fault = json.loads(pathlib.Path(args.fault).read_text())
        print("fault:", fault["about"])
        design = apply_fault(design, fault)
        expect = args.expect or fault["expect"]
    rules = load_rules(args.tables, design)
    if args.list_locks:
        for lock in rules["locks"]:
            n = lock["answers"]
            early = not args.clue_first and (args.every_lock_early or (n is not None and n <= args.tries))
            print(f"lock {lock['lock']}: {n if n is not None else 'no'} answers, {'may open by trying' if early else 'opens after its clue'}")
        return 0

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
