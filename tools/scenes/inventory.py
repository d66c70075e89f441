"""Using items: the close-up panel with its 60 pictures, its magnifier and back control, the coin
screw and the drain, and the coin trays and placement boards with their cells and pictures, where
the house design puts them; and the item manager's fields that name them. Every picture is the
drawing kit's: one it does not draw stops the scene build, naming it."""
from .common import game_tables, sound

PANEL_OPEN = (0, 40)  # Item_Panel's local position while open; the design gives rects as seen then
PANEL_CLOSED = [-500, 0]
PANEL_SEEN = (0, 240)  # the open panel's centre on the canvas, over the view
RAIL_SCALE = 2
VEIL = {"pos": [0, 240], "size": [720, 620]}  # over the view window and its frame
BOARD = [480, 560]  # the close-up's board, in the panel's own units

# Display objects of the design that take no touches: placed here, hidden until the game shows them.
DISPLAYS = ["Coinnezi_Go[0]", "Coinnezi_Go[1]"] + [f"Set_Go[{j}]" for j in range(6)] + [
    f"Set_Go{n}[{j}]" for n in (2, 3, 4) for j in range(6)]

SOUNDS = {"push1": "click", "unlock": "unlock", "Hineri_Oto": "twist", "wine_Oto": "open",
          "wine_Oto2": "open", "wine_Oto3": "metal", "Enpitu_Oto": "paper", "Kami_Oto": "paper",
          "water_Oto": "rustle", "yogore_Oto": "rustle", "tonkati_Oto": "metal", "Ki_Oto": "wood",
          "kin_Oto": "metal"}


def find(tree, name):
    for obj in tree:
        if obj["name"] == name:
            return obj
        found = find(obj.get("children", []), name)
        if found:
            return found
    return None


def place_displays(cells, pictures, design, design_object):
    """The design's display objects of the coin screw and the boards, in their views' pictures."""
    by_view = {cell["name"]: cell for cell in cells}
    for view in design["views"]:
        for control in view["controls"]:
            name = control["object"]
            if name in DISPLAYS and view["name"] in by_view and not find(cells, name):
                obj = design_object(control, pictures)
                obj.pop("alpha", None)
                base, _, entry = name.partition("[")
                drawn = pictures.required(base, what=f"on {view['name']}")
                at = int(entry.rstrip("]")) if entry else 0
                if at >= len(drawn):
                    raise SystemExit(f"{name} on {view['name']}: the drawing kit draws only {len(drawn)} pictures of {base}")
                obj["picture"] = drawn[at]
                obj["touch"], obj["active"] = False, False
                by_view[view["name"]].setdefault("children", []).append(obj)


def closeup_changed_words(design):
    """{close-up picture: words} of the pictures beyond the items' own, what has changed about the
    item, as the house design's "screen_words" give them ("closeup_changed"); checked against the
    close-up's rules as the game exports them: every picture beyond the items' own that a changed
    form or a tap shows has its words, and no words wait for a picture the game never shows; either
    fault stops the scene build, naming the picture."""
    changed = {int(n): words for n, words in design["screen_words"]["closeup_changed"].items()}
    rules = game_tables()["rules"]["closeup"]
    shown = {f["picture"] for f in rules["forms"]} | {t["shows"] for t in rules["taps"]} | {
        t["picture"] for t in rules["taps"]}
    numbers = {item["number"] for item in design.get("items", [])}
    unnamed = sorted(n for n in shown if n not in numbers and n not in changed)
    if unnamed:
        raise SystemExit(f"close-up pictures {unnamed} are shown by the game but have no words in the house "
                         "design's screen_words.closeup_changed")
    stale = sorted(n for n, words in changed.items() if words and n not in shown)
    if stale:
        raise SystemExit(f"the house design's screen_words.closeup_changed has words for close-up pictures {stale}, "
                         "which the game never shows")
    return changed


def close_up(table, design, hud):
    """The clip window with the panel, its picture and its back control, as the design lays them out."""
    closeup_changed_words(design)
    pictures = table.required("about_Item", what="the close-up's pictures")

    def inside_panel(design_name, name, calls, picture, **extra):
        cx, cy, w, h = hud[design_name]["rect"]
        obj = {"name": name, "pos": [cx - PANEL_SEEN[0], cy - PANEL_SEEN[1]], "size": [w, h],
               "picture": picture, "button": calls}
        obj.update(extra)
        return obj

    # The panel has no picture of its own: under its board lies a veil over the view, which dims
    # what is behind while the close-up stays open (touches still reach the view through it).
    # It has the board's size, so that while it is seen it is read as what the screen shows.
    panel = {"name": "Item_Panel", "pos": PANEL_CLOSED, "scale": 1 / RAIL_SCALE, "size": BOARD, "children": [
        {"name": "CloseUpVeil", "pos": [VEIL["pos"][0] - PANEL_SEEN[0], VEIL["pos"][1] - PANEL_SEEN[1]],
         "size": VEIL["size"], "touch": False, "picture": table.required_one("CloseUpVeil")},
        {"name": "CloseUpBoard", "size": BOARD, "touch": True,
         "picture": table.required_one("Item_Panel", "the close-up's board")},
        inside_panel("About_Item", "About_Item", ["ItemManager.Push_About_Item_Change"], pictures[0]),
        inside_panel("About_Item_Modori", "About_Item_Modori", ["ItemManager.Push_About_Item_End"],
                     table.required_one("About_Item_Modori", "the close-up's close button"),
                     active=False),
    ]}
    # The game moves the panel between two local positions; on a rail drawn at twice the scale
    # (the panel itself at half, so it shows at its own size) the closed one lies wholly off the
    # canvas, veil and all, and no clip is needed.
    open_x, open_y = PANEL_OPEN
    window = {"name": "CloseUpWindow", "scale": RAIL_SCALE,
              "pos": [PANEL_SEEN[0] - RAIL_SCALE * open_x, PANEL_SEEN[1] - RAIL_SCALE * open_y], "children": [panel]}
    cx, cy, w, h = hud["ExamineButton"]["rect"]
    examine = {"name": "ExamineButton", "pos": [cx, cy], "size": [w, h],
               "picture": table.required_one("ExamineButton"),
               "button": ["ItemManager.Push_About_Item"]}
    return window, examine, pictures


def coin_tray(tree, pictures, fields):
    """Coin tray 1's hollows, once the design's controls are in the scene: one picture list each,
    the empty hollow and then the coins of slots 7 to 10 (codes 1 to 4) lying in it."""
    hollows = [find(tree, f"Coin_Go[{j}]") for j in range(4)]
    if not all(hollows):
        return
    fields["Coin_Go"] = [h["name"] for h in hollows]
    for j, hollow in enumerate(hollows):
        fields[f"Coin_Sp{j + 1}"] = pictures.required(f"Coin_Sp{j + 1}", what=f"hollow {j + 1} of the coin box")
        hollow["picture"] = fields[f"Coin_Sp{j + 1}"][0]


def add_item_use(objects, cells, pictures, fields, design, design_object):
    hud = {c["object"]: c for v in design["views"] if v["name"] == "HUD" for c in v["controls"]}
    place_displays(cells, pictures, design, design_object)
    window, examine, about = close_up(pictures, design, hud)
    at = next(i for i, obj in enumerate(objects) if obj["name"] == "ViewWindow") + 1
    objects[at:at] = [window, examine]

    fields.update({"Item_Panel": "Item_Panel", "About_Item": "About_Item", "About_Item_Modori": "About_Item_Modori",
                   "about_Item": about})
    fields.update({role: sound(clip) for role, clip in SOUNDS.items()})
    if find(objects, "Tama5_Go"):
        fields["Tama5_Go"] = "Tama5_Go"
    if find(objects, "Coinnezi_Go[0]"):
        fields["Coinnezi_Go"] = ["Coinnezi_Go[0]", "Coinnezi_Go[1]"]
    for board in ("", "2", "3", "4"):
        placed = [f"Set_Go{board}[{j}]" for j in range(6) if find(objects, f"Set_Go{board}[{j}]")]
        if placed:
            fields["Set_Go" + board] = placed
    coin_tray(objects, pictures, fields)
