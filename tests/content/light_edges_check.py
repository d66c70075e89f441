#!/usr/bin/env python3
"""Every glow in the game's pictures fades out inside its picture: a shape filled with a gradient that
fades to nothing (a lamp's light, a flame's halo, the glow under a pick-up) lies wholly inside the
picture that draws it, and inside the little picture it is laid into, so its light never stops at a
hard square edge. A light that fills its whole picture (a room's lamplight from the corner) is the
backdrop's and may reach its edges. Reads every SVG under content/pictures/. Tests (tests/content).

    python3 tests/content/light_edges_check.py [--self-test]
"""
import math
import pathlib
import re
import sys
import xml.etree.ElementTree as ET

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
NS = "{http://www.w3.org/2000/svg}"
SLACK = 0.5  # picture units: the pictures round to one decimal


def _matrix(transform):
    """The affine matrix (a, b, c, d, e, f) of an SVG transform list."""
    m = (1, 0, 0, 1, 0, 0)
    for name, args in re.findall(r"(\w+)\s*\(([^)]*)\)", transform or ""):
        v = [float(x) for x in re.split(r"[\s,]+", args.strip()) if x]
        if name == "translate":
            t = (1, 0, 0, 1, v[0], v[1] if len(v) > 1 else 0)
        elif name == "scale":
            t = (v[0], 0, 0, v[1] if len(v) > 1 else v[0], 0, 0)
        elif name == "rotate":
            a = math.radians(v[0])
            cx, cy = (v[1], v[2]) if len(v) > 2 else (0, 0)
            cos, sin = math.cos(a), math.sin(a)
            t = (cos, sin, -sin, cos, cx - cos * cx + sin * cy, cy - sin * cx - cos * cy)
        elif name == "matrix":
            t = tuple(v)
        else:
            raise ValueError(f"transform {name} not understood")
        m = _mul(m, t)
    return m


def _mul(m, t):
    a, b, c, d, e, f = m
    A, B, C, D, E, F = t
    return (a * A + c * B, b * A + d * B, a * C + c * D, b * C + d * D, a * E + c * F + e, b * E + d * F + f)


def _apply(m, x, y):
    a, b, c, d, e, f = m
    return a * x + c * y + e, b * x + d * y + f


def _box(m, x0, y0, x1, y1):
    corners = [_apply(m, x, y) for x, y in ((x0, y0), (x1, y0), (x0, y1), (x1, y1))]
    xs, ys = [p[0] for p in corners], [p[1] for p in corners]
    return min(xs), min(ys), max(xs), max(ys)


def _fading(root):
    """The ids of the gradients whose last stop is transparent: lights that fade out."""
    out = set()
    for grad in root.iter():
        if grad.tag in (NS + "radialGradient", NS + "linearGradient"):
            stops = grad.findall(NS + "stop")
            if stops and float(stops[-1].get("stop-opacity", "1")) == 0:
                out.add(grad.get("id"))
    return out


def _shape_box(el):
    f = lambda k: float(el.get(k, "0"))  # noqa: E731
    tag = el.tag[len(NS):]
    if tag == "circle":
        return f("cx") - f("r"), f("cy") - f("r"), f("cx") + f("r"), f("cy") + f("r")
    if tag == "ellipse":
        return f("cx") - f("rx"), f("cy") - f("ry"), f("cx") + f("rx"), f("cy") + f("ry")
    if tag == "rect":
        return f("x"), f("y"), f("x") + f("width"), f("y") + f("height")
    return None


def cut_lights(svg_text):
    """Each light of the picture that runs past the edge of the picture that holds it, one line each."""
    root = ET.fromstring(svg_text)
    fading = _fading(root)
    problems = []

    def walk(el, m, viewport):
        for child in el:
            tag = child.tag[len(NS):] if child.tag.startswith(NS) else child.tag
            if tag == "defs":
                continue
            cm = _mul(m, _matrix(child.get("transform")))
            if tag == "svg":
                x, y = float(child.get("x", "0")), float(child.get("y", "0"))
                w, h = float(child.get("width")), float(child.get("height"))
                inner = _box(cm, x, y, x + w, y + h)
                vb = [float(v) for v in child.get("viewBox", f"0 0 {w} {h}").split()]
                sx, sy = w / vb[2], h / vb[3]
                walk(child, _mul(cm, (sx, 0, 0, sy, x - vb[0] * sx, y - vb[1] * sy)), inner)
                continue
            fill = child.get("fill", "")
            ident = fill[5:-1] if fill.startswith("url(#") else None
            if ident in fading:
                local = _shape_box(child)
                if local is None:
                    problems.append(f"a {tag} lit by {ident}: only circles, ellipses and rects can be checked")
                else:
                    x0, y0, x1, y1 = _box(cm, *local)
                    vx0, vy0, vx1, vy1 = viewport
                    whole = tag == "rect" and abs(x0 - vx0) <= SLACK and abs(y0 - vy0) <= SLACK \
                        and abs(x1 - vx1) <= SLACK and abs(y1 - vy1) <= SLACK
                    if not whole and (x0 < vx0 - SLACK or y0 < vy0 - SLACK or x1 > vx1 + SLACK or y1 > vy1 + SLACK):
                        problems.append(f"a {tag} lit by {ident} spans {x0:.0f},{y0:.0f} to {x1:.0f},{y1:.0f}, "
                                        f"past its picture's {vx0:.0f},{vy0:.0f} to {vx1:.0f},{vy1:.0f}")
            walk(child, cm, viewport)

    w, h = float(root.get("width")), float(root.get("height"))
    walk(root, (1, 0, 0, 1, 0, 0), (0, 0, w, h))
    return problems


def self_test():
    """Planted pictures: the check finds a cut light and lets a whole one pass."""
    head = '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="80" viewBox="0 0 100 80">'
    glow = ('<defs><radialGradient id="glow"><stop offset="0" stop-opacity="0.9"/><stop offset="1" '
            'stop-opacity="0"/></radialGradient><radialGradient id="vig"><stop offset="0" stop-opacity="0"/>'
            '<stop offset="1" stop-opacity="0.4"/></radialGradient></defs>')
    cases = [
        ("a halo inside its picture", '<circle cx="50" cy="40" r="38" fill="url(#glow)"/>', False),
        ("a halo wider than its picture", '<circle cx="50" cy="40" r="55" fill="url(#glow)"/>', True),
        ("an ellipse fitted to its picture", '<ellipse cx="50" cy="40" rx="50" ry="40" fill="url(#glow)"/>', False),
        ("a halo moved past the edge by its group",
         '<g transform="translate(40 0)"><circle cx="50" cy="40" r="20" fill="url(#glow)"/></g>', True),
        ("a halo scaled down by its group to fit",
         '<g transform="translate(50 40) scale(0.5)"><circle cx="0" cy="0" r="70" fill="url(#glow)"/></g>', False),
        ("a light filling the whole picture", '<rect x="0" y="0" width="100" height="80" fill="url(#glow)"/>', False),
        ("a light in a box smaller than the picture", '<rect x="10" y="10" width="200" height="20" fill="url(#glow)"/>',
         True),
        ("a vignette that darkens to the edges", '<circle cx="50" cy="40" r="90" fill="url(#vig)"/>', False),
        ("a halo cut by the little picture it is laid into",
         '<svg x="10" y="10" width="40" height="40" viewBox="0 0 80 80"><circle cx="40" cy="40" r="60" '
         'fill="url(#glow)"/></svg>', True),
        ("a halo whole inside the little picture",
         '<svg x="10" y="10" width="40" height="40" viewBox="0 0 80 80"><circle cx="40" cy="40" r="38" '
         'fill="url(#glow)"/></svg>', False),
    ]
    failed = 0
    for what, body, fault in cases:
        found = bool(cut_lights(head + glow + body + "</svg>"))
        if found != fault:
            failed += 1
            print(f"self-test: {what}: {'found nothing' if fault else 'found a fault'}")
    return failed


def main():
    failed = self_test()
    pictures = sorted((ROOT / "content" / "pictures").rglob("*.svg"))
    cut = 0
    for path in pictures:
        for problem in cut_lights(path.read_text()):
            cut += 1
            print(f"{path.relative_to(ROOT)}: {problem}")
    if len(pictures) < 200:
        print(f"only {len(pictures)} pictures found")
        failed += 1
    if cut or failed:
        print(f"{cut} lights cut off at a picture's edge")
        return 1
    print(f"{len(pictures)} pictures: every light fades out inside its picture")
    return 0


if __name__ == "__main__":
    sys.exit(main())
