"""Text outlined into shapes when the pictures are built, from the DejaVu fonts Debian ships
(fonts-dejavu-core, free licence), so that every device draws the same letters at the same width."""
import functools
import sys

FONT_DIR = "/usr/share/fonts/truetype/dejavu/"
FONTS = {"sans": "DejaVuSans-Bold.ttf", "plain": "DejaVuSans.ttf", "serif": "DejaVuSerif-Bold.ttf"}


def _ttfont():
    try:
        from fontTools.ttLib import TTFont
    except ImportError:
        # Debian's python3-fonttools lives beside the system Python; another Python finds it there.
        sys.path.append("/usr/lib/python3/dist-packages")
        try:
            from fontTools.ttLib import TTFont
        except ImportError:
            raise SystemExit("tools/art needs fontTools: apt-get install python3-fonttools") from None
    return TTFont


@functools.lru_cache(maxsize=None)
def _font(key):
    font = _ttfont()(FONT_DIR + FONTS[key])
    return font, font.getGlyphSet(), font.getBestCmap(), font["hmtx"], font["head"].unitsPerEm


GRID = 8  # font units per outline unit (DejaVu's em is 2048 units)
# Each font's glyphs under their own ids, so that two fonts in one picture never share a shape.
GLYPH_PREFIX = {"sans": "s", "plain": "p", "serif": "r"}


@functools.lru_cache(maxsize=None)
def _outline(key, glyph):
    from fontTools.pens.svgPathPen import SVGPathPen  # noqa: imported once _ttfont found fontTools
    _, glyphs, _, _, _ = _font(key)

    # Whole numbers of GRID font units: a 256th of the em, exact enough at any size we draw, and
    # short numbers keep the pictures (the title's above all, which the web page waits for) small.
    pen = SVGPathPen(glyphs, ntos=lambda v: str(int(round(v / GRID))))
    glyphs[glyph].draw(pen)
    return pen.getCommands()


def _glyphs(key, text):
    _, _, cmap, hmtx, upm = _font(key)
    out = []
    for ch in text:
        name = cmap.get(ord(ch)) or cmap.get(ord("?"))
        out.append((ch, name, hmtx[name][0]))
    return out, upm


def width(text, size, font="sans", spacing=0):
    """How wide `text` is drawn at `size` (em size in picture units), `spacing` added between letters."""
    glyphs, upm = _glyphs(font, text)
    return sum(adv for _, _, adv in glyphs) * size / upm + spacing * max(0, len(text) - 1)


def wrap(text, size, max_width, font="sans"):
    """Lines of `text` no wider than `max_width`, broken at spaces."""
    lines, line = [], ""
    for word in text.split():
        trial = (line + " " + word).strip()
        if line and width(trial, size, font) > max_width:
            lines.append(line)
            line = word
        else:
            line = trial
    if line:
        lines.append(line)
    return lines


def fit_size(text, size, max_width, font="sans"):
    """`size`, shrunk until `text` fits `max_width` on one line."""
    w = width(text, size, font)
    return size if w <= max_width else size * max_width / w


def draw(doc, text, x, y, size, fill="#2a241c", anchor="middle", font="sans", stroke=None, sw=0, spacing=0):
    """Draws one line of `text` with its baseline at y; anchor is start, middle or end. Each glyph
    is a shared shape in the picture's definitions, placed with <use>."""
    glyphs, upm = _glyphs(font, text)
    gap = spacing * upm / size  # in font units
    scale = size / upm * GRID   # outline units to picture units
    total = sum(adv for _, _, adv in glyphs) + gap * max(0, len(glyphs) - 1)
    start = {"start": 0, "middle": -total / 2, "end": -total}[anchor]
    uses, pen_x = [], start
    for ch, name, adv in glyphs:
        if ch != " ":
            ident = f"{GLYPH_PREFIX[font]}{ord(ch):x}"
            doc.define(ident, f'<path id="{ident}" d="{_outline(font, name)}"/>')
            uses.append(f'<use href="#{ident}" x="{int(round(pen_x / GRID))}"/>')
        pen_x += adv + gap
    from .svg import num
    paint = f' fill="{fill}"' + (f' stroke="{stroke}" stroke-width="{num(sw / scale)}"' if stroke else "")
    # data-size: the text's height in picture units, for the checks that keep clues readable.
    doc.add(f'<g data-size="{num(size)}" transform="translate({num(x)} {num(y)}) scale({scale:.5g} {-scale:.5g})"'
            f'{paint}>' + "".join(uses) + "</g>")


def block(doc, text, box, size, fill="#2a241c", font="sans", leading=1.3, anchor="middle", top=False):
    """Draws `text` wrapped into `box`, shrinking the size until every line fits; returns the size
    used. Lines are centred vertically in the box, or start at its top (`top`)."""
    while True:
        lines = wrap(text, size, box.w, font)
        if (len(lines) * size * leading <= box.h and all(width(l, size, font) <= box.w for l in lines)) \
                or size <= 8:
            break
        size *= 0.94
    y0 = box.y if top else box.cy - len(lines) * size * leading / 2
    x = {"start": box.x, "middle": box.cx, "end": box.r}[anchor]
    for i, line in enumerate(lines):
        draw(doc, line, x, y0 + (i + 0.78) * size * leading + (leading - 1) * size * -0.15, size, fill, anchor, font)
    return size
