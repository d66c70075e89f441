#!/usr/bin/env python3
"""Builds the scene files in content/scenes/ from the layouts in tools/scenes/, and the pictures
under content/pictures/ from the house design with the drawing kit in tools/art/.

    python3 tools/build_scenes.py           refresh the game's tables export, write the scene files
                                            and the pictures
    python3 tools/build_scenes.py --check   fail when a committed scene file or picture is out of date

The layouts read what the game exports of itself (content/generated/classes.json: class tables
and view grid). Writing refreshes that file first from `build/escape classes --json` (or the
binary named by $ESCAPE), so build the game before. The check reads only committed files, so it
runs before any build; a test of the suite fails when the export and the game disagree.
The test suite runs the check, so a layout or design change and its files always land together.
"""
import json
import os
import subprocess
import sys

from art.build import DrawError, build as build_pictures
from generated import sync
from scenes.common import ROOT, TABLES
from scenes.game import game_scene, house_design, view_grid
from scenes.title import title_scene

SCENES = {"GameScene": game_scene, "TitleScene": title_scene}
# Folders the picture builder owns: a file in them that it no longer makes is out of date.
PICTURE_FOLDERS = ("views", "objects", "items", "hints", "hud", "title", "puzzles", "closeups")


def render(scene):
    return json.dumps(scene, indent=1) + "\n"


def wanted_files():
    files = {f"content/scenes/{name}.json": render(build()) for name, build in SCENES.items()}
    pictures = build_pictures(house_design(), [name for name, _, _ in view_grid()])
    files.update({"content/" + path: svg for path, svg in pictures.items()})
    return files


def main(argv):
    check = "--check" in argv
    if not check:
        escape = os.environ.get("ESCAPE", str(ROOT / "build" / "escape"))
        if not os.path.exists(escape):
            print(f"{escape} not found: build the game first (cmake --build build)", file=sys.stderr)
            return 1
        TABLES.parent.mkdir(parents=True, exist_ok=True)
        TABLES.write_text(subprocess.run([escape, "classes", "--json"], check=True, capture_output=True,
                                         text=True).stdout)
    try:
        files = wanted_files()
    except DrawError as e:
        print("the pictures cannot be drawn:", e, file=sys.stderr)
        return 1
    leftovers = [path for folder in PICTURE_FOLDERS
                 for path in (ROOT / "content" / "pictures" / folder).glob("*.svg")
                 if str(path.relative_to(ROOT)) not in files]
    return sync({ROOT / rel: text for rel, text in files.items()}, leftovers, check, "python3 tools/build_scenes.py")

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
