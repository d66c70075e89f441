"""The walkable house in the game scene: the item strip (slot pictures, spent marks, selection
frame), the peek under the shelf, and the managers' fields bound to the design's pick-up and
flag objects by the names the game's class tables give them."""
from art.hud import NAME_TAG
from .common import game_tables, sound

# Puzzle-kind objects of the design that the navigation draws: shown by a handler for a moment.
PEEKS = ["Sitatana_Go"]


def strip_objects(hud, strip, picture_file, drawn=None):
    """The strip panel (`strip`: the design's place and scale for it) with the slots, marks and frame
    at their places in it, and the picture lists the manager reads.
    `drawn` gives the drawn pictures by list or object name (item1..item10, Item_Kesi, Item_Flame:
    paths under content/); one it lacks stops the scene build, naming it."""
    drawn = drawn or {}
    for name in [f"item{k}" for k in range(1, 11)] + ["Item_Kesi", "Item_Flame"]:
        if not drawn.get(name):
            raise SystemExit(f"no picture drawn for {name} (the item strip): the drawing kit (tools/art) must draw it")
    objects, lists = [], {}
    for k in range(1, 11):
        cx, cy, w, h = hud[f"Item{k}_Icon"]["rect"]
        lists[f"item{k}"] = [picture_file(f"slot{k}.{i}", path) for i, path in enumerate(drawn[f"item{k}"])]
        objects.append({"name": f"Item{k}_Icon", "pos": [cx, cy], "size": [w, h], "picture": lists[f"item{k}"][0],
                        "button": [f"ItemManager.PushItem{k}sentaku"]})
    for k in range(1, 11):
        cx, cy, w, h = hud[f"Item{k}_Icon"]["rect"]
        objects.append({"name": f"Item_Kesi{k}", "pos": [cx, cy], "size": [w, h], "touch": False, "active": False,
                        "picture": picture_file("strip.spent", drawn["Item_Kesi"][0])})
    cx, cy, w, h = hud["Item_Flame"]["rect"]
    objects.append({"name": "Item_Flame", "pos": [cx, cy], "size": [w, h], "touch": False,
                    "picture": picture_file("strip.frame", drawn["Item_Flame"][0])})
    # Over them all, the name of an item that has just come into the strip, for a moment.
    if "Name_Sp" in drawn:
        names = [picture_file(path.removeprefix("pictures/").removesuffix(".svg"), path) for path in drawn["Name_Sp"]]
        tag = {"name": "ItemNameTag_Go", "size": list(NAME_TAG), "touch": False, "active": False, "picture": names[1]}
        objects.append({"name": "ItemNameTag", "children": [tag], "components": [
            {"type": "ItemNameTag", "fields": {"Tag_Go": "ItemNameTag_Go", "Name_Sp": names}}]})
    # One panel holds them, drawn at the design's scale, so the slots are large on a phone while
    # the frame keeps the local positions the game moves it to (parked off the canvas's edge).
    panel = {"name": "Strip", "pos": list(strip["pos"]), "scale": strip["scale"], "children": objects}
    fields = dict(lists)
    fields.update({f"Item{k}_Icon": f"Item{k}_Icon" for k in range(1, 11)})
    fields["Item_Kesi"] = [f"Item_Kesi{k}" for k in range(1, 11)]
    fields["Item_Flame"] = "Item_Flame"
    fields["ItemGet"] = sound("get")
    return [panel], fields


def place_peeks(design, cells, design_object):
    by_view = {cell["name"]: cell for cell in cells}
    for view in design["views"]:
        for control in view["controls"]:
            if control["object"] in PEEKS and view["name"] in by_view:
                obj = design_object(control)
                obj.update(active=False, touch=False)
                obj.pop("button", None)
                by_view[view["name"]].setdefault("children", []).append(obj)


def placed_names(objects):
    out = set()
    todo = list(objects)
    while todo:
        o = todo.pop()
        out.add(o["name"])
        todo += o.get("children", [])
    return out


def bind_fields(manager, placed, already):
    """Fields of `manager` that name objects of the scene: an object field bound to the object of
    its name, a list field to the objects named NAME[0], NAME[1], ... (as far as they go)."""
    out = {}
    for field in game_tables()["classes"][manager]["fields"]:
        name = field["name"]
        if name in already:
            continue
        if field["kind"] == "object" and name in placed:
            out[name] = name
        elif field["kind"] == "object list":
            entries = []
            while f"{name}[{len(entries)}]" in placed:
                entries.append(f"{name}[{len(entries)}]")
            if entries:
                out[name] = entries
    return out
