"""Writes every picture of the game under content/pictures/ from the house design
(content/house/placements.json), the view grid and the drawing kit. Content tooling (tools/art).

    pictures = build(design, grid)   {relative path: SVG text}, checked for drawn controls

tools/build_scenes.py writes them (or, with --check, compares them) together with the scenes.
"""
import json
import re

from . import hud, kit as K
from .closeups import closeup_lists
from .puzzles import puzzle_pictures
from .house import FLAGS, V
from .svg import Doc, design_box

# Every picture list and object list of the game that the pictures fill, by its name in the game:
# {"about_Item": [path of picture 0, ...], "Change2_Sp": [...], "Candle_Go": [...], ...}.
LISTS = "pictures/lists.json"
VIEW_SIZE = (700, 600)
ITEM_SIZE = (100, 100)


class DrawError(Exception):
    pass


def object_file(name):
    """The picture file of a design object: its name with list brackets made file-safe."""
    return "pictures/objects/" + re.sub(r"\[(\d+)\]", r"_\1", name) + ".svg"


def view_file(name):
    return f"pictures/views/{name}.svg"


def item_file(number):
    return f"pictures/items/item{number}.svg"


def item_number(pickup):
    return int(re.match(r"Item(\d+)_Ari", pickup).group(1))


def presses(control):
    """Whether the player presses this control (so its thing must be drawn under it)."""
    return bool(control.get("calls")) and control["kind"] in ("hotspot", "puzzle", "nav") \
        and not control["label"].startswith("hidden:")


def draw_view(view, by_name):
    """One view's picture; fails when a control the player presses has nothing drawn for it."""
    doc = Doc(*VIEW_SIZE)
    asked = set()

    def c(name, drawn=True, view=None):
        source = by_name[view] if view else by_name[view_name]
        for control in source["controls"]:
            if control["object"] == name:
                if drawn:
                    asked.add((source["name"], name))
                return design_box(control["rect"], VIEW_SIZE)
        raise DrawError(f"view {source['name']}: the drawing asks for {name}, which the design does not place there")

    view_name = view["name"]
    draw = V.get(view_name)
    if draw is None:
        raise DrawError(f"view {view_name}: no drawing (add one to tools/art/house.py)")
    draw(doc, c)
    return doc, asked


def pickup_picture(control):
    _, _, w, h = control["rect"]
    doc = Doc(w, h)
    K.glow(doc, w / 2, h / 2, max(w, h) * 0.55, 0.9)
    box = doc.box.inset(min(w, h) * 0.08)
    K.item(doc, item_number(control["object"]), box)
    K.sparkle(doc, w - min(w, h) * 0.16, min(w, h) * 0.16, min(w, h) * 0.12)
    return doc.render()


def flag_picture(control):
    _, _, w, h = control["rect"]
    draw = FLAGS.get(control["object"])
    if draw is None:
        raise DrawError(f"flag {control['object']}: no drawing (add one to FLAGS in tools/art/house.py)")
    doc = Doc(w, h)
    draw(doc, doc.box)
    return doc.render()


def item_picture(number):
    doc = Doc(*ITEM_SIZE)
    K.item(doc, number, doc.box.inset(8), slot=True)
    return doc.render()


def build(design, grid_names):
    """Every picture, by path under content/. `grid_names` are the views with a cell."""
    out = {}
    by_name = {v["name"]: v for v in design["views"]}
    drawn_views = [n for n in grid_names] + ["1_2"]
    missing = [n for n in grid_names if n not in by_name]
    if missing:
        raise DrawError("views of the grid missing from the design: " + ", ".join(missing))
    asked = set()
    for name in drawn_views:
        doc, got = draw_view(by_name[name], by_name)
        asked |= got
        out[view_file(name)] = doc.render()
    # 1_3 shows 1_2's picture; its controls are drawn there.
    _, got = draw_view(by_name["1_2"], by_name)
    for view in design["views"]:
        if view["name"] == "HUD":
            continue
        for control in view["controls"]:
            key = (view["name"], control["object"])
            if control["kind"] == "pickup":
                out[object_file(control["object"])] = pickup_picture(control)
            elif control["kind"] == "flag":
                out[object_file(control["object"])] = flag_picture(control)
            elif presses(control) and key not in asked:
                raise DrawError(f"view {view['name']}: {control['object']} ({control['label']}) is pressed "
                                "but nothing is drawn under it")
    for item in design["items"]:
        out[item_file(item["number"])] = item_picture(item["number"])
    out.update(hud.pictures(design, lambda name: draw_view(by_name[name], by_name)[0]))
    lists = {}
    for files, named in (puzzle_pictures(design), closeup_lists(design), hud.lists(design)):
        out.update(files)
        lists.update(named)
    out[LISTS] = json.dumps(lists, indent=1, sort_keys=True) + "\n"
    return out
