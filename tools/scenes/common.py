"""Helpers shared by the scene builders: canvas, pictures and object shorthands."""
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
CANVAS = (720, 1280)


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
