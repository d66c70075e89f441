#!/usr/bin/env python3
"""Builds the scene files in content/scenes/ from the layouts in tools/scenes/.

    python3 tools/build_scenes.py           refresh the game's tables export, write the scene files
    python3 tools/build_scenes.py --check   fail when a committed scene file is out of date

The layouts read what the game exports of itself (content/generated/classes.json: class tables
and view grid). Writing refreshes that file first from `build/escape classes --json` (or the
binary named by $ESCAPE), so build the game before. The check reads only committed files, so it
runs before any build; a test of the suite fails when the export and the game disagree.
The test suite runs the check, so a layout change and its scene file always land together.
"""
import json
import os
import subprocess
import sys

from scenes.common import ROOT, TABLES
from scenes.game import game_scene
from scenes.title import title_scene

SCENES = {"GameScene": game_scene, "TitleScene": title_scene}


def render(scene):
    return json.dumps(scene, indent=1) + "\n"


def main(argv):
    check = "--check" in argv
    out_dir = ROOT / "content" / "scenes"
    if not check:
        escape = os.environ.get("ESCAPE", str(ROOT / "build" / "escape"))
        if not os.path.exists(escape):
            print(f"{escape} not found: build the game first (cmake --build build)", file=sys.stderr)
            return 1
        TABLES.parent.mkdir(parents=True, exist_ok=True)
        TABLES.write_text(subprocess.run([escape, "classes", "--json"], check=True, capture_output=True,
                                         text=True).stdout)
    stale = []
    for name, build in SCENES.items():
        path = out_dir / f"{name}.json"
        text = render(build())
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(str(path))
        else:
            path.write_text(text)
    if stale:
        print("out of date (run python3 tools/build_scenes.py):", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
