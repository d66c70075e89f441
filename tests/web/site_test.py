#!/usr/bin/env python3
"""The web page as site.py writes it: it carries the game's script with the engine's loader inside,
the accessible layer and the title's content pack, each as it went in, and refuses a part that
would not come out of the page whole (what ends or changes a <script> element there). Tests
(tests/web)."""
import html.parser
import importlib.util
import json
import pathlib
import tempfile
import unittest

# frontends/web/site.py, by its path: Python's own `site` module has that name already.
_spec = importlib.util.spec_from_file_location(
    "page_site", pathlib.Path(__file__).resolve().parents[2] / "frontends" / "web" / "site.py")
page_site = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(page_site)

LOADER = "var createEscapeEngine = (() => () => Promise.resolve({}))();\n"
# (A marker of the page in a picture stays as it is: the page is filled in one pass.)
PACK = '[["scenes/TitleScene.json",13],["pictures/title/title.svg",31]]\n{"objects":[]}<svg width="720">é @VERSION@</svg>\n'.encode()


class Scripts(html.parser.HTMLParser):
    """The text of each <script> element of a page, by its id (or its order)."""

    def __init__(self):
        super().__init__(convert_charrefs=False)
        self.scripts, self._open = {}, None

    def handle_starttag(self, tag, attrs):
        if tag == "script":
            self._open = dict(attrs).get("id") or str(len(self.scripts))
            self.scripts[self._open] = ""

    def handle_data(self, data):
        if self._open is not None:
            self.scripts[self._open] += data

    def handle_endtag(self, tag):
        if tag == "script":
            self._open = None


def build(tmp, loader=LOADER, pack=PACK, ads=None):
    """Runs site.py on a small OUTDIR (with the adverts' settings ADS, a dict, if given); returns the
    folder it wrote."""
    out, work = pathlib.Path(tmp) / "site", pathlib.Path(tmp) / "work"
    out.mkdir(exist_ok=True)
    work.mkdir(exist_ok=True)
    options = []
    if ads is not None:
        (work / "ads.json").write_text(json.dumps(ads))
        options = ["--ads", str(work / "ads.json")]
    (out / "escape_engine.wasm").write_bytes(b"\0asm\1\0\0\0")
    (out / "escape_scenes.data").write_bytes(b"[]\n")
    (work / "escape_engine.js").write_text(loader)
    (work / "escape_title.data").write_bytes(pack)
    page_site.main(options + [str(out), str(work / "escape_engine.js"), str(work / "escape_title.data")])
    return out


class Page(unittest.TestCase):
    def test_the_page_carries_its_parts_as_they_went_in(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = build(tmp)
            page = (out / "index.html").read_text()
            parser = Scripts()
            parser.feed(page)
            scripts = parser.scripts
            self.assertEqual(scripts["title-pack"].encode(), PACK)
            game = [text for text in scripts.values() if "const BUILD = " in text]
            self.assertEqual(len(game), 1, "one game script")
            self.assertIn(LOADER, game[0], "the engine's loader inside the game's script")
            self.assertNotIn("@ENGINE_LOADER@", game[0])
            self.assertIn((page_site.HERE / "a11y.js").read_text(), scripts.values())
            version = (out / ".version").read_text().strip()
            self.assertIn(f'"version": "{version}"', game[0])
            self.assertIn(f"escape_engine.wasm?v={version}", page)
            self.assertNotRegex(page.replace(PACK.decode(), ""), r"@[A-Z_]+@", "every place in the page filled")
            # What the page now carries is no file of its own.
            for gone in ("escape.js", "a11y.js", "escape_engine.js", "escape_title.data"):
                self.assertFalse((out / gone).exists(), gone)

    def test_a_part_that_would_not_come_out_of_the_page_whole_stops_the_build(self):
        cases = [
            ("the loader ends the script", {"loader": 'var a = "</SCRIPT>";\n'}, "</script"),
            ("the loader opens an HTML comment", {"loader": "var a = '<!--';\n"}, "<!--"),
            ("the pack names a script", {"pack": b"[]\n<svg><script/></svg>"}, "<script"),
            ("the pack has a carriage return", {"pack": b"[]\n<svg>\r\n</svg>"}, "carriage return"),
            ("the pack has a NUL", {"pack": b"[]\n<svg>\0</svg>"}, "NUL"),
            ("the pack is not UTF-8", {"pack": b"[]\n\xff\xfe"}, "UTF-8"),
        ]
        for what, parts, said in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as tmp:
                with self.assertRaises(SystemExit) as stop:
                    build(tmp, **parts)
                self.assertIn(said, str(stop.exception))


NO_ADS = {"publisher": "", "banner": "", "interstitial": "", "reward": "", "test": False}
ADS = {"publisher": "ca-pub-0000000000000001", "banner": "1234567890", "interstitial": "new-game",
       "reward": "hint", "test": True}


class Adverts(unittest.TestCase):
    def test_the_settings_reach_the_page_and_only_a_publisher_brings_the_networks_side(self):
        with tempfile.TemporaryDirectory() as tmp:
            self.assertEqual(json.loads((page_site.HERE / "ads.json").read_text())["publisher"], "",
                             "as built, no publisher: a player's page asks no network")
            for ads, has_network in ((ADS, True), (NO_ADS, False)):
                out = build(tmp, ads=ads)
                page = (out / "index.html").read_text()
                self.assertIn("const ADS = " + json.dumps(ads, sort_keys=True) + ";", page)
                self.assertNotIn("googlesyndication", page, "the network's address only in ads.js")
                self.assertEqual((out / "ads.js").exists(), has_network)
                self.assertEqual("ads.js" in (out / "sw.js").read_text(), has_network)

    def test_settings_of_the_wrong_form_stop_the_build(self):
        cases = [
            ("a key missing", {k: v for k, v in ADS.items() if k != "test"}, "exactly the keys"),
            ("a key too many", {**ADS, "extra": ""}, "exactly the keys"),
            ("a publisher of another form", {**ADS, "publisher": "pub-12x"}, "publisher"),
            ("markup in a unit", {**ADS, "reward": "</script>"}, "reward"),
            ("a banner slot that is not digits", {**ADS, "banner": "slot-1"}, "banner"),
            ("a test switch that is not true or false", {**ADS, "test": "on"}, "test"),
        ]
        for what, ads, said in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as tmp:
                with self.assertRaises(SystemExit) as stop:
                    build(tmp, ads=ads)
                self.assertIn(said, str(stop.exception))


if __name__ == "__main__":
    unittest.main()
