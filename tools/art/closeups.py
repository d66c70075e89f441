"""The close-up pictures of the items (the list `about_Item`: picture N shows item N, 47 to 59 the
changed forms and the steps items open in) and the slot picture lists `item1` to `item10`.
Content tooling (tools/art).

    closeup_lists(design)  {"about_Item": [60 paths], "item1": [7 paths], ...}, files in .files

The meanings of the list entries are the game's: see the close-up and the inventory strip in
content/HOUSE.md. Pictures 0 and 46 are never shown; they are the empty close-up.
"""
from . import clues
from . import kit as K
from . import text as T
from .svg import Box, Doc

SIZE = (440, 440)   # the close-up picture
SLOT = (100, 100)   # a slot picture (drawn at 100, shown at the slot's 66)


def _card(d):
    """The close-up's ground: a pale card with a soft edge, the thing large on it."""
    d.rect(Box(4, 4, SIZE[0] - 8, SIZE[1] - 8), K.PAPER, rx=24, stroke="#3a3328", sw=6)
    K.glow(d, SIZE[0] * 0.4, SIZE[1] * 0.35, SIZE[0] * 0.5, 0.35)
    return Box(40, 40, SIZE[0] - 80, SIZE[1] - 80)


def _hint(d, words):
    """A short line at the foot of a step picture, saying what a tap does next."""
    K.label(d, words, SIZE[0] / 2, SIZE[1] - 26, T.fit_size(words, 26, SIZE[0] - 60), "#5a4c3a")


def _bottle_open(d, b, empty=False):
    K.bottle(d, b.part(0, 0.2, 0.8, 0.5), fill="#9ab8a8" if empty else "#2f5a46", cork=False, horizontal=True)
    if not empty:
        K.item(d, 4, b.part(0.55, 0.66, 0.45, 0.28))  # the corkscrew, the cork still on it
        d.rect(b.part(0.62, 0.62, 0.1, 0.1), "#c89a60", rx=3, sw=3)
    else:
        _hint(d, "tap to look inside")


def _bottle_inside(d, b):
    s = b.square()
    d.circle(s.cx, s.cy, s.w * 0.48, "#1c2a22")
    d.circle(s.cx, s.cy, s.w * 0.3, "#2f5a46", sw=3)
    K.coin(d, Box(s.cx - s.w * 0.12, s.cy - s.w * 0.04, s.w * 0.24, s.w * 0.24), "sun")
    K.sparkle(d, s.cx + s.w * 0.1, s.cy, 16)
    _hint(d, "something glints at the bottom")


def _bottle_broken(d, b):
    for k, (x, y, r) in enumerate(((0.2, 0.7, 0.12), (0.4, 0.78, 0.1), (0.68, 0.74, 0.14), (0.82, 0.6, 0.08),
                                   (0.3, 0.55, 0.07))):
        cx, cy, rr = b.x + b.w * x, b.y + b.h * y, b.w * r
        d.poly([(cx - rr, cy + rr * 0.4), (cx - rr * 0.2, cy - rr), (cx + rr, cy - rr * 0.2), (cx + rr * 0.3, cy + rr)],
               "#9ab8a8", sw=3)
    K.coin(d, b.part(0.38, 0.34, 0.24, 0.24), "sun")
    K.sparkle(d, b.x + b.w * 0.62, b.y + b.h * 0.34, 18)
    K.item(d, 6, b.part(0.5, 0.0, 0.5, 0.24))


def _remote_back(d, b, screw="in", cover=True):
    body = b.part(0.04, 0.2, 0.92, 0.6)
    d.rect(body, "#3a3a3a", rx=20)
    lid = body.part(0.3, 0.16, 0.5, 0.68)
    if cover:
        d.rect(lid, "#4a4a4a", rx=8, sw=3)
        d.line([(lid.x + 14, lid.cy), (lid.r - 14, lid.cy)], stroke="#2a2a2a", sw=3)
    else:
        d.rect(lid, "#1e1e1e", rx=8, sw=3)
        K.item(d, 18, lid.inset(lid.w * 0.1, 4))
        d.poly([(lid.r + 6, lid.y - 30), (lid.r + 90, lid.y - 60), (lid.r + 100, lid.y + 10), (lid.r + 14, lid.y + 30)],
               "#4a4a4a", sw=3)  # the cover lifted aside
    sc = Box(lid.r - 34, lid.y + 8, 26, 26)
    if screw == "in":
        d.circle(sc.cx, sc.cy, 12, "#b0b0b8", sw=3)
        d.line([(sc.cx - 8, sc.cy), (sc.cx + 8, sc.cy)], sw=3)
    elif screw == "out":
        d.circle(sc.cx, sc.cy, 7, "#111", stroke=None)
        d.rect(Box(b.r - 70, b.b - 40, 50, 16), "#b0b0b8", rx=4, sw=2)  # the screw, out, beside it


def _remote_screw_close(d, b):
    """The cover's screw up close: it wants a screwdriver."""
    cover = b.part(0, 0, 1, 0.84)  # the line under it stays on the card
    d.rect(cover, "#4a4a4a", rx=20)
    d.circle(cover.cx, cover.cy, b.w * 0.22, "#b0b0b8", sw=5)
    d.line([(cover.cx - b.w * 0.14, cover.cy), (cover.cx + b.w * 0.14, cover.cy)], sw=10)
    _hint(d, "a screwdriver would turn it")


def _tag_back(d, b):
    """The little key's tag turned over: a drawing of the diary with its clasp."""
    tag = b.part(0.1, 0.14, 0.8, 0.72)
    d.rect(tag, K.PAPER, rx=16, sw=4)
    d.circle(tag.x + 30, tag.cy, 12, "#d8ccb0", sw=3)
    book = tag.part(0.26, 0.16, 0.56, 0.68)
    d.rect(book, "#4a2a5a", rx=8, sw=4)
    d.rect(book.part(0.86, 0.36, 0.14, 0.28), K.BRASS, rx=3, sw=3)
    K.keyhole_(d, book.x + book.w * 0.93, book.cy, 6)


# The close-up pictures that show an item changed, by the kit's name for the changed item (the
# same drawing, small, is picture 4 of the slot the game gives it).
FORMS = {48: "sharp pencil", 57: "full can", 58: "screwdriver", 59: "locker key"}

STEPS = {  # the close-up pictures that are not an item as found
    47: _tag_back,
    48: lambda d, b: K.item(d, FORMS[48], b),
    49: _bottle_broken,
    50: _bottle_inside,
    51: lambda d, b: _bottle_open(d, b, empty=True),
    52: _bottle_open,
    53: lambda d, b: (_remote_back(d, b, screw="out", cover=False), _hint(d, "tap to take the battery")),
    54: lambda d, b: (_remote_back(d, b, screw="out"), _hint(d, "tap to lift the cover")),
    55: _remote_screw_close,
    56: lambda d, b: (_remote_back(d, b), _hint(d, "tap to look at the screw")),
    57: lambda d, b: K.item(d, FORMS[57], b),
    58: lambda d, b: K.item(d, FORMS[58], b),
    59: lambda d, b: K.item(d, FORMS[59], b),
}


def slot_changed_forms():
    """{slot: the kit's changed form} for the slots whose picture 4 is one: the close-up form the
    game gives the slot's changed item (its export), drawn small."""
    from scenes.common import slot_changed
    out = {}
    for slot, (item, picture) in slot_changed().items():
        if picture not in FORMS:
            raise KeyError(f"slot {slot}: item {item}'s changed form is close-up picture {picture}, "
                           "which the kit draws as no changed item")
        out[slot] = FORMS[picture]
    return out


def _photo_large(d, b):
    """The photograph from the tub's panel filling the card: the orb stand as the player sees it,
    its pedestals' pips large enough to count at a glance."""
    d.rect(b.inset(-16), K.LIGHT, rx=6, sw=3)
    d.rect(b, "#d8c4a0", sw=2.5)
    K.orb_stand_picture(d, b.inset(6), orbs=tuple(clues.of(14)["orbs_on"]), bloom=True)


# Items whose close-up is a clue: drawn to fill the card rather than at their strip proportions.
CLUE_CLOSEUPS = {15: _photo_large}


NAME_INK = "#5a4c3a"  # an item's name over its close-up, on the pale card (7:1)


def closeup(n, name=None):
    """Close-up picture n of `about_Item` as a picture of its own; an item's own close-up names it
    (`name`) above it."""
    d = Doc(*SIZE)
    if n in (0, 46):
        _card(d)
    elif n in CLUE_CLOSEUPS:
        CLUE_CLOSEUPS[n](d, _card(d).inset(10))
    elif n in STEPS:
        STEPS[n](d, _card(d))
    elif name:
        b = _card(d)
        words = K.item_words(name)
        K.label(d, words, SIZE[0] / 2, 50, T.fit_size(words, 28, SIZE[0] - 80), NAME_INK)
        K.item(d, n, Box(b.x + 24, b.y + 36, b.w - 48, b.h - 48))
    else:
        K.item(d, n, _card(d))
    return d


def closeup_lists(design):
    files, lists = {}, {}

    def picture(path, size, draw):
        if path not in files:
            d = Doc(*size)
            draw(d)
            files[path] = d.render()
        return path

    names = {item["number"]: item["name"] for item in design["items"]}

    def about(n):
        path = "pictures/closeups/empty.svg" if n in (0, 46) else f"pictures/closeups/about{n}.svg"
        files.setdefault(path, closeup(n, names.get(n)).render())
        return path
    lists["about_Item"] = [about(n) for n in range(60)]

    empty_slot = picture("pictures/items/empty.svg", SLOT, lambda d: None)
    numbers = {item["number"] for item in design["items"]}

    def slot_item(n):
        return f"pictures/items/item{n}.svg" if n in numbers else empty_slot
    slot_changed = slot_changed_forms()
    for k in range(1, 11):
        changed = slot_changed.get(k)
        changed_path = picture(f"pictures/items/{changed.replace(' ', '_')}.svg", SLOT,
                               lambda d, c=changed: K.item(d, c, d.box.inset(8), slot=True)) if changed else empty_slot
        entries = [empty_slot, slot_item(k), slot_item(k + 10), slot_item(k + 20), changed_path, slot_item(k + 30)]
        if k <= 5:
            entries.append(slot_item(k + 40))
        lists[f"item{k}"] = entries
    return files, lists
