#!/usr/bin/env python3
"""Splits the game's content for the web build into two content packs: TITLE holds what the title
needs to show (the title scene's file and the pictures it names) and lists every sound file with
no bytes (the page fetches sounds itself, after the first frame; the engine only needs to know they
exist); LATER holds every other scene and picture, which the page fetches after the title's first
frame. Front end (frontends/web); run by build.sh.

    python3 frontends/web/pack.py CONTENT TITLE LATER

A pack is one line of JSON listing [path, bytes] for each file, then the files' bytes one after the
other (content_pack.cpp reads it). A pack's bytes only change when the content does.
"""
import json
import pathlib
import sys

FIRST_SCENE = "TitleScene"  # the scene web_start loads


def shown_pictures(objects):
    """The pictures the objects show as the file lays them out, in drawing order: each object
    before its children, a hidden object's children hidden with it."""
    for o in objects:
        if o.get("active", True) is False:
            continue
        if isinstance(o.get("picture"), str):
            yield o["picture"]
        yield from shown_pictures(o.get("children", []))


def first_scene_files(content):
    """The files the first scene reads: its own, and the file of each picture it defines, those it
    shows at once first (the page decodes the pictures in this order while the engine arrives)."""
    scene = f"scenes/{FIRST_SCENE}.json"
    doc = json.loads((content / scene).read_text())
    pictures = doc.get("pictures", {})
    shown = [name for name in dict.fromkeys(shown_pictures(doc.get("objects", []))) if name in pictures]
    files = [scene]
    for name in shown + [name for name in pictures if name not in shown]:
        picture = pictures[name]
        if "file" in picture:
            if not (content / picture["file"]).is_file():
                sys.exit(f"pack.py: {scene}: picture {name}: no file {picture['file']}")
            files.append(picture["file"])
    return files


def write_pack(path, entries):
    """Writes [(relative path, bytes)] as a pack, unless the file already holds exactly that."""
    index = json.dumps([[rel, len(blob)] for rel, blob in entries], separators=(",", ":"))
    data = index.encode() + b"\n" + b"".join(blob for _, blob in entries)
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    content, title, later = (pathlib.Path(a) for a in argv)
    first = first_scene_files(content)
    rest = [path.relative_to(content).as_posix()
            for folder in ("scenes", "pictures") for path in sorted((content / folder).rglob("*"))
            if path.is_file() and path.relative_to(content).as_posix() not in first]
    sounds = sorted(p.relative_to(content).as_posix() for p in (content / "sounds").rglob("*") if p.is_file()) \
        if (content / "sounds").is_dir() else []
    write_pack(title, [(rel, (content / rel).read_bytes()) for rel in first] + [(s, b"") for s in sounds])
    write_pack(later, [(rel, (content / rel).read_bytes()) for rel in rest])
    print(f"pack.py: {len(first)} files for the title and {len(sounds)} sounds listed, {len(rest)} files after it")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
