"""The pictures around the view: the title screen and its buttons, the screen's frame with the
item strip, the navigation bar's faces, and the hint pages. Content tooling (tools/art)."""
from . import clues
from . import kit as K
from .closeups import closeup
from . import text as T
from .svg import Box, Doc, design_box

CANVAS = (720, 1280)
HINT_PAGE = (640, 900)  # the paper of a hint page, drawn on a picture of the whole screen
HINT_PAGE_TOP = 130     # where the paper starts, from the screen's top
HINT_TEXT = 28  # hint pages are read on a phone: never below 24
PRIVACY = (360, 96)  # the title's privacy link: a finger's height, though it reads as a line of text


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
    # The lit window's light spreads round it onto the wall, soft and round; its frame and cross
    # bars keep it a window.
    K.glow(d, 255, 635, 95, 0.8)
    with d.group(transform="translate(360 560)"):
        d.rect(Box(-140, 40, 70, 70), "#ffcf70", stroke=None, rx=4)
        d.rect(Box(-108, 40, 6, 70), "#2a2418", stroke=None)
        d.rect(Box(-140, 72, 70, 6), "#2a2418", stroke=None)
        d.rect(Box(-140, 40, 70, 70), "none", stroke="#2a2418", sw=5, rx=4)
        d.rect(Box(70, 40, 70, 70), "#3a4250", stroke="#2a2418", sw=5, rx=4)
        d.rect(Box(-35, 90, 70, 110), "#5a3e2a", stroke=None)
        d.circle(22, 148, 5, "#e0c070", stroke=None)
    d.rect(Box(0, 760, 720, 520), "#2b2a26", stroke=None)
    d.rect(Box(0, 760, 720, 6), "#4a473e", stroke=None)
    out["title"] = d.render()
    out["new_game"] = _button(440, 120, K.BRICK, "NEW GAME", 48, 30)
    out["continue"] = _button(440, 120, K.GREEN, "CONTINUE", 48, 30)
    out["yes"] = _button(220, 100, K.BRICK, "YES", 44, 25)
    out["no"] = _button(220, 100, K.SLATE, "NO", 44, 25)
    d = Doc(*PRIVACY)
    T.draw(d, "Privacy policy", 180, PRIVACY[1] / 2 + 10, 30, K.SAND, font="plain")
    d.rect(Box(180 - T.width("Privacy policy", 30, "plain") / 2, PRIVACY[1] / 2 + 16,
               T.width("Privacy policy", 30, "plain"), 2.5), K.SAND, stroke=None)
    out["privacy"] = d.render()
    d = Doc(620, 440)
    d.rect(Box(4, 4, 612, 432), K.PAPER, stroke="#3a3328", sw=6, rx=28)
    T.draw(d, "Start a new game?", 310, 92, 42, "#2a241c")
    T.draw(d, "Your saved progress", 310, 162, 30, "#5a4c3a", font="plain")
    T.draw(d, "will be erased.", 310, 204, 30, "#5a4c3a", font="plain")
    out["new_game_check"] = d.render()
    d = Doc(*CANVAS, background="#05070a")
    out["cover"] = d.render()
    # Round the title picture on a screen of another shape: its sky above the horizon, its ground
    # below, meeting where the picture's do when both stand the screen's full height.
    horizon = 760 / CANVAS[1]
    out["backdrop"] = gradient([(0, "#0e1726"), (0.55, "#24344a"), (f"{horizon:.4f}", "#283447"),
                                (f"{horizon:.4f}", "#4a473e"), (f"{horizon + 0.005:.4f}", "#2b2a26"),
                                (1, "#2b2a26")])
    return {f"pictures/title/{k}.svg": v for k, v in out.items()}


def hud_controls(design):
    for view in design["views"]:
        if view["name"] == "HUD":
            return {c["object"]: c for c in view["controls"]}
    return {}


def strip_rect(design, rect):
    """A rectangle given inside the strip panel, on the canvas: the panel's place plus its scale
    times the local one."""
    strip = design.get("strip", {"pos": [0, 0], "scale": 1})
    (px, py), k = strip["pos"], strip["scale"]
    cx, cy, w, h = rect
    return [px + k * cx, py + k * cy, k * w, k * h]


def screen_panels(design):
    """What lies behind the controls round the view, one drawing for each group that the layouts
    move: the dark wooden frame round the view, the item strip's tray with its ten slots, the bar
    that BACK, LOOK and MENU stand on. {name: (box on the portrait canvas, svg)}."""
    out = {}
    window = design_box([0, 240, 700, 600], CANVAS).inset(-8)
    frame = Doc(window.w, window.h)
    frame.rect(frame.box, "#1b1812", rx=8, stroke=None)
    frame.rect(frame.box.inset(1.5), "none", rx=8, stroke="#4a473e", sw=3)
    out["ViewFrame"] = (window, frame.render())
    hud = hud_controls(design)
    slots = [strip_rect(design, hud[f"Item{k}_Icon"]["rect"]) for k in range(1, 11) if f"Item{k}_Icon" in hud]
    if slots:
        boxes = [design_box(s, CANVAS) for s in slots]
        strip = Box(min(b.x for b in boxes) - 14, min(b.y for b in boxes) - 14,
                    max(b.r for b in boxes) - min(b.x for b in boxes) + 28,
                    max(b.b for b in boxes) - min(b.y for b in boxes) + 28)
        tray = Doc(strip.w, strip.h)
        tray.rect(tray.box.inset(1.5), "#3b352c", rx=18, stroke="#4a473e", sw=3)
        for b in boxes:
            tray.rect(Box(b.x - strip.x, b.y - strip.y, b.w, b.h), "#4a4236", rx=12, stroke="#6a604e", sw=3)
        out["StripTray"] = (strip, tray.render())
    bar = [hud[n]["rect"] for n in ("LeftRightBack.Back", "ExamineButton", "MenuButton") if n in hud]
    if bar:
        boxes = [design_box(r, CANVAS) for r in bar]
        top, bottom = min(b.y for b in boxes) - 18, max(b.b for b in boxes) + 18
        box = Box(8, top, CANVAS[0] - 16, bottom - top)
        d = Doc(box.w, box.h)
        d.rect(d.box.inset(1.5), "#3b352c", rx=18, stroke="#4a473e", sw=3)
        out["BarBoard"] = (box, d.render())
    return out


def plain(colour, opacity=1.0):
    """A small picture of one colour, drawn stretched over whatever it must cover."""
    fill = f' fill-opacity="{opacity}"' if opacity < 1 else ""
    return Doc(16, 16).render().replace("</svg>", f'<rect width="16" height="16" fill="{colour}"{fill}/>\n</svg>')


def gradient(stops):
    """A small picture of a top-to-bottom gradient, drawn stretched over the whole screen."""
    d = Doc(16, 16)
    d.define("g", '<linearGradient id="g" x1="0" y1="0" x2="0" y2="1">' +
             "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops) + "</linearGradient>")
    d.rect(d.box, "url(#g)", stroke=None)
    return d.render()


def back_button(w, h):
    d = Doc(w, h)
    d.rect(Box(3, 3, w - 6, h - 6), K.SLATE, rx=min(h, 90) * 0.3, stroke=K.CREAM, sw=5)
    arrow = min(h * 0.5, 64)
    K.symbol(d, "left", Box(18, h / 2 - arrow / 2, arrow, arrow), K.CREAM, sw=3)
    size = T.fit_size("BACK", 44, w - arrow - 44)
    T.draw(d, "BACK", (18 + arrow + w) / 2, h / 2 + size * 0.36, size, K.LIGHT, spacing=2)
    return d.render()


def look_button(w, h):
    """LOOK: the magnifier with its word, to examine the selected item."""
    d = Doc(w, h)
    d.rect(Box(3, 3, w - 6, h - 6), K.SLATE, rx=min(h, 90) * 0.3, stroke=K.CREAM, sw=5)
    glass = min(h * 0.62, w * 0.42)
    K.symbol(d, "magnifier", Box(w / 2 - glass / 2, 12, glass, glass), K.GLASS, sw=3)
    T.draw(d, "LOOK", w / 2, h - 18, 32, K.LIGHT, spacing=2)
    return d.render()


def folding_screen(w, h):
    """The folding screen of the bonus stage, standing across the storeroom's right half."""
    d = Doc(w, h)
    # The screen's four leaves stand above a card on the floor that carries the caption, so that
    # no word runs across the seams between the leaves.
    card = Box(16, h - 66, w - 32, 58)
    panels = Box(0, 0, w, card.y - 4).row(4)
    for k, p in enumerate(panels):
        d.rect(p.inset(2, 8), "#d8c8a0" if k % 2 == 0 else "#cbb98e", sw=4)
        d.rect(p.inset(14, 30), "none", sw=2.5, stroke=K.INK2)
        K.symbol(d, ("blossom", "maple", "snowflake", "sun")[k], p.inset(20, 0).part(0, 0.35, 1, 0.3))
    d.rect(card, K.LIGHT, rx=14, sw=3)
    T.draw(d, "tap to fold", card.cx, card.cy + 11, T.fit_size("tap to fold", 30, card.w - 24), K.INK, spacing=1)
    return d.render()


# The small sketches at the head of each hint page, in page order: the views they show in little
# (a view name), an item as it looks in the strip (its number), a close-up ("about" and its number in
# the close-up list); "strip" is the screen's own foot.
HINT_SKETCHES = [
    ["strip"], ["COFFEE", "TUKUE", "WINE"], ["SOFA2", "MAKE"], ["TV", "KAMI", "E"], ["BOOK", "BOOKPASS"],
    ["WINE", "WINEPASS"], ["about51", 6], ["KUSIPASS", "SOFA1", "SOFA2"], ["CFPASS", "ROKU"], ["COINPASS", "COFFEE3"],
    ["HTANA", "SW"], ["PL", "PLANA"], ["SDOORPASS", "about56"], ["LIGHT", "LIGHTPASS"], ["STAORU", "STAORUPASS", "SDOOR"],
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
    K.symbol(d, "magnifier", Box(w * 0.03, h * 0.3, w * 0.13, h * 0.4), K.CREAM)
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
        elif isinstance(entry, str) and entry.startswith("about"):
            pic = closeup(int(entry[5:]))
        elif isinstance(entry, int):
            pic = Doc(100, 100, background=K.LIGHT)
            K.item(pic, entry, pic.box.inset(10), slot=True)
        else:
            pic = view_doc(entry)
        frame = cell.fit(pic.w / pic.h)
        d.embed(pic, frame)
        d.rect(frame, K.PAPER, stroke=None, opacity=0.2)
        d.rect(frame, "none", stroke="#3a3328", sw=3, rx=4)


ANSWER_INK = "#5c5240"   # the answer's words on its pale box: quieter than the nudge, 5.6:1
ANSWER_TAB = "#6b5a3a"   # the box's "ANSWER" tab


def hint_answer_box(design):
    """Where a hint page's answer lies on its paper: under the cover the design places on the
    screen (canvas units, origin at the centre, y up)."""
    cx, cy, w, h = hud_controls(design)["KouryakuCover_Go"]["rect"]
    left = (CANVAS[0] - HINT_PAGE[0]) / 2
    return Box(CANVAS[0] / 2 + cx - w / 2 - left, CANVAS[1] / 2 - cy - h / 2 - HINT_PAGE_TOP, w, h)


def hint_page(number, page, view_doc, answer_box):
    """One hint page: title and sketch at the head, the nudge, and under a rule the pale box
    headed "ANSWER" where the answer shows once its cover is tapped (the answer is a picture of
    its own, so a glance at the nudge cannot read it)."""
    w, h = HINT_PAGE
    # The page lies on the whole screen, which its backdrop (page_dim) dims round it: the house,
    # the strip and the bar are behind a panel to close (its buttons stand below the paper).
    screen = Doc(*CANVAS)
    d = Doc(w, h)
    d.rect(Box(4, 4, w - 8, h - 8), K.PAPER, stroke="#3a3328", sw=6, rx=24)
    T.draw(d, f"HINT {number} / 25", w / 2, 54, 28, K.BRICK, spacing=2)
    title = page["title"]
    T.draw(d, title, w / 2, 100, T.fit_size(title, 38, w - 60, "serif"), K.INK, font="serif")
    sketch_row(d, Box(40, 120, w - 80, 170), HINT_SKETCHES[number - 1], view_doc)
    # The rule above the box carries its "ANSWER" tab, clear of the cover that lies on the box.
    rule = answer_box.y - 22
    nudge = T.block(d, page["nudge"], Box(36, 305, w - 72, rule - 22 - 305), HINT_TEXT, K.INK, font="plain",
                    top=True)
    d.line([(60, rule), (w - 60, rule)], stroke=K.SAND, sw=3)
    d.rect(answer_box, "#e6dcc2", rx=14, stroke="#cbbd98", sw=3)
    d.rect(Box(answer_box.x + 18, rule - 17, 170, 34), ANSWER_TAB, rx=10, stroke=None)
    T.draw(d, "ANSWER", answer_box.x + 103, rule + 9, 24, K.LIGHT, spacing=3)
    if nudge < 24:
        raise ValueError(f"hint page {number}'s nudge does not fit at a readable size")
    left, top = (CANVAS[0] - w) / 2, HINT_PAGE_TOP
    for k, v in d.defs.items():
        screen.define(k, v)
    screen.add(f'<g transform="translate({left:.0f} {top:.0f})">')
    screen.body.extend(d.body)
    screen.add("</g>")
    return screen.render()


def hint_answer(number, page, box):
    """A hint page's answer, the size of its box and clear round its words, laid into the box."""
    d = Doc(box.w, box.h)
    size = T.block(d, page["answer"], Box(14, 24, box.w - 28, box.h - 32), 26, ANSWER_INK, font="plain")
    if size < 24:
        raise ValueError(f"hint page {number}'s answer does not fit at a readable size")
    return d.render()


def hint_cover(box):
    """The card over a hint page's answer: what a tap on it does, in words."""
    d = Doc(box.w, box.h)
    d.rect(Box(3, 3, box.w - 6, box.h - 6), ANSWER_TAB, rx=14, stroke=K.INK, sw=3)
    d.rect(Box(14, 14, box.w - 28, box.h - 28), "none", rx=8, stroke=K.SAND, sw=2)
    K.symbol(d, "hand", Box(box.w / 2 - 24, box.h / 2 - 74, 48, 48), K.LIGHT, sw=2.5)
    T.draw(d, "SHOW THE ANSWER", box.w / 2, box.h / 2 + 24, 34, K.LIGHT, spacing=3)
    T.draw(d, "tap here when you are ready", box.w / 2, box.h / 2 + 66, 24, K.CREAM, font="plain")
    return d.render()


NAME_TAG = (200, 30)  # an item's name tag, in the strip's units: over its slot for a moment


def name_tag(name):
    """A dark pill with the item's name in light letters, centred in the tag's box."""
    w, h = NAME_TAG
    words = K.item_words(name)
    size = T.fit_size(words, 17, w - 28)
    tw = T.width(words, size)
    d = Doc(w, h)
    d.rect(Box((w - tw) / 2 - 12, 2, tw + 24, h - 4), "#1e232d", rx=(h - 4) / 2, stroke=K.BRASS, sw=1.5)
    T.draw(d, words, w / 2, h / 2 + size * 0.36, size, K.LIGHT)
    return d.render()


def page_button(w, h, words):
    return _button(w, h, K.SLATE, words, 34, h * 0.3, spacing=2)


# The words on the screen's buttons, by the design's object names (BGMOFF_Go is the music switch's
# second face, at the place of BGMON_Go).
BUTTON_WORDS = {
    "MenuButton": "MENU", "BGMON_Go": "MUSIC ON", "BGMOFF_Go": "MUSIC OFF", "HintButton": "HINTS",
    "MenuClose": "CLOSE", "HintWatch": "WATCH", "HintNoWatch": "NO THANKS", "HintClose": "CLOSE",
    "StoreButton": "RATE THE GAME", "BonusButton": "BONUS STAGE", "TitleButton": "TITLE",
    "BonusWatch": "WATCH", "BonusNoWatch": "NO THANKS", "ShortOk": "OK", "ShortBack": "BACK",
    "About_Item_Modori": "CLOSE  X",
}
BUTTON_FILLS = {"About_Item_Modori": K.BRICK, "HintWatch": K.GREEN, "BonusWatch": K.GREEN, "ShortOk": K.GREEN, "BonusButton": K.BRICK,
                "BGMOFF_Go": "#5a5a5a"}
# What each panel says above its buttons, line by line.
PANEL_WORDS = {
    "Menu_Go": ["MENU"],
    "KouryakuCheck_Go": ["Watch a short advert", "to open the hints?"],
    "OPENURL_Gamen2": ["Thank you for playing!"],
    "OmkCheck_Go": ["Watch a short advert", "to play the bonus stage?"],
    "Short_Go": ["A shortcut! Open the candle", "cabinet and play without adverts?"],
}


# A panel that opens over another covers it whole, so none of the other's buttons shows round it.
COVERS = {"KouryakuCheck_Go": "Menu_Go"}


def panel_rect(controls):
    """A panel's rectangle (canvas units, centre and size, y up) round its buttons, with room above
    them for its words."""
    boxes = [c["rect"] for c in controls]
    x0 = min(cx - w / 2 for cx, cy, w, h in boxes) - 40
    x1 = max(cx + w / 2 for cx, cy, w, h in boxes) + 40
    y0 = min(cy - h / 2 for cx, cy, w, h in boxes) - 40
    y1 = max(cy + h / 2 for cx, cy, w, h in boxes) + 40 + 60 * len(PANEL_WORDS.get(controls[0]["panel"], []))
    w = max(x1 - x0, 520)
    return [round((x0 + x1) / 2), round((y0 + y1) / 2), round(w), round(y1 - y0)]


def panel_picture(name, rect):
    w, h = rect[2], rect[3]
    d = Doc(w, h)
    d.rect(Box(4, 4, w - 8, h - 8), K.PAPER, stroke="#3a3328", sw=6, rx=28)
    for k, line in enumerate(PANEL_WORDS.get(name, [])):
        size = T.fit_size(line, 40 if len(PANEL_WORDS[name]) == 1 else 34, w - 60)
        T.draw(d, line, w / 2, 66 + k * 52, size, K.INK, font="serif" if name == "Menu_Go" else "sans")
    return d.render()


def fade_frames(colour):
    """The 14 frames of a fade over the view window, from clear (0) to fully covering (13)."""
    return [Doc(700, 600).render().replace("</svg>", f'<rect width="700" height="600" fill="{colour}" '
                                                     f'fill-opacity="{k / 13:.2f}"/>\n</svg>') if k else
            Doc(700, 600).render() for k in range(14)]


def tv_pictures():
    """The television screen (TV_Sp), picture k as the painting's clue names it: dark, a symbol
    the painting's buttons carry, or static."""
    out = []
    for shown in clues.of(4)["pictures"]:
        d = Doc(360, 260)
        d.rect(d.box, "#1b2128" if shown == "dark" else "#7a8088" if shown == "static" else "#d8e8f0", stroke=None)
        if shown not in ("dark", "static"):
            K.symbol(d, shown, Box(100, 50, 160, 160))
        if shown == "static":
            for i in range(18):
                y = 10 + i * 14
                d.line([(0, y), (360, y + (i % 3) * 3)], stroke="#c8ccd0" if i % 2 else "#4a4e54", sw=5)
        out.append(d.render())
    return out


def paw_frames(size):
    """The beckoning cat's raised paw: 0 at rest, 1 to 7 from low to high (Make_Sp)."""
    out = []
    for k in range(8):
        d = Doc(*size)
        K.cat_paw(d, d.box, k)
        out.append(d.render())
    return out


def door_frames():
    """The frame over the lock box swinging aside on its hinge at the left (DoorMove_Sp 0 to 5)."""
    out = []
    for k in range(6):
        d = Doc(180, 320)
        w = 180 * (1 - k / 5.6)
        skew = 28 * k / 5
        d.poly([(0, 0), (w, skew), (w, 320 - skew), (0, 320)], K.OAK)
        if w > 40:
            d.poly([(16, 30), (w - 14, 30 + skew * 0.8), (w - 14, 290 - skew * 0.8), (16, 290)], "#3a2c1c", sw=3)
        out.append(d.render())
    return out


def clear_screen():
    """The ending: the house at dawn seen from outside, its front door open, light on the path."""
    d = Doc(*CANVAS)
    d.define("dawn", '<linearGradient id="dawn" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#24344a"/>'
                     '<stop offset="0.5" stop-color="#c88a6a"/><stop offset="1" stop-color="#f1d6a0"/></linearGradient>')
    d.rect(d.box, "url(#dawn)", stroke=None)
    d.circle(560, 520, 70, "#ffe0a0", stroke=None)
    with d.group(transform="translate(360 640)"):
        d.poly([(-230, 0), (0, -170), (230, 0)], "#3a2c24", stroke=None)
        d.rect(Box(-200, 0, 400, 230), "#4a3a2e", stroke=None)
        d.rect(Box(-160, 50, 80, 80), "#ffcf70", stroke=None)
        d.rect(Box(80, 50, 80, 80), "#ffcf70", stroke=None)
        d.rect(Box(-40, 100, 80, 130), "#ffe8b0", stroke=None)   # the front door, open
        d.poly([(-40, 230), (40, 230), (120, 640), (-120, 640)], "#f8e0a8", stroke=None, opacity=0.7)
    d.rect(Box(0, 870, 720, 410), "#5a6a3a", stroke=None)
    d.poly([(320, 870), (400, 870), (560, 1280), (160, 1280)], "#e8d0a0", stroke=None)
    T.draw(d, "You are out!", 360, 260, 72, K.CREAM, font="serif", stroke="#0b111c", sw=2)
    return d.render()


def doorway(design, stage):
    """The front door opening at the end, over the whole screen: the view of the door in the view
    window, the rest black. Stage 1 (the door's cover, rising over the view as the screen darkens):
    the door swung half open on its hinge, dawn light through the gap and across the floor. Stage 2
    (the cover the clear screen rises beneath): the door wide open, the room flooded with light."""
    from .house import V  # the view as the player last saw it
    view = next(v for v in design["views"] if v["name"] == "USIRO")
    window = next(c for v in design["views"] if v["name"] == "HUD" for c in v["controls"]
                  if c["object"] == "Fade_Go")["rect"]

    def c(name, drawn=True):
        return design_box(next(x for x in view["controls"] if x["object"] == name)["rect"], (700, 600))
    room = Doc(700, 600)
    V["USIRO"](room, c)
    door = c("FrontDoor")
    # The doorway: the garden at dawn beyond, a sky paling to gold over the grass and the path.
    room.rect(door, "#f6e2b0", rx=4, sw=5)
    room.rect(door.part(0, 0, 1, 0.34), "#f1c98e", stroke=None)
    room.rect(door.part(0, 0, 1, 0.16), "#d9a07a", stroke=None)
    grass = door.part(0, 0.62, 1, 0.38)
    room.rect(grass, "#7a8a4a", stroke=None)
    room.poly([(door.cx - 14, grass.y), (door.cx + 14, grass.y), (door.r - 10, door.b), (door.x + 10, door.b)],
              "#ecd6a4", stroke=None)
    room.circle(door.x + door.w * 0.72, door.y + door.h * 0.36, door.w * 0.12, "#fff2c8", stroke=None)
    room.rect(door, "none", rx=4, sw=5)
    # The light it lets in, across the floor towards the viewer.
    spread = 0.55 if stage == 1 else 1.0
    room.poly([(door.x, door.b), (door.r, door.b), (door.r + door.w * spread, 600), (door.x - door.w * spread * 0.3, 600)],
              "#fff0c0", stroke=None, opacity=0.55)
    K.glow(room, door.cx, door.cy, door.h * (0.6 if stage == 1 else 0.9), 0.8 if stage == 1 else 1.0)
    # The leaf, swung in towards us on its hinge at the left: half open, then back against the wall.
    width, lean = (door.w * 0.62, 26) if stage == 1 else (door.w * 0.2, 44)
    leaf = [(door.x, door.y), (door.x - width, door.y - lean), (door.x - width, door.b + lean), (door.x, door.b)]
    room.poly(leaf, "#6a3a24", sw=4)
    room.line([(door.x - width * 0.14, door.y + 30), (door.x - width * 0.86, door.y + 30 - lean * 0.72),
               (door.x - width * 0.86, door.cy - 14 - lean * 0.1), (door.x - width * 0.14, door.cy - 14),
               (door.x - width * 0.14, door.y + 30)], stroke=K.INK2, sw=3)
    room.circle(door.x - width * 0.84, door.cy + 4, 7, K.BRASS, sw=3)
    if stage == 2:
        room.rect(room.box, "#fff4d6", stroke=None, opacity=0.35)  # daylight fills the room
    d = Doc(*CANVAS, background="#05070a")
    d.embed(room, design_box(window, CANVAS))
    return d.render()


def congratulation():
    d = Doc(600, 200)
    d.rect(Box(4, 4, 592, 192), K.BRICK, rx=30, stroke=K.CREAM, sw=6)
    T.draw(d, "CONGRATULATIONS", 300, 90, T.fit_size("CONGRATULATIONS", 52, 540, "serif"), K.CREAM, font="serif",
           spacing=2)
    T.draw(d, "you escaped the old house", 300, 150, 30, K.CREAM)
    return d.render()


def holding_frame():
    """The selection frame: a thick gold frame with a small hand at its corner, "holding"."""
    d = Doc(72, 72)
    d.rect(Box(4, 4, 64, 64), "none", stroke="#f0c040", sw=8, rx=10)
    d.rect(Box(4, 4, 64, 64), "none", stroke="#7a5a10", sw=2, rx=10)
    d.circle(58, 58, 14, "#f0c040", sw=2)
    K.symbol(d, "hand", Box(48, 47, 20, 20), "#f0c8a0", sw=1.5)
    return d.render()


def closeup_panel(w, h):
    """The close-up's own panel: a dark board with a cream rim, its name at the head beside the
    close control, so it reads as a panel laid over the view that is closed to go on."""
    d = Doc(w, h)
    d.rect(Box(3, 3, w - 6, h - 6), "#2b2620", rx=24, stroke=K.CREAM, sw=6)
    T.draw(d, "LOOK CLOSER", 26, 62, 30, K.CREAM, anchor="start", spacing=2)
    return d.render()


def closeup_veil(w, h):
    """Laid over the view while the close-up is open: the house dimmed behind the panel."""
    return Doc(w, h).render().replace("</svg>", f'<rect width="{w}" height="{h}" fill="#05070a" '
                                                f'fill-opacity="0.55"/>\n</svg>')


# The simulated adverts: plainly our own pictures, in a clean style of their own (not the house's),
# each saying what it is and how it is closed. The close control sits at the top right.
ADVERT_BLUE, ADVERT_INK, ADVERT_PALE = "#3563c9", "#1c2433", "#eef2f8"


def _advert_badge(d, x, y, words="AD"):
    w = T.width(words, 26) + 24
    d.rect(Box(x, y, w, 40), "#f2b632", rx=8, stroke=None)
    T.draw(d, words, x + w / 2, y + 30, 26, ADVERT_INK)
    return w


def advert_banner(w=640, h=100):
    d = Doc(w, h)
    d.rect(Box(2, 2, w - 4, h - 4), ADVERT_PALE, rx=10, stroke="#b8c4d8", sw=3)
    bw = _advert_badge(d, 18, 30)
    T.draw(d, "Simulated advert", 18 + bw + 20, 48, 30, ADVERT_INK, anchor="start")
    T.draw(d, "a banner of the game's own", 18 + bw + 20, 80, 24, "#5a6478", font="plain", anchor="start")
    return d.render()


def advert_full(title, lines, face):
    """A full-screen advert: the badge, a large title, a simple picture (`face`: "play", "watch",
    "done") and the lines saying what to do."""
    d = Doc(*CANVAS, background=ADVERT_PALE)
    d.rect(Box(0, 0, CANVAS[0], 140), "#dfe6f2", stroke=None)
    _advert_badge(d, 30, 50, "AD  simulated")
    cx, cy = CANVAS[0] / 2, 520
    if face == "done":
        d.circle(cx, cy, 150, "#2f9a5a", stroke=None)
        d.line([(cx - 70, cy), (cx - 15, cy + 60), (cx + 80, cy - 60)], stroke="#ffffff", sw=26)
    else:
        d.rect(Box(cx - 230, cy - 170, 460, 340), "#ffffff", rx=28, stroke="#b8c4d8", sw=4)
        d.circle(cx, cy, 90, ADVERT_BLUE, stroke=None)
        d.poly([(cx - 30, cy - 50), (cx + 55, cy), (cx - 30, cy + 50)], "#ffffff", stroke=None)
        if face == "watch":  # the watching bar, a third of the way along
            d.rect(Box(cx - 200, cy + 130, 400, 16), "#dfe6f2", rx=8, stroke=None)
            d.rect(Box(cx - 200, cy + 130, 140, 16), ADVERT_BLUE, rx=8, stroke=None)
    T.draw(d, title, cx, 820, T.fit_size(title, 60, CANVAS[0] - 80), ADVERT_INK)
    for k, line in enumerate(lines):
        T.draw(d, line, cx, 900 + k * 52, T.fit_size(line, 34, CANVAS[0] - 80, "plain"), "#4a5468", font="plain")
    return d.render()


def advert_close(w=100, h=100):
    d = Doc(w, h)
    d.circle(w / 2, h / 2, w * 0.4, ADVERT_INK, stroke="#ffffff", sw=4)
    r = w * 0.15
    d.line([(w / 2 - r, h / 2 - r), (w / 2 + r, h / 2 + r)], stroke="#ffffff", sw=8)
    d.line([(w / 2 - r, h / 2 + r), (w / 2 + r, h / 2 - r)], stroke="#ffffff", sw=8)
    return d.render()


def advert_pictures():
    """{path: SVG} of the banner, the interstitial, the rewarded advert, its face once the reward is
    earned, and the close control."""
    return {
        "pictures/hud/advert_banner.svg": advert_banner(),
        "pictures/hud/advert_interstitial.svg": advert_full(
            "Simulated advert", ["This is the game's own advert:", "no network, nothing to buy.",
                                 "Close it with X at the top right."], "play"),
        "pictures/hud/advert_rewarded.svg": advert_full(
            "Rewarded advert", ["Simulated: watch to the end", "for your reward,",
                                "or close it with X at the top right."], "watch"),
        "pictures/hud/advert_rewarded_done.svg": advert_full(
            "Reward earned", ["Thank you for watching.", "Close the advert with X", "at the top right."], "done"),
        "pictures/hud/advert_close.svg": advert_close(),
    }


def lists(design):
    """The screen's pictures and lists: panels, their buttons, the fades, the television, the cat's
    paw, the swinging frame, the ending, the selection frame and the spent mark."""
    files, named = {}, {}
    hud = hud_controls(design)

    def put(path, svg):
        files[path] = svg
        return path
    panels = {}
    for c in hud.values():
        if c.get("panel") in PANEL_WORDS:
            panels.setdefault(c["panel"], []).append(c)
    rects = {}
    for name, controls in sorted(panels.items(), key=lambda kv: kv[0] in COVERS):
        rects[name] = panel_rect(controls)
        if name in COVERS:  # grown to the union with the panel it opens over
            (ax, ay, aw, ah), (bx, by, bw, bh) = rects[name], rects[COVERS[name]]
            x0, x1 = min(ax - aw / 2, bx - bw / 2), max(ax + aw / 2, bx + bw / 2)
            y0, y1 = min(ay - ah / 2, by - bh / 2), max(ay + ah / 2, by + bh / 2)
            rects[name] = [round((x0 + x1) / 2), round((y0 + y1) / 2), round(x1 - x0), round(y1 - y0)]
        named[name] = [put(f"pictures/hud/panel_{name}.svg", panel_picture(name, rects[name]))]
    for obj, words in BUTTON_WORDS.items():
        c = hud.get(obj) or hud.get("BGMON_Go")
        w, h = c["rect"][2], c["rect"][3]
        named[obj] = [put(f"pictures/hud/button_{obj}.svg",
                          _button(w, h, BUTTON_FILLS.get(obj, K.SLATE), words, min(40, h * 0.42), h * 0.3, 2))]
    named["panel_rects"] = rects
    ex = hud["ExamineButton"]["rect"]
    named["ExamineButton"] = [put("pictures/hud/button_ExamineButton.svg", look_button(ex[2], ex[3]))]
    named["Item_Flame"] = [put("pictures/hud/holding_frame.svg", holding_frame())]
    named["Item_Panel"] = [put("pictures/hud/closeup_panel.svg", closeup_panel(480, 560))]
    named["CloseUpVeil"] = [put("pictures/hud/closeup_veil.svg", closeup_veil(720, 620))]
    slot = hud["Item1_Icon"]["rect"]
    d = Doc(slot[2], slot[3])  # laid over a whole slot: the item stays in sight, a tick in its corner
    d.circle(slot[2] - 14, 14, 12, K.PAPER, sw=2)
    K.symbol(d, "tick", Box(slot[2] - 23, 5, 18, 18), K.GREEN, sw=1.5)
    named["Item_Kesi"] = [put("pictures/hud/spent_tick.svg", d.render())]
    # Frame 0 of a fade covers nothing: one empty picture serves both.
    named["Fade_Sp"] = [put("pictures/hud/cover_empty.svg" if k == 0 else f"pictures/hud/fade_{k}.svg", s)
                        for k, s in enumerate(fade_frames("#05070a"))]
    named["Fade2_Sp"] = [put("pictures/hud/cover_empty.svg" if k == 0 else f"pictures/hud/blink_{k}.svg", s)
                         for k, s in enumerate(fade_frames("#1a1208"))]
    named["TV_Sp"] = [put(f"pictures/hud/tv_{k}.svg", s) for k, s in enumerate(tv_pictures())]
    paw = next(c for v in design["views"] for c in v["controls"] if c["object"] == "Make_Go")["rect"][2:]
    named["Make_Sp"] = [put(f"pictures/hud/paw_{k}.svg", s) for k, s in enumerate(paw_frames(paw))]
    named["DoorMove_Sp"] = [put(f"pictures/hud/frame_swing_{k}.svg", s) for k, s in enumerate(door_frames())]
    cover = Doc(*CANVAS).render().replace("</svg>", '<rect width="720" height="1280" fill="#05070a"/>\n</svg>')
    named["OmkFade_Go"] = [put("pictures/hud/cover_black.svg", cover)]
    # The ending: the front door opens (the door's cover, then the cover the clear screen rises
    # beneath), and the house at dawn seen from outside.
    named["Clear_fadeout"] = [put("pictures/hud/ending_door_ajar.svg", doorway(design, 1))]
    named["Clear_fadein"] = [put("pictures/hud/ending_door_open.svg", doorway(design, 2))]
    named["Title_Clear"] = [put("pictures/hud/clear_screen.svg", clear_screen())]
    # Round the ending's picture on a wider screen: its dawn sky (the colours the picture has at
    # each height), then its grass from the same height.
    grass = 870 / CANVAS[1]
    files["pictures/hud/clear_backdrop.svg"] = gradient([(0, "#24344a"), (0.5, "#c88a6a"), (f"{grass:.4f}", "#d7a57d"),
                                                         (f"{grass:.4f}", "#5a6a3a"), (1, "#5a6a3a")])
    named["Congratulation"] = [put("pictures/hud/congratulation.svg", congratulation())]
    # The strip's name tags, by item number (none for 0).
    names = {item["number"]: item["name"] for item in design.get("items", [])}
    named["Name_Sp"] = [named["Fade_Sp"][0]] + [put(f"pictures/hud/name_{n}.svg", name_tag(names[n]))
                                                for n in range(1, max(names, default=0) + 1)]
    return files, named


def pictures(design, view_doc):
    """Every picture around the view; `view_doc(name)` draws a view, for the hint pages' sketches."""
    out = title_pictures()
    out.update(advert_pictures())
    # Behind everything, over the whole screen whatever its shape; the frame, the tray and the bar
    # stand with their groups.
    out["pictures/hud/background.svg"] = plain("#2e2a24")
    for name, (_, svg) in screen_panels(design).items():
        out[f"pictures/hud/{name.lower()}.svg"] = svg
    # Round a hint page, over the whole screen: the game dimmed behind the paper.
    out["pictures/hud/page_dim.svg"] = plain("#05070a", 0.7)
    hud = hud_controls(design)
    back, cover = hud["LeftRightBack.Back"]["rect"], hud["No_Back"]["rect"]
    out["pictures/hud/back.svg"] = back_button(back[2], back[3])
    out["pictures/hud/bonus_screen.svg"] = folding_screen(340, 600)
    out["pictures/hud/no_back.svg"] = Doc(cover[2], cover[3]).render().replace(
        "</svg>", f'<rect width="{cover[2]}" height="{cover[3]}" rx="30" fill="#1b222c" fill-opacity="0.85"/>\n</svg>')
    for art, name, words in (("prev", "KouryakuPageButton1_Go", "PREV"), ("next", "KouryakuPageButton2_Go", "NEXT")):
        out[f"pictures/hud/{art}.svg"] = page_button(hud[name]["rect"][2], hud[name]["rect"][3], words)
    out["pictures/hud/marker.svg"] = Doc(100, 100).render()
    box = hint_answer_box(design)
    for k, page in enumerate(design.get("hint_pages", []), start=1):
        out[f"pictures/hints/hint{k}.svg"] = hint_page(k, page, view_doc, box)
        out[f"pictures/hints/answer{k}.svg"] = hint_answer(k, page, box)
    out["pictures/hud/hint_cover.svg"] = hint_cover(box)
    return out
