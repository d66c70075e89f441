"""The game scene: the seven managers, the picture panel with a cell per view, the navigation
panel, the covers and the hint pages."""
import json

from art.build import object_file, view_file

from . import walk
from .adverts import advert_pictures
from .common import CANVAS, DESIGN, Pictures, bonus_views, built_handlers, drawn_lists, game_tables, sound
from art.hud import screen_panels

from .inventory import add_item_use
from .layouts import GAME_GROUPS, grouped, layout_table
from .locks import lock_content, unplaced_passes
from .menu import end_panel_button, menu_scene
from .sequences import sequence_content
from .words import game_words

WINDOW = {"pos": [0, 240], "size": [700, 600]}  # the view window on the canvas (centre, size)
BANNER_BAND = 100  # the band above the picture where the banner stands, at its least
BONUS_PANEL_AT = (-1000, -170)  # where the navigation panel stands while the bonus stage shows


def view_grid():
    """[(name, column, row)] of every view, as the game exports its atlas."""
    return [(v["name"], v["column"], v["row"]) for v in game_tables()["views"]]


def cell_offset(column, row):
    """Where cell (row, column) sits on the panel: the opposite of the panel position showing it."""
    return [700 * column, -(0 if row == 0 else 116 + 600 * row)]


def house_design():
    return json.loads(DESIGN.read_text()) if DESIGN.exists() else {"views": []}


def design_object(control, pictures):
    """The scene object of one control of the house design, placed in its view's picture. Pick-ups
    and flag objects show their own drawing; a hotspot is an invisible button over the thing the
    view's picture draws there."""
    cx, cy, w, h = control["rect"]
    obj = {"name": control["object"], "pos": [cx, cy], "size": [w, h]}
    if control["kind"] in ("pickup", "flag"):
        obj["picture"] = pictures.file("house." + control["object"], object_file(control["object"]))
    else:
        obj["alpha"] = 0
    calls = control.get("calls") or []
    if calls and all(call in built_handlers() for call in calls):
        obj["button"] = calls
    else:
        obj["touch"] = False  # its handlers are still to come: let touches reach what lies beneath
    if control.get("hidden"):
        obj["alpha"] = 0  # a hidden hotspot (the shortcut corners) answers taps but shows nothing
    if control["kind"] == "flag":
        obj["active"] = False  # the game shows a flag object once its flag is set
    return obj


def place_design(cells, pictures):
    """Puts the design's pick-up objects, flag objects and built controls into their view cells.

    The two bonus-stage names have no cell of their own: they show the panel's home cell."""
    by_view = {cell["name"]: cell for cell in cells}
    for name in bonus_views():
        by_view[name] = by_view["BonusStage"]
    for view in house_design()["views"]:
        cell = by_view.get(view["name"])
        if cell is None:
            continue  # the screen around the picture (HUD) is laid out in game_scene
        placed = {}
        for control in view["controls"]:
            calls = control.get("calls") or []
            # A control enters the scene once the game has every handler it calls.
            wanted = control["kind"] in ("pickup", "flag") or (calls and all(c in built_handlers() for c in calls))
            if not wanted:
                continue
            obj = design_object(control, pictures)
            placed[obj["name"]] = obj
            parent = placed.get(control.get("inside")) or cell
            parent.setdefault("children", []).append(obj)
            if parent is not cell:  # a child sits in its parent's picture coordinates
                px, py = parent["pos"]
                obj["pos"] = [obj["pos"][0] - px, obj["pos"][1] - py]


def game_scene():
    pictures = Pictures()

    cells = []
    for name, column, row in view_grid():
        cells.append({"name": name, "pos": cell_offset(column, row), "size": [700, 600],
                      "picture": pictures.file("view." + name, view_file(name)), "touch": False})
    # The panel's own place shows the bonus stage (the storeroom): column 0 of the first row.
    cells.insert(0, {"name": "BonusStage", "pos": [0, 0], "size": [700, 600],
                     "picture": pictures.file("view.bonus", view_file(bonus_views()[0])), "touch": False})

    def manager(name, fields=None):
        component = {"type": name}
        if fields:
            component["fields"] = fields
        return {"name": name, "components": [component]}

    def label(name, art, pos, size, **extra):
        obj = {"name": name, "pos": pos, "size": list(size),
               "picture": pictures.file("ui." + art, f"pictures/hud/{art}.svg")}
        obj.update(extra)
        return obj

    move_fields = {
        "move": "move", "LeftRightBack": "LeftRightBack", "PMove_Go": "PMove_Go", "No_Back": "No_Back",
        "BGM": "BGM", "T13OPEN_Go": "T13OPEN_Go",
    }
    menu_fields, menu_objects, menu_covers = menu_scene(pictures, house_design())
    move_fields.update(menu_fields)
    # Each sound role of the house and the recording that plays it.
    move_fields.update({role: sound(clip) for role, clip in [
        ("unlock", "unlock"), ("open", "open"), ("get", "get"), ("push1", "click"), ("push2", "push"),
        ("lastunlock", "last_unlock"), ("tetugousi_Oto", "bars"), ("book_Oto", "paper"), ("Gi_Oto", "creak"),
        ("Kusa_Oto", "rustle"), ("Kan_Oto", "metal"), ("Kami_Oto", "paper"), ("Ki_Oto", "wood"),
        ("Zabuton_Oto", "cushion"), ("Husuma_Oto", "wood"), ("Kisimi_Oto", "creak"), ("Hineri_Oto", "twist"),
        ("door_Oto", "door")]})
    place_design(cells, pictures)
    sequence_fields, sequence_objects = sequence_content(cells, pictures, house_design())
    move_fields.update(sequence_fields)
    ready = drawn_lists()

    def peek_object(control):
        """A peek the navigation shows for a moment, in its own drawn picture."""
        obj = design_object(control, pictures)
        obj.pop("alpha", None)
        obj["picture"] = pictures.file("house." + control["object"], ready[control["object"]][0])
        return obj
    walk.place_peeks(house_design(), cells, peek_object)
    lock_fields = lock_content(cells, pictures, house_design())
    parked_passes = unplaced_passes(lock_fields, pictures)

    hud = {c["object"]: c for v in house_design()["views"] if v["name"] == "HUD" for c in v["controls"]}
    strip, item_fields = walk.strip_objects(hud, house_design()["strip"], pictures.file, drawn=ready)

    def hud_object(design_name, name, art, panel_at=(0, 0), **extra):
        """A control of the screen around the picture, where the design puts it (in canvas units;
        `panel_at` is where its panel stands when the control is seen)."""
        cx, cy, w, h = hud[design_name]["rect"]
        calls = hud[design_name].get("calls") or []
        if calls and all(call in built_handlers() for call in calls):
            extra.setdefault("button", calls)
        return label(name, art, [cx - panel_at[0], cy - panel_at[1]], (w, h), **extra)

    def panel_object(name):
        """What lies behind a group's controls, where the design draws it on the portrait canvas."""
        box, _ = screen_panels(house_design())[name]
        return {"name": name, "pos": [box.x + box.w / 2 - CANVAS[0] / 2, CANVAS[1] / 2 - box.y - box.h / 2],
                "size": [box.w, box.h], "touch": False,
                "picture": pictures.file("ui." + name.lower(), f"pictures/hud/{name.lower()}.svg")}

    objects = [
        {"name": "Background", "size": list(CANVAS), "touch": False, "cover": True,
         "picture": pictures.file("ui.background", "pictures/hud/background.svg")},
        manager("MoveManager", move_fields),
        manager("ItemManager", item_fields),
        manager("ButtonPassManager", lock_fields),
        manager("AdmobReward", {"Android_Reward": "rewarded-hints"}),
        manager("AdmobReward2", {"Android_Reward": "rewarded-bonus"}),
        manager("ReviewManager"),
        manager("AdMobBanner", {"Android_Banner": "banner-top"}),
        {"name": "BGM", "music": sound("music")},
        panel_object("StripTray"),
        panel_object("BarBoard"),
        # Where the banner stands: above the picture, at the top of the screen.
        {"name": "BannerBand", "pos": [0, CANVAS[1] / 2 - BANNER_BAND / 2], "size": [CANVAS[0], BANNER_BAND]},
        panel_object("ViewFrame"),
        {"name": "ViewWindow", "pos": WINDOW["pos"], "size": WINDOW["size"], "clip": True,
         "children": [{"name": "move", "pos": [0, 0], "children": cells}]},
        # The navigation panel: at x -500 (every view of the house) its back button is on screen;
        # at -1000 (the bonus stage) its other face, the folding screen, is.
        {"name": "LeftRightBack", "pos": [-500, -170], "children": [
            hud_object("LeftRightBack.Back", "Back", "back", panel_at=(-500, -170)),
            # The folding screen belongs to the picture, wherever the bar stands: its group shows
            # it as the view's group would, and the view's window hides it once the panel moves on.
            {"name": "BonusScreenGroup", "clip_to": "ViewWindow", "children": [
                hud_object("LeftRightBack.BonusScreen", "BonusScreen", "bonus_screen", panel_at=BONUS_PANEL_AT)]},
        ]},
        hud_object("No_Back", "No_Back", "no_back", active=False),
        label("PMove_Go", "marker", [2000, 312], (100, 100)),
    ] + parked_passes
    add_item_use(objects, cells, pictures, item_fields, house_design(), design_object)
    # Above the view, the bar and the strip: the menu's panels and pages, then the ending, which
    # covers everything, with its end panel; over all of it the bonus stage's question (the end
    # panel leads to it) and cover.
    objects += strip
    objects += menu_objects
    objects += sequence_objects
    end_panel_button(objects, house_design(), pictures)
    objects += menu_covers
    advert_pictures(pictures)
    placed = walk.placed_names(objects)
    move_fields.update(walk.bind_fields("MoveManager", placed, move_fields))
    item_fields.update(walk.bind_fields("ItemManager", placed, item_fields))
    scene = game_words({"scene": "GameScene", "canvas": list(CANVAS), "start_order": ["ItemManager", "MoveManager"],
                        "pictures": pictures.table, "objects": objects}, house_design())
    scene["objects"], made = grouped(scene["objects"], GAME_GROUPS)
    scene["layouts"] = layout_table(house_design(), made, [("BonusScreenGroup", "view", BONUS_PANEL_AT)])
    scene["banner_band"] = "BannerBand"
    return scene


