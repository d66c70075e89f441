"""A small SVG writer for the house's pictures: shapes with few decimals, shared definitions, and
boxes converted from the house design's rectangles (centre origin, y up) to picture coordinates."""
from dataclasses import dataclass


def num(v):
    """A number in its shortest form with at most one decimal: pictures stay lean."""
    r = round(float(v), 1)
    return str(int(r)) if r == int(r) else f"{r:g}"


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{num(v) if isinstance(v, (int, float)) else v}"')
    return (" " + " ".join(out)) if out else ""


@dataclass(frozen=True)
class Box:
    """A rectangle in picture coordinates (origin top-left, y down)."""
    x: float
    y: float
    w: float
    h: float

    @property
    def cx(self):
        return self.x + self.w / 2

    @property
    def cy(self):
        return self.y + self.h / 2

    @property
    def r(self):
        return self.x + self.w

    @property
    def b(self):
        return self.y + self.h

    def inset(self, dx, dy=None):
        dy = dx if dy is None else dy
        return Box(self.x + dx, self.y + dy, self.w - 2 * dx, self.h - 2 * dy)

    def part(self, fx, fy, fw, fh):
        """A sub-box by fractions of this one."""
        return Box(self.x + fx * self.w, self.y + fy * self.h, fw * self.w, fh * self.h)

    def square(self, scale=1.0):
        """The largest centred square, scaled."""
        s = min(self.w, self.h) * scale
        return Box(self.cx - s / 2, self.cy - s / 2, s, s)

    def fit(self, aspect):
        """The largest centred box of width/height `aspect` inside this one."""
        w = min(self.w, self.h * aspect)
        h = w / aspect
        return Box(self.cx - w / 2, self.cy - h / 2, w, h)

    def row(self, n, gap=0.0):
        """n equal boxes side by side."""
        w = (self.w - gap * (n - 1)) / n
        return [Box(self.x + i * (w + gap), self.y, w, self.h) for i in range(n)]


def design_box(rect, size):
    """The box of a design rectangle [cx, cy, w, h] (origin at the picture's centre, y up)."""
    cx, cy, w, h = rect
    return Box(size[0] / 2 + cx - w / 2, size[1] / 2 - cy - h / 2, w, h)


class Doc:
    """One SVG picture being drawn. Drawing functions append to it; `defs` holds shared shapes by id."""

    def __init__(self, w, h, background=None):
        self.w, self.h = w, h
        self.defs = {}
        self.body = []
        if background:
            self.rect(Box(0, 0, w, h), background, stroke=None)

    @property
    def box(self):
        return Box(0, 0, self.w, self.h)

    def add(self, text):
        self.body.append(text)

    def el(self, tag, **kw):
        self.add(f"<{tag}{attrs(**kw)}/>")

    def open(self, tag, **kw):
        self.add(f"<{tag}{attrs(**kw)}>")

    def close(self, tag):
        self.add(f"</{tag}>")

    def define(self, ident, text):
        self.defs.setdefault(ident, text)

    # Basic shapes. `stroke=None` leaves a shape without outline.
    def rect(self, b, fill, stroke="#2a241c", sw=4, rx=None, **kw):
        self.el("rect", x=b.x, y=b.y, width=b.w, height=b.h, rx=rx, fill=fill,
                stroke=stroke, stroke_width=sw if stroke else None, **kw)

    def circle(self, cx, cy, r, fill, stroke="#2a241c", sw=4, **kw):
        self.el("circle", cx=cx, cy=cy, r=r, fill=fill, stroke=stroke, stroke_width=sw if stroke else None, **kw)

    def ellipse(self, cx, cy, rx, ry, fill, stroke="#2a241c", sw=4, **kw):
        self.el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, stroke=stroke,
                stroke_width=sw if stroke else None, **kw)

    def poly(self, points, fill, stroke="#2a241c", sw=4, **kw):
        pts = " ".join(f"{num(x)},{num(y)}" for x, y in points)
        self.el("polygon", points=pts, fill=fill, stroke=stroke, stroke_width=sw if stroke else None, **kw)

    def line(self, points, stroke="#2a241c", sw=4, **kw):
        pts = " ".join(f"{num(x)},{num(y)}" for x, y in points)
        self.el("polyline", points=pts, fill="none", stroke=stroke, stroke_width=sw, **kw)

    def path(self, d, fill, stroke="#2a241c", sw=4, **kw):
        self.el("path", d=d, fill=fill, stroke=stroke, stroke_width=sw if stroke else None, **kw)

    def group(self, **kw):
        """A context manager for a <g> element."""
        doc = self

        class _G:
            def __enter__(self):
                doc.open("g", **kw)
                return doc

            def __exit__(self, *exc):
                doc.close("g")

        return _G()

    def embed(self, other, b):
        """Draws another picture scaled into box b (its shared shapes join this picture's)."""
        for k, v in other.defs.items():
            self.define(k, v)
        self.add(f'<svg x="{num(b.x)}" y="{num(b.y)}" width="{num(b.w)}" height="{num(b.h)}" '
                 f'viewBox="0 0 {num(other.w)} {num(other.h)}">')
        self.body.extend(other.body)
        self.add("</svg>")

    def render(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{num(self.w)}" height="{num(self.h)}" '
                f'viewBox="0 0 {num(self.w)} {num(self.h)}" stroke-linejoin="round" stroke-linecap="round">')
        defs = ("<defs>" + "".join(self.defs[k] for k in sorted(self.defs)) + "</defs>") if self.defs else ""
        return head + "\n" + defs + ("\n" if defs else "") + "\n".join(self.body) + "\n</svg>\n"
