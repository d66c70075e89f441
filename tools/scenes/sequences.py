"""The timed sequences' content of the game scene: the fade covers and their fourteen frames, the
lamp's bulbs, the television, the cat's paw, the swinging frame, the book's pages, and the ending's
covers, clear screen, congratulation and end panel; with the MoveManager fields that name them."""
from .common import CANVAS, built_handlers, drawn_lists

STORE_PAGE_URL = "https://escape.example.com/store"
BULBS = ["#e8503a", "#f2d23a", "#58b85a", "#4a78d8"]  # red circle, yellow triangle, green square, blue diamond
TV_PICTURES = [("DARK", "#22262c"), ("SUN", "#ffd84a"), ("MOON", "#9fb4d8"), ("STATIC", "#b8b8b8")]


def _control(design, view, obj):
    return next(c for v in design["views"] if v["name"] == view for c in v["controls"] if c["object"] == obj)


def _display(cell, control, picture, **extra):
    """An object the sequences set, where the design puts it; touches reach the controls beneath."""
    cx, cy, w, h = control["rect"]
    obj = {"name": control["object"], "pos": [cx, cy], "size": [w, h], "picture": picture, "touch": False}
    obj.update(extra)
    cell.setdefault("children", []).append(obj)
    return obj


def sequence_content(cells, pictures, design):
    """Adds the sequences' objects to the view cells; returns (MoveManager's fields, the objects
    drawn over the whole screen, in drawing order)."""
    by_view = {cell["name"]: cell for cell in cells}
    hud = {c["object"]: c for v in design["views"] if v["name"] == "HUD" for c in v["controls"]}
    fields = {}

    def frames(prefix, labels, fill, size, drawn=None):
        """The drawn list `drawn` where the drawing kit has it, else stand-ins with these labels."""
        ready = pictures.drawn(drawn) if drawn else None
        if ready is not None and len(ready) == len(labels):
            return ready
        return [pictures.placeholder(f"{prefix}.{i}", text, fill(i) if callable(fill) else fill, size)
                for i, text in enumerate(labels)]

    # The lamp's four bulbs, dark until the light sequence lights one.
    fields["LIGHT_Go"] = []
    lit = pictures.drawn("LIGHT_Go") or []
    for i, colour in enumerate(BULBS):
        control = _control(design, "LIGHT", f"LIGHT_Go[{i}]")
        size = tuple(control["rect"][2:])
        bulb = lit[i] if i < len(lit) else pictures.placeholder(f"light.{i}", "ON", colour, size)
        _display(by_view["LIGHT"], control, bulb, active=False)
        fields["LIGHT_Go"].append(control["object"])

    # The television over its screen's hotspot: dark at rest.
    screen = _control(design, "TV", "TVScreen")
    size = tuple(screen["rect"][2:])
    fields["TV_Sp"] = frames("tv", [text for text, _ in TV_PICTURES], lambda i: TV_PICTURES[i][1], size, "TV_Sp")
    _display(by_view["TV"], dict(screen, object="TV_Picture"), fields["TV_Sp"][0])
    fields["TV"] = "TV_Picture"

    # The cat's paw, 0 at rest and 1 to 7 from low to high; the arrows are the design's controls.
    paw = _control(design, "MAKE", "Make_Go")
    fields["Make_Sp"] = frames("paw", [f"PAW {i}" for i in range(8)],
                               lambda i: "#f4e3c1" if i == 0 else "#e8c890", tuple(paw["rect"][2:]), "Make_Sp")
    _display(by_view["MAKE"], paw, fields["Make_Sp"][0])
    fields["Make_Go"] = "Make_Go"
    fields["Yazi1_Go"], fields["Yazi2_Go"] = "Yazi1_Go", "Yazi2_Go"

    # The lock box's frame swinging aside: shut at rest, wide open at 5.
    frame = _control(design, "LASTPASSOPEN", "DoorMove_Go")
    fields["DoorMove_Sp"] = frames("doormove", ["SHUT"] + [f"OPEN {i}/5" for i in range(1, 6)], "#c8a878",
                                   tuple(frame["rect"][2:]), "DoorMove_Sp")
    _display(by_view["LASTPASSOPEN"], frame, fields["DoorMove_Sp"][0])
    fields["DoorMove_Go"] = "DoorMove_Go"

    # The diary's ten pages, the first at rest.
    book = _control(design, "BOOKOPEN", "Book1_Go")
    fields["Book1_Sp"] = frames("book", [f"PAGE {i + 1}" for i in range(10)], "#fbf4e0", tuple(book["rect"][2:]),
                               "Book1_Sp")
    _display(by_view["BOOKOPEN"], book, fields["Book1_Sp"][0])
    fields["Book1_Go"] = "Book1_Go"

    # The two fade covers over the view window: fourteen frames from clear to black.
    window = hud["Fade_Go"]["rect"]
    fades = {name: pictures.drawn(name) for name in ("Fade_Sp", "Fade2_Sp")}
    fields.update({"Fade_Go": "Fade_Go", "Fade2_Go": "Fade2_Go", **fades})
    covers = [{"name": name, "pos": window[:2], "size": window[2:], "picture": fades[name.replace("_Go", "_Sp")][0],
               "touch": False} for name in ("Fade_Go", "Fade2_Go")]

    # The ending: the door's cover rises over the view, the front door swinging open as the screen
    # round it darkens; the clear screen slides in beneath the door thrown wide, which clears; then
    # the congratulation and the end panel.
    full = list(CANVAS)

    def black():
        return pictures.placeholder("ending.black", "", "#0b0a08", CANVAS)

    def fading(kind):
        return [{"type": kind, "fields": {"fadetime": 2.0}}]

    ending = [
        {"name": "Clear_fadeout", "size": full, "picture": _drawn_one(pictures, "Clear_fadeout") or black(),
         "active": False, "touch": False,
         "components": fading("fadeout")},
        # Title_Clear waits off the canvas; the ending moves it to x 500 in this stage, the middle,
        # where it takes every touch: the house is left behind.
        {"name": "ClearStage", "pos": [-500, 0], "children": [
            {"name": "Title_Clear", "pos": [1500, 0], "size": full,
             "picture": _drawn_one(pictures, "Title_Clear")
             or pictures.placeholder("ending.clear", "", "#f3ead2", CANVAS)}]},
        {"name": "Clear_fadein", "size": full, "picture": _drawn_one(pictures, "Clear_fadein") or black(),
         "active": False, "touch": False,
         "components": fading("fadein")},
        {"name": "Congratulation", "pos": hud["Congratulation"]["rect"][:2], "size": hud["Congratulation"]["rect"][2:],
         "active": False, "touch": False,
         "picture": _drawn_one(pictures, "Congratulation")
         or pictures.placeholder("ending.congratulation", "CONGRATULATIONS!", "#ffd84a",
                                 tuple(hud["Congratulation"]["rect"][2:]))},
        _end_panel(hud, pictures),
    ]
    fields.update({name: name for name in ("Clear_fadeout", "Clear_fadein", "Title_Clear", "Congratulation",
                                           "OPENURL_Gamen2")})
    fields["StorePage_Url"] = STORE_PAGE_URL
    return fields, covers + ending


def _drawn_one(pictures, name):
    """The one drawn picture of an object, or None while the drawing kit has none."""
    drawn = pictures.drawn(name)
    return drawn[0] if drawn else None


def _end_panel(hud, pictures):
    """The end panel with the store page and the title; the menu's builder adds the bonus stage."""
    texts = {"StoreButton": "STORE PAGE", "TitleButton": "BACK TO TITLE"}
    buttons = []
    for name, text in texts.items():
        control = hud[name]
        if not all(call in built_handlers() for call in control["calls"]):
            continue
        cx, cy, w, h = control["rect"]
        buttons.append({"name": name, "pos": [cx, cy], "size": [w, h], "button": control["calls"],
                        "picture": _drawn_one(pictures, name)
                        or pictures.placeholder(f"ending.{name}", text, "#d8c8b0", (w, h))})
    # The kit's panel, drawn round these buttons under the congratulation, is their face; they are
    # placed within it.
    rect = drawn_lists().get("panel_rects", {}).get("OPENURL_Gamen2")
    if not rect:
        return {"name": "OPENURL_Gamen2", "pos": [0, 0], "size": [440, 420], "active": False, "children": buttons}
    for button in buttons:
        button["pos"] = [button["pos"][0] - rect[0], button["pos"][1] - rect[1]]
    return {"name": "OPENURL_Gamen2", "pos": rect[:2], "size": rect[2:], "active": False,
            "picture": _drawn_one(pictures, "OPENURL_Gamen2"), "children": buttons}
