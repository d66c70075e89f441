"""The lock views' puzzle content of the game scene: the dials' picture lists, the button passes'
pictures, the flames, lamps and pressed-in buttons the puzzles show and hide, and the
ButtonPassManager fields that name them all. A view's clue is in its drawing; its words are the
view's description in the house design, never a picture."""
import re

from art.puzzles import PARKED_PASS_SIZE

from .common import drawn_lists, game_tables, sound
from .lock_design import lock_puzzles

LIT = "#ffd84a"      # a lit candle, lamp or key
PRESSED = "#4a4238"  # a button pushed in
DIAL = ["#f4e3c1", "#d8ecf4", "#e4f4d8", "#f4d8e4"]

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


def _short(label):
    return re.sub(r"^the\s+", "", label.split(" (")[0]).upper()


def _drawn_or(pictures, list_name, count, stand_ins):
    """The drawn list of that name where the drawing kit has it with `count` pictures, else
    `stand_ins()`."""
    if len(drawn_lists().get(list_name, [])) != count:
        return stand_ins()
    return pictures.drawn(list_name)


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
        set_name = puzzle.kind.split()[-1]
        faces = puzzle.dial_faces()
        size = tuple(next(iter(puzzle.controls.values()))["rect"][2:])

        def stand_ins():
            return [pictures.placeholder(f"dial.{set_name}.{i}", face.upper(), DIAL[i % len(DIAL)], size)
                    for i, face in enumerate(faces)]
        values[f"{set_name}_Go"] = [c["object"] for _, c in sorted(puzzle.controls.items())]
        for k, control in sorted(puzzle.controls.items()):
            shared = f"{set_name}_Sp"
            own = f"{set_name}_{k}_Sp"
            face_pictures = _drawn_or(pictures, shared if shared in fields else own, len(faces), stand_ins)
            values[shared if shared in fields else own] = face_pictures
            obj = placed.get(control["object"])
            if obj is not None:
                obj["picture"] = face_pictures[0]

    # Button passes: one image, picture 0 at rest, picture k with button k held down.
    for puzzle in lock_puzzles(design):
        m = re.match(r"button pass (\d)", puzzle.kind)
        if not m:
            continue
        names = [n.upper() for n in puzzle.button_names()]
        image = next(c for c in puzzle.view["controls"] if c["object"] == f"Button{m.group(1)}_Go")
        rest = "  ".join(names)
        down = ["  ".join(f"[{n}]" if i == k else n.lower() for i, n in enumerate(names)) for k in range(len(names))]
        values[f"Button{m.group(1)}_Sp"] = pictures.drawn(f"Button{m.group(1)}_Sp") or [
            pictures.placeholder(f"pass{m.group(1)}.{i}", text, LIT if i else "#c8b890", tuple(image["rect"][2:]))
            for i, text in enumerate([rest] + down)]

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
                pressed = base.startswith("Osikomi")
                drawn = pictures.drawn(base) or []
                obj["picture"] = drawn[index] if index < len(drawn) else pictures.placeholder(
                    f"lock.{base}.{index}", "IN" if pressed else "LIT", PRESSED if pressed else LIT, (w, h))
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
        values[f"Button{n}_Sp"] = _drawn_or(pictures, f"Button{n}_Sp", count, lambda: [
            pictures.placeholder(f"pass{n}.{i}", "REST" if i == 0 else f"[{i}]", LIT if i else "#c8b890",
                                 PARKED_PASS_SIZE) for i in range(count)])
        values[name] = name
        objects.append({"name": name, "active": False, "pos": [2000, -312 - 120 * len(objects)],
                        "size": list(PARKED_PASS_SIZE), "touch": False, "picture": values[f"Button{n}_Sp"][0]})
    return objects
