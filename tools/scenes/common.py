"""Helpers shared by the scene builders: canvas, pictures and object shorthands."""
import functools
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
CANVAS = (720, 1280)
# What the game exports for its tools (`escape classes --json`): class tables and the view grid.
TABLES = ROOT / "content" / "generated" / "classes.json"


@functools.cache
def game_tables():
    return json.loads(TABLES.read_text())


@functools.cache
def built_handlers():
    """Every "Class.handler" the game has. Managers sit on objects named after their class, so a
    design call "MoveManager.All" is built once the class MoveManager has the handler All."""
    return {f"{name}.{handler}" for name, table in game_tables()["classes"].items() for handler in table["handlers"]}


def sound(clip):
    """The content file of a recording made by tools/make_sounds.py."""
    return f"sounds/{clip}.mp3"


class Pictures:
    """The picture table of one scene file."""

    def __init__(self):
        self.table = {}

    def placeholder(self, name, label, fill="#b0a890", size=(700, 600)):
        """A stand-in picture: a filled rectangle with its label in the middle."""
        self.table[name] = {"placeholder": label, "fill": fill, "size": list(size)}
        return name

    def file(self, name, path):
        self.table[name] = {"file": path}
        return name
