"""The title scene."""
from .common import CANVAS, Pictures


def title_scene():
    pictures = Pictures()
    return {"scene": "TitleScene", "canvas": list(CANVAS),
            "pictures": {pictures.placeholder("title", "ESCAPE", "#2a3a4a", CANVAS): pictures.table["title"]},
            "objects": [{"name": "Title", "size": list(CANVAS), "picture": "title"}]}


