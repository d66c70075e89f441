#!/usr/bin/env python3
"""A picture the drawing kit does not draw stops the scene build, with a message that names it:
for each list of a table, the game scene is built with that list taken out of what the kit
draws, and the build must stop naming the list (never fill in a stand-in). So do names it cannot
match: close-up words without a picture and the other way round, an object the design does not
place where the game shows it. Tests (tests/content).

    python3 tests/content/missing_picture_check.py
"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(ROOT / "tools"))
from scenes import common  # noqa: E402
from scenes import game  # noqa: E402
from scenes.game import game_scene  # noqa: E402

# (list taken out, what it is): the dials, a pressed-in panel, a button pass, the lamp, the
# television, the fades, the ending, the close-up, the strip, a tray and a board.
REMOVED = [
    ("Change1_Sp", "the wine cabinet's fruit dials"),
    ("Iroiro3_2_Sp", "a dial of the front door's lock"),
    ("Osikomi1_Go", "the sauna door's pressed-in buttons"),
    ("Button3_Sp", "the painting's button pass"),
    ("Button1_Sp", "the button pass placed on no view"),
    ("LIGHT_Go", "the lamp's bulbs"),
    ("TV_Sp", "the television"),
    ("Book1_Sp", "the diary's pages"),
    ("Fade_Sp", "the door fade"),
    ("Congratulation", "the ending"),
    ("about_Item", "the close-up"),
    ("item3", "a slot of the strip"),
    ("Coin_Sp2", "a hollow of the coin box"),
    ("Set_Go", "the orb stand's orbs"),
]


def unknown_names():
    """Names the scene build cannot match stop it too, naming them: a close-up picture the game
    shows without words, words for a picture it never shows, a lamp bulb the design does not place."""
    failures = []

    def planted(change):
        """Builds from a copy of the house design with `change` made to it."""
        def plant():
            design = game.house_design()
            change(design)
            original = game.house_design
            game.house_design = lambda: design
            return lambda: setattr(game, "house_design", original)
        return plant

    def unplace_bulb(design):
        light = next(v for v in design["views"] if v["name"] == "LIGHT")
        light["controls"] = [c for c in light["controls"] if c["object"] != "LIGHT_Go[2]"]

    def drop_words(design):
        design["screen_words"]["closeup_changed"].pop("53")

    def stale_words(design):
        design["screen_words"]["closeup_changed"]["60"] = "a picture the game never shows"

    for what, change, named in [("a bulb unplaced", unplace_bulb, "LIGHT_Go[2]"),
                                ("close-up words missing", drop_words, "53"),
                                ("close-up words stale", stale_words, "60")]:
        plant = planted(change)
        undo = plant()
        try:
            game_scene()
            failures.append(f"{what}: the scene was built anyway")
        except SystemExit as stop:
            print(f"{what}: {stop}")
            if named not in str(stop):
                failures.append(f"{what}: the build stopped without naming {named}: {stop}")
        finally:
            undo()
    return failures


def main():
    full = common.drawn_lists()
    game_scene()  # builds with every picture
    failures = []
    for name, what in REMOVED:
        if name not in full:
            failures.append(f"{name} ({what}) is not drawn by the kit at all: the table is stale")
            continue
        lists = {k: v for k, v in full.items() if k != name}
        # Every scene module that reads the kit's lists reads them without this one.
        readers = [m for n, m in sys.modules.items() if n.startswith("scenes.") and hasattr(m, "drawn_lists")]
        originals = {m: m.drawn_lists for m in readers}
        for m in readers:
            m.drawn_lists = lambda lists=lists: lists
        try:
            game_scene()
            failures.append(f"{name} ({what}) removed: the scene was built anyway")
        except SystemExit as stop:
            said = str(stop)
            print(f"{name} removed: {said}")
            if name not in said:
                failures.append(f"{name} ({what}) removed: the build stopped without naming it: {said}")
        finally:
            for m, original in originals.items():
                m.drawn_lists = original
    failures += unknown_names()
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
