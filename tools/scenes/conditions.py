"""The game's conditions as its export writes them, in the one condition form:
{"all": [C, ...]}, {"any": [C, ...]}, {"field": "OBJECT.FIELD" or "OBJECT.LIST[i]", "is": v},
{"slot": k, "shows": n}. The tools read them here, named fact by fact as the searches that keep
the game's flags as bits name them ("t7open", "!key2_In", "item25", "slot5"); a condition they
cannot read so stops the tool, naming it."""
import re

_LIST_ENTRY = re.compile(r"^(.+)\[(\d+)\]$")


def parts(cond):
    """The parts of an all or any condition, with its kind: ("all", [...]), ("any", [...]), or
    (None, [cond]) for a single test."""
    for kind in ("all", "any"):
        if kind in cond:
            return kind, cond[kind]
    return None, [cond]


def fact_name(path):
    """A flag's field as the tools name the fact: "MoveManager.t7open" -> "t7open",
    "ItemManager.haveItem25" -> "item25", "ItemManager.tama8_In" -> "tama8_In"."""
    manager, _, field = path.partition(".")
    if manager not in ("MoveManager", "ItemManager") or not field:
        raise SystemExit(f"a condition on {path}, which is no flag of the game's managers")
    if field.startswith("haveItem"):
        return "item" + field[len("haveItem"):]
    return field


def fact(cond):
    """One test as a fact token: "t7open" (is 1), "!t7open" (is 0), "slot5" (slot 5 selected)."""
    if set(cond) != {"field", "is"}:
        raise SystemExit(f"condition {cond}: not a field at a value")
    path, value = cond["field"], cond["is"]
    if path == "ItemManager.item_Flame_Set":
        return f"slot{value}"
    if value not in (0, 1):
        raise SystemExit(f"condition {cond}: a flag is 0 or 1")
    return ("" if value == 1 else "!") + fact_name(path)


def tokens(cond):
    """A condition that is all of flags at 0 or 1 (or a slot selected) as its fact tokens; anything
    else stops the tool, naming it."""
    kind, each = parts(cond)
    if kind == "any" or any(parts(c)[0] for c in each):
        raise SystemExit(f"condition {cond}: not all of single facts")
    return [fact(c) for c in each]


def cells_and_facts(cond, lists):
    """A lock's condition split into its tray part and its facts: (list field, [codes each cell may
    hold], [fact tokens]) where it reads one of the list fields `lists` ({"ItemManager.Set_In":
    (cells, codes)}), else (None, None, tokens). A cell it does not read may hold anything."""
    kind, each = parts(cond)
    if kind == "any":
        raise SystemExit(f"condition {cond}: a lock needs all of its parts")
    tray, allowed, facts = None, None, []
    for c in each:
        tests = parts(c)[1] if parts(c)[0] == "any" else [c]
        entries = [_LIST_ENTRY.match(t.get("field", "")) for t in tests]
        if not all(entries):
            facts += tokens(c)
            continue
        fields = {m[1] for m in entries}
        cells = {int(m[2]) for m in entries}
        if len(fields) != 1 or len(cells) != 1 or fields - set(lists) or (tray and tray not in fields):
            raise SystemExit(f"condition {cond}: a part that is not one cell of one tray")
        tray = fields.pop()
        if allowed is None:
            count, codes = lists[tray]
            allowed = [None] * count
        cell = cells.pop()
        allowed[cell] = sorted(t["is"] for t in tests)
    if tray:
        codes = lists[tray][1]
        allowed = [a if a is not None else [0] + codes for a in allowed]
    return tray, allowed, facts


def _named(cond):
    """A written condition that must be one fact, as its token."""
    names = tokens(cond)
    if len(names) != 1:
        raise SystemExit(f"condition {cond}: one fact expected")
    return names[0]


def _answers(allowed, codes):
    """How many fillings of a full tray a player tries, at worst, before one fits."""
    full = fits = 1
    for cell in allowed:
        full *= len(codes)
        fits *= len([c for c in cell if c])
    return -(-full // fits) if fits else 0


def read_conditions(tables):
    """The export (`escape classes --json`) with each condition read fact by fact, for the tools
    that keep the game's flags as bits: a condition becomes its list of fact tokens (one token
    where the rule tests one fact), a flag a row writes its token, and a lock that reads a tray its
    facts and "cells": the tray, the codes each cell may hold, and the answers a player may try."""
    nav = dict(tables["navigation"])
    nav["hotspots"] = []
    for row in tables["navigation"]["hotspots"]:
        row = dict(row)
        for key in ("open_when", "passage_when"):
            if key in row:
                row[key] = _named(row[key])
        if "works_while" in row:
            row["works_while"] = tokens(row["works_while"])
        nav["hotspots"].append(row)
    nav["back_while"] = {child: {parent: tokens(c) for parent, c in parents.items()}
                         for child, parents in nav["back_while"].items()}
    for key in ("pickup_needs", "flag_objects", "frame_flag_objects"):
        nav[key] = {name: tokens(c) for name, c in nav[key].items()}
    nav["slot_changed"] = {k: {**f, "when": _named(f["when"])} for k, f in nav["slot_changed"].items()}
    written = tables["rules"]
    rules = dict(written)
    name = lambda path: fact_name(path) if path else path  # noqa: E731
    rules["uses"] = [{**u, "cases": [{**c, "needs": tokens(c["needs"]), "guard": _named(c["guard"]), "sets": name(c["sets"])}
                                     for c in u["cases"]],
                      **({"later": name(u["later"])} if "later" in u else {})} for u in written["uses"]]
    rules["closeup"] = {
        "forms": [{**f, "needs": tokens(f["needs"])} for f in written["closeup"]["forms"]],
        "taps": [{**t, "needs": tokens(t["needs"]), **({"sets": name(t["sets"])} if "sets" in t else {})}
                 for t in written["closeup"]["taps"]]}
    rules["trays"] = [{**t, "acts_while": tokens(t["acts_while"])} for t in written["trays"]]
    trays = {t["list"]: t for t in rules["trays"]}
    lists = {field: (t["count"], sorted({c["code"] for c in t["codes"]})) for field, t in trays.items()}
    rules["locks"] = []
    for lock in written["locks"]:
        tray, allowed, facts = cells_and_facts(lock["needs"], lists)
        row = {**lock, "needs": facts, "shut": tokens(lock["shut"])}
        if tray:
            row["cells"] = {"tray": trays[tray]["cells"], "allowed": allowed,
                            "answers": _answers(allowed, lists[tray][1])}
        rules["locks"].append(row)
    rules["exit_doors"] = [{**d, "needs": tokens(d["needs"])} for d in written["exit_doors"]]
    rules["shortcut"] = {**written["shortcut"], "shown_while": tokens(written["shortcut"]["shown_while"]),
                         "opens": tokens(written["shortcut"]["opens"])}
    return {**tables, "navigation": nav, "rules": rules}
