"""Helpers shared by the scene builders: canvas, pictures and object shorthands."""
import functools
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
CANVAS = (720, 1280)
DESIGN = ROOT / "content" / "house" / "placements.json"
# What the game exports for its tools (`escape classes --json`): class tables and the view grid.
TABLES = ROOT / "content" / "generated" / "classes.json"


@functools.cache
def game_tables():
    return json.loads(TABLES.read_text())


def bonus_views():
    """The bonus stage's two view names, as the game has them: the storeroom, then its screen."""
    return game_tables()["navigation"]["bonus_views"]


def slot_changed():
    """{slot: (item, close-up picture)} of each slot whose picture 4 is a changed form, as the
    game has it: the item the strip shows changed, and the close-up form the same flag gives it."""
    tables = game_tables()
    forms = tables["rules"]["closeup"]["forms"]
    out = {}
    for slot, form in tables["navigation"]["slot_changed"].items():
        pictures = [f["picture"] for f in forms if f["item"] == form["item"] and f["needs"] == form["when"]]
        if len(pictures) != 1:
            raise SystemExit(f"slot {slot}: the changed item {form['item']} has {len(pictures)} close-up forms "
                             f"for {form['when']} in the export")
        out[int(slot)] = (form["item"], pictures[0])
    return out


@functools.cache
def built_handlers():
    """Every "Class.handler" the game has. Managers sit on objects named after their class, so a
    design call "MoveManager.All" is built once the class MoveManager has the handler All."""
    return {f"{name}.{handler}" for name, table in game_tables()["classes"].items() for handler in table["handlers"]}


@functools.cache
def drawn_lists():
    """The picture lists the drawing kit has ready for the scene, by the game's names (what it
    writes to content/pictures/lists.json): {list name: [picture file, ...]}, and "panel_rects"."""
    from art.closeups import closeup_lists
    from art.hud import lists as screen_lists
    from art.puzzles import puzzle_lists
    design = json.loads(DESIGN.read_text()) if DESIGN.exists() else {"views": []}
    lists = dict(puzzle_lists(design).lists)
    for _, named in (closeup_lists(design), screen_lists(design)):
        lists.update(named)
    return lists


def sound(clip):
    """The content file of a recording made by tools/make_sounds.py."""
    return f"sounds/{clip}.mp3"


class Pictures:
    """The picture table of one scene file."""

    def __init__(self):
        self.table = {}

    def file(self, name, path):
        self.table[name] = {"file": path}
        return name

    def required(self, list_name, count=None, what=None):
        """The drawn pictures of a list, which the scene cannot do without: a list the drawing kit
        does not draw, or draws with another number of pictures than the game shows, stops the
        scene build with a message that names it."""
        paths = drawn_lists().get(list_name)
        about = f" ({what})" if what else ""
        if not paths:
            raise SystemExit(f"no picture drawn for {list_name}{about}: the drawing kit (tools/art) must draw it")
        if count is not None and len(paths) != count:
            raise SystemExit(f"{list_name}{about}: the drawing kit draws {len(paths)} pictures, the game shows {count}")
        return self.drawn(list_name)

    def required_one(self, name, what=None):
        """The one drawn picture of an object, or the scene build stops naming it."""
        return self.required(name, what=what)[0]

    def drawn(self, list_name):
        """The pictures of a list the drawing kit has ready (named after their files, so a file
        shared by two lists is one picture), or None while it has no such list."""
        paths = drawn_lists().get(list_name)
        if paths is None:
            return None
        return [self.file(path.removeprefix("pictures/").removesuffix(".svg"), path) for path in paths]
