#!/usr/bin/env python3
"""The title's content pack: the scene's file, then the pictures it shows at once in drawing order
(the page decodes them in pack order while the engine arrives), then its other pictures, then the
sound files listed without bytes; the other scenes and pictures in the second pack. Tests (tests/web)."""
import json
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "frontends" / "web"))
import pack  # noqa: E402

TITLE = {
    "scene": "TitleScene",
    "pictures": {
        "buttons": {"file": "pictures/buttons.svg"},   # only under a hidden parent
        "dialog": {"file": "pictures/dialog.svg"},     # hidden itself
        "stand-in": {"placeholder": "no file"},
        "backdrop": {"file": "pictures/backdrop.svg"},
        "cover": {"file": "pictures/cover.svg"},
        "badge": {"file": "pictures/badge.svg"},
    },
    "objects": [
        {"name": "Backdrop", "picture": "backdrop", "children": [{"name": "Badge", "picture": "badge"}]},
        {"name": "Menu", "active": False, "children": [{"name": "Go", "picture": "buttons"}]},
        {"name": "Dialog", "active": False, "picture": "dialog"},
        {"name": "Stand", "picture": "stand-in"},
        {"name": "Again", "picture": "backdrop"},
        {"name": "Cover", "picture": "cover"},
    ],
}


def read_pack(path):
    data = path.read_bytes()
    end = data.index(b"\n")
    return json.loads(data[:end])


class TitlePack(unittest.TestCase):
    def test_shown_pictures_come_first_in_drawing_order(self):
        with tempfile.TemporaryDirectory() as tmp:
            content = pathlib.Path(tmp) / "content"
            for rel, text in [("scenes/TitleScene.json", json.dumps(TITLE)), ("scenes/GameScene.json", "{}"),
                              ("pictures/later.svg", "<svg/>"), ("sounds/ding.mp3", "mp3")] + \
                    [(p["file"], "<svg/>") for p in TITLE["pictures"].values() if "file" in p]:
                (content / rel).parent.mkdir(parents=True, exist_ok=True)
                (content / rel).write_text(text)
            title, later = pathlib.Path(tmp) / "title.data", pathlib.Path(tmp) / "later.data"
            self.assertEqual(pack.main([str(content), str(title), str(later)]), 0)

            self.assertEqual([path for path, _ in read_pack(title)], [
                "scenes/TitleScene.json",
                "pictures/backdrop.svg", "pictures/badge.svg", "pictures/cover.svg",  # shown, as drawn
                "pictures/buttons.svg", "pictures/dialog.svg",                        # hidden, as listed
                "sounds/ding.mp3",
            ])
            self.assertEqual(read_pack(title)[-1], ["sounds/ding.mp3", 0])
            self.assertEqual([path for path, _ in read_pack(later)], ["scenes/GameScene.json", "pictures/later.svg"])


if __name__ == "__main__":
    unittest.main()
