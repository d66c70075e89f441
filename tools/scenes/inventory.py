"""Using items: the close-up panel with its 60 pictures, its magnifier and back control, the coin
screw and the drain, and the coin trays and placement boards with their cells and pictures, where
the house design puts them; and the item manager's fields that name them. Stand-in pictures that
show the state plainly (the item's name, the changed form, the coin lying in a hollow) wait only
where the drawing kit has no list ready yet."""
from .common import sound

PANEL_OPEN = (0, 40)  # Item_Panel's local position while open; the design gives rects as seen then
PANEL_CLOSED = [-500, 0]
PANEL_SEEN = (0, 240)  # the open panel's centre on the canvas, over the view
RAIL_SCALE = 2
VEIL = {"pos": [0, 240], "size": [720, 620]}  # over the view window and its frame
PICTURE = (440, 440)
BOARD = [480, 560]  # the close-up's board, in the panel's own units

# The close-up pictures beyond items 1 to 45: what has changed about the item.
CHANGED = {
    0: "", 46: "",
    47: "tag: see the diary", 48: "sharpened pencil", 49: "bottle broken: a coin", 50: "inside the bottle",
    51: "empty bottle", 52: "uncorked bottle", 53: "the battery", 54: "cover unscrewed",
    55: "a screw on the cover", 56: "remote turned over", 57: "can filled with water", 58: "screwdriver, whole",
    59: "key, whole",
}
# Coin tray 1's hollows; the coin laid with code c is item 6 + c, the coin of slot 6 + c.
HOLLOWS = ["I", "II", "III", "IV"]

# Display objects of the design that take no touches: placed here, hidden until the game shows them.
DISPLAYS = ["Coinnezi_Go[0]", "Coinnezi_Go[1]"] + [f"Set_Go[{j}]" for j in range(6)] + [
    f"Set_Go{n}[{j}]" for n in (2, 3, 4) for j in range(6)]
DISPLAY_LABELS = {"Coinnezi_Go[0]": "coin in the slot", "Coinnezi_Go[1]": "coin turning"}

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
    placeholder = pictures.placeholder
    by_view = {cell["name"]: cell for cell in cells}
    for view in design["views"]:
        for control in view["controls"]:
            name = control["object"]
            if name in DISPLAYS and view["name"] in by_view and not find(cells, name):
                obj = design_object(control, pictures)
                obj.pop("alpha", None)
                label = DISPLAY_LABELS.get(name, "orb" if name.startswith("Set_Go[") else "laid here")
                base, _, entry = name.partition("[")
                drawn = pictures.drawn(base) or []
                at = int(entry.rstrip("]")) if entry else 0
                obj["picture"] = drawn[at] if at < len(drawn) else placeholder(
                    "display." + name, label, "#e8c060", tuple(control["rect"][2:]))
                obj["touch"], obj["active"] = False, False
                by_view[view["name"]].setdefault("children", []).append(obj)


def drawn_or(pictures, list_name, stand_in):
    """The drawing kit's first picture of `list_name`, else the stand-in that `stand_in()` makes."""
    drawn = pictures.drawn(list_name)
    return drawn[0] if drawn else stand_in()


def close_up(table, items, hud):
    """The clip window with the panel, its picture and its back control, as the design lays them out."""
    placeholder = table.placeholder
    names = {item["number"]: item["name"] for item in items}
    pictures = table.drawn("about_Item") or [
        placeholder(f"closeup.{n}", f"{n} {names[n]}" if n in names else CHANGED[n], "#efe6cf", PICTURE)
        for n in range(60)]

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
         "size": VEIL["size"], "touch": False, "picture": drawn_or(table, "CloseUpVeil", lambda: None)},
        {"name": "CloseUpBoard", "size": BOARD, "touch": True,
         "picture": drawn_or(table, "Item_Panel", lambda: placeholder("closeup.panel", "", "#3b352c", tuple(BOARD)))},
        inside_panel("About_Item", "About_Item", ["ItemManager.Push_About_Item_Change"], pictures[0]),
        inside_panel("About_Item_Modori", "About_Item_Modori", ["ItemManager.Push_About_Item_End"],
                     drawn_or(table, "About_Item_Modori",
                              lambda: placeholder("closeup.back", "CLOSE", "#8a3b2a", (140, 80))),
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
               "picture": drawn_or(table, "ExamineButton",
                                   lambda: placeholder("ui.ExamineButton", "LOOK", "#3d4a5c", (w, h))),
               "button": ["ItemManager.Push_About_Item"]}
    return window, examine, pictures


def coin_tray(tree, pictures, names, fields):
    """Coin tray 1's hollows, once the design's controls are in the scene: one picture list each,
    the empty hollow and then the coins of slots 7 to 10 (codes 1 to 4) lying in it."""
    hollows = [find(tree, f"Coin_Go[{j}]") for j in range(4)]
    if not all(hollows):
        return
    fields["Coin_Go"] = [h["name"] for h in hollows]
    for j, hollow in enumerate(hollows):
        size = tuple(hollow["size"])
        fields[f"Coin_Sp{j + 1}"] = pictures.drawn(f"Coin_Sp{j + 1}") or [
            pictures.placeholder(f"coin.{j + 1}.0", HOLLOWS[j], "#6a5a48", size)] + [
            pictures.placeholder(f"coin.{j + 1}.{code}", names.get(6 + code, ""), "#e8c060", size)
            for code in range(1, 5)]
        hollow["picture"] = fields[f"Coin_Sp{j + 1}"][0]


def add_item_use(objects, cells, pictures, fields, design, design_object):
    hud = {c["object"]: c for v in design["views"] if v["name"] == "HUD" for c in v["controls"]}
    names = {item["number"]: item["name"] for item in design.get("items", [])}
    place_displays(cells, pictures, design, design_object)
    window, examine, about = close_up(pictures, design.get("items", []), hud)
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
    coin_tray(objects, pictures, names, fields)
