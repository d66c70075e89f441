"""The drawing kit of the house: palette, line, light, and one function per kind of thing (rooms,
furniture, doors, locks, symbols, dial faces, buttons up and down, lamps lit and unlit, items).
Content tooling (tools/art). Every function draws into a Doc, inside the Box it is given, so a
picture is laid out from the same rectangles as the scene; content/STYLE.md is the style they keep.

    from art import kit
    kit.candle(doc, box, "red", lit=True)      # a thing in its box
    kit.symbol(doc, "sun", box)                # one of SYMBOLS, fitted to the box
    kit.dial(doc, box, "snowflake")            # a turning dial showing a face
    kit.button(doc, box, "duck", pressed=True) # a push button, up or pressed in
    kit.item(doc, 23, box)                     # item 23's picture
"""
import math

from . import clues
from . import text as T
from .svg import Box

# ---------------------------------------------------------------------------------------------
# Palette: the title screen's colours, and the room colours that sit between them.
INK = "#2a241c"        # every outline
INK2 = "#5a4c3a"       # detail lines, quiet text
CREAM = "#f3e6c4"
PAPER = "#f3ead4"
LIGHT = "#f8f1de"
SAND = "#c9b98f"
NIGHT = "#0e1726"
DUSK = "#24344a"
SLATE = "#3d4a5c"
BRICK = "#8a3b2a"
GREEN = "#2f5a46"
WOOD = "#5a3e2a"
OAK = "#8a6440"
PINE = "#b88a55"
BRASS = "#e0c070"
GLOW = "#ffcf70"
WARM = "#ffd98a"
STONE = "#9a968a"
GLASS = "#bcd8dc"
SHADOW = "#000"

LINE = 4      # outline of things
FINE = 2.5    # details inside them

# Colours that a clue may use, each with the mark that goes with it (never colour alone).
COLOURS = {
    "red": ("#c8402e", "heart"), "orange": ("#e0852a", "diamond"), "yellow": ("#e8c634", "ring"),
    "green": ("#4f9a4a", "leaf"), "blue": ("#3a6fb8", "drop"), "purple": ("#8a4fa8", "cross"),
    "black": ("#222", None), "white": ("#f4f1e8", None),
}

# The room colours of each area: wall, wall shade, floor, floor shade.
AREAS = {
    "first rooms": ("#d7c39c", "#c2ab82", "#7a5536", "#694629"),
    "bath": ("#a9c2c4", "#8fabae", "#7f8f92", "#6d7c7f"),
    "sauna": ("#c0854a", "#a8703b", "#7d5530", "#6a4727"),
    "games room": ("#a9c3a0", "#97b28e", "#7a5536", "#694629"),
    "ladder and attic": ("#a4865f", "#907350", "#6e5238", "#5e4630"),
    "bonus stage": ("#b9a57f", "#a48f69", "#6b4a30", "#5a3e28"),
}


def P(b, ux, uy):
    """A point given in hundredths of box b."""
    return (b.x + b.w * ux / 100, b.y + b.h * uy / 100)


def pts(b, *coords):
    return [P(b, coords[i], coords[i + 1]) for i in range(0, len(coords), 2)]


def shadow(d, b, depth=0.12):
    """The shadow a thing throws down and to the right (the light comes from the upper left)."""
    d.ellipse(b.cx + b.w * 0.06, b.b, b.w * 0.55, max(6, b.h * depth * 0.5), SHADOW, stroke=None, opacity=0.18)


def sheen(d, b, r=None):
    """The lit upper-left edge of a thing."""
    d.line([(b.x + 6, b.b - 8), (b.x + 6, b.y + 6), (b.r - 8, b.y + 6)], stroke="#fff", sw=3, opacity=0.35)


def block(d, b, fill, rx=6, sw=LINE):
    """A solid thing: body, lit edge."""
    d.rect(b, fill, rx=rx, sw=sw)
    if b.w > 30 and b.h > 30:
        sheen(d, b)


def glow(d, cx, cy, r, opacity=1.0, within=None):
    """Warm light round a thing: the title's glow. It fades out inside the picture (or the box
    `within`, in the same frame as cx, cy), narrowed each way to fit, so that no picture's edge cuts
    it off square: a light drawn into a small object's picture stays a halo."""
    d.define("glow", '<radialGradient id="glow"><stop offset="0" stop-color="#ffd98a" stop-opacity="0.9"/>'
                     '<stop offset="1" stop-color="#ffd98a" stop-opacity="0"/></radialGradient>')
    b = within or d.box
    rx, ry = min(r, cx - b.x, b.r - cx), min(r, cy - b.y, b.b - cy)
    if min(rx, ry) < 2:
        return
    rx, ry = math.floor(rx * 10) / 10, math.floor(ry * 10) / 10  # the picture rounds to one decimal
    op = opacity if opacity < 1 else None
    if rx == ry:
        d.circle(cx, cy, rx, "url(#glow)", stroke=None, opacity=op)
    else:
        d.ellipse(cx, cy, rx, ry, "url(#glow)", stroke=None, opacity=op)


def lamplight(d, cx, cy, r, opacity):
    """The room's lamplight from a lamp near a corner: the backdrop's light, filling the whole
    picture and fading out from the lamp, so it meets the picture's edge only where the room does."""
    ident = f"lamp{int(cx)}_{int(cy)}_{int(r)}"
    d.define(ident, f'<radialGradient id="{ident}" gradientUnits="userSpaceOnUse" cx="{int(cx)}" cy="{int(cy)}" '
                    f'r="{int(r)}"><stop offset="0" stop-color="#ffd98a" stop-opacity="0.9"/>'
                    '<stop offset="1" stop-color="#ffd98a" stop-opacity="0"/></radialGradient>')
    d.rect(d.box, f"url(#{ident})", stroke=None, opacity=opacity)


def sparkle(d, x, y, s=14):
    """The glint on something the player can pick up."""
    d.poly([(x, y - s), (x + s * 0.25, y - s * 0.25), (x + s, y), (x + s * 0.25, y + s * 0.25),
            (x, y + s), (x - s * 0.25, y + s * 0.25), (x - s, y), (x - s * 0.25, y - s * 0.25)],
           LIGHT, stroke=INK, sw=1.5)


def label(d, s, x, y, size=28, fill=INK, anchor="middle", font="sans"):
    """A line of text with its baseline at y (outlined: every device draws it alike)."""
    T.draw(d, s, x, y, size, fill, anchor, font)


def item_words(name):
    """What the screen calls an item that it names (its tag in the strip, its close-up): "the pencil"."""
    return f"the {name}"


def label_in(d, s, b, size=None, fill=INK, font="sans"):
    """Text centred in box b, as large as fits (at most `size`)."""
    size = size or b.h * 0.8
    size = min(size, b.h * 0.8)
    size = T.fit_size(s, size, b.w * 0.92, font)
    T.draw(d, s, b.cx, b.cy + size * 0.36, size, fill, "middle", font)
    return size


def plate(d, b, s, fill=BRASS, ink=INK, size=None):
    """A small sign or plate carrying text."""
    d.rect(b, fill, rx=8)
    label_in(d, s, b.inset(6, 4), size, ink)


# ---------------------------------------------------------------------------------------------
# Backdrops


def room(d, area, floor=0.72, ceiling=False):
    """A room seen standing in it: wall, baseboard, floor boards, the lamp's light from the left."""
    wall, wall2, floor_c, floor2 = AREAS[area]
    W, H = d.w, d.h
    fy = H * floor
    d.rect(Box(0, 0, W, fy), wall, stroke=None)
    d.rect(Box(W * 0.62, 0, W * 0.38, fy), wall2, stroke=None, opacity=0.6)
    if ceiling:
        d.rect(Box(0, 0, W, 40), wall2, stroke=None)
        d.line([(0, 40), (W, 40)], stroke=INK2, sw=FINE)
    d.rect(Box(0, fy, W, H - fy), floor_c, stroke=None)
    for i in range(1, 5):
        y = fy + (H - fy) * (i / 5) ** 1.3
        d.line([(0, y), (W, y)], stroke=floor2, sw=2)
    d.rect(Box(0, fy - 14, W, 14), wall2, stroke=None)
    d.line([(0, fy), (W, fy)], stroke=INK, sw=3)
    lamplight(d, W * 0.12, H * 0.1, W * 0.5, 0.25)


def surface(d, kind):
    """The background of a close-up: what the thing looked at lies on or hangs against."""
    fills = {"wall": ("#d7c39c", "#c2ab82"), "wood": (OAK, WOOD), "dark": ("#3a2c20", "#2b2018"),
             "tile": ("#a9c2c4", "#8fabae"), "stone": ("#8e8a80", "#7a766c"), "sauna": ("#c0854a", "#a8703b"),
             "green": ("#4a6a50", "#3c5a43"), "cloth": ("#2f6a46", "#28593b"), "paper": (PAPER, "#e4d7b8"),
             "attic": ("#6e563e", "#5c4733"), "brass": ("#b89a52", "#a0843f"), "night": (DUSK, NIGHT)}
    a, b = fills[kind]
    W, H = d.w, d.h
    d.rect(Box(0, 0, W, H), a, stroke=None)
    if kind in ("wood", "sauna", "attic", "dark"):
        for i in range(1, 7):
            d.line([(0, H * i / 7), (W, H * i / 7)], stroke=b, sw=3)
    elif kind == "tile":
        for i in range(1, 8):
            d.line([(W * i / 8, 0), (W * i / 8, H)], stroke=b, sw=2)
        for i in range(1, 7):
            d.line([(0, H * i / 7), (W, H * i / 7)], stroke=b, sw=2)
    d.define("vignette", '<radialGradient id="vignette" r="0.75"><stop offset="0.6" stop-color="#000" '
                         'stop-opacity="0"/><stop offset="1" stop-color="#000" stop-opacity="0.35"/>'
                         '</radialGradient>')
    d.rect(Box(0, 0, W, H), "url(#vignette)", stroke=None)
    lamplight(d, W * 0.15, H * 0.1, W * 0.45, 0.2)


# ---------------------------------------------------------------------------------------------
# Symbols: each drawn to fill box b (square-ish), in `fill` or its own colours.


def _star(cx, cy, r1, r2, n=5, turn=-90):
    out = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(turn + 180 * i / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def _sym_circle(d, b, fill, sw):
    d.circle(b.cx, b.cy, b.w * 0.42, fill, sw=sw)


def _sym_triangle(d, b, fill, sw):
    d.poly(pts(b, 50, 8, 94, 88, 6, 88), fill, sw=sw)


def _sym_square(d, b, fill, sw):
    d.rect(b.inset(b.w * 0.12), fill, sw=sw)


def _sym_star(d, b, fill, sw):
    d.poly(_star(b.cx, b.cy + b.h * 0.04, b.w * 0.48, b.w * 0.2), fill, sw=sw)


def _sym_sun(d, b, fill, sw):
    fill = fill or "#f0b429"
    for i in range(8):
        a = math.radians(i * 45)
        d.line([(b.cx + b.w * 0.3 * math.cos(a), b.cy + b.h * 0.3 * math.sin(a)),
                (b.cx + b.w * 0.47 * math.cos(a), b.cy + b.h * 0.47 * math.sin(a))], stroke=INK, sw=sw + 3)
        d.line([(b.cx + b.w * 0.3 * math.cos(a), b.cy + b.h * 0.3 * math.sin(a)),
                (b.cx + b.w * 0.47 * math.cos(a), b.cy + b.h * 0.47 * math.sin(a))], stroke=fill, sw=sw)
    d.circle(b.cx, b.cy, b.w * 0.26, fill, sw=sw)


def _sym_moon(d, b, fill, sw):
    fill = fill or "#e8dca8"
    r = b.w * 0.44
    x1, y1 = b.cx + r * math.cos(math.radians(-60)), b.cy + r * math.sin(math.radians(-60))
    x2, y2 = b.cx + r * math.cos(math.radians(60)), b.cy + r * math.sin(math.radians(60))
    d.path(f"M{x1:.1f} {y1:.1f}A{r:.1f} {r:.1f} 0 1 0 {x2:.1f} {y2:.1f}"
           f"A{r * 0.9:.1f} {r * 0.9:.1f} 0 0 1 {x1:.1f} {y1:.1f}Z", fill, sw=sw)


def _sym_blossom(d, b, fill, sw):
    fill = fill or "#f2a7c0"
    for i in range(5):
        a = math.radians(-90 + i * 72)
        d.circle(b.cx + b.w * 0.24 * math.cos(a), b.cy + b.h * 0.24 * math.sin(a), b.w * 0.2, fill, sw=sw)
    d.circle(b.cx, b.cy, b.w * 0.11, "#f0c040", sw=sw)


def _sym_maple(d, b, fill, sw):
    fill = fill or "#d0502a"
    d.poly(pts(b, 50, 4, 58, 26, 74, 18, 70, 38, 94, 34, 80, 52, 88, 60, 60, 64, 56, 80, 52, 80, 52, 96,
               48, 96, 48, 80, 44, 80, 40, 64, 12, 60, 20, 52, 6, 34, 30, 38, 26, 18, 42, 26), fill, sw=sw)


def _sym_snowflake(d, b, fill, sw):
    fill = fill or "#7fb4e0"
    for i in range(3):
        a = math.radians(90 + i * 60)
        dx, dy = b.w * 0.44 * math.cos(a), b.h * 0.44 * math.sin(a)
        d.line([(b.cx - dx, b.cy - dy), (b.cx + dx, b.cy + dy)], stroke=INK, sw=sw + 5)
        d.line([(b.cx - dx, b.cy - dy), (b.cx + dx, b.cy + dy)], stroke=fill, sw=sw + 1)
    d.circle(b.cx, b.cy, b.w * 0.1, LIGHT, sw=sw)


def _sym_grape(d, b, fill, sw):
    fill = fill or "#7a3f8e"
    for x, y in [(35, 38), (55, 38), (75, 38), (45, 56), (65, 56), (55, 74)]:
        d.circle(*P(b, x - 5, y), b.w * 0.11, fill, sw=sw)
    d.line(pts(b, 50, 26, 54, 10), sw=sw)
    d.poly(pts(b, 54, 18, 78, 10, 70, 24), "#4f9a4a", sw=sw)


def _sym_cherry(d, b, fill, sw):
    fill = fill or "#c8302e"
    d.line(pts(b, 30, 64, 52, 14, 72, 62), sw=sw)
    d.circle(*P(b, 30, 70), b.w * 0.17, fill, sw=sw)
    d.circle(*P(b, 70, 68), b.w * 0.17, fill, sw=sw)
    d.poly(pts(b, 52, 14, 74, 8, 66, 22), "#4f9a4a", sw=sw)


def _sym_lemon(d, b, fill, sw):
    fill = fill or "#ecd23a"
    d.path(f"M{P(b, 8, 55)[0]:.1f} {P(b, 8, 55)[1]:.1f}Q{P(b, 20, 20)[0]:.1f} {P(b, 20, 20)[1]:.1f} "
           f"{P(b, 60, 24)[0]:.1f} {P(b, 60, 24)[1]:.1f}Q{P(b, 96, 30)[0]:.1f} {P(b, 96, 30)[1]:.1f} "
           f"{P(b, 92, 50)[0]:.1f} {P(b, 92, 50)[1]:.1f}Q{P(b, 84, 84)[0]:.1f} {P(b, 84, 84)[1]:.1f} "
           f"{P(b, 44, 80)[0]:.1f} {P(b, 44, 80)[1]:.1f}Q{P(b, 10, 76)[0]:.1f} {P(b, 10, 76)[1]:.1f} "
           f"{P(b, 8, 55)[0]:.1f} {P(b, 8, 55)[1]:.1f}Z", fill, sw=sw)


def _sym_apple(d, b, fill, sw):
    fill = fill or "#6fae3a"
    d.path(f"M{P(b, 50, 30)[0]:.1f} {P(b, 50, 30)[1]:.1f}C{P(b, 20, 14)[0]:.1f} {P(b, 20, 14)[1]:.1f} "
           f"{P(b, 0, 44)[0]:.1f} {P(b, 0, 44)[1]:.1f} {P(b, 20, 76)[0]:.1f} {P(b, 20, 76)[1]:.1f}"
           f"C{P(b, 32, 96)[0]:.1f} {P(b, 32, 96)[1]:.1f} {P(b, 44, 90)[0]:.1f} {P(b, 44, 90)[1]:.1f} "
           f"{P(b, 50, 88)[0]:.1f} {P(b, 50, 88)[1]:.1f}C{P(b, 56, 90)[0]:.1f} {P(b, 56, 90)[1]:.1f} "
           f"{P(b, 68, 96)[0]:.1f} {P(b, 68, 96)[1]:.1f} {P(b, 80, 76)[0]:.1f} {P(b, 80, 76)[1]:.1f}"
           f"C{P(b, 100, 44)[0]:.1f} {P(b, 100, 44)[1]:.1f} {P(b, 80, 14)[0]:.1f} {P(b, 80, 14)[1]:.1f} "
           f"{P(b, 50, 30)[0]:.1f} {P(b, 50, 30)[1]:.1f}Z", fill, sw=sw)
    d.line(pts(b, 50, 30, 54, 8), sw=sw)


def _sym_log(d, b, fill, sw):
    fill = fill or PINE
    body = b.part(0.08, 0.28, 0.84, 0.44)
    d.rect(body, fill, rx=4, sw=sw)
    d.ellipse(body.r - 2, body.cy, body.h * 0.28, body.h / 2, "#e0b47a", sw=sw)
    d.ellipse(body.r - 2, body.cy, body.h * 0.1, body.h * 0.18, "none", sw=sw * 0.6)
    d.line([(body.x + 8, body.cy - 4), (body.r - 30, body.cy - 4)], stroke=WOOD, sw=sw * 0.6)


def _sym_stone(d, b, fill, sw):
    fill = fill or STONE
    d.poly(pts(b, 14, 70, 10, 46, 28, 24, 56, 18, 82, 30, 92, 56, 80, 78, 44, 84), fill, sw=sw)
    d.line(pts(b, 30, 40, 46, 34), stroke="#fff", sw=sw, opacity=0.5)


def _arrow(direction):
    turn = {"up": 0, "right": 90, "down": 180, "left": 270}[direction]

    def draw(d, b, fill, sw):
        fill = fill or CREAM
        base = [(50, 6), (90, 46), (64, 46), (64, 94), (36, 94), (36, 46), (10, 46)]
        a = math.radians(turn)
        rot = [(50 + (x - 50) * math.cos(a) - (y - 50) * math.sin(a), 50 + (x - 50) * math.sin(a) + (y - 50) * math.cos(a))
               for x, y in base]
        d.poly([P(b, x, y) for x, y in rot], fill, sw=sw)
    return draw


def _sym_fish(d, b, fill, sw):
    fill = fill or "#e08a3a"
    d.poly(pts(b, 70, 50, 94, 28, 94, 72), fill, sw=sw)
    d.ellipse(b.x + b.w * 0.42, b.cy, b.w * 0.36, b.h * 0.24, fill, sw=sw)
    d.circle(*P(b, 24, 46), b.w * 0.05, INK, stroke=None)


def _sym_shell(d, b, fill, sw):
    fill = fill or "#f0c8b0"
    d.path(f"M{P(b, 10, 70)[0]:.1f} {P(b, 10, 70)[1]:.1f}A{b.w * 0.4:.1f} {b.h * 0.5:.1f} 0 0 1 "
           f"{P(b, 90, 70)[0]:.1f} {P(b, 90, 70)[1]:.1f}L{P(b, 60, 88)[0]:.1f} {P(b, 60, 88)[1]:.1f}"
           f"H{P(b, 40, 88)[0]:.1f}Z", fill, sw=sw)
    for x in (26, 40, 50, 60, 74):
        d.line([P(b, 50, 86), P(b, x, 28 if 30 < x < 70 else 40)], sw=sw * 0.6)


def _sym_starfish(d, b, fill, sw):
    d.poly(_star(b.cx, b.cy + b.h * 0.04, b.w * 0.48, b.w * 0.16), fill or "#e0703a", sw=sw)
    for x, y in [(50, 30), (50, 52), (66, 48), (34, 48)]:
        d.circle(*P(b, x, y), b.w * 0.03, INK, stroke=None)


def _sym_crab(d, b, fill, sw):
    fill = fill or "#d04a30"
    for s in (-1, 1):
        for k in range(3):
            d.line([P(b, 50 + s * 20, 62 + k * 8), P(b, 50 + s * 44, 70 + k * 10)], sw=sw)
        d.line([P(b, 50 + s * 26, 44), P(b, 50 + s * 36, 24)], sw=sw)
        d.circle(*P(b, 50 + s * 38, 18), b.w * 0.1, fill, sw=sw)
    d.ellipse(b.cx, b.y + b.h * 0.6, b.w * 0.3, b.h * 0.2, fill, sw=sw)


def _sym_octopus(d, b, fill, sw):
    fill = fill or "#b05aa0"
    for k in range(5):
        x = 22 + k * 14
        d.line([P(b, x, 56), P(b, x - 6 + (k % 2) * 12, 92)], stroke=INK, sw=sw + 7)
        d.line([P(b, x, 56), P(b, x - 6 + (k % 2) * 12, 92)], stroke=fill, sw=sw + 2)
    d.ellipse(b.cx, b.y + b.h * 0.4, b.w * 0.32, b.h * 0.3, fill, sw=sw)
    d.circle(*P(b, 40, 40), b.w * 0.05, INK, stroke=None)
    d.circle(*P(b, 60, 40), b.w * 0.05, INK, stroke=None)


def _sym_soap(d, b, fill, sw):
    d.rect(b.part(0.12, 0.3, 0.76, 0.46), fill or "#f2c8d8", rx=b.w * 0.15, sw=sw)
    for x, y, r in [(30, 20, 7), (50, 14, 5), (70, 22, 8)]:
        d.circle(*P(b, x, y), b.w * r / 100, LIGHT, sw=sw * 0.6)


def _sym_bucket(d, b, fill, sw):
    d.poly(pts(b, 16, 34, 84, 34, 74, 92, 26, 92), fill or "#6a9ac8", sw=sw)
    d.path(f"M{P(b, 20, 34)[0]:.1f} {P(b, 20, 34)[1]:.1f}Q{b.cx:.1f} {b.y - b.h * 0.1:.1f} "
           f"{P(b, 80, 34)[0]:.1f} {P(b, 80, 34)[1]:.1f}", "none", sw=sw)


def _sym_brush(d, b, fill, sw):
    d.rect(b.part(0.06, 0.4, 0.6, 0.22), fill or PINE, rx=6, sw=sw)
    d.rect(b.part(0.1, 0.6, 0.52, 0.16), CREAM, sw=sw)
    d.rect(b.part(0.66, 0.46, 0.3, 0.1), fill or PINE, rx=4, sw=sw)


def _sym_duck(d, b, fill, sw):
    fill = fill or "#f2cf3a"
    d.ellipse(b.x + b.w * 0.52, b.y + b.h * 0.66, b.w * 0.38, b.h * 0.22, fill, sw=sw)
    d.circle(*P(b, 32, 36), b.w * 0.18, fill, sw=sw)
    d.poly(pts(b, 10, 38, 0, 46, 16, 48), "#e0852a", sw=sw * 0.8)
    d.circle(*P(b, 30, 32), b.w * 0.035, INK, stroke=None)


def _sym_towel(d, b, fill, sw):
    d.rect(b.part(0.14, 0.12, 0.72, 0.78), fill or "#e8e0f0", rx=6, sw=sw)
    for y in (0.7, 0.78):
        d.line([P(b, 14, y * 100), P(b, 86, y * 100)], stroke="#8a6fb0", sw=sw)
    d.line([P(b, 6, 12), P(b, 94, 12)], sw=sw + 2)


def _sym_cat(d, b, fill, sw):
    fill = fill or "#e8a85a"
    d.poly(pts(b, 20, 40, 24, 8, 42, 26, 58, 26, 76, 8, 80, 40), fill, sw=sw)
    d.ellipse(b.cx, b.y + b.h * 0.52, b.w * 0.32, b.h * 0.3, fill, sw=sw)
    for x in (38, 62):
        d.circle(*P(b, x, 48), b.w * 0.045, INK, stroke=None)
    d.poly(pts(b, 46, 60, 54, 60, 50, 65), INK, stroke=None)
    for s in (-1, 1):
        d.line([P(b, 50 + s * 10, 64), P(b, 50 + s * 40, 60)], sw=sw * 0.5)


def _sym_dog(d, b, fill, sw):
    fill = fill or "#b07a4a"
    d.ellipse(b.cx, b.y + b.h * 0.5, b.w * 0.3, b.h * 0.32, fill, sw=sw)
    for s in (-1, 1):
        d.ellipse(b.cx + s * b.w * 0.32, b.y + b.h * 0.46, b.w * 0.1, b.h * 0.24, WOOD, sw=sw)
    for x in (40, 60):
        d.circle(*P(b, x, 44), b.w * 0.045, INK, stroke=None)
    d.ellipse(b.cx, b.y + b.h * 0.64, b.w * 0.1, b.h * 0.07, INK, stroke=None)


def _sym_bird(d, b, fill, sw):
    fill = fill or "#5a9ad0"
    d.ellipse(b.x + b.w * 0.5, b.y + b.h * 0.56, b.w * 0.34, b.h * 0.26, fill, sw=sw)
    d.circle(*P(b, 72, 34), b.w * 0.16, fill, sw=sw)
    d.poly(pts(b, 86, 30, 100, 36, 86, 40), "#e0a030", sw=sw * 0.8)
    d.poly(pts(b, 20, 50, 2, 40, 10, 64), fill, sw=sw)
    d.circle(*P(b, 74, 30), b.w * 0.035, INK, stroke=None)
    d.line(pts(b, 44, 80, 42, 94), sw=sw)
    d.line(pts(b, 56, 80, 58, 94), sw=sw)


def _sym_heart(d, b, fill, sw):
    x0, y0 = P(b, 50, 90)
    d.path(f"M{x0:.1f} {y0:.1f}C{P(b, -10, 50)[0]:.1f} {P(b, -10, 50)[1]:.1f} {P(b, 10, 0)[0]:.1f} "
           f"{P(b, 10, 0)[1]:.1f} {P(b, 50, 28)[0]:.1f} {P(b, 50, 28)[1]:.1f}C{P(b, 90, 0)[0]:.1f} "
           f"{P(b, 90, 0)[1]:.1f} {P(b, 110, 50)[0]:.1f} {P(b, 110, 50)[1]:.1f} {x0:.1f} {y0:.1f}Z", fill or LIGHT, sw=sw)


def _sym_diamond(d, b, fill, sw):
    d.poly(pts(b, 50, 4, 92, 50, 50, 96, 8, 50), fill or LIGHT, sw=sw)


def _sym_ring(d, b, fill, sw):
    d.circle(b.cx, b.cy, b.w * 0.38, "none", sw=sw + 8, stroke_opacity=None)
    d.circle(b.cx, b.cy, b.w * 0.38, "none", stroke=fill or LIGHT, sw=sw + 2)


def _sym_leaf(d, b, fill, sw):
    x0, y0 = P(b, 12, 88)
    x1, y1 = P(b, 88, 12)
    d.path(f"M{x0:.1f} {y0:.1f}Q{P(b, 4, 8)[0]:.1f} {P(b, 4, 8)[1]:.1f} {x1:.1f} {y1:.1f}"
           f"Q{P(b, 92, 92)[0]:.1f} {P(b, 92, 92)[1]:.1f} {x0:.1f} {y0:.1f}Z", fill or LIGHT, sw=sw)
    d.line([(x0, y0), P(b, 60, 40)], sw=sw * 0.7)


def _sym_drop(d, b, fill, sw):
    x0, y0 = P(b, 50, 4)
    d.path(f"M{x0:.1f} {y0:.1f}C{P(b, 70, 40)[0]:.1f} {P(b, 70, 40)[1]:.1f} {P(b, 88, 56)[0]:.1f} "
           f"{P(b, 88, 56)[1]:.1f} {P(b, 84, 72)[0]:.1f} {P(b, 84, 72)[1]:.1f}A{b.w * 0.35:.1f} {b.h * 0.3:.1f} "
           f"0 0 1 {P(b, 16, 72)[0]:.1f} {P(b, 16, 72)[1]:.1f}C{P(b, 12, 56)[0]:.1f} {P(b, 12, 56)[1]:.1f} "
           f"{P(b, 30, 40)[0]:.1f} {P(b, 30, 40)[1]:.1f} {x0:.1f} {y0:.1f}Z", fill or LIGHT, sw=sw)


def _sym_cross(d, b, fill, sw):
    d.poly(pts(b, 36, 6, 64, 6, 64, 36, 94, 36, 94, 64, 64, 64, 64, 94, 36, 94, 36, 64, 6, 64, 6, 36, 36, 36),
           fill or LIGHT, sw=sw)


def _sym_flower(d, b, fill, sw):
    fill = fill or "#e86a8a"
    for i in range(6):
        a = math.radians(i * 60)
        d.ellipse(b.cx + b.w * 0.24 * math.cos(a), b.cy + b.h * 0.24 * math.sin(a), b.w * 0.16, b.h * 0.16,
                  fill, sw=sw)
    d.circle(b.cx, b.cy, b.w * 0.14, "#f0c040", sw=sw)


def _sym_note(d, b, fill, sw):
    d.ellipse(b.x + b.w * 0.38, b.y + b.h * 0.78, b.w * 0.2, b.h * 0.14, fill or INK, sw=sw, transform=None)
    d.line(pts(b, 56, 76, 56, 10, 82, 24), sw=sw + 2)


def _sym_orb(d, b, fill, sw):
    d.circle(b.cx, b.cy, b.w * 0.42, fill or GLASS, sw=sw)
    d.circle(b.cx - b.w * 0.14, b.cy - b.h * 0.14, b.w * 0.1, "#fff", stroke=None, opacity=0.8)


def _sym_key(d, b, fill, sw):
    fill = fill or BRASS
    d.circle(*P(b, 24, 50), b.w * 0.18, fill, sw=sw)
    d.circle(*P(b, 24, 50), b.w * 0.07, PAPER, sw=sw * 0.7)
    d.poly(pts(b, 40, 44, 94, 44, 94, 56, 84, 56, 84, 68, 76, 68, 76, 56, 68, 56, 68, 64, 60, 64, 60, 56, 40, 56),
           fill, sw=sw)


def _sym_watering_can(d, b, fill, sw):
    fill = fill or "#8fa4b0"
    d.poly(pts(b, 60, 50, 96, 22, 100, 28, 66, 66), fill, sw=sw)
    d.rect(b.part(0.18, 0.36, 0.48, 0.5), fill, rx=6, sw=sw)
    d.path(f"M{P(b, 22, 40)[0]:.1f} {P(b, 22, 40)[1]:.1f}Q{P(b, 40, 6)[0]:.1f} {P(b, 40, 6)[1]:.1f} "
           f"{P(b, 62, 40)[0]:.1f} {P(b, 62, 40)[1]:.1f}", "none", sw=sw)


def _sym_hand(d, b, fill, sw):
    fill = fill or "#f0c8a0"
    d.rect(b.part(0.25, 0.42, 0.5, 0.5), fill, rx=b.w * 0.12, sw=sw)
    for k in range(4):
        d.rect(b.part(0.25 + k * 0.125, 0.12 + abs(k - 1.5) * 0.05, 0.125, 0.4), fill, rx=b.w * 0.06, sw=sw * 0.8)
    d.rect(b.part(0.06, 0.5, 0.24, 0.14), fill, rx=b.w * 0.06, sw=sw * 0.8)


def _sym_magnifier(d, b, fill, sw):
    fill = fill or GLASS
    d.line([P(b, 58, 58), P(b, 92, 92)], sw=max(sw * 2.6, 8))
    d.circle(*P(b, 40, 40), b.w * 0.3, fill, sw=sw)
    d.path(f"M{P(b, 26, 36)[0]:.1f} {P(b, 26, 36)[1]:.1f}Q{P(b, 28, 24)[0]:.1f} {P(b, 28, 24)[1]:.1f} "
           f"{P(b, 40, 22)[0]:.1f} {P(b, 40, 22)[1]:.1f}", "none", stroke="#fff", sw=sw)


def _sym_tick(d, b, fill, sw):
    d.line([P(b, 12, 54), P(b, 40, 82), P(b, 90, 20)], stroke=fill or INK, sw=max(sw * 2, 6))


SYMBOLS = {
    "circle": _sym_circle, "triangle": _sym_triangle, "square": _sym_square, "star": _sym_star,
    "sun": _sym_sun, "moon": _sym_moon, "blossom": _sym_blossom, "maple": _sym_maple, "snowflake": _sym_snowflake,
    "grape": _sym_grape, "cherry": _sym_cherry, "lemon": _sym_lemon, "apple": _sym_apple,
    "log": _sym_log, "stone": _sym_stone,
    "up": _arrow("up"), "right": _arrow("right"), "down": _arrow("down"), "left": _arrow("left"),
    "fish": _sym_fish, "shell": _sym_shell, "starfish": _sym_starfish, "crab": _sym_crab, "octopus": _sym_octopus,
    "soap": _sym_soap, "bucket": _sym_bucket, "brush": _sym_brush, "duck": _sym_duck, "towel": _sym_towel,
    "cat": _sym_cat, "dog": _sym_dog, "bird": _sym_bird,
    "heart": _sym_heart, "diamond": _sym_diamond, "ring": _sym_ring, "leaf": _sym_leaf, "drop": _sym_drop,
    "cross": _sym_cross, "flower": _sym_flower, "note": _sym_note, "orb": _sym_orb, "key": _sym_key,
    "watering_can": _sym_watering_can, "hand": _sym_hand, "magnifier": _sym_magnifier, "tick": _sym_tick,
}
# Symbols whose own colours are their meaning; the rest take `fill`.
SHAPES = ("circle", "triangle", "square", "star")


def symbol(d, name, b, fill=None, sw=None):
    """Symbol `name` fitted into the square centred in box b. The four shapes default to black
    (they are embroidered or stamped black)."""
    b = b.square()
    if name in SHAPES and fill is None:
        fill = INK
    SYMBOLS[name](d, b, fill, sw if sw is not None else max(1.5, min(LINE, b.w / 18)))


def mark(d, colour, b):
    """The mark that goes with a clue colour (a heart for red, a drop for blue...), drawn light on it."""
    shape = COLOURS[colour][1]
    if shape:
        symbol(d, shape, b, LIGHT if colour != "yellow" else INK2 if shape != "ring" else INK2)


def colour(name):
    return COLOURS[name][0]


def pips(d, b, n):
    """A die's pips for n (1 to 6) in box b: counting without digits."""
    s = b.square()
    at = {1: [(1, 1)], 2: [(0, 0), (2, 2)], 3: [(0, 0), (1, 1), (2, 2)], 4: [(0, 0), (2, 0), (0, 2), (2, 2)],
          5: [(0, 0), (2, 0), (1, 1), (0, 2), (2, 2)], 6: [(0, 0), (2, 0), (0, 1), (2, 1), (0, 2), (2, 2)]}[n]
    d.rect(s, LIGHT, rx=s.w * 0.2, sw=2.5)
    for i, j in at:
        d.circle(s.x + s.w * (0.22 + 0.28 * i), s.y + s.h * (0.22 + 0.28 * j), s.w * 0.1, INK, stroke=None)


def treble_clef(d, b, ink=INK, sw=4):
    """A treble clef for a staff whose five lines span box b (top line at b.y, bottom at b.b);
    the clef reaches above and below the staff, its curl round the second line from the bottom."""
    H = b.h / 0.4
    w, x0, y0 = H * 0.4, b.x, b.y - H * 0.26
    pts_ = [12, 88, 14, 96, 26, 96, 26, 86, 20, 10, 19, 2, 30, 2, 30, 12, 30, 26, 6, 36, 6, 54, 6, 70, 34, 72,
            34, 56, 34, 44, 16, 42, 14, 56, 13, 64, 22, 66, 24, 60]
    xy = [(x0 + pts_[i] / 40 * w, y0 + pts_[i + 1] / 100 * H) for i in range(0, len(pts_), 2)]
    path = f"M{xy[0][0]:.1f} {xy[0][1]:.1f}C" + " ".join(f"{x:.1f} {y:.1f}" for x, y in xy[1:4])
    path += f"L{xy[4][0]:.1f} {xy[4][1]:.1f}C" + " ".join(f"{x:.1f} {y:.1f}" for x, y in xy[5:])
    d.path(path, "none", stroke=ink, sw=sw)
    d.circle(xy[0][0], xy[0][1], sw * 1.3, ink, stroke=None)
    return w


def underlined(d, s, x, y, size, fill=INK):
    """A number with a bar under it (so 6 and 9 read the right way up)."""
    label(d, s, x, y, size, fill)
    w = T.width(s, size)
    d.line([(x - w / 2, y + size * 0.14), (x + w / 2, y + size * 0.14)], stroke=fill, sw=max(2.5, size * 0.09))


def dots(d, b, filled, n=5):
    """A tag's row of n dots, the given ones (1-based) filled."""
    r = min(b.h * 0.36, b.w / n * 0.36)
    for i in range(n):
        x = b.x + b.w * (i + 0.5) / n
        d.circle(x, b.cy, r, INK if i + 1 in filled else LIGHT, sw=3)


# ---------------------------------------------------------------------------------------------
# Furniture and fittings


def window(d, b, night=True, boarded=False):
    d.rect(b, OAK, rx=4)
    pane = b.inset(10)
    d.rect(pane, DUSK if night else "#a8d0e8", sw=3)
    if night:
        d.circle(pane.r - pane.w * 0.25, pane.y + pane.h * 0.3, min(pane.w, pane.h) * 0.12, "#f1ead2", stroke=None)
    d.line([(pane.cx, pane.y), (pane.cx, pane.b)], sw=5, stroke=OAK)
    d.line([(pane.x, pane.cy), (pane.r, pane.cy)], sw=5, stroke=OAK)
    if boarded:
        for k in range(3):
            y = pane.y + pane.h * (0.2 + 0.3 * k)
            d.poly([(b.x - 6, y - 10), (b.r + 6, y - 2), (b.r + 6, y + 16), (b.x - 6, y + 8)], PINE, sw=3)


def clock(d, b):
    d.rect(b, WOOD, rx=8)
    face = b.part(0.12, 0.06, 0.76, 0.76 * b.w / b.h)
    d.circle(face.cx, face.cy, face.w / 2, CREAM, sw=3)
    d.line([(face.cx, face.cy), (face.cx, face.y + face.h * 0.2)], sw=3)
    d.line([(face.cx, face.cy), (face.cx + face.w * 0.25, face.cy)], sw=3)
    d.rect(b.part(0.3, 0.55, 0.4, 0.35), "#3a2a1c", sw=3)
    d.circle(b.cx, b.y + b.h * 0.82, b.w * 0.12, BRASS, sw=2)


def arch(d, b, inner):
    """An opening into another room; `inner(d, box)` draws what is seen through it."""
    top = b.y + b.w / 2
    d.path(f"M{b.x:.1f} {b.b:.1f}V{top:.1f}A{b.w / 2:.1f} {b.w / 2:.1f} 0 0 1 {b.r:.1f} {top:.1f}V{b.b:.1f}Z",
           "#b8a27c", sw=LINE)
    inner(d, b.inset(16, 0).part(0, 0.12, 1, 0.88))
    d.path(f"M{b.x:.1f} {b.b:.1f}V{top:.1f}A{b.w / 2:.1f} {b.w / 2:.1f} 0 0 1 {b.r:.1f} {top:.1f}V{b.b:.1f}",
           "none", stroke=OAK, sw=14)


def sofa(d, b, fill="#8a3b2a"):
    shadow(d, b)
    d.rect(b.part(0.04, 0.0, 0.92, 0.55), fill, rx=14)
    d.rect(b.part(0.0, 0.45, 1, 0.4), fill, rx=12)
    d.rect(b.part(0.0, 0.3, 0.12, 0.55), fill, rx=10)
    d.rect(b.part(0.88, 0.3, 0.12, 0.55), fill, rx=10)
    for x in (0.08, 0.84):
        d.rect(b.part(x, 0.85, 0.06, 0.15), WOOD, sw=3)
    sheen(d, b.part(0.04, 0.0, 0.92, 0.55))


def cushion(d, b, fill="#c9a24a", sym=None, tag=None):
    """A cushion, optionally embroidered with a symbol, with a tag of five dots (`tag`: the filled ones)."""
    d.rect(b.inset(b.w * 0.04), fill, rx=b.w * 0.18)
    d.rect(b.inset(b.w * 0.14), "none", rx=b.w * 0.12, stroke=INK2, sw=FINE, stroke_dasharray="8 6")
    if sym:
        symbol(d, sym, b.inset(b.w * 0.26))
    if tag is not None:
        t = Box(b.cx - b.w * 0.3, b.b - b.h * 0.02, b.w * 0.6, b.h * 0.2)
        d.line([(b.cx, b.b - b.h * 0.1), (b.cx, t.y)], sw=2)
        d.rect(t, PAPER, rx=6, sw=3)
        dots(d, t.inset(6, 4), tag)


def table(d, b, fill=OAK, top=0.22):
    shadow(d, b)
    d.rect(b.part(0.1, top, 0.06, 1 - top), WOOD, sw=3)
    d.rect(b.part(0.84, top, 0.06, 1 - top), WOOD, sw=3)
    d.rect(b.part(0, 0, 1, top), fill, rx=6)


def desk(d, b):
    shadow(d, b)
    d.rect(b.part(0, 0.25, 0.3, 0.75), OAK, sw=LINE)
    for k in range(3):
        d.rect(b.part(0.03, 0.32 + k * 0.22, 0.24, 0.17), PINE, sw=3)
        d.circle(*P(b, 15, 40 + k * 22), 4, BRASS, sw=2)
    d.rect(b.part(0.92, 0.25, 0.06, 0.75), WOOD, sw=3)
    d.rect(b.part(0, 0.15, 1, 0.12), OAK, rx=4)


def stand(d, b):
    shadow(d, b)
    d.rect(b, WOOD, rx=4)
    d.rect(b.part(0.06, 0.2, 0.4, 0.6), OAK, sw=3)
    d.rect(b.part(0.54, 0.2, 0.4, 0.6), OAK, sw=3)


def tv(d, b, screen=None):
    """A television; `screen(d, box)` draws what it shows (dark when None)."""
    d.rect(b, "#3a3a3a", rx=12)
    s = b.part(0.08, 0.1, 0.84, 0.8)
    d.rect(s, "#1d2428", rx=8, sw=3)
    if screen:
        screen(d, s)
    else:
        d.line([(s.x + 12, s.y + 30), (s.x + 40, s.y + 12)], stroke="#fff", sw=4, opacity=0.25)


def shelf(d, b, tiers=3, fill=OAK):
    shadow(d, b)
    d.rect(b, fill, rx=4)
    inner = b.inset(12)
    d.rect(inner, WOOD, sw=3)
    for k in range(1, tiers):
        y = inner.y + inner.h * k / tiers
        d.rect(Box(b.x, y - 6, b.w, 12), fill, sw=3)


def cabinet(d, b, doors=2, fill="#2b2520", numbered=False, knobs=True):
    """A low cabinet with sliding doors, optionally numbered 1.. from the left."""
    shadow(d, b)
    d.rect(b, fill, rx=6)
    front = b.inset(10)
    for i, door in enumerate(front.row(doors, 6)):
        d.rect(door, "#4a3a2c" if fill != "#2b2520" else "#3a322a", sw=3)
        if numbered:
            label_in(d, str(i + 1), door.part(0.2, 0.12, 0.6, 0.3), 40, BRASS)
        if knobs:
            d.circle(door.cx, door.y + door.h * 0.66, 5, BRASS, sw=2)


def door(d, b, fill=OAK, keyhole=True, knob="right", panels=True):
    shadow(d, b, 0.05)
    d.rect(b, fill, rx=4)
    if panels:
        top, bottom = b.part(0.14, 0.07, 0.72, 0.38), b.part(0.14, 0.52, 0.72, 0.4)
        d.rect(top, "none", sw=3, stroke=INK2)
        d.rect(bottom, "none", sw=3, stroke=INK2)
    kx = b.x + b.w * (0.84 if knob == "right" else 0.16)
    d.circle(kx, b.cy, max(6, b.w * 0.045), BRASS, sw=3)
    if keyhole:
        keyhole_(d, kx, b.cy + b.h * 0.07, max(6, b.w * 0.04))
    sheen(d, b)


def keyhole_(d, x, y, s):
    d.circle(x, y, s * 1.6, BRASS, sw=2)
    d.circle(x, y - s * 0.3, s * 0.55, INK, stroke=None)
    d.poly([(x - s * 0.35, y), (x + s * 0.35, y), (x + s * 0.5, y + s), (x - s * 0.5, y + s)], INK, stroke=None)


def painting(d, b, inner=None, frame=BRASS):
    d.rect(b, frame, rx=4)
    canvas = b.inset(max(10, b.w * 0.07))
    d.rect(canvas, "#a8d0e8", sw=3)
    (inner or garden)(d, canvas)


def garden(d, b):
    d.rect(b.part(0, 0.6, 1, 0.4), "#7ab05a", stroke=None)
    d.circle(b.x + b.w * 0.75, b.y + b.h * 0.28, b.h * 0.14, "#f0c040", sw=2)
    for x in (0.2, 0.45):
        d.rect(b.part(x, 0.4, 0.04, 0.25), WOOD, stroke=None)
        d.circle(*P(b, x * 100 + 2, 38), b.h * 0.14, "#3f8a3a", stroke=None)
    d.rect(b, "none", sw=3)


# Each clue colour's candle has its own shape too, the same on the cabinet and behind its door
# (the candle cabinet's clue, lock 1).
CANDLE_SHAPES = clues.of(1)["shapes"]


def candle(d, b, colour_name, lit=False):
    """A candle of a clue colour in its own shape (tall taper, short stub on a candlestick, twisted,
    square pillar, round pillar, thin spiral), its wick at the top of b; `lit` puts a flame above
    the wick, in the top quarter of b. The wide ones carry the colour's mark as well."""
    shape = CANDLE_SHAPES[colour_name]
    fill = colour(colour_name)
    if lit:
        b = Box(b.x, b.y + b.h * 0.26, b.w, b.h * 0.74)
        flame(d, Box(b.cx - b.w * 0.22, b.y - b.h * 0.34, b.w * 0.44, b.h * 0.32))
    foot = Box(b.cx - b.w * 0.46, b.b - b.h * 0.07, b.w * 0.92, b.h * 0.07)
    top = b.y + b.h * 0.06
    bottom = foot.y + 2
    if shape == "taper":
        d.poly([(b.cx - b.w * 0.08, top), (b.cx + b.w * 0.08, top), (b.cx + b.w * 0.17, bottom),
                (b.cx - b.w * 0.17, bottom)], fill)
    elif shape == "stub":
        d.rect(Box(b.cx - b.w * 0.07, b.y + b.h * 0.4, b.w * 0.14, bottom - b.y - b.h * 0.4), BRASS, sw=3)
        d.ellipse(b.cx, b.y + b.h * 0.42, b.w * 0.42, b.h * 0.05, BRASS, sw=3)
        body = Box(b.cx - b.w * 0.34, top, b.w * 0.68, b.h * 0.34)
        d.rect(body, fill, rx=body.w * 0.2)
        mark(d, colour_name, body.inset(body.w * 0.2, body.h * 0.14).square())
    elif shape in ("twisted", "spiral"):
        half = b.w * (0.22 if shape == "twisted" else 0.12)
        body = Box(b.cx - half, top, half * 2, bottom - top)
        d.rect(body, fill, rx=half * 0.5)
        turns = 5 if shape == "twisted" else 8
        for k in range(turns):
            y = body.y + body.h * (k + 0.3) / turns
            d.line([(body.x + 2, y + body.h * 0.06), (body.r - 2, y - body.h * 0.04)], stroke=INK2,
                   sw=FINE if shape == "spiral" else 3)
    elif shape == "square":
        body = Box(b.cx - b.w * 0.3, top + b.h * 0.05, b.w * 0.56, bottom - top - b.h * 0.05)
        d.poly([(body.x, body.y), (body.x + b.w * 0.1, body.y - b.h * 0.05), (body.r + b.w * 0.1, body.y - b.h * 0.05),
                (body.r + b.w * 0.1, body.b - b.h * 0.04), (body.r, body.b), (body.r, body.y)], fill, sw=3)
        d.rect(body, fill)
        d.poly([(body.r, body.y), (body.r + b.w * 0.1, body.y - b.h * 0.05), (body.r + b.w * 0.1, body.b - b.h * 0.04),
                (body.r, body.b)], SHADOW, stroke=None, opacity=0.25)
        mark(d, colour_name, body.inset(body.w * 0.14).part(0, 0.25, 1, 0.5).square())
    else:  # round pillar
        body = Box(b.cx - b.w * 0.34, top + b.h * 0.04, b.w * 0.68, bottom - top - b.h * 0.04)
        d.rect(body, fill, rx=body.w * 0.12)
        d.ellipse(body.cx, body.y + 2, body.w / 2, b.h * 0.04, fill, sw=3)
        mark(d, colour_name, body.inset(body.w * 0.16).part(0, 0.25, 1, 0.5).square())
    d.rect(foot, BRASS, rx=4, sw=3)
    d.line([(b.cx, top), (b.cx, b.y)], sw=3)


def flame(d, b):
    glow(d, b.cx, b.cy, b.h * 1.1)
    d.path(f"M{b.cx:.1f} {b.y:.1f}Q{b.r:.1f} {b.cy + b.h * 0.2:.1f} {b.cx:.1f} {b.b:.1f}"
           f"Q{b.x:.1f} {b.cy + b.h * 0.2:.1f} {b.cx:.1f} {b.y:.1f}Z", "#ffb030", sw=2.5)
    d.ellipse(b.cx, b.cy + b.h * 0.22, b.w * 0.14, b.h * 0.2, LIGHT, stroke=None)


# The faces of each dial set, in the order a dial turns through them (entry 0 is where it starts),
# and the ring it is set in, from the locks' clues. Every dial of a set turns through the same faces.
_RINGS = {"brass": BRASS, "stone": STONE}
DIAL_FACES = {name: (faces, _RINGS[ring]) for name, (faces, ring) in clues.dial_sets().items()}
# Sets whose dials sit in clue-coloured frames, the frames' colours dial 1 first.
FRAMED_DIALS = {c["dials"]: tuple(c["frames"]) for c in clues.LOCKS.values() if "frames" in c}


def dial(d, b, face, ring=BRASS, frame_mark=None):
    """A turning dial showing `face`: a symbol name, or a digit as text. `frame_mark` names a clue
    colour that frames the dial (with its mark under it)."""
    if frame_mark:
        d.rect(b, colour(frame_mark), rx=12)
        inner = b.inset(8)
    else:
        inner = b
    d.rect(inner, ring, rx=inner.w * 0.16)
    win = inner.inset(inner.w * 0.1)
    d.rect(win, LIGHT, rx=win.w * 0.12, sw=3)
    if isinstance(face, int) or (isinstance(face, str) and face.isdigit()):
        if str(face) in ("6", "9"):
            size = win.h * 0.62
            underlined(d, str(face), win.cx, win.cy + size * 0.3, size)
        else:
            label_in(d, str(face), win.inset(4), win.h * 0.8)
    else:
        symbol(d, face, win.inset(win.w * 0.1))
    # the little arrows that say it turns
    d.poly([(inner.r - 16, inner.y + 6), (inner.r - 6, inner.y + 12), (inner.r - 16, inner.y + 18)], INK, stroke=None)
    if frame_mark:  # under the frame, so that a dial face laid over the dial leaves it in sight
        mark(d, frame_mark, Box(b.cx - 14, b.b + 6, 28, 28))


def button(d, b, sym=None, pressed=False, fill=BRASS, text=None, colour_name=None, lit=False):
    """A push button seen from the front: raised with a rim and shadow, or pressed in (sunk, darker).
    It carries a symbol, a text, or a clue colour with its mark; `lit` makes it glow."""
    body_fill = colour(colour_name) if colour_name else fill
    inner = b.inset(b.w * 0.06)
    if lit:
        glow(d, b.cx, b.cy, b.w * 0.75)
    d.rect(b, "#6a5a44", rx=b.w * 0.16, sw=3)
    if pressed:
        top = inner.inset(inner.w * 0.06)
        d.rect(top, body_fill, rx=top.w * 0.14, sw=3)
        d.rect(top, SHADOW, rx=top.w * 0.14, stroke=None, opacity=0.25)
    else:
        d.rect(Box(inner.x, inner.y + 6, inner.w, inner.h - 6), SHADOW, rx=inner.w * 0.16, stroke=None, opacity=0.3)
        top = Box(inner.x, inner.y, inner.w, inner.h - 8)
        d.rect(top, body_fill, rx=top.w * 0.16)
        sheen(d, top)
    face = top.inset(top.w * 0.16)
    if lit:  # lit: a white-hot face, a thick bright rim and rays at its corners, so a flash reads
        # at a glance on a phone and without its colour
        d.rect(top, "#fff6c0", rx=top.w * 0.16, stroke=None, opacity=0.85)
        d.rect(b.inset(5), "none", rx=b.w * 0.16, stroke="#ffd020", sw=10)
        ray = b.w * 0.12
        for x, y, sx, sy in ((b.x, b.y, 1, 1), (b.r, b.y, -1, 1), (b.x, b.b, 1, -1), (b.r, b.b, -1, -1)):
            d.line([(x + sx * 4, y + sy * 4), (x + sx * (4 + ray), y + sy * (4 + ray))], stroke="#fff2a0", sw=6)
    if sym:
        symbol(d, sym, face)
    elif text:
        label_in(d, text, face, face.h * 0.7)
    elif colour_name:
        mark(d, colour_name, face.inset(face.w * 0.1))


def cat_paw(d, b, frame=0):
    """The beckoning cat's raised paw in its box: frame 0 at rest, 1 to 7 from low to high."""
    lift = 0 if frame == 0 else (4 - frame) * 0.04
    paw = b.part(0.2, 0.14 + lift, 0.6, 0.6)
    d.rect(paw, LIGHT, rx=paw.w * 0.45)
    for f in (0.3, 0.5, 0.7):
        d.line([(paw.x + paw.w * f, paw.y + 6), (paw.x + paw.w * f, paw.y + 20)], sw=FINE)


def cloth_button(d, b, sym, pressed=False):
    """A padded cloth button with its shape embroidered in black thread, as on the cushions;
    pressed, it sinks and darkens."""
    d.rect(b, "#6a5a44", rx=b.w * 0.2, sw=3)
    pad = b.inset(b.w * (0.12 if pressed else 0.07))
    d.rect(pad, "#e8dcc0", rx=pad.w * 0.22)
    d.rect(pad.inset(6), "none", stroke="#9a8a6a", sw=2, rx=pad.w * 0.18, stroke_dasharray="6 5")
    symbol(d, sym, pad.inset(pad.w * 0.2), "#1a1814")
    if pressed:
        d.rect(pad, SHADOW, rx=pad.w * 0.22, stroke=None, opacity=0.25)


def music_key(d, b, lit=False):
    """A key of the games room's key box: ivory, its foot darker; lit, it glows."""
    if lit:
        glow(d, b.cx, b.cy, b.h * 0.7)
    d.rect(b, "#fff6d0" if lit else LIGHT, rx=10)
    d.rect(Box(b.x, b.b - 20, b.w, 20), "#e8d8a0" if lit else "#d8d0c0", rx=6, sw=3)


def bulb(d, b, lit=False, colour_name=None, fill=None):
    """A light bulb; `lit` makes it glow. A clue colour gives it its mark."""
    fill = colour(colour_name) if colour_name else (fill or ("#fff4c0" if lit else "#d8d4c8"))
    if lit:
        glow(d, b.cx, b.cy, b.w * 0.9)
    d.rect(Box(b.cx - b.w * 0.2, b.y + b.h * 0.66, b.w * 0.4, b.h * 0.3), "#9a968a", rx=3, sw=3)
    d.circle(b.cx, b.y + b.h * 0.4, min(b.w * 0.42, b.h * 0.38), fill, sw=3, opacity=None)
    if colour_name:
        s = min(b.w, b.h) * 0.36
        mark(d, colour_name, Box(b.cx - s / 2, b.y + b.h * 0.4 - s / 2, s, s))
    if lit:
        d.circle(b.cx, b.y + b.h * 0.4, min(b.w * 0.42, b.h * 0.38), "#fff", stroke=None, opacity=0.35)


SHADE_PATTERN = tuple(clues.of(16)["windows"])  # the lamp shade's windows 1 to 6: 1 clear glass, 0 black glass


def shade_windows(d, b, numbers, lit=False, size=None, inside=True):
    """Round brass-rimmed windows of the games-room lamp's drum shade, in a row across b, each with
    its number. Without a bulb they are grey and dull; lit, a clear window glows white and a
    black-glass one stays black (ringed in the light round it), so tone and number both tell.
    Windows too small to hold their number (`inside` False) have it written just above them."""
    cells = b.row(len(numbers), b.w * 0.04)
    for cell, n in zip(cells, numbers):
        r = min(cell.w, cell.h) * 0.46
        clear = SHADE_PATTERN[n - 1] == 1
        if lit and clear:
            glow(d, cell.cx, cell.cy, r * 2.2)
        d.circle(cell.cx, cell.cy, r, BRASS, sw=3)
        fill = ("#fffbe8" if clear else "#141210") if lit else "#a8a498"
        d.circle(cell.cx, cell.cy, r * 0.76, fill, sw=2)
        if inside:
            ink = LIGHT if lit and not clear else INK
            s = size or max(24, r * 0.9)
            T.draw(d, str(n), cell.cx, cell.cy + s * 0.36, s, ink)
        elif not lit:
            T.draw(d, str(n), cell.cx, cell.cy - r - 6, size or 24, INK)


# The sauna lamp's four bulbs and the tub's four buttons share colour, shape and place in a ring:
# (colour, shape, where in the ring as (x, y) from the centre, in units of the ring's radius).
# Bulb k of the lamp (LIGHT_Go[k]) and button k of the tub (Tika1) are entry k: the lamp's clue, lock 12.
LAMP_RING = tuple((r["colour"], r["shape"], tuple(r["at"])) for r in clues.of(12)["ring"])


def shaped_bulb(d, b, colour_name, lit=False):
    """One of the sauna lamp's bulbs: glass in its own shape and colour on a brass socket."""
    shape = next(s for c, s, _ in LAMP_RING if c == colour_name)
    glass = b.inset(b.w * 0.06).part(0, 0, 1, 0.84)
    if lit:
        glow(d, b.cx, glass.cy, b.w * 1.0)
    d.rect(Box(b.cx - b.w * 0.16, glass.b - 4, b.w * 0.32, b.b - glass.b + 4), "#9a968a", rx=3, sw=3)
    symbol(d, shape, glass, colour(colour_name), sw=3)
    if lit:
        symbol(d, shape, glass.inset(glass.w * 0.22), "#fff8e0", sw=0.01)


def ring_button(d, b, colour_name, pressed=False, lit=False):
    """One of the tub's four buttons: a cream push button carrying its bulb's coloured shape."""
    shape = next(s for c, s, _ in LAMP_RING if c == colour_name)
    button(d, b, pressed=pressed, fill=CREAM, lit=lit)
    face = b.inset(b.w * 0.2)
    symbol(d, shape, Box(face.x, face.y - b.h * 0.03, face.w, face.h), colour(colour_name), sw=3)


def ring_of_shapes(d, b, sw=2):
    """The ring in little (on the tub's panel, on the bench's plate): four coloured shapes."""
    r = min(b.w, b.h) * 0.32
    s = min(b.w, b.h) * 0.3
    for col, shape, (ux, uy) in LAMP_RING:
        symbol(d, shape, Box(b.cx + ux * r - s / 2, b.cy + uy * r - s / 2, s, s), colour(col), sw=sw)


def number_plate(d, b, number):
    """A little brass plate carrying a number, as over each towel hook."""
    d.rect(b, BRASS, rx=5, sw=3)
    label_in(d, str(number), b.inset(3, 2), max(24, b.h * 0.8))


def towel_hook(d, x, y, s):
    """A brass J-hook hanging from (x, y), s long; returns where a thing hangs from it."""
    d.path(f"M{x:.1f} {y:.1f}v{s * 0.7:.1f}a{s * 0.2:.1f} {s * 0.2:.1f} 0 0 1 {-s * 0.4:.1f} 0v{-s * 0.15:.1f}",
           "none", stroke=INK, sw=max(7, s * 0.14))
    d.path(f"M{x:.1f} {y:.1f}v{s * 0.7:.1f}a{s * 0.2:.1f} {s * 0.2:.1f} 0 0 1 {-s * 0.4:.1f} 0v{-s * 0.15:.1f}",
           "none", stroke=BRASS, sw=max(3, s * 0.14 - 4))
    return x - s * 0.2, y + s * 0.9


def striped_towel(d, b):
    """A towel hanging from a hook: cream with coloured stripes across its foot."""
    d.rect(b, "#f4f1e8", rx=6)
    for k, col in enumerate(("#c8402e", "#3a6fb8", "#c8402e")):
        y = b.y + b.h * (0.72 + 0.08 * k)
        d.rect(Box(b.x + 2, y, b.w - 4, b.h * 0.05), col, stroke=None)


def hook_lantern(d, b, lit=False):
    """The little lantern hanging from a towel hook (its lit form is the lantern glowing)."""
    body = b.inset(b.w * 0.16, b.h * 0.1)
    if lit:
        glow(d, body.cx, body.cy, body.h * 1.1)
    d.rect(Box(body.cx - body.w * 0.3, b.y, body.w * 0.6, body.h * 0.16), BRASS, rx=3, sw=2.5)
    d.rect(body.part(0, 0.12, 1, 0.88), "#fff0b0" if lit else "#c8bca0", rx=body.w * 0.3, sw=3)
    for f in (0.4, 0.7):
        d.line([(body.x + 4, body.y + body.h * f), (body.r - 4, body.y + body.h * f)], sw=FINE)
    if lit:
        d.circle(body.cx, body.y + body.h * 0.55, body.w * 0.14, "#ffb030", stroke=None)


def lantern(d, b, number, lit=False):
    """A lantern hanging from a numbered peg."""
    d.rect(Box(b.cx - b.w * 0.3, b.y, b.w * 0.6, b.h * 0.2), BRASS, rx=6, sw=3)
    label_in(d, str(number), Box(b.cx - b.w * 0.3, b.y, b.w * 0.6, b.h * 0.2), 30)
    d.line([(b.cx, b.y + b.h * 0.2), (b.cx, b.y + b.h * 0.32)], sw=3)
    body = Box(b.cx - b.w * 0.34, b.y + b.h * 0.32, b.w * 0.68, b.h * 0.6)
    if lit:
        glow(d, body.cx, body.cy, body.h)
    d.rect(body, "#fff0b0" if lit else "#c8bca0", rx=body.w * 0.3)
    for f in (0.33, 0.66):
        d.line([(body.x + 4, body.y + body.h * f), (body.r - 4, body.y + body.h * f)], sw=FINE)


def tile(d, b, creature, glowing=False):
    """A round wall tile with a sea creature; a glowing one has light round it and rays."""
    if glowing:
        glow(d, b.cx, b.cy, b.w * 0.75)
        for i in range(8):
            a = math.radians(i * 45 + 22)
            d.line([(b.cx + b.w * 0.52 * math.cos(a), b.cy + b.w * 0.52 * math.sin(a)),
                    (b.cx + b.w * 0.64 * math.cos(a), b.cy + b.w * 0.64 * math.sin(a))], stroke="#fff6c0", sw=5)
    d.circle(b.cx, b.cy, b.w * 0.48, "#fff8dc" if glowing else "#8a9a9c")
    symbol(d, creature, b.inset(b.w * 0.2), None if glowing else "#6a7476")


def coin(d, b, sym):
    b = b.square()
    d.circle(b.cx, b.cy, b.w * 0.46, BRASS)
    d.circle(b.cx, b.cy, b.w * 0.36, "none", stroke="#a08030", sw=3)
    symbol(d, sym, b.inset(b.w * 0.26), "#a07820" if sym not in ("sun", "moon", "flower") else None)


def hollow(d, b, numeral):
    """A round hollow of the coin box, marked with a roman numeral."""
    s = b.square()
    x, y, r = hollow_centre(s)
    d.circle(x, y, r, "#3a2c1c")
    d.circle(x, y, r, SHADOW, stroke=None, opacity=0.3)
    # The numeral in dark ink on the brass, below the hollow and the coin that fills it.
    label(d, numeral, s.cx, s.b - s.h * 0.02, s.h * 0.24, INK)


def hollow_centre(s):
    """Where a hollow of the coin box (and a coin laid in it) lies in its square: x, y, radius."""
    return s.cx, s.cy - s.h * 0.13, s.w * 0.33


def paper(d, b, fill=PAPER, rot=0):
    d.rect(b, fill, rx=3, sw=3, transform=f"rotate({rot} {b.cx:.0f} {b.cy:.0f})" if rot else None)


def card(d, b, items):
    """A card with numbered pictures: items = [(symbol, number)]."""
    d.rect(b, LIGHT, rx=10)
    for cell, (sym, n) in zip(b.inset(12).row(len(items), 12), items):
        symbol(d, sym, cell.part(0, 0, 1, 0.7))
        label_in(d, str(n), cell.part(0.2, 0.7, 0.6, 0.3), 40)


def ladder(d, b, missing=True, rungs=7):
    d.rect(b.part(0.08, 0, 0.12, 1), PINE, sw=3)
    d.rect(b.part(0.8, 0, 0.12, 1), PINE, sw=3)
    for k in range(rungs):
        if missing and k == rungs - 3:
            continue
        y = b.y + b.h * (k + 0.5) / rungs
        d.rect(Box(b.x + b.w * 0.2, y - 5, b.w * 0.6, 10), "#c89a60", sw=3)


def jar(d, b, fill="#b8785a"):
    shadow(d, b, 0.08)
    d.path(f"M{P(b, 30, 8)[0]:.1f} {P(b, 30, 8)[1]:.1f}H{P(b, 70, 8)[0]:.1f}V{P(b, 70, 18)[1]:.1f}"
           f"C{P(b, 100, 30)[0]:.1f} {P(b, 100, 30)[1]:.1f} {P(b, 96, 80)[0]:.1f} {P(b, 96, 80)[1]:.1f} "
           f"{P(b, 72, 96)[0]:.1f} {P(b, 72, 96)[1]:.1f}H{P(b, 28, 96)[0]:.1f}C{P(b, 4, 80)[0]:.1f} "
           f"{P(b, 4, 80)[1]:.1f} {P(b, 0, 30)[0]:.1f} {P(b, 0, 30)[1]:.1f} {P(b, 30, 18)[0]:.1f} "
           f"{P(b, 30, 18)[1]:.1f}Z", fill)
    d.ellipse(b.cx, b.y + b.h * 0.08, b.w * 0.2, b.h * 0.03, "#3a2c20", sw=3)
    d.line(pts(b, 14, 40, 18, 70), stroke="#fff", sw=4, opacity=0.35)


def plant(d, b):
    pot = b.part(0.25, 0.6, 0.5, 0.4)
    for a in (-50, -20, 10, 40):
        ang = math.radians(a - 90)
        tip = (b.cx + b.w * 0.42 * math.cos(ang), b.y + b.h * 0.62 + b.h * 0.6 * math.sin(ang))
        d.path(f"M{b.cx:.1f} {pot.y:.1f}Q{tip[0] - 20:.1f} {tip[1] + 20:.1f} {tip[0]:.1f} {tip[1]:.1f}"
               f"Q{tip[0] + 20:.1f} {tip[1] + 30:.1f} {b.cx:.1f} {pot.y:.1f}Z", "#4f9a4a", sw=3)
    d.poly([(pot.x, pot.y), (pot.r, pot.y), (pot.r - pot.w * 0.12, pot.b), (pot.x + pot.w * 0.12, pot.b)], "#c0643a")


def vase(d, b, dried=False):
    v = b.part(0.3, 0.5, 0.4, 0.5)
    for k, (x, y) in enumerate([(20, 14), (50, 6), (80, 16), (36, 28), (66, 26)]):
        d.line([(b.cx, v.y + 10), P(b, x, y + 6)], stroke="#5a7a3a", sw=3)
        symbol(d, "flower", Box(*P(b, x - 12, y - 6), b.w * 0.24, b.w * 0.24), "#b09070" if dried else
               ["#e86a8a", "#f0c040", "#e86a8a", "#8a6ad0", "#f0a040"][k])
    d.path(f"M{v.x + v.w * 0.3:.1f} {v.y:.1f}H{v.r - v.w * 0.3:.1f}Q{v.r + 6:.1f} {v.cy:.1f} {v.r - v.w * 0.2:.1f} "
           f"{v.b:.1f}H{v.x + v.w * 0.2:.1f}Q{v.x - 6:.1f} {v.cy:.1f} {v.x + v.w * 0.3:.1f} {v.y:.1f}Z", "#4a6a9a")


def bottle(d, b, fill="#2f5a46", label_sym=None, cork=True, horizontal=False):
    """A bottle standing (or lying) in box b; `label_sym` puts a picture on its label."""
    if horizontal:
        body = b.part(0.0, 0.12, 0.7, 0.76)
        d.rect(body, fill, rx=body.h * 0.3)
        d.poly([(body.r - 4, body.y + body.h * 0.2), (b.x + b.w * 0.86, b.cy - b.h * 0.14),
                (b.x + b.w * 0.86, b.cy + b.h * 0.14), (body.r - 4, body.b - body.h * 0.2)], fill)
        if cork:
            d.rect(Box(b.x + b.w * 0.86, b.cy - b.h * 0.12, b.w * 0.12, b.h * 0.24), "#c89a60", rx=3, sw=3)
        d.line([(body.x + 16, body.y + 10), (body.r - 20, body.y + 10)], stroke="#fff", sw=4, opacity=0.3)
        return
    body = b.part(0.12, 0.4, 0.76, 0.6)
    neck = b.part(0.36, 0.1, 0.28, 0.34)
    d.rect(neck, fill, rx=4)
    d.rect(body, fill, rx=body.w * 0.2)
    if cork:
        d.rect(b.part(0.38, 0.0, 0.24, 0.12), "#c89a60", rx=3, sw=3)
    if label_sym:
        lab = b.part(0.14, 0.56, 0.72, 0.3)
        d.rect(lab, PAPER, sw=3)
        symbol(d, label_sym, lab.inset(4))
    d.line([(body.x + 8, body.y + 14), (body.x + 8, body.b - 20)], stroke="#fff", sw=4, opacity=0.3)


def glass(d, b, wine=False, painted=None):
    """A wine glass; `wine` fills it, `painted` puts a small symbol on its bowl."""
    bowl = b.part(0.1, 0.0, 0.8, 0.55)
    path = (f"M{bowl.x:.1f} {bowl.y:.1f}H{bowl.r:.1f}Q{bowl.r:.1f} {bowl.b:.1f} {bowl.cx:.1f} {bowl.b:.1f}"
            f"Q{bowl.x:.1f} {bowl.b:.1f} {bowl.x:.1f} {bowl.y:.1f}Z")
    d.path(path, "#e8f2f4", sw=3, fill_opacity=0.8)
    if wine:
        d.path(f"M{bowl.x + 4:.1f} {bowl.y + bowl.h * 0.35:.1f}H{bowl.r - 4:.1f}Q{bowl.r - 6:.1f} {bowl.b - 4:.1f} "
               f"{bowl.cx:.1f} {bowl.b - 4:.1f}Q{bowl.x + 6:.1f} {bowl.b - 4:.1f} {bowl.x + 4:.1f} "
               f"{bowl.y + bowl.h * 0.35:.1f}Z", "#8a1f3a", stroke=None)
    if painted:
        symbol(d, painted, bowl.part(0.3, 0.15, 0.4, 0.5))
    d.line([(b.cx, bowl.b), (b.cx, b.b - 4)], sw=3)
    d.line([(b.x + b.w * 0.25, b.b - 3), (b.r - b.w * 0.25, b.b - 3)], sw=4)


def chest(d, b, fill=WOOD, emblem=None):
    shadow(d, b)
    d.rect(b.part(0, 0.3, 1, 0.7), fill, rx=6)
    d.rect(b.part(0, 0, 1, 0.34), OAK, rx=14)
    d.rect(b.part(0.44, 0.24, 0.12, 0.2), BRASS, rx=3, sw=3)
    if emblem:
        emblem(d, b.part(0.35, 0.5, 0.3, 0.45))


# The three numbered balls of the games room, as real billiard balls are coloured:
# (number, words for the colour, fill, striped).
BILLIARD = tuple((b["number"], b["words"], b["fill"], b["striped"]) for b in clues.of(19)["balls"])


def ball(d, b, number, fill, striped=False):
    """A billiard ball with its number; striped balls are white with a coloured band."""
    b = b.square()
    d.circle(b.cx, b.cy, b.w * 0.46, LIGHT if striped else fill)
    if striped:
        d.rect(Box(b.x + b.w * 0.08, b.cy - b.h * 0.22, b.w * 0.84, b.h * 0.44), fill, stroke=None)
        d.circle(b.cx, b.cy, b.w * 0.46, "none")
    if number is None:  # the scorecard draws the balls without their numbers
        return
    d.circle(b.cx, b.cy, b.w * 0.22, LIGHT, sw=2)
    label_in(d, str(number), Box(b.cx - b.w * 0.2, b.cy - b.h * 0.18, b.w * 0.4, b.h * 0.36))


def fruit_of(label_text):
    for f in DIAL_FACES["Change1"][0]:  # the wine cabinet's fruits
        if f in label_text:
            return f
    return None


def spots(d, b, pattern):
    """Spots of light on a wall: 1 light, 0 dark, each with a filled/empty ring so tone is not alone."""
    for cell, on in zip(b.row(len(pattern), 10), pattern):
        s = cell.square()
        if on:
            glow(d, s.cx, s.cy, s.w * 0.8)
        else:
            d.circle(s.cx, s.cy, s.w * 0.5, "none", stroke="#fff6c8", sw=5)  # the dark spot ringed in light
        d.circle(s.cx, s.cy, s.w * 0.42, "#fff6c8" if on else "#2a2620", sw=3)


# ---------------------------------------------------------------------------------------------
# Items: one drawing per item number, in a box of the item's own proportions (long things lie
# flat, 5:2; the rest are square). `item()` fits it into any box.


def _it_bottle_milk(d, b):
    bottle(d, b.part(0.2, 0.02, 0.6, 0.96), fill="#f8f6f0", cork=False)
    d.rect(b.part(0.36, 0.0, 0.28, 0.1), "#3a6fb8", rx=3, sw=3)
    label_in(d, "MILK", b.part(0.24, 0.6, 0.52, 0.2), 30, "#3a6fb8")


def _it_wine(d, b):
    bottle(d, b, fill="#2f5a46", horizontal=True)


def _it_pencil(d, b):
    body = b.part(0.12, 0.3, 0.74, 0.4)
    d.rect(body, "#e8b830", sw=3)
    d.rect(b.part(0.02, 0.3, 0.1, 0.4), "#e88aa0", rx=4, sw=3)
    d.rect(b.part(0.1, 0.3, 0.04, 0.4), "#aaa", sw=2)
    d.poly([P(b, 86, 30), P(b, 98, 50), P(b, 86, 70)], "#f0d0a0", sw=3)
    d.poly([P(b, 94, 44), P(b, 98, 50), P(b, 94, 56)], INK, stroke=None)


def _it_corkscrew(d, b):
    d.rect(b.part(0.04, 0.2, 0.4, 0.24), OAK, rx=8)
    d.line(pts(b, 24, 44, 24, 56), sw=5)
    path = "M" + " ".join(f"{P(b, 24 + k * 7, 56 + (16 if k % 2 else 0))[0]:.1f} "
                          f"{P(b, 24 + k * 7, 56 + (16 if k % 2 else 0))[1]:.1f}" for k in range(10))
    d.path(path, "none", stroke="#9a9aa0", sw=6)


def _it_remote(d, b):
    body = b.part(0.04, 0.18, 0.92, 0.64)
    d.rect(body, "#3a3a3a", rx=14)
    d.circle(*P(b, 16, 50), b.h * 0.1, "#c8402e", sw=2)
    for k in range(3):
        for j in range(2):
            d.rect(Box(*P(b, 34 + k * 18, 30 + j * 24), b.w * 0.1, b.h * 0.14), "#9a9a9a", rx=3, sw=2)


def _it_hammer(d, b):
    d.rect(b.part(0.04, 0.42, 0.7, 0.18), OAK, rx=6)
    d.poly(pts(b, 70, 14, 90, 14, 90, 86, 80, 86, 80, 40, 70, 40), "#8a8a90")
    d.poly(pts(b, 90, 20, 100, 10, 100, 30), "#8a8a90", sw=3)


def _it_coin(sym):
    return lambda d, b: coin(d, b, sym)


def _it_key_blade(d, b):
    d.poly(pts(b, 14, 40, 90, 40, 90, 60, 78, 60, 78, 76, 68, 76, 68, 60, 56, 60, 56, 70, 46, 70, 46, 60, 14, 60),
           "#c0c0c8")
    d.rect(b.part(0.02, 0.34, 0.14, 0.32), BRASS, rx=2, sw=3)  # the brass notch the head takes
    d.rect(b.part(0.02, 0.44, 0.06, 0.12), INK, stroke=None)


def _it_key_head(d, b):
    d.circle(b.cx - b.w * 0.06, b.cy, b.w * 0.34, BRASS)
    d.circle(b.cx - b.w * 0.06, b.cy, b.w * 0.13, PAPER, sw=3)
    d.rect(b.part(0.74, 0.38, 0.2, 0.24), BRASS, sw=3)  # its notch, where the blade's end fits
    d.rect(b.part(0.86, 0.45, 0.08, 0.1), INK, stroke=None)


def _it_locker_key(d, b):
    """Key head and key blade joined: the locker key."""
    _it_key_head(d, b.part(0, 0.1, 0.36, 0.8))
    _it_key_blade(d, b.part(0.3, 0, 0.7, 1))


def _it_tile(snowy):
    def draw(d, b):
        d.rect(b.inset(b.w * 0.06), OAK, rx=6)
        pane = b.inset(b.w * 0.16)
        d.rect(pane, "#c8dcea" if snowy else "#9ad0f0", sw=3)
        if snowy:
            for x, y in [(30, 30), (60, 44), (40, 64), (70, 70), (24, 80)]:
                d.circle(*P(pane, x, y), 4, "#fff", stroke=None)
            d.rect(pane.part(0, 0.8, 1, 0.2), "#fff", stroke=None)
        else:
            symbol(d, "sun", pane.part(0.5, 0.05, 0.45, 0.45))
        d.line([(pane.cx, pane.y), (pane.cx, pane.b)], stroke=OAK, sw=6)
        d.line([(pane.x, pane.cy), (pane.r, pane.cy)], stroke=OAK, sw=6)
        # Its letter on a pale tag in the corner, clear of the dark frame.
        tag = Box(b.x + b.w * 0.02, b.y + b.h * 0.02, b.w * 0.3, b.h * 0.3)
        d.rect(tag, LIGHT, rx=tag.w * 0.2, sw=max(1.5, b.w * 0.02))
        label_in(d, "A" if snowy else "B", tag.inset(tag.w * 0.14), None, INK)
    return draw


def _it_screwdriver_handle(d, b):
    d.rect(b.part(0.04, 0.22, 0.6, 0.56), "#c8402e", rx=16)
    for k in range(3):
        d.line([P(b, 12 + k * 16, 30), P(b, 12 + k * 16, 70)], sw=FINE)
    d.rect(b.part(0.62, 0.34, 0.18, 0.32), "#9a9aa0", rx=3, sw=3)
    d.poly(pts(b, 68, 42, 74, 38, 80, 42, 80, 58, 74, 62, 68, 58), INK, stroke=None)  # the hexagonal socket


def _it_screwdriver_bit(d, b):
    d.poly(pts(b, 8, 38, 30, 34, 30, 66, 8, 62), "#9a9aa0", sw=3)  # the hexagonal shank
    d.rect(b.part(0.3, 0.36, 0.1, 0.28), "#c8402e", sw=3)         # red-banded like the handle
    d.poly(pts(b, 40, 42, 76, 42, 94, 46, 94, 54, 76, 58, 40, 58), "#9a9aa0")


def _it_screwdriver(d, b):
    """Handle and bit joined: the screwdriver."""
    _it_screwdriver_handle(d, b.part(0, 0, 0.56, 1))
    _it_screwdriver_bit(d, b.part(0.42, 0.1, 0.58, 0.8))


def _it_sharp_pencil(d, b):
    """The pencil sharpened with the knife: a long fresh point."""
    body = b.part(0.12, 0.3, 0.66, 0.4)
    d.rect(body, "#e8b830", sw=3)
    d.rect(b.part(0.02, 0.3, 0.1, 0.4), "#e88aa0", rx=4, sw=3)
    d.rect(b.part(0.1, 0.3, 0.04, 0.4), "#aaa", sw=2)
    d.poly([P(b, 78, 30), P(b, 99, 50), P(b, 78, 70)], "#f0d0a0", sw=3)
    d.poly([P(b, 92, 43), P(b, 99, 50), P(b, 92, 57)], INK, stroke=None)
    sparkle(d, *P(b, 98, 30), b.h * 0.16)


def _it_can_full(d, b):
    """The watering can filled at the spring: water at its brim, a drop at the spout."""
    symbol(d, "watering_can", b)
    d.rect(b.part(0.2, 0.38, 0.44, 0.1), "#6ab0e0", stroke=None)
    symbol(d, "drop", b.part(0.84, 0.3, 0.14, 0.2), "#6ab0e0", sw=2)


def _it_photo(d, b):
    d.rect(b.part(0.05, 0.12, 0.9, 0.76), LIGHT, rx=4)
    inner = b.part(0.12, 0.2, 0.76, 0.6)
    d.rect(inner, "#d8c4a0", sw=2)
    orb_stand_picture(d, inner, orbs=tuple(clues.of(14)["orbs_on"]), bloom=True)


def _it_battery(d, b):
    d.rect(b.part(0.2, 0.2, 0.56, 0.6), "#3a6a3a", rx=8)
    d.rect(b.part(0.76, 0.38, 0.08, 0.24), "#c0c0c8", sw=3)
    label_in(d, "+", b.part(0.56, 0.3, 0.18, 0.4), 40, LIGHT)


def _it_watering_can(d, b):
    symbol(d, "watering_can", b)


def _it_orb(d, b):
    symbol(d, "orb", b.inset(b.w * 0.08))


def _it_card(items):
    return lambda d, b: card(d, b.part(0.02, 0.14, 0.96, 0.72), items)


def _it_iron_key(d, b):
    d.circle(*P(b, 16, 50), b.h * 0.3, "#5a5a60")
    d.circle(*P(b, 16, 50), b.h * 0.12, PAPER, sw=3)
    d.poly(pts(b, 26, 44, 92, 44, 92, 56, 86, 56, 86, 74, 78, 74, 78, 56, 70, 56, 70, 68, 62, 68, 62, 56, 26, 56),
           "#5a5a60")


def _it_rung(d, b):
    d.rect(b.part(0.02, 0.3, 0.96, 0.4), "#c89a60", rx=10)
    d.line(pts(b, 10, 42, 88, 42), stroke="#fff", sw=3, opacity=0.35)


def _it_bulb(d, b):
    bulb(d, b.inset(b.w * 0.12), lit=False, fill="#f4f0e0")


def _it_knife(d, b):
    d.rect(b.part(0.04, 0.34, 0.46, 0.32), "#6a4a8a", rx=10)
    d.poly(pts(b, 50, 36, 96, 44, 88, 62, 50, 64), "#c8c8d0")


def _it_little_key(d, b):
    symbol(d, "key", b.part(0.0, 0.2, 0.7, 0.6))
    d.line([P(b, 14, 40), P(b, 80, 20)], sw=2)
    d.rect(b.part(0.66, 0.02, 0.3, 0.3), PAPER, rx=4, sw=3)


def _it_keepsake(sym, fill=None):
    return lambda d, b: symbol(d, sym, b.inset(b.w * 0.08), fill)


def _it_crane(d, b):
    d.poly(pts(b, 4, 60, 40, 50, 50, 14, 60, 50, 96, 30, 66, 66, 40, 72), "#e86a6a")
    d.line(pts(b, 40, 50, 50, 72, 60, 50), sw=2)


def _it_top(d, b):
    d.poly(pts(b, 14, 40, 86, 40, 50, 92), "#3a8ac8")
    d.ellipse(b.cx, b.y + b.h * 0.4, b.w * 0.36, b.h * 0.1, "#e8c634")
    d.rect(b.part(0.46, 0.1, 0.08, 0.24), WOOD, sw=3)


def _it_bell(d, b):
    d.path(f"M{P(b, 20, 78)[0]:.1f} {P(b, 20, 78)[1]:.1f}Q{P(b, 26, 14)[0]:.1f} {P(b, 26, 14)[1]:.1f} "
           f"{b.cx:.1f} {P(b, 0, 14)[1]:.1f}Q{P(b, 74, 14)[0]:.1f} {P(b, 74, 14)[1]:.1f} {P(b, 80, 78)[0]:.1f} "
           f"{P(b, 80, 78)[1]:.1f}Z", BRASS)
    d.circle(*P(b, 50, 86), b.w * 0.08, BRASS, sw=3)


def _it_die(d, b):
    s = b.inset(b.w * 0.14)
    d.rect(s, PINE, rx=s.w * 0.14)
    for x, y in [(25, 25), (75, 25), (50, 50), (25, 75), (75, 75)]:
        d.circle(*P(s, x, y), s.w * 0.08, INK, stroke=None)


def _it_snow_globe(d, b):
    d.rect(b.part(0.2, 0.72, 0.6, 0.2), WOOD, rx=4)
    d.circle(b.cx, b.y + b.h * 0.44, b.w * 0.34, "#c8e0f0")
    symbol(d, "snowflake", b.part(0.34, 0.26, 0.32, 0.32))


def _it_dartboard(d, b):
    for r, f in [(0.44, INK), (0.34, "#e8e0c8"), (0.24, "#c8402e"), (0.12, "#2f5a46")]:
        d.circle(b.cx, b.cy, b.w * r, f, sw=2)


def _it_knight(d, b):
    d.poly(pts(b, 26, 92, 74, 92, 70, 76, 64, 60, 76, 44, 66, 12, 42, 16, 22, 40, 30, 50, 46, 44, 34, 76), "#3a3a3a")
    d.circle(*P(b, 56, 28), b.w * 0.04, LIGHT, stroke=None)


def _it_billiard(d, b):
    ball(d, b.inset(b.w * 0.08), 8, INK)


# (drawing, proportions) by item number, 1 to 45.
ITEMS = {
    1: (_it_bottle_milk, 1), 2: (_it_wine, 2.5), 3: (_it_pencil, 5), 4: (_it_corkscrew, 2),
    5: (_it_remote, 2.2), 6: (_it_hammer, 2.5), 7: (_it_coin("star"), 1), 8: (_it_coin("moon"), 1),
    9: (_it_coin("sun"), 1), 10: (_it_coin("flower"), 1), 11: (_it_key_blade, 3), 12: (_it_key_head, 1.6),
    13: (_it_tile(True), 1), 14: (_it_screwdriver_handle, 2.5), 15: (_it_photo, 1.4), 16: (_it_tile(False), 1),
    17: (_it_screwdriver_bit, 3), 18: (_it_battery, 1), 19: (_it_watering_can, 1), 20: (_it_orb, 1),
    21: (_it_orb, 1), 22: (_it_orb, 1), 23: (_it_card(clues.of(20)["cards"]["23"]), 1.45),
    24: (_it_iron_key, 2.8), 25: (_it_rung, 5), 26: (_it_card(clues.of(20)["cards"]["26"]), 1.45),
    27: (_it_bulb, 1), 28: (_it_bulb, 1), 29: (_it_knife, 3), 30: (_it_little_key, 1.6),
    31: (_it_keepsake("cat"), 1), 32: (_it_keepsake("orb", "#6ab0e0"), 1), 33: (_it_crane, 1), 34: (_it_top, 1),
    35: (lambda d, b: glass(d, b.part(0.25, 0.08, 0.5, 0.84), wine=True), 1), 36: (_it_bell, 1), 37: (_it_die, 1),
    38: (_it_keepsake("shell"), 1), 39: (_it_snow_globe, 1), 40: (_it_keepsake("maple"), 1),
    41: (lambda d, b: symbol(d, "key", b, "#e86a6a"), 1), 42: (_it_keepsake("orb", "#b0e0c0"), 1),
    43: (_it_dartboard, 1), 44: (_it_knight, 1), 45: (_it_billiard, 1),
}
# The changed forms an item takes in its slot and close-up, by name.
CHANGED = {"locker key": (_it_locker_key, 4), "sharp pencil": (_it_sharp_pencil, 5),
           "screwdriver": (_it_screwdriver, 4), "full can": (_it_can_full, 1)}


def item(d, number, b, slot=False):
    """Item `number` in box b (or one of its changed forms, named as in CHANGED): fitted, keeping
    its proportions; in a slot (`slot`), long items lie across the square's diagonal so they fill it."""
    draw, aspect = ITEMS[number] if isinstance(number, int) else CHANGED[number]
    if slot and aspect > 1.6:
        s = b.square()
        inner = Box(s.cx - s.w * 0.62, s.cy - s.w * 0.62 / aspect * 1.0, s.w * 1.24, s.w * 1.24 / aspect)
        with d.group(transform=f"rotate(-40 {s.cx:.1f} {s.cy:.1f})"):
            draw(d, inner)
        return
    draw(d, b.fit(aspect))


def orb_stand_picture(d, b, orbs=(), bloom=False):
    """The orb stand from its front, as it stands in the sauna: six pedestals in a ring round a
    flower pot, pedestal 1 at the top and on clockwise, each marked with its pips, the lever at the
    bottom right."""
    r = min(b.w, b.h) * 0.36
    d.circle(b.cx, b.cy, r * 1.42, "#8e8a80", sw=2)
    lever = Box(b.cx + r * 1.05, b.cy + r * 1.05, r * 0.36, r * 0.3)
    d.rect(lever, "#5a5a5a", rx=3, sw=2)
    d.line([(lever.cx, lever.y + 2), (lever.r, lever.y - lever.h)], stroke=BRASS, sw=max(2, r * 0.08))
    for k in range(6):
        a = math.radians(-90 + k * 60)
        x, y = b.cx + r * math.cos(a), b.cy + r * math.sin(a)
        s = r * 0.36
        d.circle(x, y, s, STONE, sw=2)
        if k + 1 in orbs:
            d.circle(x, y, s * 0.7, GLASS, sw=2)
        px, py = b.cx + r * 0.62 * math.cos(a), b.cy + r * 0.62 * math.sin(a)
        pips(d, Box(px - s * 0.5, py - s * 0.5, s, s), k + 1)
    d.circle(b.cx, b.cy, r * 0.4, "#c0643a", sw=2)
    symbol(d, "flower" if bloom else "leaf", Box(b.cx - r * 0.3, b.cy - r * 0.3, r * 0.6, r * 0.6),
           None if bloom else "#8a7a4a")
