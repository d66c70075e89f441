#!/usr/bin/env python3
"""Builds the scene files in content/scenes/ from the layouts in tools/scenes/.

    python3 tools/build_scenes.py           write the scene files
    python3 tools/build_scenes.py --check   fail when a committed scene file is out of date

The test suite runs the check, so a layout change and its scene file always land together.
"""
import json
import sys

from scenes.common import ROOT
from scenes.game import game_scene
from scenes.title import title_scene

SCENES = {"GameScene": game_scene, "TitleScene": title_scene}


def render(scene):
    return json.dumps(scene, indent=1) + "\n"


def main(argv):
    check = "--check" in argv
    out_dir = ROOT / "content" / "scenes"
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
