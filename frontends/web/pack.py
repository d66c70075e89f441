#!/usr/bin/env python3
"""Splits the game's content for the web build in two: what the title needs to show (the title
scene's file, the pictures it names, and the list of sound files) goes into STAGE, from which the
engine's file system is packed; every other scene and picture goes into LATER, one file that the
page fetches after the title's first frame and hands to the engine. Front end (frontends/web); run
by build.sh.

    python3 frontends/web/pack.py CONTENT STAGE LATER

LATER is one line of JSON listing [path, bytes] for each file, then the files' bytes one after the
other (web_main.cpp reads it). Its bytes only change when the content does.
"""
import json
import pathlib
import shutil
import sys

FIRST_SCENE = "TitleScene"  # the scene web_start loads


def first_scene_files(content):
    """The files the first scene reads: its own, and the file of each picture it defines."""
    scene = f"scenes/{FIRST_SCENE}.json"
    doc = json.loads((content / scene).read_text())
    files = [scene]
    for name, picture in doc.get("pictures", {}).items():
        if "file" in picture:
            if not (content / picture["file"]).is_file():
                sys.exit(f"pack.py: {scene}: picture {name}: no file {picture['file']}")
            files.append(picture["file"])
    return files


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    content, stage, later = (pathlib.Path(a) for a in argv)
    first = set(first_scene_files(content))
    rest = []
    for folder in ("scenes", "pictures"):
        for path in sorted((content / folder).rglob("*")):
            rel = path.relative_to(content).as_posix()
            if not path.is_file():
                continue
            if rel in first:
                target = stage / rel
                target.parent.mkdir(parents=True, exist_ok=True)
                shutil.copyfile(path, target)
            else:
                rest.append(rel)
    sounds = sorted(p.relative_to(content).as_posix() for p in (content / "sounds").rglob("*") if p.is_file()) \
        if (content / "sounds").is_dir() else []
    (stage / "sounds.txt").write_text("".join(s + "\n" for s in sounds))

    blobs = [(content / rel).read_bytes() for rel in rest]
    index = json.dumps([[rel, len(blob)] for rel, blob in zip(rest, blobs)], separators=(",", ":"))
    data = index.encode() + b"\n" + b"".join(blobs)
    if not later.exists() or later.read_bytes() != data:
        later.write_bytes(data)
    print(f"pack.py: {len(first)} files for the title, {len(rest)} fetched after it")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
