#!/usr/bin/env python3
"""Checks that the source folders include one another only downwards: each folder's layer is in
LAYERS below (the same table docs/CONVENTIONS.md shows), a file may include its own folder and the
layers under its own, and no two folders include each other. Prints each include that goes the
wrong way and exits 1 when there is one.

Usage: tools/check_layers.py [ROOT]"""
import pathlib
import re
import sys

# Lowest first. Folders on one line are one layer and must not include one another.
LAYERS = [
    ["platform"],                     # the engine
    ["state"],                        # the managers' classes: the state several folders read
    ["views", "inventory", "locks", "sequences", "menu", "effects", "ads"],  # the subsystems
    ["game"],                         # start-up, frame loop, registration of every class, export
    ["frontends/render", "frontends/console"],  # what every front end uses
    ["frontends/desktop", "frontends/web"],  # the front ends
    ["frontends"],                    # the executable (main.cpp)
    ["tests", "bench"],
]
LAYER = {folder: n for n, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path):
    """The LAYERS folder a repository path belongs to (the longest that holds it), or None."""
    parts = pathlib.PurePosixPath(path).parts
    for n in range(len(parts) - 1, 0, -1):
        name = "/".join(parts[:n])
        if name in LAYER:
            return name
    return None


def problems(root):
    root = pathlib.Path(root)
    edges = {}
    out = []
    for folder in LAYER:
        base = root / folder
        if not base.is_dir():
            continue
        for source in sorted(base.rglob("*")):
            if source.suffix not in (".cpp", ".h") or not source.is_file():
                continue
            rel = source.relative_to(root).as_posix()
            mine = folder_of(rel)
            if mine != folder:
                continue  # a deeper folder of the table holds it
            for target in INCLUDE.findall(source.read_text(errors="replace")):
                theirs = folder_of(target)
                if theirs is None or theirs == mine:
                    continue
                edges.setdefault((mine, theirs), []).append(rel)
                if LAYER[theirs] >= LAYER[mine]:
                    how = "a subsystem beside it" if LAYER[theirs] == LAYER[mine] else "a higher layer"
                    out.append(f"{rel}: includes {target}, {how} ({theirs})")
    for (a, b), files in sorted(edges.items()):
        if a < b and (b, a) in edges:
            out.append(f"{a} and {b} include each other ({files[0]}, {edges[(b, a)][0]})")
    return out


def main(argv):
    root = argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    found = problems(root)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
