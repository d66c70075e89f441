"""The timed sequences' content of the game scene: the fade covers and their fourteen frames, the
lamp's bulbs, the television, the cat's paw, the swinging frame, the book's pages, and the ending's
covers, clear screen, congratulation and end panel; with the MoveManager fields that name them."""
from .common import CANVAS, built_handlers, drawn_lists, game_tables

STORE_PAGE_URL = "https://escape.example.com/store"


def _control(design, view, obj):
    for v in design["views"]:
        for c in v["controls"] if v["name"] == view else []:
            if c["object"] == obj:
                return c
    raise SystemExit(f"the house design places no {obj} on {view}, where the game's sequences show it")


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

    def frames(name, count, what):
        """The drawn list `name`, `count` pictures, or the scene build stops naming it."""
        return pictures.required(name, count, what)

    # The lamp's bulbs, dark until the light sequence lights one: one per entry the game has.
    fields["LIGHT_Go"] = []
    lit = pictures.required("LIGHT_Go", max(game_tables()["rules"]["shows"]["lamp"]) + 1, "the lamp's bulbs")
    for i, bulb in enumerate(lit):
        control = _control(design, "LIGHT", f"LIGHT_Go[{i}]")
        _display(by_view["LIGHT"], control, bulb, active=False)
        fields["LIGHT_Go"].append(control["object"])

    # The television over its screen's hotspot: dark at rest.
    screen = _control(design, "TV", "TVScreen")
    fields["TV_Sp"] = frames("TV_Sp", max(game_tables()["rules"]["shows"]["television"]) + 1, "the television")
    _display(by_view["TV"], dict(screen, object="TV_Picture"), fields["TV_Sp"][0])
    fields["TV"] = "TV_Picture"

    # The cat's paw, 0 at rest and 1 to 7 from low to high; the arrows are the design's controls.
    paw = _control(design, "MAKE", "Make_Go")
    fields["Make_Sp"] = frames("Make_Sp", 8, "the cat's paw")
    _display(by_view["MAKE"], paw, fields["Make_Sp"][0])
    fields["Make_Go"] = "Make_Go"
    fields["Yazi1_Go"], fields["Yazi2_Go"] = "Yazi1_Go", "Yazi2_Go"

    # The lock box's frame swinging aside: shut at rest, wide open at 5.
    frame = _control(design, "LASTPASSOPEN", "DoorMove_Go")
    fields["DoorMove_Sp"] = frames("DoorMove_Sp", 6, "the lock box's frame")
    _display(by_view["LASTPASSOPEN"], frame, fields["DoorMove_Sp"][0])
    fields["DoorMove_Go"] = "DoorMove_Go"

    # The diary's ten pages, the first at rest.
    book = _control(design, "BOOKOPEN", "Book1_Go")
    fields["Book1_Sp"] = frames("Book1_Sp", 10, "the diary's pages")
    _display(by_view["BOOKOPEN"], book, fields["Book1_Sp"][0])
    fields["Book1_Go"] = "Book1_Go"

    # The two fade covers over the view window: fourteen frames from clear to black.
    window = hud["Fade_Go"]["rect"]
    fades = {name: pictures.required(name, 14, "a fade cover") for name in ("Fade_Sp", "Fade2_Sp")}
    fields.update({"Fade_Go": "Fade_Go", "Fade2_Go": "Fade2_Go", **fades})
    covers = [{"name": name, "pos": window[:2], "size": window[2:], "picture": fades[name.replace("_Go", "_Sp")][0],
               "touch": False} for name in ("Fade_Go", "Fade2_Go")]

    # The ending: the door's cover rises over the view, the front door swinging open as the screen
    # round it darkens; the clear screen slides in beneath the door thrown wide, which clears; then
    # the congratulation and the end panel.
    full = list(CANVAS)

    def fading(kind):
        return [{"type": kind, "fields": {"fadetime": 2.0}}]

    ending = [
        {"name": "Clear_fadeout", "size": full, "cover": True, "picture": pictures.required_one("Clear_fadeout"),
         "active": False, "touch": False,
         "components": fading("fadeout")},
        # Title_Clear waits off the canvas; the ending moves it to x 500 in this stage, the middle,
        # where it takes every touch: the house is left behind. On a screen of another shape its
        # backdrop (the dawn sky and the grass) fills the rest of it.
        {"name": "ClearStage", "pos": [-500, 0], "children": [
            {"name": "Title_Clear", "pos": [1500, 0], "size": full,
             "picture": pictures.required_one("Title_Clear"),
             "backdrop": pictures.file("ui.clear_backdrop", "pictures/hud/clear_backdrop.svg")}]},
        {"name": "Clear_fadein", "size": full, "cover": True, "picture": pictures.required_one("Clear_fadein"),
         "active": False, "touch": False,
         "components": fading("fadein")},
        {"name": "Congratulation", "pos": hud["Congratulation"]["rect"][:2], "size": hud["Congratulation"]["rect"][2:],
         "active": False, "touch": False,
         "picture": pictures.required_one("Congratulation")},
        _end_panel(hud, pictures),
    ]
    fields.update({name: name for name in ("Clear_fadeout", "Clear_fadein", "Title_Clear", "Congratulation",
                                           "OPENURL_Gamen2")})
    fields["StorePage_Url"] = STORE_PAGE_URL
    return fields, covers + ending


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
                        "picture": pictures.required_one(name, text.lower())})
    # The kit's panel, drawn round these buttons under the congratulation, is their face; they are
    # placed within it.
    rect = drawn_lists().get("panel_rects", {}).get("OPENURL_Gamen2")
    if not rect:
        raise SystemExit("the drawing kit gives no rectangle for the end panel OPENURL_Gamen2")
    for button in buttons:
        button["pos"] = [button["pos"][0] - rect[0], button["pos"][1] - rect[1]]
    return {"name": "OPENURL_Gamen2", "pos": rect[:2], "size": rect[2:], "active": False,
            "picture": pictures.required_one("OPENURL_Gamen2", "the end panel"), "children": buttons}
