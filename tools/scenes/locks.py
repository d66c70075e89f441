"""The lock views' puzzle content of the game scene: the dials' picture lists, the button passes'
pictures, the flames, lamps and pressed-in buttons the puzzles show and hide, and the
ButtonPassManager fields that name them all. A view's clue is in its drawing; its words are the
view's description in the house design, never a picture."""
import re

from art.puzzles import PARKED_PASS_SIZE

from .common import game_tables, sound
from .lock_design import lock_puzzles

# Each sound role of the puzzles and the recording that plays it.
SOUNDS = {"Ki_Oto": "wood", "push1": "click", "push2": "push", "Sekizou_Oto": "creak", "fire": "open"}


def _fields():
    return {f["name"]: f["kind"] for f in game_tables()["classes"]["ButtonPassManager"]["fields"]}


def _objects(cells):
    """Every object under the view cells, by name."""
    found = {}

    def walk(obj):
        found[obj["name"]] = obj
        for child in obj.get("children", []):
            walk(child)

    for cell in cells:
        walk(cell)
    return found


def _base(name):
    """'Candle_Go[3]' -> ('Candle_Go', 3); 'Button3_Go' -> ('Button3_Go', None)"""
    m = re.match(r"(.*)\[(\d+)\]$", name)
    return (m.group(1), int(m.group(2))) if m else (name, None)


def lock_content(cells, pictures, design):
    """Adds the puzzles' objects and pictures to the view cells; returns ButtonPassManager's fields."""
    fields = _fields()
    placed = _objects(cells)
    by_view = {cell["name"]: cell for cell in cells}
    values = {role: sound(clip) for role, clip in SOUNDS.items() if role in fields}
    lists = {}

    # Dials: every dial of a set starts on picture 0 of its list; the pictures of one cycle differ.
    for puzzle in lock_puzzles(design):
        if not puzzle.is_dial_set:
            continue
        set_name = puzzle.set_name
        values[f"{set_name}_Go"] = [c["object"] for _, c in sorted(puzzle.controls.items())]
        for k, control in sorted(puzzle.controls.items()):
            shared = f"{set_name}_Sp"
            own = f"{set_name}_{k}_Sp"
            face_pictures = pictures.required(shared if shared in fields else own, puzzle.cycle(),
                                              f"the dial faces of lock {puzzle.number}")
            values[shared if shared in fields else own] = face_pictures
            obj = placed.get(control["object"])
            if obj is not None:
                obj["picture"] = face_pictures[0]

    # Button passes: one image, picture 0 at rest, picture k with button k held down.
    for puzzle in lock_puzzles(design):
        if not puzzle.is_pass:
            continue
        number = str(puzzle.index + 1)
        values[f"Button{number}_Sp"] = pictures.required(f"Button{number}_Sp", len(puzzle.puzzle["presses"]) + 1,
                                                         f"the button pass of lock {puzzle.number}")

    # What the puzzles show and hide, where the design puts it; drawn over the controls, which
    # still take the touch beneath them.
    for view in design["views"]:
        cell = by_view.get(view["name"])
        if cell is None:
            continue
        for control in view["controls"]:
            base, index = _base(control["object"])
            kind = fields.get(base)
            if kind not in ("object list", "object") or control.get("calls"):
                continue
            cx, cy, w, h = control["rect"]
            obj = {"name": control["object"], "pos": [cx, cy], "size": [w, h], "touch": False}
            if kind == "object":
                obj["picture"] = values[base.replace("_Go", "_Sp")][0]
                values[base] = control["object"]
            else:
                drawn = pictures.required(base, what=f"on {view['name']}")
                if index >= len(drawn):
                    raise SystemExit(f"{control['object']} on {view['name']}: the drawing kit draws only "
                                     f"{len(drawn)} pictures of {base}")
                obj["picture"] = drawn[index]
                obj["active"] = False
                lists.setdefault(base, {})[index] = control["object"]
            cell.setdefault("children", []).append(obj)
    for base, entries in lists.items():
        values[base] = [entries[i] for i in sorted(entries)]
    return values


def unplaced_passes(values, pictures):
    """The button passes the house places on no lock view still get their image and pictures, so
    that their press handlers work as the game has them: each image hidden, parked off the canvas,
    and its list the rest picture and one per button, as many as the game reads. Adds their fields
    to `values`; returns the objects, for the scene's top level."""
    objects = []
    entries = {f["name"]: f.get("entries", 0)
               for f in game_tables()["classes"]["ButtonPassManager"]["fields"]}
    for name in sorted(entries):
        m = re.match(r"Button(\d+)_Go$", name)
        if not m or name in values:
            continue
        n = m.group(1)
        count = entries.get(f"Button{n}_Sp", 0)
        values[f"Button{n}_Sp"] = pictures.required(f"Button{n}_Sp", count, "a button pass placed on no view")
        values[name] = name
        objects.append({"name": name, "active": False, "pos": [2000, -312 - 120 * len(objects)],
                        "size": list(PARKED_PASS_SIZE), "touch": False, "picture": values[f"Button{n}_Sp"][0]})
    return objects
