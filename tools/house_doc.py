#!/usr/bin/env python3
"""The parts of content/HOUSE.md that are facts of the house design, written from it, so that the
document explains them and never keeps a second copy: the views with their controls, the items,
the locks and the hint pages (content/house/placements.json), each dial set's faces in turning
order and each press puzzle's buttons in entry order (each lock's "clue_data", which the drawing
kit draws), and the button passes' answers (the game's export, content/generated/classes.json). Each part stands between
two marks in HOUSE.md that name it; the prose around them is free.

It also reads the design's own words against its clue data: a lock's answer must name what its
clue teaches, in that order (with the buttons or dial pictures it gives by number matching); a hint
page about the lock, the clue's prose and its clue views' words, where they spell the answer out,
must spell it in that order; and words that name every face of a dial set must name them in the
order the dials turn. So a clue's data changed without its words (or the other way round)
stops here, naming the lock.

    python3 tools/house_doc.py            write the parts into HOUSE.md
    python3 tools/house_doc.py --check    fail, naming it, when a part is stale or words disagree
    python3 tools/house_doc.py --faults   plant changes in a copy of the data; each must be caught

Content tooling (tools)."""
import argparse
import copy
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tools"))
from art import clues  # noqa: E402
from scenes import common  # noqa: E402

HOUSE = ROOT / "content" / "HOUSE.md"
BEGIN = "<!-- written by tools/house_doc.py from the house design: {} -->"
END = "<!-- end of {} -->"


def _views(names):
    return ", ".join(n if n.startswith("item ") else f"`{n}`" for n in names)


def _cell(text):
    return str(text).replace("|", "\\|")


def lock_table(design):
    rows = ["| lock | lock view | puzzle | answer | clue, and where it is found | also needs | open view holds |",
            "|---|---|---|---|---|---|---|"]
    for lock in design["locks"]:
        where = f"clue in {_views([lock['clue_view']] + lock.get('clue_also', []))}"
        if lock.get("pointer_views"):
            where += f"; pointers in {_views(lock['pointer_views'])}"
        rows.append("| " + " | ".join(_cell(c) for c in [
            lock["number"], f"`{lock['lock_view']}`", lock["puzzle"], lock["answer"], f"{lock['clue']} ({where})",
            lock.get("also_needs", "-"), f"`{lock['open_view']}`: {lock['open_view_holds']}"]) + " |")
    return "\n".join(rows)


def _control(c):
    """One control of a view as the table lists it: its kind, object and label, then its calls."""
    kind = {"pickup": "pick-up"}.get(c["kind"], c["kind"])
    if kind == "puzzle" and not c.get("calls"):
        kind = "display"
    label = c["label"] + (f"; shown while {c['shown_while']}" if c.get("shown_while") else "")
    said = f"{kind} `{c['object']}` ({label})"
    if c.get("inside"):
        said += f", inside `{c['inside']}`"
    calls = [call.split(".", 1)[1] for call in c.get("calls", [])]
    if calls and kind != "pick-up":
        said += ": " + ", ".join(f"`{call}`" for call in calls)
    return said


def view_tables(design):
    """Each area's views, one line each: what its picture shows as first seen, and its controls."""
    areas = {}
    for view in design["views"]:
        if view["area"] != "screen":  # the screen around the picture has a section of its own
            areas.setdefault(view["area"], []).append(view)
    out = []
    for area, views in areas.items():
        out += [f"### {area[0].upper()}{area[1:]} ({len(views)} views)", "",
                "| view | picture | hotspots, pick-ups, flags and puzzle controls |", "|---|---|---|"]
        for view in views:
            controls = "; ".join(_control(c) for c in view["controls"]) or "none (a picture to look at)"
            out.append(f"| `{view['name']}` | {_cell(view['shows'])} | {_cell(controls)} |")
        out.append("")
    return "\n".join(out).rstrip("\n")


def item_table(design):
    rows = ["| # | name | what it is | lies on (pick-up object) | used | slot chain |", "|---|---|---|---|---|---|"]
    for item in design["items"]:
        if item.get("lies_on"):
            inside = f", inside `{item['pickup_inside']}`" if item.get("pickup_inside") else ""
            lies = f"`{item['lies_on']}` (`{item['pickup']}`{inside})"
        else:
            lies = f"no view: {item['obtained']}"
        if item.get("second_pickup"):
            where = f"on `{item['second_lies_on']}`" if item.get("second_lies_on") else "parked outside every view"
            lies += f"; second pick-up `{item['second_pickup']}` {where}"
        chain = " → ".join(map(str, item["slot_chain"]))
        rows.append("| " + " | ".join(_cell(c) for c in [item["number"], item["name"], item["what"], lies, item["used"],
                                                         f"slot {item['slot']}: {chain}"]) + " |")
    return "\n".join(rows)


def hint_list(design):
    return "\n".join(f"{n}. **{page['title']}** (sketch: {page['sketch']}). *Nudge:* {page['nudge']} "
                     f"*Answer, set apart below:* {page['answer']}"
                     for n, page in enumerate(design["hint_pages"], start=1))


def _faces(faces):
    faces = [str(f) for f in faces]
    return "the digits 0 to 9" if faces == [str(d) for d in range(10)] else ", ".join(faces)


def dial_table(design, tables):
    fields = {f["name"] for f in tables["classes"]["ButtonPassManager"]["fields"]}
    rows = ["| set | lists | pictures |", "|---|---|---|"]
    for lock in design["locks"]:
        c = lock.get("clue_data", {})
        if c.get("kind") != "dials":
            continue
        name = c["dials"]
        if f"{name}_Sp" in fields:
            lists = f"`{name}_Sp`, shared"
        else:
            own = sorted((f for f in fields if re.fullmatch(rf"{name}_\d+_Sp", f)), key=lambda f: int(f.split("_")[1]))
            lists = ", ".join(f"`{f}`" for f in own) if len(own) <= 2 else f"`{own[0]}` .. `{own[-1]}`"
            if not own:
                raise SystemExit(f"lock {lock['number']}: the game has no picture lists for dial set {name}")
        each = "" if lists.endswith("shared") else "each: "
        rows.append(f"| `{name}` (lock {lock['number']}) | {lists} | {each}{_faces(c['faces'])} |")
    return "\n".join(rows)


def _buttons(c):
    """A press puzzle's buttons in entry order, from its clue data; None for a dial set or a tray."""
    kind = c["kind"]
    if kind in ("order", "cushions", "television", "shade"):
        return c["buttons"]
    if kind == "glow":
        return c["lamps"]
    if kind == "candles":
        return c["panel"]
    if kind == "lamp":
        return [f"{r['colour']} {r['shape']}" for r in c["ring"]]
    return None


def button_table(design):
    rows = ["| lock | puzzle | buttons, button 1 first |", "|---|---|---|"]
    for lock in design["locks"]:
        buttons = _buttons(lock.get("clue_data", {"kind": ""}))
        if buttons:
            rows.append(f"| {lock['number']} | {_cell(lock['puzzle'].split(':')[0])} | "
                        f"{', '.join(map(str, buttons))} |")
    return "\n".join(rows)


def pass_table(design, tables):
    passes = [p for p in tables["rules"]["puzzles"] if p["family"] == "pass"]
    served = {lock["button_pass"]: lock for lock in design["locks"] if "button_pass" in lock}
    rows = ["| pass | buttons | answer | lock |", "|---|---|---|---|"]
    for p in passes:
        k = int(re.search(r"(\d+)_1$", p["presses"][0]).group(1))  # "ButtonPass3_1": pass 3
        answer = ", ".join(str(press + 1) for press in p["answers"][-1]["presses"]) if p["answers"] else "-"
        lock = served.get(k)
        buttons = f"{len(p['presses'])}"
        if lock:
            buttons += f" ({', '.join(map(str, _buttons(lock['clue_data'])))})"
        where = f"{lock['number']}, `{lock['lock_view']}`" if lock else "none: not placed"
        rows.append(f"| {k} | {buttons} | {answer} | {where} |")
    return "\n".join(rows)


def parts(design, tables):
    return {"views": view_tables(design), "items": item_table(design), "hint pages": hint_list(design),
            "locks": lock_table(design), "dial faces": dial_table(design, tables),
            "buttons": button_table(design), "button passes": pass_table(design, tables)}


def written(doc, blocks):
    """HOUSE.md with each part written anew between its marks; a mark missing stops, naming it."""
    for name, text in blocks.items():
        begin, end = BEGIN.format(name), END.format(name)
        if doc.count(begin) != 1 or doc.count(end) != 1 or doc.index(begin) > doc.index(end):
            raise SystemExit(f"{HOUSE.name} needs the marks {begin} ... {end} once each, in that order")
        head, rest = doc.split(begin)
        _, tail = rest.split(end)
        doc = f"{head}{begin}\n{text}\n{end}{tail}"
    return doc


NUMBERS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]


def _in_order(text, words):
    """Whether `text` names `words` one after another, each as a whole word (a number in figures
    or in words)."""
    at = 0
    for word in words:
        said = [str(word)] + ([NUMBERS[word]] if isinstance(word, int) and 0 <= word < 10 else [])
        found = [m for m in (re.compile(rf"\b{re.escape(s)}\b").search(text.lower(), at) for s in said) if m]
        if not found:
            return False
        at = min(m.end() for m in found)
    return True


def _runs(text, words):
    """The lists of the words `words` are made of that `text` writes one after another ("sol, mi,
    mi", "1, 2, 4 and 6", "a sun, a moon"), as long as `words` or longer: where the text spells that
    answer out."""
    said = {str(w): w for w in words} | {NUMBERS[w]: w for w in words if isinstance(w, int) and 0 <= w < 10}
    word = "|".join(sorted(map(re.escape, said), key=len, reverse=True))
    runs = re.finditer(rf"\b(?:{word})\b(?:(?:,\s*|\s+)(?:and\s+|then\s+)?(?:the\s+|a\s+|an\s+)?\b(?:{word})\b)*", text.lower())
    found = [[said[w] for w in re.findall(rf"\b(?:{word})\b", run.group(0))] for run in runs]
    return [run for run in found if len(run) >= len(words)]


def word_faults(design, tables):
    """Where the design's words disagree with its clue data, one line each."""
    faults = []
    views = {v["name"]: v for v in design["views"]}
    shows = tables["rules"]["shows"]
    for lock in design["locks"]:
        n, c = lock["number"], lock.get("clue_data")
        if c is None:
            continue
        taught = clues.taught(n, shows)
        if not _in_order(lock["answer"], taught):
            faults.append(f"lock {n}: its answer \"{lock['answer']}\" does not name what its clue teaches, "
                          f"{', '.join(map(str, taught))}")
        # The buttons by what the clue names them (the lamp's by colour alone).
        buttons = [r["colour"] for r in c["ring"]] if c["kind"] == "lamp" else _buttons(c)
        m = re.search(r"\(buttons ([\d, ]+)\)", lock["answer"])
        if m and buttons:
            at = [buttons.index(s) + 1 if s in buttons else None for s in taught]
            if [int(b) for b in m.group(1).split(", ")] != at:
                faults.append(f"lock {n}: its answer gives buttons {m.group(1)}; the buttons "
                              f"{', '.join(map(str, buttons))} put {', '.join(map(str, taught))} at {at}")
        # Words that spell the answer out spell it in the clue's order: a hint page about the lock,
        # the clue's own words, and what its clue views are read as.
        spelt = [(f"hint page {k}'s answer", page["answer"]) for k, page in enumerate(design["hint_pages"], start=1)
                 if f"lock {n}" in page.get("steps", [])]
        spelt.append(("its clue", lock["clue"]))
        for name in [lock["clue_view"]] + lock.get("clue_also", []):
            view = views.get(name, {})
            spelt += [(f"view {name}", text) for text in
                      [view.get("shows", "")] + [v["shows"] for v in view.get("shows_when", [])]]
        for what, text in spelt:
            if any(run != taught for run in _runs(text, taught)):
                faults.append(f"lock {n}: {what} names what the clue teaches out of its order "
                              f"({', '.join(map(str, taught))})")
        if c["kind"] != "dials":
            continue
        faces = [str(f) for f in c["faces"]]
        m = re.search(r"\(pictures ([\d, ]+)\)", lock["answer"])
        if m and [int(p) for p in m.group(1).split(", ")] != [faces.index(str(s)) for s in taught]:
            faults.append(f"lock {n}: its answer gives pictures {m.group(1)}, the faces {', '.join(faces)} "
                          f"put {', '.join(map(str, taught))} at {[faces.index(str(s)) for s in taught]}")
        view = views.get(lock["lock_view"], {})
        texts = [lock["puzzle"], view.get("shows", "")] + [v["shows"] for v in view.get("shows_when", [])]
        for text in texts:
            if faces[0].isdigit() or not all(re.search(rf"\b{re.escape(f)}\b", text.lower()) for f in faces):
                continue
            if not _in_order(text, faces):
                faults.append(f"lock {n}: \"{text}\" names the dial faces out of their turning order "
                              f"({', '.join(faces)})")
    return faults


# Changes planted in a copy of the data: (what, lock, change to the design); each must be caught,
# naming the lock.
def _clue(n):
    return lambda design: next(lock for lock in design["locks"] if lock["number"] == n)["clue_data"]


def _page(title):
    return lambda design: next(page for page in design["hint_pages"] if page["title"] == title)


PLANTS = [
    ("dial faces reordered", 3, lambda d: _clue(3)(d)["faces"].reverse()),
    ("stone arrows reordered", 13, lambda d: _clue(13)(d)["faces"].reverse()),
    ("the scorecard's order changed", 19, lambda d: _clue(19)(d)["potted"].reverse()),
    ("the towel's pictures reordered", 9, lambda d: _clue(9)(d)["shows"].reverse()),
    ("the panel's buttons reordered", 17, lambda d: _clue(17)(d)["buttons"].reverse()),
    ("an answer retyped", 18, lambda d: next(lock for lock in d["locks"] if lock["number"] == 18).update(
        answer="do, mi, sol, sol, mi, do")),
    ("the wine rack's labels reordered", 3, lambda d: next(v for v in d["views"] if v["name"] == "WINE").update(
        shows=next(v for v in d["views"] if v["name"] == "WINE")["shows"].replace("apple, lemon", "lemon, apple"))),
    ("a hint page's answer retyped", 13, lambda d: _page("The lion relief")(d).update(
        answer=_page("The lion relief")(d)["answer"].replace("to down, then left", "to left, then down"))),
]


def planted(design, tables, doc):
    failures = []
    for what, number, change in PLANTS:
        changed = copy.deepcopy(design)
        change(changed)
        saved = clues.LOCKS
        clues.LOCKS = {lock["number"]: lock["clue_data"] for lock in changed["locks"] if "clue_data" in lock}
        try:
            faults = word_faults(changed, tables)
            stale = written(doc, parts(changed, tables)) != doc
        finally:
            clues.LOCKS = saved
        named = [f for f in faults if f.startswith(f"lock {number}:")]
        print(f"{what}: {named[0] if named else 'not caught'}{'; HOUSE.md stale' if stale else ''}")
        if not named:
            failures.append(f"{what} (lock {number}) was not caught")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--faults", action="store_true")
    args = parser.parse_args()
    design = json.loads(common.DESIGN.read_text())
    tables = common.game_tables()
    doc = HOUSE.read_text()
    if args.faults:
        failures = planted(design, tables, doc)
        for f in failures:
            print("FAIL:", f)
        return 1 if failures else 0
    faults = word_faults(design, tables)
    for f in faults:
        print(f"{common.DESIGN.name}: {f}")
    new = written(doc, parts(design, tables))
    if args.check:
        if new != doc:
            print(f"{HOUSE.relative_to(ROOT)} is not what tools/house_doc.py writes from the house design: "
                  "run python3 tools/house_doc.py")
            return 1
        return 1 if faults else 0
    HOUSE.write_text(new)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
