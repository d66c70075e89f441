"""The screen's groups and the layouts that place them: each top-level object of a scene goes into
the group of its part of the screen (the view with its fades, the strip, the bar, the banner's
band, the panels, the ending, the title's parts), and the house design's layout table says where
each group stands on a screen of each shape. Covers and managers stay at the top level."""
import re

from .common import CANVAS

# The part of the screen each top-level object belongs to. A top-level object missing here stops
# the scene build: every new one needs its place decided. The close-up stands with the view: its
# veil dims the picture it opens over. The end panel has a place of its own, clear of the
# congratulation over the picture.
GAME_GROUPS = {
    "BannerBand": "band",
    "ViewFrame": "view", "ViewWindow": "view", "PMove_Go": "view", "Fade_Go": "view", "Fade2_Go": "view",
    "Congratulation": "view",
    "StripTray": "strip", "Strip": "strip",
    "BarBoard": "bar", "ExamineButton": "bar", "LeftRightBack": "bar", "No_Back": "bar", "MenuButton": "bar",
    "CloseUpWindow": "view", "Menu_Go": "panels", "KouryakuCheck_Go": "panels", "Kouryaku_Go": "panels",
    "Short_Go": "panels", "OPENURL_Gamen2": "end", "OmkCheck_Go": "panels",
    "ClearStage": "ending",
}
TITLE_GROUPS = {"BannerBand": "band", "Title": "title", "Button_Go": "title_buttons", "NewGameCheck": "title_panel"}
# Parked off the canvas until a puzzle needs them: with the view, whose window hides them.
PARKED = re.compile(r"Button\d+_Go$")


def group_name(part):
    return "".join(word.capitalize() for word in part.split("_")) + "Group"


def part_of(obj, groups):
    """The part of the screen a top-level object belongs to, or None for one that stays at the top
    level (a manager, music, a cover over the whole screen)."""
    name = obj["name"]
    if name in groups:
        return groups[name]
    if PARKED.match(name):
        return "view"
    if obj.get("cover") or ("pos" not in obj and "size" not in obj and "children" not in obj):
        return None
    raise SystemExit(f"top-level object {name} belongs to no part of the screen: give it one in "
                     "tools/scenes/layouts.py")


def grouped(objects, groups):
    """The top-level objects with each run of one part's objects inside a group of its own, drawn
    where the run was; [(group name, part)] in drawing order. A group clips what it holds to the
    canvas its contents were laid out on, so that what the rules park beside that canvas stays out
    of sight on a wider one."""
    out, made, count = [], [], {}
    for obj in objects:
        part = part_of(obj, groups)
        if part is None:
            out.append(obj)
            continue
        last = out[-1] if out else None
        if last is not None and made and last["name"] == made[-1][0] and made[-1][1] == part:
            last["children"].append(obj)
            continue
        count[part] = count.get(part, 0) + 1
        name = group_name(part) + ("" if count[part] == 1 else str(count[part]))
        out.append({"name": name, "size": list(CANVAS), "clip": True, "children": [obj]})
        made.append((name, part))
    return out, made


def layout_table(design, made, nested=()):
    """The scene file's layouts: for each layout of the design, the place of every group made
    (and of each nested group, [(object, part, parent position)]), in drawing order."""
    table = []
    for layout in design["layouts"]["list"]:
        places = []
        for name, part in made:
            place = layout["places"][part]
            places.append({"object": name, "at": place["at"], "pos": place["pos"], "scale": place["scale"]})
        for name, part, parent_at in nested:
            place = layout["places"][part]
            places.append({"object": name, "at": place["at"], "pos": place["pos"], "scale": place["scale"],
                           "parent_at": list(parent_at)})
        table.append({"name": layout["name"], "aspect": layout["aspect"], "canvas": layout["canvas"],
                      "places": places})
    return table
