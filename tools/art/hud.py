"""The pictures around the view: the title screen and its buttons, the screen's frame with the
item strip, the navigation bar's faces, and the hint pages. Content tooling (tools/art)."""
from . import kit as K
from . import text as T
from .svg import Box, Doc, design_box

CANVAS = (720, 1280)
HINT_PAGE = (640, 900)
HINT_TEXT = 28  # hint pages are read on a phone: never below 24


def _button(w, h, fill, words, size, rx=None, spacing=3):
    d = Doc(w, h)
    d.rect(Box(4, 4, w - 8, h - 8), fill, stroke=K.CREAM, sw=4, rx=rx if rx is not None else h * 0.25)
    size = min(size, size * (w - 40) / max(1, T.width(words, size, spacing=spacing)))
    T.draw(d, words, w / 2, h / 2 + size * 0.36, size, K.LIGHT, spacing=spacing)
    return d.render()


def title_pictures():
    out = {}
    d = Doc(*CANVAS)
    d.define("sky", '<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#0e1726"/>'
                    '<stop offset="0.55" stop-color="#24344a"/><stop offset="1" stop-color="#3b3a36"/></linearGradient>')
    d.rect(d.box, "url(#sky)", stroke=None)
    d.circle(585, 150, 52, "#f1ead2", stroke=None)
    d.circle(605, 138, 48, "#17233a", stroke=None)
    for x, y, r in ((90, 90, 2), (200, 160, 1.5), (320, 70, 2), (430, 190, 1.5), (140, 260, 1.5), (660, 300, 2),
                    (40, 360, 1.5), (480, 60, 1.5)):
        d.circle(x, y, r, "#d8d4c4", stroke=None)
    T.draw(d, "ESCAPE", 360, 300, 112, K.CREAM, font="serif", stroke="#0b111c", sw=3, spacing=10)
    T.draw(d, "from the old house", 360, 372, 40, K.SAND, font="serif", spacing=6)
    with d.group(transform="translate(360 560)"):
        d.poly([(-210, 0), (0, -150), (210, 0)], "#141a22", stroke=None)
        d.rect(Box(-180, 0, 360, 200), "#1b222c", stroke=None)
        d.rect(Box(110, -130, 40, 80), "#141a22", stroke=None)
        d.rect(Box(-140, 40, 70, 70), "#ffcf70", stroke=None)
        d.rect(Box(70, 40, 70, 70), "#3a4250", stroke=None)
        d.rect(Box(-35, 90, 70, 110), "#5a3e2a", stroke=None)
        d.circle(22, 148, 5, "#e0c070", stroke=None)
        K.glow(d, -105, 75, 70, 0.9)
    d.rect(Box(0, 760, 720, 520), "#2b2a26", stroke=None)
    d.rect(Box(0, 760, 720, 6), "#4a473e", stroke=None)
    out["title"] = d.render()
    out["new_game"] = _button(440, 120, K.BRICK, "NEW GAME", 48, 30)
    out["continue"] = _button(440, 120, K.GREEN, "CONTINUE", 48, 30)
    out["yes"] = _button(220, 100, K.BRICK, "YES", 44, 25)
    out["no"] = _button(220, 100, K.SLATE, "NO", 44, 25)
    d = Doc(360, 70)
    T.draw(d, "Privacy policy", 180, 46, 30, K.SAND, font="plain")
    d.rect(Box(180 - T.width("Privacy policy", 30, "plain") / 2, 52, T.width("Privacy policy", 30, "plain"), 2.5),
           K.SAND, stroke=None)
    out["privacy"] = d.render()
    d = Doc(620, 440)
    d.rect(Box(4, 4, 612, 432), K.PAPER, stroke="#3a3328", sw=6, rx=28)
    T.draw(d, "Start a new game?", 310, 92, 42, "#2a241c")
    T.draw(d, "Your saved progress", 310, 162, 30, "#5a4c3a", font="plain")
    T.draw(d, "will be erased.", 310, 204, 30, "#5a4c3a", font="plain")
    out["new_game_check"] = d.render()
    d = Doc(*CANVAS, background="#05070a")
    out["cover"] = d.render()
    return {f"pictures/title/{k}.svg": v for k, v in out.items()}


def hud_controls(design):
    for view in design["views"]:
        if view["name"] == "HUD":
            return {c["object"]: c for c in view["controls"]}
    return {}


def background(design):
    """The screen behind everything: a dark wooden frame round the view, the item strip's ten slots."""
    d = Doc(*CANVAS, background="#2e2a24")
    window = design_box([0, 240, 700, 600], CANVAS)
    d.rect(window.inset(-8), "#1b1812", rx=8, stroke=None)
    d.rect(window.inset(-8), "none", rx=8, stroke="#4a473e", sw=3)
    hud = hud_controls(design)
    slots = [hud[f"Item{k}_Icon"] for k in range(1, 11) if f"Item{k}_Icon" in hud]
    if slots:
        boxes = [design_box(s["rect"], CANVAS) for s in slots]
        strip = Box(min(b.x for b in boxes) - 14, min(b.y for b in boxes) - 14,
                    max(b.r for b in boxes) - min(b.x for b in boxes) + 28,
                    max(b.b for b in boxes) - min(b.y for b in boxes) + 28)
        d.rect(strip, "#3b352c", rx=14, stroke="#4a473e", sw=3)
        for b in boxes:
            d.rect(b, "#4a4236", rx=8, stroke="#6a604e", sw=3)
    return d.render()


def back_button(w, h):
    d = Doc(w, h)
    d.rect(Box(3, 3, w - 6, h - 6), K.SLATE, rx=h * 0.3, stroke=K.CREAM, sw=4)
    K.symbol(d, "left", Box(16, h * 0.2, h * 0.6, h * 0.6), K.CREAM, sw=3)
    T.draw(d, "BACK", w / 2 + h * 0.3, h / 2 + 13, 36, K.LIGHT, spacing=2)
    return d.render()


def folding_screen(w, h):
    """The folding screen of the bonus stage, standing across the storeroom's right half."""
    d = Doc(w, h)
    panels = d.box.row(4)
    for k, p in enumerate(panels):
        d.rect(p.inset(2, 8), "#d8c8a0" if k % 2 == 0 else "#cbb98e", sw=4)
        d.rect(p.inset(14, 30), "none", sw=2.5, stroke=K.INK2)
        K.symbol(d, ("blossom", "maple", "snowflake", "sun")[k], p.inset(20, 0).part(0, 0.35, 1, 0.3))
    T.draw(d, "tap to fold", w / 2, h - 40, 30, K.INK, spacing=1)
    return d.render()


# The small sketches at the head of each hint page, in page order: the views they show in little
# (a view name) or an item as it looks in the strip (its number); "strip" is the screen's own foot.
HINT_SKETCHES = [
    ["strip"], ["COFFEE", "TUKUE", "WINE"], ["SOFA2", "MAKE"], ["TV", "KAMI", "E"], ["BOOK", "BOOKPASS"],
    ["WINE", "WINEPASS"], [2, 6], ["KUSIPASS", "SOFA1", "SOFA2"], ["CFPASS", "ROKU"], ["COINPASS", "COFFEE3"],
    ["HTANA", "SW"], ["PL", "PLANA"], ["SDOORPASS", 5], ["LIGHT", "LIGHTPASS"], ["STAORU", "STAORUPASS", "SDOOR"],
    ["YAZI", "YAZIPASS"], ["TUBO", "MAKIPASS"], ["ORBPASS", 15, "MIGI2"], ["DATU", "DATUPASS"],
    ["KIBAKO", "SUTOPASS"], ["GNAGA", "LAMP"], ["GKAMI", "ONPUPASS"], ["HASIGO", "BIRIPASS"], ["USIRO", "BOOK"],
    ["LASTPASS"],
]


def strip_sketch(w, h):
    """The foot of the screen in little: the magnifier, a row of slots (one held), the back button."""
    d = Doc(w, h, background="#2e2a24")
    slots = Box(w * 0.2, h * 0.2, w * 0.6, h * 0.26).row(5, 8)
    for k, s in enumerate(slots + Box(w * 0.2, h * 0.52, w * 0.6, h * 0.26).row(5, 8)):
        d.rect(s, "#4a4236", rx=6, stroke="#e0c070" if k == 1 else "#6a604e", sw=7 if k == 1 else 3)
    K.symbol(d, "magnifier" if "magnifier" in K.SYMBOLS else "ring", Box(w * 0.03, h * 0.3, w * 0.13, h * 0.4),
             K.CREAM)
    back = Box(w * 0.84, h * 0.34, w * 0.14, h * 0.32)
    d.rect(back, K.SLATE, rx=10, stroke=K.CREAM, sw=3)
    K.symbol(d, "left", back.inset(back.w * 0.2, back.h * 0.15), K.CREAM, sw=3)
    return d


def sketch_row(d, b, entries, view_doc):
    """Up to three little pictures side by side, each framed and washed pale like a pencil sketch."""
    cells = b.row(len(entries), 16)
    for cell, entry in zip(cells, entries):
        if entry == "strip":
            pic = strip_sketch(700, 300)
        elif isinstance(entry, int):
            pic = Doc(100, 100, background=K.LIGHT)
            K.item(pic, entry, pic.box.inset(10), slot=True)
        else:
            pic = view_doc(entry)
        frame = cell.fit(pic.w / pic.h)
        d.embed(pic, frame)
        d.rect(frame, K.PAPER, stroke=None, opacity=0.2)
        d.rect(frame, "none", stroke="#3a3328", sw=3, rx=4)


def hint_page(number, page, view_doc):
    """One hint page: title and sketch at the head, the nudge, and under a rule the answer, printed
    upside down in a pale box so the eye skips it until the player wants it."""
    w, h = HINT_PAGE
    d = Doc(w, h)
    d.rect(Box(4, 4, w - 8, h - 8), K.PAPER, stroke="#3a3328", sw=6, rx=24)
    T.draw(d, f"HINT {number} / 25", w / 2, 54, 28, K.BRICK, spacing=2)
    title = page["title"]
    T.draw(d, title, w / 2, 100, T.fit_size(title, 38, w - 60, "serif"), K.INK, font="serif")
    sketch_row(d, Box(40, 120, w - 80, 170), HINT_SKETCHES[number - 1], view_doc)
    nudge = T.block(d, page["nudge"], Box(36, 305, w - 72, 280), HINT_TEXT, K.INK, font="plain", top=True)
    d.line([(60, 598), (w - 60, 598)], stroke=K.SAND, sw=3)
    answer_box = Box(24, 612, w - 48, h - 636)
    d.rect(answer_box, "#e6dcc2", rx=14, stroke=None)
    with d.group(transform=f"rotate(180 {answer_box.cx:.0f} {answer_box.cy:.0f})"):
        answer = T.block(d, page["answer"], answer_box.inset(14, 10), 26, "#4a4030", font="plain")
    if min(nudge, answer) < 24:
        raise ValueError(f"hint page {number} does not fit at a readable size")
    return d.render()


def page_button(w, h, words):
    return _button(w, h, K.SLATE, words, 34, h * 0.3, spacing=2)


def lists(design):
    """The screen's own picture lists (none yet besides the hint pages, which the scene lists)."""
    return {}, {}


def pictures(design, view_doc):
    """Every picture around the view; `view_doc(name)` draws a view, for the hint pages' sketches."""
    out = title_pictures()
    out["pictures/hud/background.svg"] = background(design)
    out["pictures/hud/back.svg"] = back_button(200, 80)
    out["pictures/hud/bonus_screen.svg"] = folding_screen(340, 600)
    out["pictures/hud/no_back.svg"] = Doc(210, 90).render().replace("</svg>", '<rect width="210" height="90" rx="20" fill="#1b222c" fill-opacity="0.85"/>\n</svg>')
    out["pictures/hud/prev.svg"] = page_button(160, 80, "PREV")
    out["pictures/hud/next.svg"] = page_button(160, 80, "NEXT")
    out["pictures/hud/marker.svg"] = Doc(100, 100).render()
    for k, page in enumerate(design.get("hint_pages", []), start=1):
        out[f"pictures/hints/hint{k}.svg"] = hint_page(k, page, view_doc)
    return out
