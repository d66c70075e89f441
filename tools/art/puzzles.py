"""The pictures of the puzzles' moving parts, ready for the scene: dial faces, lit and unlit lamps,
pressed buttons, flashing keys, button-pass pictures, tray cells. Content tooling (tools/art).

Each picture is drawn at the size of the scene object that shows it (its rectangle in
content/house/placements.json), with the same kit call the view uses under it, so that laid over
the view it lines up. `puzzle_pictures(design)` returns {path: SVG} and the index
pictures/puzzles/index.json, which names for every object or picture list of the game the files in
order:

    {"Change2_Sp": ["pictures/puzzles/dial_shape_circle.svg", ...],   picture k of the list
     "Candle_Go": ["pictures/puzzles/candle_flame.svg", ...],         picture of object k
     ...}

A scene builder reads that index (or calls `puzzle_lists(design)`) instead of naming files itself.
"""
from . import clues
from . import kit as K
from . import text as T
from .house import ribbon_with_card
from .svg import Box, Doc, design_box

FOLDER = "pictures/puzzles"


def _controls(design):
    return {c["object"]: (v["name"], c) for v in design["views"] for c in v["controls"]}


class _Pictures:
    """Collects pictures by file name and the lists that use them."""

    def __init__(self, design):
        self.by_object = _controls(design)
        self.files = {}
        self.lists = {}

    def size(self, obj):
        _, _, w, h = self.by_object[obj][1]["rect"]
        return w, h

    def box(self, obj, view_size=(700, 600)):
        return design_box(self.by_object[obj][1]["rect"], view_size)

    def draw(self, name, size, fn):
        """One picture `name` of `size`; fn(d, box) draws it. Returns its path."""
        path = f"{FOLDER}/{name}.svg"
        if path in self.files and f'width="{size[0]}" height="{size[1]}"' not in self.files[path]:
            raise ValueError(f"{path} is wanted at two sizes: give the second its own name")
        if path not in self.files:
            d = Doc(*size)
            fn(d, d.box)
            self.files[path] = d.render()
        return path

    def add(self, list_name, paths):
        self.lists[list_name] = list(paths)


def _local(inner, outer):
    """Box `inner` (view units) in the coordinates of a picture covering box `outer`."""
    return Box(inner.x - outer.x, inner.y - outer.y, inner.w, inner.h)


def _face_name(face):
    return f"digit_{face}" if isinstance(face, int) else face


def dials(p):
    """Dial faces: one list per `Change` set, one per dial of an `Iroiro` set (all a set's lists alike)."""
    for group, (faces, ring) in K.DIAL_FACES.items():
        dial_objects = sorted(o for o in p.by_object if o.startswith(f"{group}_Go["))
        if not dial_objects:
            continue
        size = p.size(dial_objects[0])
        framed = group in K.FRAMED_DIALS
        kind = {"Change3": "framed", "Iroiro2": "wheel"}.get(group, "dial")

        def face_picture(face):
            # A framed dial's face leaves the frame round it in sight (the frame's colour is the dial's own).
            return lambda d, b: K.dial(d, b.inset(8) if framed else b, face, ring=ring)
        paths = [p.draw(f"{kind}_{_face_name(f)}" if kind != "dial" else f"dial_{_face_name(f)}", size,
                        face_picture(f)) for f in faces]
        if group.startswith("Change"):
            p.add(f"{group}_Sp", paths)
        else:
            for k in range(1, len(dial_objects) + 1):
                p.add(f"{group}_{k}_Sp", paths)


def shown_objects(p):
    """Objects a puzzle shows or hides: each picture is the lit, pressed or set form of its part."""
    def each(prefix, n, name, fn):
        objs = [f"{prefix}[{k}]" for k in range(n) if f"{prefix}[{k}]" in p.by_object]
        if objs:
            p.add(prefix, [p.draw(name(k), p.size(o), fn(k)) for k, o in enumerate(objs)])

    each("Candle_Go", 6, lambda k: "candle_flame", lambda k: lambda d, b: K.flame(d, b.inset(b.w * 0.18, 2)))
    each("Tentou1_Go", 5, lambda k: "shower_lamp_lit", lambda k: lambda d, b: K.bulb(d, b, lit=True))
    each("Tentou2_Go", 6, lambda k: "hook_lantern_lit", lambda k: lambda d, b: K.hook_lantern(d, b, lit=True))
    ring = [c for c, _, _ in K.LAMP_RING]
    each("Tika1_Go", 4, lambda k: f"tub_button_{ring[k]}_lit",
         lambda k: lambda d, b: K.ring_button(d, b, ring[k], lit=True))
    each("LIGHT_Go", 4, lambda k: f"sauna_bulb_{ring[k]}_lit",
         lambda k: lambda d, b: K.shaped_bulb(d, b, ring[k], lit=True))
    lamp = clues.of(16)["buttons"]
    each("Tika2_Go", 2, lambda k: f"lamp_button_{lamp[k]}_lit",
         lambda k: lambda d, b: K.button(d, b, colour_name=lamp[k], lit=True))
    each("Tika3_Go", 3, lambda k: "music_key_lit", lambda k: lambda d, b: K.music_key(d, b, lit=True))
    soap = clues.of(9)["buttons"]
    each("Osikomi1_Go", 5, lambda k: f"sauna_button_{soap[k]}_pressed",
         lambda k: lambda d, b: K.button(d, b, soap[k], pressed=True, fill=K.CREAM))
    animals = clues.of(17)["buttons"]
    each("Osikomi2_Go", 4, lambda k: f"animal_button_{animals[k]}_pressed",
         lambda k: lambda d, b: K.button(d, b, animals[k], pressed=True, fill=K.CREAM))
    each("Set_Go", 6, lambda k: "orb_on_pedestal", lambda k: lambda d, b: K.symbol(d, "orb", b.inset(2)))
    each("Set_Go2", 1, lambda k: "something_on_the_tray", lambda k: something_laid)
    if "Sitatana_Go" in p.by_object:
        p.add("Sitatana_Go", [p.draw("sliding_door_rattling", p.size("Sitatana_Go"), door_rattling)])


def door_rattling(d, b):
    """The lower cabinet's bolted sliding doors shaken for a moment: shifted, with shake marks."""
    K.cabinet(d, Box(b.x + 10, b.y, b.w - 20, b.h), 2, "#4a3a2c")
    for s in (-1, 1):
        x = b.cx + s * (b.w / 2 + 2)
        for k in range(3):
            d.line([(x - s * 4, b.y + b.h * (0.3 + 0.2 * k)), (x + s * 6, b.y + b.h * (0.34 + 0.2 * k))],
                   stroke=K.CREAM, sw=4)


def something_laid(d, b):
    """Whatever lies on the lacquer tray: a folded cloth over it (one picture for each thing)."""
    cloth = b.inset(b.w * 0.08, b.h * 0.14)
    d.path(f"M{cloth.x:.0f} {cloth.b:.0f}Q{cloth.x + cloth.w * 0.2:.0f} {cloth.y:.0f} {cloth.cx:.0f} {cloth.y:.0f}"
           f"Q{cloth.r - cloth.w * 0.2:.0f} {cloth.y:.0f} {cloth.r:.0f} {cloth.b:.0f}Z", "#e8dcc0", sw=3)
    d.line([(cloth.cx, cloth.y + 6), (cloth.cx - cloth.w * 0.1, cloth.b - 4)], stroke="#b8a888", sw=2.5)


def coin_tray(p):
    """Coin tray 1 (the coin box): each hollow shows code 0 empty, 1 star, 2 moon, 3 sun, 4 flower."""
    cells = [f"Coin_Go[{k}]" for k in range(4) if f"Coin_Go[{k}]" in p.by_object]
    if not cells:
        return
    size = p.size(cells[0])
    empty = p.draw("coin_hollow_empty", size, lambda d, b: None)

    def coin_in(sym):
        def draw(d, b):
            x, y, r = K.hollow_centre(b.square())
            K.coin(d, Box(x - r / 0.46, y - r / 0.46, 2 * r / 0.46, 2 * r / 0.46), sym)
        return draw
    coins = [p.draw(f"coin_in_hollow_{sym}", size, coin_in(sym)) for sym in clues.of(7)["coins"]]
    for k in range(1, len(cells) + 1):
        p.add(f"Coin_Sp{k}", [empty] + coins)


def button_passes(p):
    """Button passes 2, 3 and 4: picture 0 at rest, picture k with button k held down. Each is one
    picture over the pass's buttons, drawn where the view has them."""
    passes = {
        "Button2": list(zip([f"ChestButton{k}" for k in range(1, 5)], clues.of(5)["buttons"])),
        "Button3": list(zip(("SunButton", "MoonButton"), clues.of(4)["buttons"])),
        "Button4": list(zip(("LogButton", "StoneButton"), clues.of(11)["buttons"])),
    }
    style = {"Button2": "cloth", "Button3": "#c8a04a", "Button4": K.CREAM}
    for name, buttons in passes.items():
        image = f"{name}_Go"
        if image not in p.by_object:
            continue
        outer = p.box(image)

        def picture(down, buttons=buttons, outer=outer, look=style[name]):
            def draw(d, b):
                for k, (obj, sym) in enumerate(buttons, start=1):
                    box = _local(p.box(obj), outer)
                    if look == "cloth":
                        K.cloth_button(d, box, sym, pressed=k == down)
                    else:
                        K.button(d, box, sym, pressed=k == down, fill=look)
            return draw
        p.add(f"{name}_Sp", [p.draw(f"{name.lower()}_{'rest' if k == 0 else f'pressed_{k}'}", p.size(image),
                                    picture(k)) for k in range(len(buttons) + 1)])


# A button pass the house places on no view keeps a hidden image of this size in the scene (the
# scene builder reads it here); its panel is drawn on its own.
PARKED_PASS_SIZE = (300, 100)
PARKED_PASSES = {"Button1": ("circle", "triangle", "square")}


def parked_passes(p):
    """The button passes without a place in the house (pass 1): a row of wooden buttons, picture 0
    at rest, picture k with button k held down."""
    for name, symbols in PARKED_PASSES.items():
        if f"{name}_Go" in p.by_object:
            continue

        def picture(down, symbols=symbols):
            def draw(d, b):
                w = b.w / len(symbols)
                side = min(w, b.h) * 0.8
                for k, sym in enumerate(symbols, start=1):
                    cx = b.x + w * (k - 0.5)
                    K.button(d, Box(cx - side / 2, b.cy - side / 2, side, side), sym, pressed=k == down, fill=K.CREAM)
            return draw
        p.add(f"{name}_Sp", [p.draw(f"{name.lower()}_{'rest' if k == 0 else f'pressed_{k}'}", PARKED_PASS_SIZE,
                                    picture(k)) for k in range(len(symbols) + 1)])


def coin_screw(p):
    """The flower coin in the screw's slot (Coinnezi_Go[0]), then turned a quarter with the screw
    (Coinnezi_Go[1]): the same coin the strip shows, at the slot's size."""
    cells = [f"Coinnezi_Go[{k}]" for k in range(2) if f"Coinnezi_Go[{k}]" in p.by_object]
    if len(cells) != 2:
        return
    size = p.size(cells[0])

    def coin_at(turn):
        def draw(d, b):
            with d.group(transform=f"rotate({turn} {b.cx:.0f} {b.cy:.0f})"):
                K.coin(d, b.inset(b.w * 0.06), "flower")
            if turn:  # the screw going round with it: two curved strokes beside the coin
                r = b.w * 0.47
                for sweep in (0, 180):
                    d.path(f"M{b.cx + r * 0.7:.0f} {b.cy - r * 0.7:.0f}A{r:.0f} {r:.0f} 0 0 1 {b.cx + r:.0f} {b.cy:.0f}",
                           "none", stroke=K.CREAM, sw=5, transform=f"rotate({sweep} {b.cx:.0f} {b.cy:.0f})")
        return draw
    p.add("Coinnezi_Go", [p.draw("coin_in_screw", size, coin_at(0)), p.draw("coin_turning_screw", size, coin_at(45))])


# The diary's ten pages, in order. The owner's notes say where the house keeps its secrets; the
# last written page is the pointer to the front door's dials.
DIARY = [
    ("Day 1", "The old house is mine at last. Every room shall keep a little secret."),
    ("Day 4", "The bath will open to coins. The coins must be found first."),
    ("Day 9", "Behind the bath I built a sauna, and hid the way in."),
    ("Day 15", "The games room door takes an iron key. Not an easy one."),
    ("Day 22", "The attic ladder broke. I left it so: a puzzle of its own."),
    ("Day 30", "Lamps, dials, buttons: each lock has its clue close by."),
    ("Day 38", "Look twice at every picture. The house never lies."),
    ("Day 45", "I made two cards and keep them here, in this diary."),
    ("Day 51", "Only the little key opens this book."),
    ("Last page", "The front door answers to my two cards, read in their numbers' order."),
]


def diary_pages(p):
    """Book1_Go's ten pages, each over the right-hand page of the open diary with the ribbon and
    card B's corner drawn again where the view has them, so no page hides the card."""
    if "Book1_Go" not in p.by_object or "Ribbon" not in p.by_object:
        return
    pages = p.box("Book1_Go")
    rib = _local(p.box("Ribbon"), pages)

    def page(k):
        day, words = DIARY[k]

        def draw(d, b):
            d.rect(b, K.PAPER, stroke=None)
            d.rect(b.inset(2), "none", sw=3)
            d.poly([(b.r - 36, b.b - 2), (b.r - 2, b.b - 36), (b.r - 2, b.b - 2)], "#e2d6b8", sw=2.5)  # turned corner
            top = rib.b + 14  # the ribbon and the card's corner hang over the page's head
            for y in range(int(top) + 44, int(b.b) - 40, 34):
                d.line([(b.x + 18, y), (b.r - 18, y)], stroke="#d8ccb0", sw=2)
            T.draw(d, day, b.x + 22, top + 26, 28, K.INK2, anchor="start", font="serif")
            size = T.block(d, words, Box(b.x + 20, top + 38, b.w - 40, b.b - top - 82), 26, K.INK, font="plain",
                           top=True, anchor="start")
            if size < 24:
                raise ValueError(f"diary page {k + 1} does not fit at a readable size")
            T.draw(d, str(k + 1), b.x + 30, b.b - 22, 26, "#5a4c3a")
            ribbon_with_card(d, rib)
        return draw
    p.add("Book1_Sp", [p.draw(f"diary_page_{k + 1}", p.size("Book1_Go"), page(k)) for k in range(len(DIARY))])


def puzzle_lists(design):
    """{object or picture list: [picture paths]} for every puzzle part the design places."""
    p = _Pictures(design)
    for family in (dials, shown_objects, coin_tray, button_passes, parked_passes, coin_screw, diary_pages):
        family(p)
    return p


def puzzle_pictures(design):
    p = puzzle_lists(design)
    return p.files, p.lists
