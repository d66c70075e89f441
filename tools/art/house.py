"""The house drawn: one drawing function per view of the house design, and one per flag object.
Content tooling (tools/art). A view function gets `c`, which gives the picture box of a control
of that view by object name (from content/house/placements.json), so that every hotspot and
puzzle control has its thing drawn under it; the builder fails on a control no drawing asked for.
"""
from . import clues
from . import kit as K
from .kit import P
from .svg import Box

V = {}      # view name -> drawing function (d, c)
FLAGS = {}  # flag object name -> drawing function (d, box) drawing into its own picture


def view(*names):
    def register(fn):
        for n in names:
            V[n] = fn
        return fn
    return register


def flag(*names):
    def register(fn):
        for n in names:
            FLAGS[n] = fn
        return fn
    return register


def num_label(d, n, b, fill=K.INK):
    K.label_in(d, str(n), b, None, fill)


# ---------------------------------------------------------------------------------------------
# Living room and the walls around it


def inner_room_glimpse(d, b):
    d.rect(b, "#c9b48a", stroke=None)
    d.rect(b.part(0, 0.7, 1, 0.3), "#6b4a30", stroke=None)
    K.sofa(d, b.part(0.04, 0.48, 0.32, 0.3))
    K.tv(d, b.part(0.4, 0.42, 0.22, 0.18))
    K.stand(d, b.part(0.38, 0.6, 0.26, 0.14))
    K.desk(d, b.part(0.68, 0.44, 0.3, 0.34))


@view("MAE")
def v_mae(d, c):
    K.room(d, "first rooms")
    K.clock(d, Box(20, 20, 70, 240))
    K.window(d, Box(600, 20, 90, 120))
    arch = c("ArchToInnerRoom")
    K.arch(d, arch, inner_room_glimpse)
    right, left = c("RightWall"), c("LeftWall")
    # The side walls in perspective, each with what stands there.
    d.poly([(right.x, right.y + 40), (right.r, right.y), (right.r, right.b), (right.x, right.b - 30)], "#c2ab82")
    K.sofa(d, right.part(0.1, 0.64, 0.8, 0.22), "#2f5a46")
    K.shelf(d, right.part(0.2, 0.18, 0.6, 0.36), 2)
    d.poly([(left.x, left.y), (left.r, left.y + 40), (left.r, left.b - 30), (left.x, left.b)], "#c2ab82")
    K.painting(d, left.part(0.2, 0.18, 0.6, 0.2))
    K.cabinet(d, left.part(0.1, 0.66, 0.8, 0.18), 3)
    K.door(d, left.part(0.2, 0.38, 0.5, 0.26), keyhole=False)
    floor_mirror(d, c("FloorMirror"))
    for n in ("ShortCorner1", "ShortCorner2", "ShortCorner3", "ShortCorner4"):
        c(n)  # hidden shortcuts: nothing is drawn to give them away


def floor_mirror(d, b):
    """The wide mirror standing at the foot of the view: the front door behind you shows in it,
    its brass lock box glinting, and a curved arrow says "turn round"."""
    d.rect(b, K.BRASS, rx=18)
    glass = b.inset(12)
    d.rect(glass, "#8fa8b0", rx=10, sw=3)
    door = glass.part(0.38, 0.08, 0.24, 0.92)
    d.rect(door, "#6a3a24", sw=3)
    d.rect(Box(door.r + 6, door.y + door.h * 0.3, 22, 26), K.BRASS, rx=3, sw=2)
    d.line([(door.r + 10, door.y + door.h * 0.3 + 6), (door.r + 22, door.y + door.h * 0.3 + 6)], stroke=K.LIGHT,
           sw=3)  # the lock box's glint (the sparkle is kept for things to pick up)
    d.line([(glass.x + 10, glass.b - 10), (glass.x + 60, glass.y + 8)], stroke="#e8f2f4", sw=6, opacity=0.7)
    turn = glass.part(0.04, 0.15, 0.26, 0.8).square()
    d.path(f"M{turn.x + 6:.0f} {turn.cy:.0f}A{turn.w * 0.38:.0f} {turn.h * 0.32:.0f} 0 1 1 {turn.r - 6:.0f} {turn.cy + 4:.0f}",
           "none", stroke=K.CREAM, sw=6)
    d.poly([(turn.r - 6, turn.cy + 16), (turn.r - 18, turn.cy - 2), (turn.r + 6, turn.cy - 2)], K.CREAM, sw=2)


@view("USIRO")
def v_usiro(d, c):
    K.room(d, "first rooms")
    door = c("FrontDoor")
    K.door(d, door, "#6a3a24")
    K.plate(d, Box(door.cx - 60, door.y + 20, 120, 36), "EXIT", K.CREAM, size=26)
    box = c("LockBox")
    frame = box.part(0.1, 0.0, 0.8, 0.3)
    d.rect(frame, K.BRASS, rx=4)
    d.rect(frame.part(0.1, 0.2, 0.36, 0.6), "#3a2c1c", sw=2)
    d.rect(frame.part(0.54, 0.2, 0.36, 0.6), "#3a2c1c", sw=2)
    lock = box.part(0.05, 0.38, 0.9, 0.55)
    K.block(d, lock, "#b08a3a")
    for cell in lock.inset(10, 20).row(4, 6):
        d.rect(cell.square(), K.LIGHT, rx=4, sw=2)


@view("LASTPASS")
def v_lastpass(d, c):
    K.surface(d, "brass")
    gaps = c("FrameGaps")
    d.rect(gaps.inset(-16, -10), K.OAK, rx=6)
    for n in ("Panel1_Go[0]", "Panel1_Go[1]"):
        d.rect(c(n, drawn=False), "#3a2c1c", rx=4, sw=3)
    latch = c("Panel1_Go[2]", drawn=False)
    d.rect(Box(latch.x + 20, latch.cy - 20, 30, 40), "#8a6a30", rx=4, sw=3)
    for k in range(4):
        K.dial(d, c(f"Iroiro3_Go[{k}]"), K.DIAL_FACES["Iroiro3"][0][0])


@view("LASTPASSOPEN")
def v_lastpassopen(d, c):
    K.surface(d, "brass")
    niche = Box(200, 180, 380, 260)
    d.rect(niche, "#2b2018", rx=6)
    frame = c("DoorMove_Go", drawn=False)
    d.poly([(frame.x, frame.y), (frame.r, frame.y + 30), (frame.r, frame.b - 30), (frame.x, frame.b)], K.OAK)
    d.rect(Box(frame.x + 20, frame.y + 40, frame.w - 50, frame.h - 80), "#3a2c1c", sw=3)


@view("OKU")
def v_oku(d, c):
    K.room(d, "first rooms", floor=0.68)
    K.window(d, Box(280, 40, 140, 110))
    K.sofa(d, c("InnerSofa"), "#8a3b2a")
    K.desk(d, c("Desk"))
    tv = c("Television")
    K.tv(d, tv.part(0, 0, 1, 0.8))
    K.stand(d, Box(tv.x - 10, tv.b - 28, tv.w + 20, 60))


@view("SOFA1")
def v_sofa1(d, c):
    K.room(d, "first rooms", floor=0.8)
    K.sofa(d, Box(60, 130, 580, 380), "#8a3b2a")
    K.cushion(d, c("CushionLeft"), "#d8b860", "circle", tag=())
    K.cushion(d, c("CushionRight"), "#7aa0c0", "triangle", tag=())


def cushion_close(name, fill, sym, filled, sofa_fill):
    @view(name)
    def draw(d, c):
        K.surface(d, "wall")
        d.rect(Box(0, 380, 700, 220), sofa_fill, stroke=None)
        K.cushion(d, Box(180, 40, 340, 300), fill, sym)
        tag = Box(150, 420, 400, 120)
        d.line([(350, 330), (350, tag.y)], sw=3)
        d.rect(tag, K.PAPER, rx=12)
        K.dots(d, tag.inset(24, 20), filled)
        K.label(d, "1  2  3  4  5", 350, 590, 26, K.LIGHT)
    return draw


_DOTS = clues.of(5)["dots"]
cushion_close("KUSI1", "#d8b860", "circle", set(_DOTS["circle"]), "#8a3b2a")
cushion_close("KUSI2", "#7aa0c0", "triangle", set(_DOTS["triangle"]), "#8a3b2a")
cushion_close("KUSI3", "#c87a6a", "square", set(_DOTS["square"]), "#2f5a46")
cushion_close("KUSI4", "#b0a0d0", "star", set(_DOTS["star"]), "#2f5a46")


@view("TUKUE")
def v_tukue(d, c):
    K.surface(d, "wood")
    rack = c("WineRack")
    wine_rack(d, rack)
    K.paper(d, c("Paper"), rot=-4)
    sketch(d, c("Paper").inset(16), small=True)


def wine_rack(d, b, labels=None):
    d.rect(b, K.WOOD, rx=6)
    cells = b.inset(12).part(0, 0.2, 1, 0.8).row(4, 8)
    for cell, fruit in zip(cells, labels or [None] * 4):
        K.bottle(d, cell.part(0.05, 0.0, 0.9, 1), "#5a1f2a", fruit)
    d.rect(Box(b.x, b.y + b.h * 0.55, b.w, 14), K.OAK, sw=3)


@view("WINE")
def v_wine(d, c):
    K.surface(d, "wood")
    top = c("RackTop")
    d.rect(top, K.OAK, rx=6)
    d.rect(top.part(0.3, 0.3, 0.4, 0.3), K.WOOD, rx=10, stroke=None, opacity=0.6)  # something lies there
    rack = Box(top.x, top.b, top.w, 600 - top.b - 20)
    d.rect(rack, K.WOOD, rx=6)
    for cell, fruit in zip(rack.inset(16).row(4, 14), clues.dial_shows(3)):
        K.bottle(d, cell, "#5a1f2a", fruit)


@view("WINEUE")
def v_wineue(d, c):
    K.surface(d, "wood")
    d.rect(Box(60, 340, 580, 60), K.OAK)


def sketch(d, b, small=False):
    """The desk sheet: the remote pointed at the television, an arrow on to the sun-and-moon painting."""
    s = 0.5 if small else 1
    row = b.row(3, b.w * 0.08)
    K.item(d, 5, row[0].inset(row[0].w * 0.05))
    K.tv(d, row[1].part(0.05, 0.25, 0.9, 0.5))
    pic = row[2].part(0.05, 0.15, 0.9, 0.7)
    d.rect(pic, K.BRASS, rx=4, sw=3)
    K.symbol(d, "sun", pic.part(0.08, 0.2, 0.4, 0.6))
    K.symbol(d, "moon", pic.part(0.52, 0.2, 0.4, 0.6))
    for a, z in ((row[0], row[1]), (row[1], row[2])):
        y = a.cy
        d.line([(a.r - 4, y), (z.x + 4, y)], sw=3 * s + 1)
        d.poly([(z.x + 4, y), (z.x - 10, y - 8), (z.x - 10, y + 8)], K.INK, stroke=None)


@view("KAMI")
def v_kami(d, c):
    K.surface(d, "wood")
    sheet = Box(60, 40, 580, 400)
    K.paper(d, sheet)
    sketch(d, sheet.inset(30, 80))
    K.label(d, "Look at the picture!", 350, 110, 32, K.INK2)


@view("TV")
def v_tv(d, c):
    K.room(d, "first rooms", floor=0.8)
    scr = c("TVScreen")
    c("TV", drawn=False)
    K.tv(d, Box(scr.x - 30, scr.y - 30, scr.w + 60, scr.h + 60))
    K.stand(d, Box(scr.x - 60, scr.b + 30, scr.w + 120, 100))


@view("MIGI")
def v_migi(d, c):
    K.room(d, "first rooms")
    shelf = c("LongShelf")
    K.window(d, Box(shelf.x + 20, 14, shelf.w - 40, shelf.y - 28))
    K.shelf(d, shelf, 1)
    sofa = c("RightSofa")
    K.sofa(d, sofa.part(0, 0, 1, 0.7), "#2f5a46")
    K.table(d, sofa.part(0.15, 0.66, 0.7, 0.34))
    K.arch(d, c("FarEnd"), far_end_glimpse)


def far_end_glimpse(d, b):
    """The far end of the right-hand wall seen through the open archway: light, a tall shelf, a door."""
    d.rect(b, "#e6d2a6", stroke=None)
    d.rect(b.part(0, 0.78, 1, 0.22), "#7a5636", stroke=None)
    K.glow(d, b.cx, b.y + b.h * 0.3, b.w * 0.9, 0.6)
    K.shelf(d, b.part(0.04, 0.3, 0.4, 0.52), 3)
    K.door(d, b.part(0.52, 0.28, 0.42, 0.55), "#7a4a2a", panels=False)


@view("MIGI2")
def v_migi2(d, c):
    K.room(d, "first rooms")
    K.shelf(d, c("ThreeTierShelf"), 3)
    sh = c("ThreeTierShelf")
    K.jar(d, sh.part(0.12, 0.06, 0.22, 0.24))
    d.rect(sh.part(0.5, 0.14, 0.36, 0.16), "#4a2a20", rx=4, sw=3)
    K.glass(d, c("Tama4Hiki_Go2", drawn=False))
    K.plant(d, sh.part(0.12, 0.38, 0.24, 0.24))
    d.rect(sh.part(0.5, 0.46, 0.36, 0.14), "#6a2a2a", rx=4, sw=3)
    d.rect(sh.part(0.1, 0.72, 0.8, 0.2), "#4a3a2c", sw=3)
    door = c("GamesRoomDoor")
    # The arc the door wears into the floor as it swings open across the shelf.
    r = door.x - sh.x
    d.path(f"M{door.x:.0f} {door.b - 2:.0f}A{r:.0f} {40:.0f} 0 0 1 {sh.x:.0f} {door.b - 2:.0f}",
           "none", stroke="#5a4028", sw=5, stroke_dasharray="14 10")
    K.door(d, door, "#7a4a2a")
    taps_off_plate(d, Box(door.x + door.w * 0.5, door.cy - 92, door.w * 0.46, 80))


def taps_off_plate(d, b):
    """A brass plate: the bath and the sauna with their taps turned off, a bar across each."""
    d.rect(b, K.BRASS, rx=6, sw=3)
    tub, stove = b.inset(6).row(2, 6)
    d.path(f"M{tub.x + 2:.0f} {tub.cy:.0f}H{tub.r - 2:.0f}Q{tub.r - 4:.0f} {tub.b - 4:.0f} {tub.cx:.0f} "
           f"{tub.b - 4:.0f}Q{tub.x + 4:.0f} {tub.b - 4:.0f} {tub.x + 2:.0f} {tub.cy:.0f}Z", "#f3ead4", sw=2.5)
    d.line([(tub.x + 8, tub.cy), (tub.x + 8, tub.y + 6), (tub.x + 18, tub.y + 6)], sw=3)
    d.rect(stove.part(0.2, 0.4, 0.6, 0.55), "#5a5a5a", sw=2.5)
    for f in (0.35, 0.65):
        d.path(f"M{stove.x + stove.w * f:.0f} {stove.y + stove.h * 0.36:.0f}q-5 -8 0 -14q5 -8 0 -14", "none",
               sw=2.5)
    for cell in (tub, stove):
        d.line([(cell.x + 2, cell.b - 2), (cell.r - 2, cell.y + 2)], stroke=K.BRICK, sw=5)


@view("SANDAN")
def v_sandan(d, c):
    K.surface(d, "wall")
    K.shelf(d, Box(40, 20, 620, 570), 3)
    K.jar(d, c("Jar"))
    wc = c("WineCabinet")
    small_cabinet(d, wc.part(0, 0.3, 1, 0.7))
    K.glass(d, c("Tama4Hiki_Go", drawn=False).inset(-8, -14), painted=None)
    K.plant(d, c("PottedPlant"))
    book_box(d, c("BookBox").part(0, 0.15, 1, 0.85))
    low = c("LowerCabinet")
    K.cabinet(d, low, 2, "#4a3a2c")
    bolt = c("Tama3Hiki_Go", drawn=False)
    d.rect(Box(bolt.x, bolt.cy - 6, bolt.w, 12), "#9a9aa0", rx=3, sw=2)


def small_cabinet(d, b, dials=0):
    K.block(d, b, "#5a2a2a")
    for cell in b.inset(10, b.h * 0.3).row(4, 6):
        d.rect(cell.square(), K.BRASS, rx=4, sw=2)


def book_box(d, b, dials=0):
    d.rect(b, "#6a2a2a", rx=6)
    d.rect(b.part(0, 0, 0.14, 1), "#4a1a1a", rx=6)
    d.rect(b.part(0.86, 0.08, 0.12, 0.84), K.PAPER, sw=2)
    for cell in b.part(0.2, 0.3, 0.6, 0.4).row(3, 6):
        d.rect(cell.square(), K.BRASS, rx=3, sw=2)


@view("TUBO")
def v_tubo(d, c):
    K.surface(d, "wall")
    mouth = c("JarMouth")
    K.jar(d, Box(mouth.x - 40, mouth.y + 10, mouth.w + 80, 560 - mouth.y))
    d.ellipse(mouth.cx, mouth.y + 36, mouth.w * 0.36, 20, "#2b2018", sw=3)
    c("Tama19Hiki_Go", drawn=False)


@view("TUBOUP")
def v_tuboup(d, c):
    K.surface(d, "dark")
    o = c("JarOpening")
    d.circle(o.cx, o.cy, o.w * 0.5 + 30, "#b8785a")
    d.circle(o.cx, o.cy, o.w * 0.5, "#2b2018")
    t = c("Tama19_Go", drawn=False)
    d.rect(t.inset(20), "#6a4a30", rx=10, sw=3)  # the tablet, face down


@view("PLANT")
def v_plant(d, c):
    K.surface(d, "wall")
    K.plant(d, Box(200, 20, 300, 380))
    screw = c("ScrewHead")
    d.rect(Box(100, screw.y - 8, 500, 30), "#9a968a", rx=6)
    d.ellipse(screw.cx, screw.cy + 10, screw.w * 0.4, screw.h * 0.4, "#b0b0b8")
    K.symbol(d, "flower", Box(screw.cx - 25, screw.cy - 15, 50, 50), "#3a3a40")


@view("COINNEZI")
def v_coinnezi(d, c):
    K.surface(d, "stone")
    s = c("ScrewSlot")
    d.line([(s.cx, s.b), (s.cx, 600)], stroke="#7a7a80", sw=24)
    d.circle(s.cx, s.cy, s.w * 0.5, "#b0b0b8")
    d.circle(s.cx, s.cy, s.w * 0.4, "none", stroke="#8a8a90", sw=4)
    K.symbol(d, "flower", s.inset(s.w * 0.22), "#3a3a40")
    for n in ("Coinnezi_Go[0]", "Coinnezi_Go[1]"):
        c(n, drawn=False)


@view("SITA")
def v_sita(d, c):
    K.surface(d, "wood")
    door = c("SlidingDoor")
    c("Sitatana_Go", drawn=False)
    K.cabinet(d, door, 2, "#4a3a2c")
    d.rect(Box(door.cx - 10, 0, 20, door.y + 30), "#9a9aa0", sw=3)  # the rod up to the plant's plate
    d.rect(Box(door.cx - 40, door.y + 20, 80, 24), "#9a9aa0", rx=4, sw=3)


@view("SITAOPEN")
def v_sitaopen(d, c):
    K.surface(d, "wood")
    d.rect(Box(60, 60, 580, 480), "#2b2018", rx=6)
    d.rect(Box(60, 380, 580, 20), K.OAK, sw=3)


@view("WINEPASS")
def v_winepass(d, c):
    K.surface(d, "wall")
    d.rect(Box(40, 240, 620, 340), "#5a2a2a", rx=12)
    for k in range(4):
        K.dial(d, c(f"Change1_Go[{k}]"), K.DIAL_FACES["Change1"][0][0])
    g = c("WineGlass")
    K.glass(d, g, painted="grape")
    c("Tama4_Go", drawn=False)


@view("UEOPEN")
def v_ueopen(d, c):
    K.surface(d, "wall")
    d.rect(Box(60, 200, 580, 360), "#5a2a2a", rx=12)
    d.rect(Box(90, 230, 520, 300), "#2b1a1a", rx=6)
    d.poly([(60, 200), (640, 200), (600, 40), (100, 40)], "#6a3232")


@view("BOOKPASS")
def v_bookpass(d, c):
    K.surface(d, "wood")
    first, last = c("Change2_Go[0]"), c("Change2_Go[2]")
    for k in range(1, 3):
        c(f"Change2_Go[{k}]")
    # The spine laid out so that its three dials fall on the three dial controls.
    w = (last.r - first.x) / 0.8
    spine_dials(d, Box(first.x - w * 0.14, first.y - first.h * 0.125, w, first.h * 1.25),
                (K.DIAL_FACES["Change2"][0][0],) * 3)


@view("NAKAOPEN")
def v_nakaopen(d, c):
    K.surface(d, "wood")
    d.rect(Box(100, 100, 500, 400), "#6a2a2a", rx=14)
    d.rect(Box(140, 140, 420, 320), "#3a1a1a", rx=8)


@view("SOFA2")
def v_sofa2(d, c):
    K.room(d, "first rooms", floor=0.66)
    a, b = c("CushionA"), c("CushionB")
    K.sofa(d, Box(a.x - 40, a.y - 60, b.r - a.x + 80, 300), "#2f5a46")
    K.cushion(d, a, "#c87a6a", "square", tag=())
    K.cushion(d, b, "#b0a0d0", "star", tag=())
    K.table(d, c("CoffeeTable"))
    cat = c("BeckoningCat")
    K.table(d, Box(cat.x, cat.b - 70, cat.w, 110), top=0.2)
    beckoning_cat(d, cat.part(0.1, 0.0, 0.8, 0.72))
    tag = c("Tama2Hiki_Go", drawn=False)
    d.rect(tag, K.PAPER, rx=4, sw=2)
    d.line([(tag.x + 4, tag.cy), (tag.r - 4, tag.cy - 6)], stroke="#6a6a6a", sw=4)


def beckoning_cat(d, b, paw=True):
    K.shadow(d, b)
    d.rect(b.part(0.1, 0.5, 0.8, 0.5), K.LIGHT, rx=b.w * 0.2)
    d.circle(b.cx, b.y + b.h * 0.34, b.w * 0.36, K.LIGHT)
    for s in (-1, 1):
        d.poly([P(b, 50 + s * 18, 8), P(b, 50 + s * 34, 22), P(b, 50 + s * 12, 20)], K.LIGHT, sw=3)
    d.circle(*P(b, 38, 32), b.w * 0.04, K.INK, stroke=None)
    d.circle(*P(b, 62, 32), b.w * 0.04, K.INK, stroke=None)
    d.rect(b.part(0.2, 0.5, 0.6, 0.06), "#c8402e", sw=2)
    d.circle(*P(b, 50, 58), b.w * 0.06, K.BRASS, sw=2)
    if paw:
        d.rect(b.part(0.78, 0.1, 0.2, 0.3), K.LIGHT, rx=b.w * 0.08)


@view("COFFEE")
def v_coffee(d, c):
    K.surface(d, "wood")
    cup = c("CupAndRemote")
    coffee_cup(d, cup.part(0.05, 0.1, 0.5, 0.6))
    K.item(d, 5, cup.part(0.3, 0.62, 0.7, 0.3))
    sugar = c("SugarBowl")
    sugar_bowl(d, sugar.inset(10))
    mat = c("Placemat")
    placemat(d, mat)


def coffee_cup(d, b):
    d.ellipse(b.cx, b.b - 6, b.w * 0.5, b.h * 0.12, K.LIGHT)
    d.rect(b.part(0.18, 0.2, 0.64, 0.7), K.LIGHT, rx=14)
    d.ellipse(b.cx, b.y + b.h * 0.22, b.w * 0.32, b.h * 0.07, "#4a2a1a", sw=3)
    d.circle(b.r - b.w * 0.12, b.cy, b.w * 0.12, "none", sw=6)


def sugar_bowl(d, b, big=False):
    d.path(f"M{b.x:.1f} {b.y + b.h * 0.35:.1f}H{b.r:.1f}Q{b.r:.1f} {b.b:.1f} {b.cx:.1f} {b.b:.1f}"
           f"Q{b.x:.1f} {b.b:.1f} {b.x:.1f} {b.y + b.h * 0.35:.1f}Z", K.LIGHT)
    beckoning_cat(d, b.part(0.34, 0.45, 0.32, 0.45))
    for k in range(3):
        d.rect(Box(b.x + b.w * (0.2 + k * 0.22), b.y + b.h * 0.2, b.w * 0.16, b.w * 0.16), "#fff", sw=2)


def placemat(d, b, numerals=True):
    d.rect(b, "#e8dcc0", rx=8)
    cells = b.inset(b.w * 0.06, b.h * 0.1).row(4, b.w * 0.03)
    for cell, (n, sym) in zip(cells, zip(("I", "II", "III", "IV"), clues.of(7)["placemat"])):
        coin_drawing = cell.part(0, 0, 1, 0.6)
        K.coin(d, coin_drawing, sym)
        if numerals:
            K.label_in(d, n, cell.part(0, 0.62, 1, 0.38), None, K.INK)


@view("COFFEE1")
def v_coffee1(d, c):
    K.surface(d, "wood")
    coffee_cup(d, Box(80, 60, 300, 320))


@view("COFFEE2")
def v_coffee2(d, c):
    K.surface(d, "wood")
    sugar_bowl(d, Box(120, 60, 460, 460))


@view("COFFEE3")
def v_coffee3(d, c):
    K.surface(d, "wood")
    placemat(d, Box(30, 130, 640, 340))


@view("MAKE")
def v_make(d, c):
    K.surface(d, "wall")
    body = Box(-120 + 350 - 150, 300 - 200, 300, 420)
    beckoning_cat(d, body, paw=False)
    K.cat_paw(d, c("Make_Go", drawn=False))
    K.button(d, c("Yazi1_Go"), "up", fill=K.CREAM)
    K.button(d, c("Yazi2_Go"), "down", fill=K.CREAM)
    tag = c("CatTag")
    d.line([(tag.cx, tag.y - 30), (tag.cx, tag.y)], sw=3)  # hung from the collar
    d.rect(tag, K.PAPER, rx=10)
    for k in range(5):
        d.line([(tag.x + 16, tag.y + 18 + k * 17), (tag.r - 16, tag.y + 12 + k * 19)], stroke="#6a6a6a", sw=6)
    c("Tama2_Go", drawn=False)


@view("MAKEOPEN")
def v_makeopen(d, c):
    K.surface(d, "wall")
    beckoning_cat(d, Box(200, 20, 300, 300))
    d.rect(Box(180, 330, 340, 200), "#3a2c1c", rx=10)


@view("NAGATANA")
def v_nagatana(d, c):
    K.surface(d, "wall")
    d.rect(Box(0, 480, 700, 120), K.OAK, stroke=None)
    cab = c("CandleCabinet")
    K.cabinet(d, cab.part(0, 0.1, 1, 0.7), 1)
    d.ellipse(*P(cab, 50, 93), cab.w * 0.18, 14, K.LIGHT)
    K.vase(d, c("Vase"))
    c("TamaHiki_Go", drawn=False)


@view("CFPASS")
def v_cfpass(d, c):
    K.surface(d, "wall")
    d.rect(Box(20, 230, 660, 260), "#2b2520", rx=10)
    for k, col in enumerate(clues.of(1)["panel"], start=1):
        K.candle(d, c(f"Candle{k}"), col)
    for k in range(6):
        c(f"Candle_Go[{k}]", drawn=False)
    saucer = c("Saucer")
    d.ellipse(saucer.cx, saucer.cy, saucer.w * 0.48, saucer.h * 0.42, K.LIGHT)
    d.ellipse(saucer.cx, saucer.cy - 4, saucer.w * 0.3, saucer.h * 0.2, "#e8e0d0", sw=2)
    resting_tray(d, c("CandleTray"))
    c("Set_Go2[0]", drawn=False)
    c("Tama_Go", drawn=False)
    K.painting(d, c("DoorPainting").inset(-10), cat_and_hand)


def resting_tray(d, b, pencil=False):
    """The little lacquer tray, drawn as a resting place: a pencil's outline painted on it, and on the
    painting's tray the pencil itself."""
    d.rect(b, "#8a1f1f", rx=14)
    d.rect(b.inset(12), "#6a1515", rx=10, sw=2)
    slot = b.inset(b.w * 0.14, b.h * 0.36)
    if pencil:
        K.item(d, 3, slot.inset(-4))
    else:
        d.poly([(slot.x, slot.y), (slot.r - slot.h, slot.y), (slot.r, slot.cy), (slot.r - slot.h, slot.b),
                (slot.x, slot.b)], "none", stroke="#e8c8a0", sw=3, stroke_dasharray="8 6")


def cat_lapping(d, b):
    """A white cat crouched in profile, its head down at a saucer of milk."""
    saucer = b.part(0.02, 0.82, 0.5, 0.16)
    d.ellipse(saucer.cx, saucer.cy, saucer.w / 2, saucer.h / 2, K.LIGHT, sw=2.5)
    d.ellipse(saucer.cx, saucer.cy - 1, saucer.w * 0.32, saucer.h * 0.26, "#fffdf6", stroke=None)
    d.path(f"M{b.x + b.w * 0.9:.0f} {b.y + b.h * 0.6:.0f}q{b.w * 0.12:.0f} {-b.h * 0.3:.0f} {-b.w * 0.02:.0f} "
           f"{-b.h * 0.5:.0f}", "none", stroke=K.INK, sw=max(3, b.w * 0.06))
    d.path(f"M{b.x + b.w * 0.9:.0f} {b.y + b.h * 0.6:.0f}q{b.w * 0.12:.0f} {-b.h * 0.3:.0f} {-b.w * 0.02:.0f} "
           f"{-b.h * 0.5:.0f}", "none", stroke=K.LIGHT, sw=max(1, b.w * 0.06 - 5))
    d.ellipse(b.x + b.w * 0.62, b.y + b.h * 0.62, b.w * 0.3, b.h * 0.2, K.LIGHT, sw=3)
    head = (b.x + b.w * 0.3, b.y + b.h * 0.7)
    for s in (-1, 1):
        d.poly([(head[0] + s * b.w * 0.1, head[1] - b.h * 0.08), (head[0] + s * b.w * 0.13, head[1] - b.h * 0.24),
                (head[0] + s * b.w * 0.01, head[1] - b.h * 0.14)], K.LIGHT, sw=2.5)
    d.circle(*head, b.w * 0.13, K.LIGHT, sw=3)
    d.line([(head[0] - b.w * 0.09, head[1] + b.h * 0.01), (head[0] - b.w * 0.03, head[1] - b.h * 0.01)], sw=2.5)
    d.ellipse(head[0] - b.w * 0.1, head[1] + b.h * 0.13, b.w * 0.03, b.h * 0.025, "#e88aa0", stroke=None)
    for x in (0.44, 0.72):
        d.rect(Box(b.x + b.w * x, b.y + b.h * 0.72, b.w * 0.07, b.h * 0.16), K.LIGHT, rx=4, sw=2.5)


def empty_hand_over_candles(d, b, tray=None):
    """An open, empty hand held over a row of candles (and, if given a box, the tray with the
    pencil laid on it)."""
    K.symbol(d, "hand", b.part(0.28, 0.0, 0.44, 0.46))
    for k, col in enumerate(("green", "red", "purple")):
        K.candle(d, b.part(0.08 + k * 0.3, 0.5, 0.24, 0.5), col)
    if tray is not None:
        resting_tray(d, tray, pencil=True)


def cat_and_hand(d, b):
    d.rect(b, K.PAPER, sw=2)
    cat_lapping(d, b.part(0.03, 0.08, 0.42, 0.88))
    empty_hand_over_candles(d, b.part(0.56, 0.06, 0.4, 0.9))


@view("CFPASSUP")
def v_cfpassup(d, c):
    K.surface(d, "dark")
    pic = Box(40, 40, 620, 520)
    d.rect(pic, K.BRASS, rx=6)
    inner = pic.inset(24)
    d.rect(inner, K.PAPER, sw=3)
    cat_lapping(d, inner.part(0.04, 0.2, 0.44, 0.7))
    empty_hand_over_candles(d, inner.part(0.5, 0.06, 0.34, 0.74), tray=inner.part(0.56, 0.8, 0.4, 0.16))


@view("CFPASSOPEN")
def v_cfpassopen(d, c):
    K.surface(d, "wall")
    d.rect(Box(80, 80, 540, 440), "#2b2520", rx=10)
    d.rect(Box(120, 120, 460, 360), "#1a1612", rx=6)


@view("HANA")
def v_hana(d, c):
    K.surface(d, "wall")
    K.vase(d, Box(60, 40, 320, 540))
    cardb = Box(380, 200, 280, 220)
    d.rect(cardb, K.LIGHT, rx=8)
    K.symbol(d, "watering_can", cardb.part(0.05, 0.05, 0.5, 0.55))
    for k in range(3):
        d.line([P(cardb, 52 + k * 5, 30 + k * 4), P(cardb, 58 + k * 6, 50 + k * 5)], stroke="#3a6fb8", sw=4)
    K.symbol(d, "leaf", cardb.part(0.55, 0.45, 0.35, 0.45), "#8a7a4a")


@view("HIDARI")
def v_hidari(d, c):
    K.room(d, "first rooms")
    K.cabinet(d, c("SixDoorCabinet"), 6, numbered=True)
    K.painting(d, c("Painting"), sun_moon_garden)
    bath = c("BathDoor")
    K.door(d, bath, "#7a5a3a", keyhole=False)
    box = Box(bath.x + 20, bath.cy - 40, bath.w - 40, 50)
    d.rect(box, K.BRASS, rx=6, sw=3)
    for cell in box.inset(8, 10).row(4, 6):
        d.circle(cell.cx, cell.cy, min(cell.w, cell.h) * 0.45, "#3a2c1c", sw=2)
    foot = c("LadderFoot")
    mended = c("Tama18Hiki_Go2", drawn=False)
    K.ladder(d, Box(foot.x, mended.y - 10, foot.w, foot.b - mended.y + 10), rungs=9)
    d.rect(Box(foot.x - 10, 0, foot.w + 20, 30), "#3a2c1c", sw=3)  # the ceiling hatch


def sun_moon_garden(d, b):
    K.garden(d, b)


@view("ROKU")
def v_roku(d, c):
    K.surface(d, "wall")
    first, last = c("SlidingDoor1"), c("SlidingDoor6")
    d.rect(Box(first.x - 20, first.y - 30, last.r - first.x + 40, first.h + 60), "#2b2520", rx=8)
    for k in range(1, 7):
        b = c(f"SlidingDoor{k}")
        d.rect(b, "#3a322a", sw=3)
        K.label_in(d, str(k), b.part(0.15, 0.1, 0.7, 0.3), 48, K.BRASS)
        d.circle(b.cx, b.y + b.h * 0.7, 6, K.BRASS, sw=2)


def roku_close(n, col):
    @view(f"ROKU{n}")
    def draw(d, c):
        K.surface(d, "dark")
        door = Box(20, 20, 200, 560)
        d.rect(door, "#3a322a")
        K.label_in(d, str(n), door.part(0.1, 0.3, 0.8, 0.3), 140, K.BRASS)
        cloth = Box(300, 440, 340, 80)
        d.rect(cloth, "#c8b8e0", rx=10)
        K.candle(d, Box(380, 90, 180, 370), col)
        K.label(d, col.upper(), 470, 570, 34, K.LIGHT)
    return draw


for _n, _col in enumerate(clues.of(1)["doors"], start=1):
    roku_close(_n, _col)


@view("E")
def v_e(d, c):
    K.surface(d, "wall")
    pic = Box(60, 20, 580, 560)
    d.rect(pic, K.BRASS, rx=6)
    K.garden(d, pic.part(0.07, 0.06, 0.86, 0.66))
    c("Button3_Go", drawn=False)
    for obj, sym in zip(("SunButton", "MoonButton"), clues.of(4)["buttons"]):
        K.button(d, c(obj), sym, fill="#c8a04a")
    # Engraved on the frame: after a wrong press the frame stays shut until you step back.
    note = Box(pic.x + 16, 404, pic.w - 32, 48)
    d.rect(note, "#b8984a", rx=8, sw=2.5)
    K.symbol(d, "left", Box(note.x + 10, note.y + 7, 36, 36), K.INK, sw=3)
    size = K.label_in(d, "wrong? step back, start again", Box(note.x + 52, note.y, note.w - 60, note.h), 26)
    assert size >= 24, "the painting's note must stay readable"


@view("EOPEN")
def v_eopen(d, c):
    K.surface(d, "wall")
    # The painting swung aside on its hinge at the left, seen edge-on: its brass frame and garden.
    d.poly([(112, 40), (26, 90), (26, 510), (112, 560)], K.BRASS)
    d.poly([(104, 70), (40, 108), (40, 300), (104, 290)], "#8ab86a", sw=2.5)
    d.poly([(104, 70), (40, 108), (40, 200), (104, 180)], "#e0c070", stroke=None)
    d.circle(60, 140, 12, "#f0c040", sw=2)
    for y in (420, 470):  # the sun and moon buttons on the frame's foot
        d.poly([(96, y), (48, y + 20), (48, y + 44), (96, y + 30)], "#c8a04a", sw=2.5)
    # The recess behind it: a dark niche with a back of boards and a shelf the two things lie on.
    niche = Box(116, 60, 540, 470)
    d.rect(niche, "#2b2018", rx=8)
    for k in range(1, 5):
        d.line([(niche.x + 10, niche.y + k * 80), (niche.r - 10, niche.y + k * 80)], stroke="#3a2c20", sw=3)
    K.glow(d, niche.cx, niche.y + 120, 240, 0.35)
    shelf = Box(niche.x, 380, niche.w, 30)
    d.rect(shelf, K.OAK, sw=3)
    d.rect(Box(shelf.x, shelf.b, shelf.w, 14), K.SHADOW, stroke=None, opacity=0.35)
    diary(d, c("Diary").inset(10, 20))
    chest_small(d, c("SmallChest").inset(10, 20))


def diary(d, b):
    """The diary shut, its clasp at the right; the stamp on its cover draws the book box's spine
    with its three dials set to square, triangle, square, in the very style of the box."""
    d.rect(b, "#4a2a5a", rx=8)
    d.rect(b.part(0.9, 0.3, 0.1, 0.4), K.BRASS, rx=3, sw=3)
    stamp = b.part(0.06, 0.26, 0.78, 0.48)
    d.rect(stamp, "none", stroke=K.BRASS, sw=3, rx=8)
    spine_dials(d, stamp.inset(stamp.w * 0.04, stamp.h * 0.08), clues.dial_shows(6))


def spine_dials(d, b, faces):
    """The book box's spine with its three shape dials: the same drawing on the box and on the
    diary's stamp, so the stamp reads as "set the box so"."""
    d.rect(b, "#6a2a2a", rx=b.h * 0.06)
    d.rect(b.part(0, 0, 0.08, 1), "#4a1a1a", rx=b.h * 0.05)
    cells = b.part(0.14, 0.1, 0.8, 0.8).row(3, b.w * 0.06)
    for cell, face in zip(cells, faces):
        K.dial(d, cell.square(), face)
    return cells


def chest_small(d, b):
    d.rect(b, K.OAK, rx=8)
    for cell, sym in zip(b.part(0.08, 0.55, 0.84, 0.3).row(4, 4), clues.of(5)["buttons"]):
        d.rect(cell.square(), K.BRASS, rx=4, sw=2)
        K.symbol(d, sym, cell.square(0.6))
    d.rect(b.part(0.3, 0.1, 0.4, 0.3), "#d8c8a0", rx=4, sw=2)


@view("BOOK")
def v_book(d, c):
    K.surface(d, "wood")
    diary(d, c("Clasp").inset(30, 20))


@view("BOOKOPEN")
def v_bookopen(d, c):
    K.surface(d, "wood")
    pages = c("Book1_Go", drawn=False)  # the right-hand page: its ten pictures lie exactly over it
    d.rect(Box(30, 40, 640, 520), "#4a2a5a", rx=12)
    left = Box(700 - pages.r, pages.y, pages.w, pages.h)
    d.rect(left, "#e8dcc0", sw=3)
    pocket = c("CoverPocket")
    d.rect(Box(pocket.x + 20, pocket.y - 24, pocket.w - 40, 60), K.LIGHT, rx=6, sw=3)  # card A's edge
    d.rect(pocket, "#d8c8a0", rx=6, sw=3)
    d.line([(pocket.x, pocket.y + 30), (pocket.r, pocket.y + 30)], sw=2)
    d.rect(pages, K.PAPER, sw=3)
    ribbon_with_card(d, c("Ribbon"))
    K.button(d, c("PageForward"), "right", fill=K.CREAM)
    K.button(d, c("PageBack"), "left", fill=K.CREAM)


def ribbon_with_card(d, rib):
    """The wide red ribbon bookmark with card B's corner peeking out under it. The page pictures
    draw it again at the same place, so every page leaves the corner in sight."""
    corner = Box(rib.x - 10, rib.b - 80, rib.w + 40, 90)
    d.poly([(corner.x, corner.b), (corner.x, corner.y + 20), (corner.r, corner.y), (corner.r, corner.b)], K.LIGHT,
           sw=3)
    K.symbol(d, "sun", Box(corner.r - 44, corner.y + 22, 36, 36))
    half = rib.w * 0.3
    d.poly([(rib.cx - half, rib.y - 40), (rib.cx + half, rib.y - 40), (rib.cx + half, rib.b), (rib.cx, rib.b - 28),
            (rib.cx - half, rib.b)], "#c8402e", sw=3)


@view("BOOKOPEN1")
def v_bookopen1(d, c):
    K.surface(d, "wood")
    d.rect(Box(100, 60, 500, 480), "#d8c8a0", rx=8)
    d.line([(100, 160), (600, 160)], sw=3)


@view("BOOKOPEN2")
def v_bookopen2(d, c):
    K.surface(d, "wood")
    d.rect(Box(100, 40, 500, 520), K.PAPER, sw=3)
    d.poly([(330, 0), (370, 0), (370, 560), (350, 530), (330, 560)], "#c8402e", sw=3)


@view("KUSIPASS")
def v_kusipass(d, c):
    K.surface(d, "wood")
    d.rect(Box(30, 60, 640, 480), K.OAK, rx=16)
    patch = c("LidPatch")
    d.rect(patch, "#d8c8a0", rx=8)
    d.rect(patch.inset(5), "none", stroke="#9a8a6a", sw=2, rx=6, stroke_dasharray="6 5")
    for cell, col in zip(patch.inset(14, 24).row(4, 8), ("#d8b860", "#7aa0c0", "#c87a6a", "#b0a0d0")):
        d.rect(cell, col, rx=8, sw=2)
    c("Button2_Go", drawn=False)
    for k, sym in enumerate(clues.of(5)["buttons"], start=1):
        K.cloth_button(d, c(f"ChestButton{k}"), sym)


@view("KUSIPASSUP")
def v_kusipassup(d, c):
    K.surface(d, "wood")
    patch = Box(20, 60, 660, 480)
    d.rect(patch, "#d8c8a0", rx=16)
    for cell, col in zip(patch.inset(20, 40).row(4, 16), ("#d8b860", "#7aa0c0", "#c87a6a", "#b0a0d0")):
        d.rect(cell.part(0, 0, 1, 0.62), col, rx=20)
        d.rect(cell.part(0, 0.7, 1, 0.22), K.PAPER, rx=8, sw=3)
        K.dots(d, cell.part(0.05, 0.72, 0.9, 0.18), ())


@view("KUSIPASSOPEN")
def v_kusipassopen(d, c):
    K.surface(d, "wood")
    d.rect(Box(60, 80, 580, 440), K.OAK, rx=16)
    d.rect(Box(100, 120, 500, 360), "#3a2418", rx=8)


@view("COINPASS")
def v_coinpass(d, c):
    K.surface(d, "wood")
    d.rect(Box(40, 200, 620, 240), K.BRASS, rx=20)
    for k, n in enumerate(("I", "II", "III", "IV")):
        K.hollow(d, c(f"Coin_Go[{k}]"), n)
    closing_plate(d, Box(90, 30, 520, 150))


def closing_plate(d, b):
    """The brass plate above the coin box: this door's bolt, a rod from it, and the living room's
    sliding doors drawn shut by it (a cupboard, the arch, the sofa crossed out)."""
    d.rect(b, "#d4b060", rx=10, sw=3)
    ink = "#4a3a1c"
    door = b.part(0.03, 0.1, 0.14, 0.8)
    d.rect(door, "none", stroke=ink, sw=3)
    d.rect(Box(door.r - 18, door.cy - 6, 30, 12), ink, stroke=None)  # the bolt
    d.line([(door.r + 12, door.cy), (b.x + b.w * 0.3, door.cy)], stroke=ink, sw=4)
    d.poly([(b.x + b.w * 0.3, door.cy - 10), (b.x + b.w * 0.3 + 16, door.cy), (b.x + b.w * 0.3, door.cy + 10)],
           ink, stroke=None)
    for k, cell in enumerate(b.part(0.36, 0.1, 0.6, 0.8).row(3, 14)):
        d.rect(cell, "none", stroke=ink, sw=3)
        d.line([(cell.cx, cell.y), (cell.cx, cell.b)], stroke=ink, sw=3)  # two leaves drawn shut
        d.line([(cell.cx - 10, cell.cy - 10), (cell.cx + 10, cell.cy + 10)], stroke=K.BRICK, sw=4)
        d.line([(cell.cx - 10, cell.cy + 10), (cell.cx + 10, cell.cy - 10)], stroke=K.BRICK, sw=4)


@view("HASIGO")
def v_hasigo(d, c):
    K.room(d, "ladder and attic", floor=0.88)
    gap = c("RungGap")
    lad = Box(gap.x, -20, gap.w, 640)
    d.rect(lad.part(0.0, 0, 0.14, 1), K.PINE)
    d.rect(lad.part(0.86, 0, 0.14, 1), K.PINE)
    for y in range(40, 600, 100):
        if abs(y + 10 - gap.cy) < 50:
            continue
        d.rect(Box(lad.x + lad.w * 0.14, y, lad.w * 0.72, 18), "#c89a60", sw=3)
    hatch = c("Tama18Hiki_Go", drawn=False).part(0.1, 0, 0.8, 0.22)
    d.rect(Box(hatch.x - 20, 0, hatch.w + 40, hatch.b), "#3a2c1c", sw=3)  # the closed ceiling hatch
    for s in (0.1, 0.9):
        d.circle(lad.x + lad.w * s - (0 if s < 0.5 else 4) + 2, gap.cy, 5, K.INK, stroke=None)


@view("HASIGO2")
def v_hasigo2(d, c):
    K.surface(d, "attic")
    for x in (60, 560):
        d.rect(Box(x, 0, 80, 600), K.PINE)
        d.circle(x + 40, 300, 10, K.INK, stroke=None)
    d.rect(Box(140, 270, 420, 60), "none", rx=20, stroke="#3a3a3a", sw=3, stroke_dasharray="12 8")


@view("HASIGO3")
def v_hasigo3(d, c):
    K.surface(d, "attic")
    ends = c("RungEnds")
    for x in (ends.x - 40, ends.r - 40):
        d.rect(Box(x, 0, 80, 600), K.PINE)
    K.item(d, 25, ends.part(0.04, 0.1, 0.92, 0.8))
    c("Tama18_Go", drawn=False)


@view("HASIGOUE")
def v_hasigoue(d, c):
    K.room(d, "ladder and attic", floor=0.7, ceiling=True)
    d.poly([(0, 0), (700, 0), (700, 60), (0, 200)], "#4e3a28", stroke=None)
    ch = c("AtticChest")
    K.chest(d, ch, emblem=lambda dd, b: K.ball(dd, b, 8, K.INK))
    w = c("BoardedWindow")
    d.circle(w.cx, w.cy, w.w * 0.48, K.OAK)
    d.circle(w.cx, w.cy, w.w * 0.38, K.DUSK, sw=3)
    for k in range(3):
        y = w.y + w.h * (0.28 + 0.22 * k)
        d.poly([(w.x + 4, y - 8), (w.r - 4, y), (w.r - 4, y + 16), (w.x + 4, y + 8)], K.PINE, sw=3)


@view("BIRIPASS")
def v_biripass(d, c):
    K.surface(d, "wood")
    d.rect(Box(60, 80, 580, 440), K.WOOD, rx=14)
    K.ball(d, Box(310, 90, 80, 80), 8, K.INK)
    for k in range(3):
        K.dial(d, c(f"Iroiro2_Go[{k}]"), K.DIAL_FACES["Iroiro2"][0][0])


@view("BIRIPASSOPEN")
def v_biripassopen(d, c):
    K.surface(d, "wood")
    d.rect(Box(60, 80, 580, 440), K.WOOD, rx=14)
    d.rect(Box(100, 120, 500, 360), "#2b2018", rx=8)


# ---------------------------------------------------------------------------------------------
# Bath


@view("HURO")
def v_huro(d, c):
    K.room(d, "bath", floor=0.75)
    lion = c("LionRelief")
    lion_relief(d, lion)
    tub = c("Bathtub")
    bathtub(d, tub)
    side = c("RightSide")
    d.poly([(side.x, side.y + 30), (side.r, side.y), (side.r, side.b), (side.x, side.b - 20)], "#8fabae")
    K.door(d, side.part(0.25, 0.3, 0.5, 0.6), K.PINE, keyhole=False)
    c("Nezi_Go[1]", drawn=False)
    # The door behind you is out of sight; its bolt's rod runs along the foot of the wall and out
    # towards the living room, a little plate of sliding doors drawn shut where it leaves.
    y = 560
    d.line([(700, y), (20, y)], stroke="#7a766c", sw=10)
    d.line([(700, y), (20, y)], stroke="#b0aca0", sw=4)
    for x in (120, 300, 480, 660):
        d.rect(Box(x - 8, y - 12, 16, 24), "#7a766c", rx=3, sw=2)
    plate = Box(20, 496, 130, 48)
    d.rect(plate, "#d4b060", rx=6, sw=3)
    for cell in plate.inset(8, 6).row(3, 6):
        d.rect(cell, "none", stroke="#4a3a1c", sw=2.5)
        d.line([(cell.cx, cell.y), (cell.cx, cell.b)], stroke="#4a3a1c", sw=2.5)


def lion_relief(d, b, plate=True, arrows=("up", "up")):
    """The stone lion: a scalloped mane round its face, ears, eyes under the brow, a broad nose, and
    (`plate`) the cover plate screwed over its mouth. HURO shows it small, YAZIPASS close."""
    import math
    d.rect(b, K.STONE, rx=min(b.w, b.h) * 0.2)
    cx, cy = b.cx, b.cy + b.h * 0.02
    r = min(b.w, b.h) * 0.4
    for k in range(14):  # the mane's locks
        a = math.radians(k * 360 / 14)
        d.circle(cx + r * 0.86 * math.cos(a), cy + r * 0.86 * math.sin(a), r * 0.22, "#a8946a", sw=2)
    d.circle(cx, cy, r * 0.86, "#b8a878", sw=2)
    for s in (-1, 1):  # ears
        d.circle(cx + s * r * 0.5, cy - r * 0.62, r * 0.16, "#c8b888", sw=2)
    d.circle(cx, cy, r * 0.64, "#c8b888", sw=2)
    for s in (-1, 1):  # eyes under a heavy brow
        d.line([(cx + s * r * 0.12, cy - r * 0.36), (cx + s * r * 0.42, cy - r * 0.3)], sw=max(2.5, r * 0.05))
        d.circle(cx + s * r * 0.27, cy - r * 0.2, max(3, r * 0.07), K.INK, stroke=None)
    d.poly([(cx - r * 0.14, cy - r * 0.02), (cx + r * 0.14, cy - r * 0.02), (cx, cy + r * 0.14)], "#6a5e48",
           sw=2)  # the nose
    if plate:
        d.rect(Box(cx - r * 0.4, cy + r * 0.18, r * 0.8, r * 0.34), "#9a9aa0", rx=4, sw=2)
    else:
        d.path(f"M{cx - r * 0.3:.0f} {cy + r * 0.3:.0f}Q{cx:.0f} {cy + r * 0.46:.0f} {cx + r * 0.3:.0f} "
               f"{cy + r * 0.3:.0f}", "none", sw=max(2.5, r * 0.05))


def bathtub(d, b, panel=True):
    K.shadow(d, b)
    d.rect(b.part(0, 0.15, 1, 0.85), "#f4f1e8", rx=30)
    d.ellipse(b.cx, b.y + b.h * 0.2, b.w * 0.46, b.h * 0.14, "#d8e4e4")
    if panel:
        p = b.part(0.38, 0.46, 0.24, 0.4)
        d.rect(p, "#cfc8b8", rx=6, sw=3)
        K.ring_of_shapes(d, p.inset(4))


@view("HMIGI")
def v_hmigi(d, c):
    K.room(d, "bath", floor=0.8)
    sh = c("BathShelf")
    d.rect(Box(sh.x, sh.b - 20, sh.w, 20), "#f4f1e8", sw=3)
    d.rect(sh.part(0.05, 0.35, 0.35, 0.52), "#e8e0f0", rx=6, sw=3)
    for cell in sh.part(0.45, 0.4, 0.5, 0.18).row(5, 3):
        d.circle(cell.cx, cell.cy, cell.w * 0.4, "#c8bca0", sw=2)
    for cell in sh.part(0.45, 0.62, 0.5, 0.26).row(6, 2):
        d.line([(cell.cx, cell.y), (cell.cx, cell.y + cell.h * 0.3)], stroke=K.BRASS, sw=3)
        d.rect(cell.part(0.1, 0.35, 0.8, 0.6), "#c8bca0", rx=4, sw=2)
    sw = c("ShowerCorner")
    d.rect(sw.inset(6), "#c8dcdc", rx=6)
    d.line([(sw.cx, sw.y), (sw.cx, sw.y + 40), (sw.cx + 40, sw.y + 50)], sw=6, stroke="#9a9aa0")
    for cell, glowing in zip(sw.part(0.05, 0.5, 0.9, 0.22).row(5, 4), SHOWER_GLOW):
        if glowing:
            K.glow(d, cell.cx, cell.cy, cell.w * 0.8)
        d.circle(cell.cx, cell.cy, cell.w * 0.42, "#fff8dc" if glowing else "#8a9a9c", sw=2)
    side = c("SaunaDoorSide")
    K.door(d, side.part(0, 0, 0.6, 1), K.PINE, keyhole=False)
    d.rect(side.part(0.64, 0.4, 0.05, 0.14), K.BRASS, rx=3, sw=2)
    d.rect(side.part(0.72, 0.5, 0.28, 0.36), K.OAK, rx=6)
    way = c("TubSide")
    d.rect(way, "#e8e2d2", sw=3)  # the open doorway: the whole bathroom beyond, the tub's rim
    d.rect(way.inset(10, 14), "#c8dcdc", stroke=None)
    d.rect(Box(way.x + 10, way.y + way.h * 0.6, way.w - 20, way.h * 0.2), "#f4f1e8", stroke=None)
    K.symbol(d, "left", Box(way.x + 14, way.cy - 60, way.w - 28, way.w - 28), K.CREAM, sw=3)


@view("HTANA")
def v_htana(d, c):
    K.surface(d, "tile")
    d.rect(Box(0, 250, 700, 24), "#f4f1e8", sw=3)
    d.rect(Box(0, 560, 700, 24), "#f4f1e8", sw=3)
    t = c("FoldedTowel")
    d.rect(t.part(0, 0.2, 1, 0.8), "#e8e0f0", rx=10)
    d.line([(t.x, t.y + t.h * 0.5), (t.r, t.y + t.h * 0.5)], stroke="#8a6fb0", sw=3)
    lamps = c("FiveLamps")
    for cell, sea in zip(lamps.row(5, 8), SEA):
        K.bulb(d, cell.part(0.1, 0.0, 0.8, 0.6))
        K.symbol(d, sea, cell.part(0.2, 0.62, 0.6, 0.38), "#6a7476")
    pegs = c("SixPegs")
    d.rect(pegs.inset(-8, -6), K.OAK, rx=6)
    for number, cell in zip(HOOKS, pegs.row(6, 10)):
        hook_with_lantern(d, cell, number)


def hook_with_lantern(d, cell, k, lantern_box=None):
    """A numbered towel hook with its little lantern, as on the bath shelf's board."""
    K.number_plate(d, Box(cell.cx - cell.w * 0.32, cell.y + 4, cell.w * 0.64, max(30, cell.h * 0.2)), k)
    top = cell.y + 4 + max(30, cell.h * 0.2)
    K.towel_hook(d, cell.cx + cell.w * 0.1, top, cell.h * 0.22)
    body = lantern_box or Box(cell.cx - cell.w * 0.34, top + cell.h * 0.18, cell.w * 0.68, cell.b - top - cell.h * 0.2)
    K.hook_lantern(d, body)


@view("TAORU")
def v_taoru(d, c):
    K.surface(d, "tile")
    towel = Box(20, 60, 660, 340)
    d.rect(towel, "#e8e0f0", rx=10)
    for y in (towel.y + 20, towel.b - 20):
        d.line([(towel.x + 10, y), (towel.r - 10, y)], stroke="#8a6fb0", sw=4)
    for k, (cell, sym) in enumerate(zip(towel.inset(20, 50).row(5, 16),
                                        clues.of(9)["shows"]), start=1):
        K.symbol(d, sym, cell.part(0, 0, 1, 0.72))
        K.label_in(d, str(k), cell.part(0.2, 0.74, 0.6, 0.26), 40, K.INK2)


@view("SW")
def v_sw(d, c):
    K.surface(d, "tile")
    d.rect(Box(40, 0, 60, 600), "#c8dcdc", stroke=None)
    d.line([(70, 0), (70, 120), (160, 140)], sw=10, stroke="#9a9aa0")
    for k, (sea, glowing) in enumerate(zip(SEA, SHOWER_GLOW), start=1):
        K.tile(d, c(f"Tile{k}"), sea, glowing)


SEA = tuple(clues.of(8)["lamps"])  # the shower tiles left to right, as the lamps over them
SHOWER_GLOW = tuple(sea in clues.of(8)["glowing"] for sea in SEA)


def sw_close(n, sea, glowing):
    @view(f"SW{n}")
    def draw(d, c):
        K.surface(d, "tile")
        K.tile(d, Box(170, 60, 360, 360), sea, glowing)
        K.label(d, f"{n}", 350, 520, 60, K.INK)
    return draw


for _n, (_sea, _g) in enumerate(zip(SEA, SHOWER_GLOW), start=1):
    sw_close(_n, _sea, _g)


@view("SWPASS")
def v_swpass(d, c):
    K.surface(d, "tile")
    d.rect(Box(20, 140, 660, 300), "#f4f1e8", rx=12)
    for k, sea in enumerate(SEA, start=1):
        b = c(f"LampSwitch{k}")
        c(f"Tentou1_Go[{k - 1}]", drawn=False)
        lit = c(f"Tentou1_Go[{k - 1}]", drawn=False)
        K.bulb(d, lit)
        K.symbol(d, sea, Box(b.x + 10, lit.b + 4, b.w - 20, b.b - lit.b - 4), "#6a7476")


@view("SWPASSOPEN")
def v_swpassopen(d, c):
    K.surface(d, "tile")
    d.rect(Box(60, 120, 580, 360), "#f4f1e8", rx=12)
    d.rect(Box(100, 220, 500, 220), "#8a7a68", rx=6)


@view("STAORUPASS")
def v_staorupass(d, c):
    K.surface(d, "tile")
    first = c("PegSwitch1")
    board = Box(10, 60, 680, first.b + 20 - 60)
    d.rect(board, K.OAK, rx=8)
    painted = Box(300, 72, 100, 80)  # the small striped towel painted over the board
    K.towel_hook(d, painted.cx + 10, painted.y, 24)
    K.striped_towel(d, Box(painted.x + 20, painted.y + 22, 60, painted.h - 20))
    for k in range(1, 7):
        cell = c(f"PegSwitch{k}")
        lamp = c(f"Tentou2_Go[{k - 1}]", drawn=False)
        K.number_plate(d, Box(cell.cx - 30, cell.y - 66, 60, 40), HOOKS[k - 1])
        K.towel_hook(d, cell.cx + 6, cell.y - 26, 34)
        K.hook_lantern(d, lamp)


@view("STAORUPASSOPEN")
def v_staorupassopen(d, c):
    K.surface(d, "tile")
    d.rect(Box(60, 160, 580, 320), K.OAK, rx=12)
    d.rect(Box(100, 220, 500, 220), "#3a2c1c", rx=6)


@view("PLZ")
def v_plz(d, c):
    K.surface(d, "tile")
    inside = c("TubInside")
    tub = Box(30, inside.y - 20, 640, 600 - inside.y)
    d.rect(tub, "#f4f1e8", rx=40)
    d.ellipse(inside.cx + 60, inside.cy, inside.w * 0.6, inside.h * 0.5, "#d8e4e4")
    panel = c("SidePanel")
    d.rect(panel, "#cfc8b8", rx=10)
    K.ring_of_shapes(d, panel.inset(6), sw=3)


@view("PL")
def v_pl(d, c):
    K.surface(d, "tile")
    d.rect(Box(0, 0, 700, 600), "#e8eeee", stroke=None)
    d.ellipse(350, 320, 330, 260, "#d8e4e4")
    drain = c("DrainHole")
    d.circle(drain.cx, drain.cy, min(drain.w, drain.h) * 0.4, "#9a9aa0")
    d.circle(drain.cx, drain.cy, min(drain.w, drain.h) * 0.25, "#2a2a2a", sw=3)


@view("PLANA")
def v_plana(d, c):
    K.surface(d, "tile")
    dr = c("Drain")
    d.rect(Box(0, 0, 700, 600), "#e8eeee", stroke=None)
    d.circle(dr.cx, dr.cy, dr.w * 0.48, "#9a9aa0")
    d.circle(dr.cx, dr.cy, dr.w * 0.36, "#1a1a1a")
    for k in range(-2, 3):
        d.line([(dr.cx + k * 24, dr.cy - dr.w * 0.34), (dr.cx + k * 24, dr.cy + dr.w * 0.34)], stroke="#9a9aa0", sw=6)
    d.circle(dr.cx + 10, dr.cy + 20, 6, "#e8e8f0", stroke=None)  # the glint deep inside
    c("Tama5_Go", drawn=False)


@view("LIGHTPASS")
def v_lightpass(d, c):
    K.surface(d, "tile")
    d.circle(350, 300, 290, "#cfc8b8")
    d.circle(350, 300, 160, "none", stroke="#a8a090", sw=4)
    for k, (col, _, _) in enumerate(K.LAMP_RING, start=1):
        K.ring_button(d, c(f"ColourButton{k}"), col)
        c(f"Tika1_Go[{k - 1}]", drawn=False)


@view("LIGHTPASSOPEN")
def v_lightpassopen(d, c):
    K.surface(d, "tile")
    d.rect(Box(60, 120, 580, 360), "#cfc8b8", rx=16)
    d.rect(Box(100, 160, 500, 280), "#5a5448", rx=8)


@view("YAZIPASS")
def v_yazipass(d, c):
    K.surface(d, "tile")
    relief = Box(110, 10, 480, 580)
    lion_relief(d, relief, plate=False)  # the same lion HURO shows, close: the plate is drawn below
    for k in range(2):
        K.dial(d, c(f"Iroiro1_Go[{k}]"), K.DIAL_FACES["Iroiro1"][0][0], ring=K.DIAL_FACES["Iroiro1"][1])
    plate = c("PlateScrews")
    d.rect(plate, "#9a9aa0", rx=8)
    for x, y in ((plate.x + 18, plate.y + 18), (plate.r - 18, plate.y + 18), (plate.x + 18, plate.b - 18),
                 (plate.r - 18, plate.b - 18)):
        d.circle(x, y, 10, "#c0c0c8", sw=2)
        d.line([(x - 6, y), (x + 6, y)], sw=2)
    knob = c("StoneKnob")
    d.ellipse(knob.cx, knob.cy, knob.w * 0.46, knob.h * 0.46, "#7a766c")
    K.symbol(d, "up", knob.square(0.6), K.CREAM)
    for n in ("Nezi_Go[0]", "T13OPEN_Go", "Tama9Hiki_Go"):
        c(n, drawn=False)


@view("YAZIPASSOPEN")
def v_yazipassopen(d, c):
    K.surface(d, "stone")
    sp = c("Spout")
    d.rect(Box(sp.cx - 30, 0, 60, sp.y + 40), "#9a9aa0", sw=3)
    d.rect(Box(sp.cx - 8, sp.y + 40, 16, 80), "#9ad0f0", stroke=None)
    d.ellipse(sp.cx, sp.b - 40, sp.w * 0.5, 50, "#7a766c")
    d.ellipse(sp.cx, sp.b - 46, sp.w * 0.4, 32, "#9ad0f0", sw=3)
    c("Tama9_Go", drawn=False)


@view("SDOOR")
def v_sdoor(d, c):
    K.room(d, "bath", floor=0.85)
    door = c("SaunaDoor")
    K.door(d, door, K.PINE, keyhole=False)
    d.rect(Box(door.x + door.w * 0.3, door.y + 40, door.w * 0.4, 60), "#c8dcdc", sw=3)
    d.rect(Box(door.r + 10, door.cy - 90, 40, 140), K.BRASS, rx=6, sw=3)
    for k in range(5):
        d.circle(door.r + 30, door.cy - 70 + k * 26, 8, "#e8d8a0", sw=2)
    lk = c("Locker")
    d.rect(lk, K.OAK, rx=8)
    K.keyhole_(d, lk.cx, lk.cy, 10)


@view("SDOORPASS")
def v_sdoorpass(d, c):
    K.surface(d, "brass")
    for k, sym in enumerate(clues.of(9)["buttons"], start=1):
        K.button(d, c(f"PushButton{k}"), sym, fill=K.CREAM)
        c(f"Osikomi1_Go[{k - 1}]", drawn=False)


@view("SDOOROPEN")
def v_sdooropen(d, c):
    K.surface(d, "wood")
    d.rect(Box(80, 80, 540, 440), "#3a2c1c", rx=10)
    d.rect(Box(100, 300, 500, 80), "#c8b8e0", rx=10, sw=3)


# ---------------------------------------------------------------------------------------------
# Sauna


@view("SAUNA")
def v_sauna(d, c):
    K.room(d, "sauna", floor=0.78)
    rack = c("TowelRack")
    d.rect(Box(rack.x, rack.y + 10, rack.w, 12), K.WOOD, sw=3)
    for k in range(6):
        x = rack.x + rack.w * (k + 0.5) / 6
        d.circle(x, rack.y + 30, 5, K.BRASS, sw=2)
        if k + 1 in TOWELS_HUNG:
            K.striped_towel(d, Box(x - 11, rack.y + 34, 22, 56))
    bench = c("Bench")
    d.rect(bench.part(0, 0.2, 1, 0.3), "#d89a5a")
    d.rect(bench.part(0.05, 0.5, 0.9, 0.5), "#a8703b")
    d.rect(bench.part(0.3, 0.26, 0.4, 0.14), K.BRASS, rx=3, sw=2)
    stove = c("Stove")
    d.rect(stove.part(0.05, 0.1, 0.9, 0.9), "#3a3a3a", rx=10)
    d.rect(stove.part(0.2, 0.35, 0.6, 0.35), "#2a2a2a", rx=6, sw=3)
    for cell in stove.part(0.05, 0.0, 0.9, 0.1).row(3, 4):
        d.ellipse(cell.cx, cell.cy, cell.w * 0.4, cell.h * 0.6, K.PINE, sw=2)
    lamp = c("HangingLamp")
    d.line([(lamp.cx, 0), (lamp.cx, lamp.y + 10)], sw=3)
    d.circle(lamp.cx, lamp.cy, lamp.h * 0.48, "#c8bca0")
    K.ring_of_shapes(d, lamp.inset(lamp.w * 0.24, 4))
    sign = c("ArrowSign")
    d.rect(sign, K.PAPER, rx=6)
    K.symbol(d, "down", sign.part(0.1, 0.15, 0.35, 0.7), K.INK2)
    K.symbol(d, "left", sign.part(0.55, 0.15, 0.35, 0.7), K.INK2)
    orb = c("OrbStand")
    d.ellipse(orb.cx, orb.cy + 20, orb.w * 0.5, orb.h * 0.34, K.STONE)
    for k in range(6):
        x = orb.x + orb.w * (0.1 + 0.16 * k)
        d.rect(Box(x, orb.cy, 16, 26), "#7a766c", sw=2)
    d.rect(Box(orb.cx - 20, orb.cy - 30, 40, 40), "#c0643a", sw=3)
    c("Tama10Hiki_Go", drawn=False)
    grate = c("FloorGrate")
    K.glow(d, grate.cx, grate.cy, grate.w * 0.7, 0.5)
    d.rect(grate, "#3a3a3a", rx=6)
    d.rect(grate.inset(8), "none", stroke="#7a7a7a", sw=3, rx=4)
    iron = grate.inset(16, 12).row(3, 10)
    K.symbol(d, "watering_can", iron[0], "#8a8a8a", sw=2)
    K.symbol(d, "flower", iron[1], "#8a8a8a", sw=2)
    K.symbol(d, "orb", iron[2], "#8a8a8a", sw=2)
    # Catching the light, but not with the sparkle: that mark is kept for things to pick up.
    d.line([(grate.x + 14, grate.y + 8), (grate.x + grate.w * 0.4, grate.y + 8)], stroke="#c8c8c8", sw=4)
    duck = c("Duckboard")
    K.glow(d, duck.cx, duck.cy, duck.w * 0.7, 0.5)
    for k in range(4):
        d.rect(Box(duck.x, duck.y + k * duck.h / 4, duck.w, duck.h / 4 - 4), "#d89a5a", sw=2)
    K.symbol(d, "key", duck.inset(duck.w * 0.25, duck.h * 0.2), "#8a5a2a", sw=2)  # the carving
    d.line([(duck.x + 10, duck.y + 6), (duck.x + duck.w * 0.45, duck.y + 6)], stroke="#f8d8a8", sw=4)


HOOKS = tuple(clues.of(10)["lamps"])  # the number plates of the towel hooks and the lantern pegs, left to right
TOWELS_HUNG = tuple(clues.of(10)["glowing"])  # the sauna rack's hooks that carry a towel


@view("STAORU")
def v_staoru(d, c):
    K.surface(d, "sauna")
    d.rect(Box(20, 30, 660, 130), K.WOOD)
    for number, cell in zip(HOOKS, Box(20, 40, 660, 60).row(6, 10)):
        K.number_plate(d, Box(cell.cx - 34, cell.y, 68, 50), number)
        x, y = K.towel_hook(d, cell.cx + 10, cell.y + 60, 60)
        if number in TOWELS_HUNG:
            K.striped_towel(d, Box(x - 40, y - 4, 80, 320))


@view("SE")
def v_se(d, c):
    K.surface(d, "sauna")
    # The bench seen close: a backrest of slats, the seat, its legs, a towel folded at one end.
    for k in range(4):
        d.rect(Box(0, 30 + k * 54, 700, 44), "#d89a5a", sw=3)
        d.rect(Box(0, 30 + k * 54 + 36, 700, 8), K.SHADOW, stroke=None, opacity=0.15)
    d.rect(Box(0, 300, 700, 110), "#d89a5a")
    d.rect(Box(0, 300, 700, 14), "#f0c088", stroke=None)
    d.rect(Box(0, 410, 700, 18), K.SHADOW, stroke=None, opacity=0.3)
    d.rect(Box(40, 420, 40, 180), "#a8703b")
    d.rect(Box(620, 420, 40, 180), "#a8703b")
    towel = Box(480, 250, 170, 60)
    d.rect(towel, "#f4f1e8", rx=10)
    K.striped_towel(d, Box(towel.x + 16, towel.y + 8, 30, towel.h - 16))
    plate = c("BrassPlate")
    K.block(d, plate, K.BRASS)
    for x, y in ((plate.x + 14, plate.y + 14), (plate.r - 14, plate.y + 14), (plate.x + 14, plate.b - 14),
                 (plate.r - 14, plate.b - 14)):
        d.circle(x, y, 7, "#c8a040", sw=2)
        d.line([(x - 4, y), (x + 4, y)], sw=2)
    K.ring_of_shapes(d, Box(plate.x + 30, plate.y + 18, 64, 64))  # the drawing on it, in little
    d.line([(plate.x + 104, plate.cy), (plate.x + 140, plate.cy)], sw=4)
    d.rect(Box(plate.x + 146, plate.cy - 20, 34, 40), "#f4f1e8", rx=6, sw=2.5)


@view("SENEZI")
def v_senezi(d, c):
    K.surface(d, "sauna")
    pl = Box(30, 60, 640, 480)
    d.rect(pl, K.BRASS, rx=16)
    for x, y in ((60, 90), (640, 90), (60, 510), (640, 510)):
        d.circle(x, y, 14, "#c8a860", sw=3)
    lamp = Box(90, 90, 200, 200)
    d.circle(lamp.cx, lamp.cy, 92, "#c8bca0")
    K.ring_of_shapes(d, lamp.inset(14))
    K.label(d, "lamp", lamp.cx, 326, 32)
    # six flashes, then a rest
    flashes = Box(60, 350, 580, 70).row(8, 8)
    for k, cell in enumerate(flashes[:6], start=1):
        s = cell.square()
        d.poly(K._star(s.cx, s.cy, s.w * 0.48, s.w * 0.2, 8), K.GLOW, sw=2)
        K.label(d, str(k), s.cx, s.b + 30, 26)
    rest = Box(flashes[6].x, flashes[6].y, flashes[7].r - flashes[6].x, flashes[6].h)
    d.rect(rest.inset(6, 14), "#c8a860", rx=10, sw=2, stroke_dasharray="8 6")
    K.label(d, "rest", rest.cx, rest.b + 30, 26)
    d.line([(300, 200), (420, 200)], sw=8)
    d.poly([(446, 200), (416, 182), (416, 218)], K.INK, stroke=None)
    tub = Box(455, 84, 180, 196)  # its label under it, clear of the tub and its shadow
    bathtub(d, tub)
    K.label(d, "bath", tub.cx, 326, 32)
    K.label(d, "6 flashes, then rest: watch again", 350, 505, 28)


@view("MAKIPASS")
def v_makipass(d, c):
    K.surface(d, "sauna")
    d.rect(Box(60, 20, 580, 560), "#3a3a3a", rx=20)
    c("Button4_Go", drawn=False)
    for obj, sym in zip(("LogButton", "StoneButton"), clues.of(11)["buttons"]):
        K.button(d, c(obj), sym, fill=K.CREAM)
    np_ = c("Nameplate")
    d.rect(np_, K.BRASS, rx=8)
    K.jar(d, np_.part(0.4, 0.12, 0.2, 0.76))


@view("MAKIPASSUP")
def v_makipassup(d, c):
    K.surface(d, "dark")
    pl = Box(30, 60, 640, 480)
    d.rect(pl, K.BRASS, rx=16)
    K.jar(d, Box(70, 100, 220, 400))
    d.rect(Box(110, 250, 140, 40), "#6a4a30", rx=4, sw=3)
    d.line([(300, 300), (420, 300)], sw=8)
    d.poly([(440, 300), (410, 284), (410, 316)], K.INK, stroke=None)
    for b, sym in ((Box(450, 230, 80, 80), "log"), (Box(550, 230, 80, 80), "stone")):
        K.button(d, b, sym, fill=K.CREAM)
    K.label(d, "jar", 180, 530, 34)


@view("MAKIPASSOPEN")
def v_makipassopen(d, c):
    K.surface(d, "sauna")
    d.rect(Box(60, 20, 580, 560), "#3a3a3a", rx=20)
    d.rect(Box(120, 120, 460, 360), "#1a1a1a", rx=10)
    for x in range(150, 560, 60):
        d.ellipse(x, 440, 40, 16, "#6a6a6a", stroke=None)


def sauna_lamp(d, c):
    for k, (col, _, _) in enumerate(K.LAMP_RING):
        K.shaped_bulb(d, c(f"LIGHT_Go[{k}]", drawn=False), col)


@view("LIGHT")
def v_light(d, c):
    K.surface(d, "sauna")
    d.line([(350, 0), (350, 60)], sw=6)
    d.circle(350, 300 - 40, 190, "#c8bca0")
    d.circle(350, 300 - 40, 120, "#a8a090", sw=3)
    sauna_lamp(d, c)
    bx = c("BatteryBox")
    d.rect(bx, "#5a5a5a", rx=10)
    d.rect(bx.inset(14), "#3a3a3a", rx=6, sw=3)
    c("Tama8Hiki_Go", drawn=False)
    sw = c("PullSwitch")
    d.line([(sw.cx, sw.y - 40), (sw.cx, sw.b - 30)], sw=4)
    d.circle(sw.cx, sw.b - 24, 18, K.BRASS, sw=3)
    tag = Box(sw.x - 290, sw.y + 24, 270, 112)
    d.line([(sw.cx, sw.y + 30), (tag.r, tag.y + 20)], sw=2)
    d.rect(tag, K.PAPER, rx=10, sw=3)
    for k, words in enumerate(("if dark, pull", "once, then step", "back and watch")):
        K.label(d, words, tag.cx, tag.y + 34 + k * 32, 26)


@view("LIGHT2")
def v_light2(d, c):
    K.surface(d, "sauna")
    s = c("BatterySlot")
    box = s.inset(-30)
    # The lid swung up on its hinge above the box, its catch open.
    d.poly([(box.x + 10, box.y - 6), (box.r - 10, box.y - 6), (box.r - 40, box.y - 70), (box.x + 40, box.y - 70)],
           "#6a6a6a")
    d.rect(Box(box.cx - 20, box.y - 64, 40, 14), "#9a9aa0", rx=4, sw=2)
    d.rect(box, "#5a5a5a", rx=14)
    for x, y in ((box.x + 16, box.y + 16), (box.r - 16, box.y + 16), (box.x + 16, box.b - 16), (box.r - 16, box.b - 16)):
        d.circle(x, y, 7, "#9a9aa0", sw=2)
    d.rect(s, "#2a2a2a", rx=8)
    # The empty slot in a battery's shape: its body, the nub at the + end, a spring at the - end.
    slot = s.inset(40, 60)
    d.rect(slot, "none", rx=6, stroke="#8a8a8a", sw=3, stroke_dasharray="10 8")
    d.rect(Box(slot.r, slot.cy - 12, 14, 24), "none", rx=3, stroke="#8a8a8a", sw=3, stroke_dasharray="6 5")
    K.label(d, "+", slot.r - 22, slot.cy + 12, 34, "#c8c8c8")
    K.label(d, "-", slot.x + 22, slot.cy + 12, 34, "#c8c8c8")
    for k in range(4):  # the spring
        x = slot.x - 26 + k * 6
        d.line([(x, slot.cy - 16), (x + 6, slot.cy + 16)], stroke="#b8b8c0", sw=3)
    c("Tama8_Go", drawn=False)


@view("LIGHT3")
def v_light3(d, c):
    K.surface(d, "sauna")
    d.rect(d.box, "#000", stroke=None, opacity=0.3)  # the room blinks dark as the switch clicks
    cord = c("SwingingCord")
    top, pull = (cord.cx, cord.y - 100), (cord.cx + 60, cord.y + cord.h * 0.62)
    for k, alpha in ((-2, 0.25), (-1, 0.45)):  # where the cord just was
        d.line([top, (pull[0] + k * 50, pull[1] - abs(k) * 8)], stroke=K.INK, sw=4, opacity=alpha)
    d.line([top, pull], sw=6)
    d.circle(pull[0], pull[1] + 26, 28, K.BRASS)
    for k in (1, 2):
        r = 50 + 26 * k
        d.path(f"M{pull[0] + r * 0.5:.0f} {pull[1] - r * 0.6:.0f}q{r * 0.45:.0f} {r * 0.55:.0f} 0 {r * 1.1:.0f}",
               "none", stroke=K.CREAM, sw=4)
    K.label(d, "click!", 560, 170, 44, K.LIGHT)
    tag = Box(cord.x - 180, cord.y + cord.h * 0.3, 320, 140)
    d.line([(pull[0], pull[1] + 50), (tag.cx, tag.y)], sw=2)
    d.rect(tag, K.PAPER, rx=10, sw=3)
    for k, words in enumerate(("if dark, pull once,", "then step back", "and watch")):
        K.label(d, words, tag.cx, tag.y + 40 + k * 36, 28)
    # A painted hand at the foot of the view points down to the back button under it.
    hand = Box(60, 440, 120, 120)
    with d.group(transform=f"rotate(180 {hand.cx:.0f} {hand.cy:.0f})"):
        K.symbol(d, "hand", hand)
    K.label(d, "back", 250, 540, 36, K.LIGHT)


@view("YAZI")
def v_yazi(d, c):
    K.surface(d, "sauna")
    sign = Box(60, 80, 580, 400)
    d.rect(sign, K.PAPER, rx=16)
    for x, arrow in zip((100, 380), clues.dial_shows(13)):
        K.symbol(d, arrow, Box(x, 130, 220, 220), K.INK2)
    K.label(d, "1", 210, 430, 48)
    K.label(d, "2", 490, 430, 48)


@view("ORBPASS")
def v_orbpass(d, c):
    K.surface(d, "sauna")
    d.circle(350, 300, 290, K.STONE)
    for k in range(1, 7):
        p = c(f"Pedestal{k}")
        d.circle(p.cx, p.cy, p.w * 0.48, "#7a766c")
        d.circle(p.cx, p.cy, p.w * 0.32, "#8e8a80", sw=2)
        c(f"Set_Go[{k - 1}]", drawn=False)
        # its count of pips, on the stand just inside the pedestal
        dx, dy = p.cx - 350, p.cy - 300
        K.pips(d, Box(350 + dx * 0.6 - 26, 300 + dy * 0.6 - 26, 52, 52), k)
    fl = c("DryFlower")
    d.rect(Box(fl.x + 30, fl.b - 60, fl.w - 60, 60), "#c0643a")
    d.path(f"M{fl.cx:.0f} {fl.b - 60:.0f}Q{fl.cx + 10:.0f} {fl.y + 20:.0f} {fl.cx - 40:.0f} {fl.y + 40:.0f}",
           "none", stroke="#8a7a4a", sw=6)
    K.symbol(d, "leaf", Box(fl.cx - 70, fl.y + 30, 40, 40), "#8a7a4a")
    c("Tama10_Go", drawn=False)
    lever = c("TipLever")
    d.rect(lever.part(0.1, 0.5, 0.8, 0.5), "#5a5a5a", rx=6)
    d.line([(lever.cx, lever.y + lever.h * 0.6), (lever.r - 6, lever.y + 6)], sw=10, stroke=K.BRASS)
    plaque = Box(540, 20, 140, 100)
    d.rect(plaque, K.BRASS, rx=8)
    K.symbol(d, "watering_can", plaque.inset(12))


@view("ORBPASSOPEN")
def v_orbpassopen(d, c):
    K.surface(d, "sauna")
    d.rect(Box(40, 140, 620, 420), K.STONE, rx=20)
    d.rect(Box(70, 170, 560, 360), "#3a3a3a", rx=10)
    key = c("Item24_Ari", drawn=False)
    # The key's tag: the games-room door, and the bath and sauna fixtures barred once it opens.
    tag = Box(90, 400, 520, 110)
    d.line([(key.x + 30, key.cy), (tag.x + 60, tag.y)], stroke="#e8e0c8", sw=3)
    d.rect(tag, K.PAPER, rx=10, sw=3)
    door = Box(tag.x + 20, tag.y + 12, 56, 86)
    K.door(d, door, "#7a4a2a", panels=False)
    d.line([(door.r + 14, tag.cy), (door.r + 64, tag.cy)], sw=5)
    d.poly([(door.r + 80, tag.cy), (door.r + 60, tag.cy - 12), (door.r + 60, tag.cy + 12)], K.INK, stroke=None)
    things = Box(door.r + 96, tag.y + 12, tag.r - door.r - 116, 86).row(3, 14)
    bathtub(d, things[0].part(0, 0.2, 1, 0.7), panel=False)
    d.rect(things[1].part(0.2, 0.2, 0.6, 0.7), "#3a3a3a", rx=6, sw=3)  # the stove
    K.shaped_bulb(d, things[2].part(0.2, 0.1, 0.6, 0.8), "red")  # the sauna lamp
    for th in things:
        d.line([(th.x, th.b), (th.r, th.y)], stroke=K.BRICK, sw=7)


@view("YUKAE")
def v_yukae(d, c):
    K.surface(d, "dark")
    g = Box(40, 40, 620, 520)
    d.rect(g, "#3a3a3a", rx=10)
    K.symbol(d, "watering_can", Box(100, 80, 240, 240), "#8a8a8a")
    for k in range(3):
        d.line([(330 + k * 14, 260 + k * 10), (360 + k * 16, 330 + k * 10)], stroke="#9ad0f0", sw=6)
    K.symbol(d, "flower", Box(350, 330, 140, 140), "#8a8a8a")
    for x in (250, 560):
        d.rect(Box(x, 420, 50, 60), "#7a7a7a", sw=3)


@view("YUKAE2")
def v_yukae2(d, c):
    K.surface(d, "sauna")
    for k in range(5):
        d.rect(Box(0, k * 120 + 4, 700, 112), "#d89a5a", sw=3)
    K.item(d, 24, Box(60, 220, 280, 120))
    door = Box(430, 100, 180, 380)
    d.rect(door, "none", sw=6, stroke="#7a4a2a")
    K.keyhole_(d, door.r - 30, door.cy, 8)
    K.label(d, "right wall, far end", 520, 540, 28, K.INK)


# ---------------------------------------------------------------------------------------------
# Games room


@view("GORAKU")
def v_goraku(d, c):
    K.room(d, "games room", floor=0.7)
    left, right = c("LeftPart"), c("RightPart")
    # The left part as GORAKU1 shows it close: the dartboard and the framed ladder on the wall, the
    # desk with its box and notepad, the long shelf with the lamp and the vase.
    dartboard(d, Box(left.x + 4, left.y + 24, 76, 76))
    K.painting(d, Box(left.x + 96, left.y + 20, 80, 70), painted_ladder)
    desk_ = Box(left.x + 4, left.y + 200, left.w - 8, 110)
    K.table(d, desk_)
    d.rect(Box(desk_.x + 12, desk_.y - 30, 56, 32), K.OAK, rx=3, sw=3)
    d.rect(Box(desk_.x + 90, desk_.y - 10, 50, 12), K.PAPER, sw=2)
    shelf = Box(left.x, left.b - 120, left.w, 26)
    d.rect(shelf, K.OAK, sw=3)
    table_lamp(d, Box(shelf.x + 10, shelf.y - 90, 70, 90))
    K.vase(d, Box(shelf.x + 110, shelf.y - 70, 50, 70), dried=True)
    # The right part as GORAKU2 shows it: the chess table and the two-tier shelf with its boxes.
    tt = Box(right.x + 6, right.y + 30, right.w - 12, 200)
    K.shelf(d, tt, 2)
    for b in (tt.part(0.1, 0.25, 0.35, 0.2), tt.part(0.55, 0.25, 0.35, 0.2), tt.part(0.25, 0.72, 0.5, 0.2)):
        d.rect(b, "#6a2a2a", rx=4, sw=3)
    ch = Box(right.x + 10, right.y + 270, right.w - 20, 150)
    K.table(d, ch.part(0, 0.3, 1, 0.7))
    chess_board(d, ch.part(0.1, 0.16, 0.5, 0.2))
    bt = c("BilliardTable")
    billiard_table_front(d, bt)


def hang_loop(d, x, y, r):
    """The cord loop the dartboard hangs by, over a nail at its top: it shows which way is up."""
    d.circle(x, y - r * 0.6, r, "none", stroke="#d8c8a0", sw=max(3, r * 0.3))
    d.circle(x, y - r * 1.5, max(3, r * 0.25), "#9a9aa0", sw=2)


def dartboard(d, b, darts=()):
    s = b.square()
    hang_loop(d, s.cx, s.y, s.w * 0.08)
    d.circle(s.cx, s.cy, s.w * 0.5, "#2a2a2a")
    d.circle(s.cx, s.cy, s.w * 0.38, "#e8e0c8", sw=2)
    d.circle(s.cx, s.cy, s.w * 0.24, "#c8402e", sw=2)
    d.circle(s.cx, s.cy, s.w * 0.08, "#2f5a46", sw=2)


def billiard_table_front(d, b):
    """The billiard table as the room shows it, seen standing at eye level like the furniture round
    it: the baize top a shallow band seen edge on, its rail and pockets, the apron and the legs."""
    far, near = b.y + b.h * 0.16, b.y + b.h * 0.44
    inset = b.w * 0.09
    K.shadow(d, Box(b.x, b.y, b.w, b.h - 4), 0.08)
    d.poly([(b.x + inset - 8, far - 10), (b.r - inset + 8, far - 10), (b.r + 6, near + 6), (b.x - 6, near + 6)], K.WOOD)
    d.poly([(b.x + inset, far), (b.r - inset, far), (b.r - 6, near - 2), (b.x + 6, near - 2)], "#3f8f5a", sw=2.5)
    for t, r in ((0.0, 7), (0.5, 6), (1.0, 7)):  # the near pockets, then the far ones smaller
        d.circle(b.x + 6 + (b.w - 12) * t, near - 1, r, K.INK, stroke=None)
        d.circle(b.x + inset + (b.w - 2 * inset) * t, far + 1, r * 0.6, K.INK, stroke=None)
    for x, fill in ((0.34, "#f4f1e8"), (0.56, "#c8402e"), (0.64, "#e8c634"), (0.72, "#3a6fb8")):
        y = far + (near - far) * (0.55 if fill != "#f4f1e8" else 0.7)
        d.circle(b.x + b.w * x, y, 6.5, fill, sw=1.5)
    apron = Box(b.x - 6, near + 6, b.w + 12, b.h * 0.2)
    K.block(d, apron, K.OAK, rx=4, sw=3)
    d.rect(apron.inset(apron.w * 0.06, apron.h * 0.25), "none", stroke=K.WOOD, sw=2.5, rx=3)
    for x in (b.x + b.w * 0.05, b.r - b.w * 0.05 - b.w * 0.1):
        leg = Box(x, apron.b, b.w * 0.1, b.b - apron.b)
        d.poly([(leg.x, leg.y), (leg.r, leg.y), (leg.r - leg.w * 0.18, leg.b), (leg.x + leg.w * 0.18, leg.b)], K.WOOD, sw=3)


def billiard_table(d, b):
    """The billiard table seen from above, as its close-up looks down on it."""
    K.shadow(d, b)
    d.rect(b, K.WOOD, rx=16)
    d.rect(b.inset(16), "#2f7a4a", rx=8, sw=3)
    for x, y in ((b.x + 18, b.y + 18), (b.r - 18, b.y + 18), (b.x + 18, b.b - 18), (b.r - 18, b.b - 18)):
        d.circle(x, y, 9, K.INK, stroke=None)


@view("GORAKU1")
def v_goraku1(d, c):
    K.room(d, "games room", floor=0.75)
    dartboard(d, c("Dartboard"))
    K.painting(d, c("FramedPicture"), painted_ladder)
    lit = c("Tama15Hiki_Go2", drawn=False)
    d.rect(Box(lit.cx - 40, lit.b - 30, 80, 24), "#2a2a2a", rx=3, stroke=None, opacity=0.6)  # the dark corner
    desk_ = c("GamesDesk")
    K.table(d, desk_)
    d.rect(Box(desk_.x + 30, desk_.y - 50, 100, 54), K.OAK, rx=4, sw=3)
    d.line([(desk_.x + 80, desk_.y - 50), (desk_.x + 80, desk_.y + 4)], stroke="#e8e0c8", sw=3)
    d.rect(Box(desk_.x + 170, desk_.y - 16, 70, 20), K.PAPER, sw=2)
    sh = c("GamesLongShelf")
    d.rect(Box(sh.x, sh.b - 40, sh.w, 40), K.OAK)
    table_lamp(d, sh.part(0.05, 0.1, 0.45, 0.7))
    K.vase(d, sh.part(0.55, 0.2, 0.4, 0.6), dried=True)


def painted_ladder(d, b):
    d.rect(b, "#c8b090", sw=2)
    K.ladder(d, b.part(0.3, 0.1, 0.4, 0.9))
    d.poly([P(b, 20, 14), P(b, 50, 0), P(b, 80, 14)], "#8a6a4a", sw=2)


def table_lamp(d, b):
    """The games-room lamp seen across the room: drum shade with its row of six windows, stem, base."""
    d.rect(b.part(0.42, 0.45, 0.16, 0.45), K.BRASS, sw=3)
    d.rect(b.part(0.15, 0.85, 0.7, 0.15), K.BRASS, rx=4, sw=3)
    shade = b.part(0.05, 0.05, 0.9, 0.42)
    d.rect(shade, "#e8d8a8", rx=6)
    for cell in shade.inset(6, shade.h * 0.3).row(6, 3):
        d.circle(cell.cx, cell.cy, min(cell.w, cell.h) * 0.45, "#8e8a80", stroke=K.BRASS, sw=2)


@view("GORAKU2")
def v_goraku2(d, c):
    K.room(d, "games room", floor=0.72)
    ch = c("ChessTable")
    K.table(d, ch.part(0, 0.3, 1, 0.7))
    chess_board(d, ch.part(0.1, 0.16, 0.5, 0.2))
    d.rect(ch.part(0.64, 0.08, 0.3, 0.26), K.OAK, rx=4, sw=3)
    tt = c("TwoTierShelf")
    K.shelf(d, tt, 2)
    for b in (tt.part(0.1, 0.25, 0.35, 0.2), tt.part(0.55, 0.25, 0.35, 0.2), tt.part(0.25, 0.72, 0.5, 0.2)):
        d.rect(b, "#6a2a2a", rx=4, sw=3)
        K.keyhole_(d, b.cx, b.cy, 5)


def chess_board(d, b):
    d.rect(b, K.LIGHT, sw=3)
    for i in range(4):
        for j in range(2):
            if (i + j) % 2 == 0:
                d.rect(Box(b.x + b.w * i / 4, b.y + b.h * j / 2, b.w / 4, b.h / 2), K.INK, stroke=None)


@view("BIRI")
def v_biri(d, c):
    K.surface(d, "wood")
    cloth = c("Cloth")
    billiard_table(d, cloth.inset(-40))
    balls(d, cloth)


def balls(d, b, big=False):
    for (x, y), (n, col, st) in zip(((25, 30), (60, 60), (40, 75), (80, 30)),
                                    [(n, fill, st) for n, _, fill, st in K.BILLIARD] + [(None, "#f4f1e8", False)]):
        r = (b.w * (0.09 if big else 0.07))
        bb = Box(*P(b, x, y), 0, 0)
        bx = Box(bb.x - r, bb.y - r, 2 * r, 2 * r)
        if n is None:
            d.circle(bx.cx, bx.cy, r * 0.92, col)
        else:
            K.ball(d, bx, n, col, st)


@view("BIRIUP")
def v_biriup(d, c):
    K.surface(d, "cloth")
    balls(d, Box(0, 0, 700, 600), big=True)
    for (x, y), (n, words, _, _) in zip(((175, 100), (420, 300), (280, 390)), K.BILLIARD):
        K.label(d, f"{n} {words}", x, y, 28, "#fff")


@view("DATU")
def v_datu(d, c):
    K.surface(d, "green")
    up, low = c("UpperHalf"), c("LowerHalf")
    board = Box(350 - 260, 300 - 260, 520, 520)
    dartboard_numbers(d, board)
    for b in (up, low):
        d.rect(b, "none", stroke=None)


DARTS = clues.of(15)["darts"]  # each dart's colour and the number it sits in


def dartboard_numbers(d, b, only=None, darts=True):
    import math
    s = b.square()
    hang_loop(d, s.cx, s.y, s.w * 0.06)
    d.circle(s.cx, s.cy, s.w * 0.5, "#2a2a2a")
    for k in range(20):
        a0 = math.radians(-99 + k * 18)
        a1 = a0 + math.radians(18)
        r1, r0 = s.w * 0.38, s.w * 0.1
        col = "#e8e0c8" if k % 2 else "#3a3a3a"
        d.path(f"M{s.cx + r0 * math.cos(a0):.1f} {s.cy + r0 * math.sin(a0):.1f}"
               f"L{s.cx + r1 * math.cos(a0):.1f} {s.cy + r1 * math.sin(a0):.1f}"
               f"A{r1:.1f} {r1:.1f} 0 0 1 {s.cx + r1 * math.cos(a1):.1f} {s.cy + r1 * math.sin(a1):.1f}"
               f"L{s.cx + r0 * math.cos(a1):.1f} {s.cy + r0 * math.sin(a1):.1f}Z", col, sw=1.5)
    d.circle(s.cx, s.cy, s.w * 0.1, "#c8402e", sw=2)
    # The house's own board: 2 sits in the upper half, 9 and 6 in the lower, where the darts are.
    numbers = [20, 1, 2, 4, 13, 18, 10, 15, 9, 17, 3, 19, 6, 16, 8, 11, 14, 7, 12, 5]
    for k, n in enumerate(numbers):
        a = math.radians(-90 + k * 18)
        x, y = s.cx + s.w * 0.445 * math.cos(a), s.cy + s.w * 0.445 * math.sin(a)
        size = max(24, s.w * 0.06)
        K.underlined(d, str(n), x, y + size * 0.3, size, K.LIGHT)
    if darts:
        for col, n in DARTS.items():
            if only and n not in only:
                continue
            k = numbers.index(n)
            a = math.radians(-90 + k * 18)
            x, y = s.cx + s.w * 0.32 * math.cos(a), s.cy + s.w * 0.32 * math.sin(a)
            dart(d, x, y, col, s.w * 0.09, toward=a + math.pi)  # a spoke pointing out at its number


def dart(d, x, y, col, size, toward):
    """A dart stuck at (x, y), its shaft and flight leaning `toward` (radians) so the flight lies
    over the board's face, never over its numbers; the flight carries its colour's mark."""
    import math
    ex, ey = x + size * 1.5 * math.cos(toward), y + size * 1.5 * math.sin(toward)
    d.line([(x, y), (ex, ey)], sw=max(4, size * 0.12))
    fl = Box(ex - size * 0.7, ey - size * 0.7, size * 1.4, size * 1.4)
    d.circle(fl.cx, fl.cy, size * 0.7, K.colour(col), sw=3)
    K.mark(d, col, fl.inset(size * 0.3))
    d.circle(x, y, max(4, size * 0.1), "#9a9aa0", sw=2)


@view("DATU1")
def v_datu1(d, c):
    K.surface(d, "green")
    dartboard_numbers(d, Box(-50, 40, 800, 800), only=(DARTS["red"],))
    K.plate(d, Box(200, 530, 300, 56), f"red dart: {DARTS['red']}", "#1b222c", K.LIGHT, 34)


@view("DATU2")
def v_datu2(d, c):
    K.surface(d, "green")
    dartboard_numbers(d, Box(-50, -350, 800, 800), only=(DARTS["yellow"], DARTS["blue"]))  # its lower half fills the picture
    K.plate(d, Box(90, 500, 520, 56), f"yellow dart: {DARTS['yellow']}   blue dart: {DARTS['blue']}", "#1b222c",
            K.LIGHT, 32)


@view("GE")
def v_ge(d, c):
    K.surface(d, "green")
    K.painting(d, c("PaintedLadder"), painted_ladder)


@view("GE3")
def v_ge3(d, c):
    K.surface(d, "green")
    pic = Box(40, 20, 620, 560)
    d.rect(pic, K.BRASS, rx=6)
    inner = pic.inset(24)
    d.rect(inner, "#c8b090", sw=3)
    d.rect(inner.part(0.3, 0.1, 0.4, 0.36), K.BRASS, sw=3)
    d.rect(inner.part(0.1, 0.5, 0.8, 0.5), "#3a3428", stroke=None)
    d.rect(inner.part(0.15, 0.6, 0.7, 0.1), K.OAK, sw=3)
    K.item(d, 25, inner.part(0.2, 0.56, 0.6, 0.1))
    K.item(d, 6, inner.part(0.45, 0.76, 0.4, 0.18))  # the claw hammer beside it


@view("GE2")
def v_ge2(d, c):
    K.surface(d, "dark")
    r = c("Item25_Ari", drawn=False)
    d.rect(Box(r.x - 60, r.cy + 20, r.w + 120, 40), K.OAK)
    for x in (r.x + 20, r.r - 40):
        d.rect(Box(x, r.cy - 10, 20, 50), "#6a6a6a", sw=3)
        # a nail driven in and bent over the rung
        d.line([(x + 10, r.cy + 30), (x + 10, r.y - 6), (x + 34, r.y - 6)], stroke="#b0b0b8", sw=6)
    chalk_hammer(d, Box(r.x + 40, 60, r.w - 80, 200))


def chalk_hammer(d, b):
    """Drawn in chalk on the board: a claw hammer pulling a bent nail, with an arrow for the pull."""
    ch = "#ecebe4"
    head = Box(b.x + b.w * 0.46, b.y + b.h * 0.1, b.w * 0.3, b.h * 0.2)
    d.line([(head.cx, head.b), (b.x + b.w * 0.2, b.b - 10)], stroke=ch, sw=7)  # the handle
    d.rect(head, "none", stroke=ch, sw=5, rx=4)
    d.path(f"M{head.r:.0f} {head.cy:.0f}q{b.w * 0.1:.0f} 0 {b.w * 0.12:.0f} {b.h * 0.3:.0f}", "none", stroke=ch,
           sw=5)  # the claw
    nx = head.r + b.w * 0.12
    d.line([(nx, b.b - 10), (nx, head.cy + b.h * 0.34), (nx - 16, head.cy + b.h * 0.3)], stroke=ch, sw=4)
    d.path(f"M{b.x + b.w * 0.12:.0f} {b.y + b.h * 0.5:.0f}q{-b.w * 0.06:.0f} {-b.h * 0.3:.0f} {b.w * 0.1:.0f} "
           f"{-b.h * 0.42:.0f}", "none", stroke=ch, sw=5)
    d.poly([(b.x + b.w * 0.24, b.y + b.h * 0.06), (b.x + b.w * 0.18, b.y + b.h * 0.2),
            (b.x + b.w * 0.14, b.y + b.h * 0.04)], ch, stroke=None)


@view("GDESK")
def v_gdesk(d, c):
    K.surface(d, "wood")
    box = c("TiedBox")
    tied_box(d, box)
    pad = c("Notepad")
    d.rect(pad, K.PAPER, rx=4)
    d.rect(Box(pad.x, pad.y, pad.w, 20), "#c8402e", sw=3)
    for k in range(5):
        d.line([(pad.x + 20, pad.y + 50 + k * 32), (pad.r - 20, pad.y + 50 + k * 32)], stroke="#e0d4b8", sw=2)
    c("Tama17Hiki_Go", drawn=False)


def tied_box(d, b):
    d.rect(b, K.OAK, rx=8)
    d.rect(b.part(0, 0, 1, 0.25), K.PINE, rx=8)
    d.line([(b.cx, b.y), (b.cx, b.b)], stroke="#e8e0c8", sw=6)
    d.line([(b.x, b.cy), (b.r, b.cy)], stroke="#e8e0c8", sw=6)


@view("GKAMI")
def v_gkami(d, c):
    K.surface(d, "wood")
    s = c("PadSheet")
    d.rect(s, K.PAPER, rx=4)
    pressed = rubbing_lines(s)  # the pressed marks: five lines and a clef, the notes too faint to read
    for k in range(5):
        d.line([(pressed.x, pressed.y + k * pressed.h / 4), (pressed.r, pressed.y + k * pressed.h / 4)],
               stroke="#ddd2b6", sw=3)
    K.treble_clef(d, Box(pressed.x + 6, pressed.y, 0, pressed.h), "#ddd2b6", sw=4)
    c("Tama17_Go", drawn=False)


@view("KIBAKO")
def v_kibako(d, c):
    K.surface(d, "wood")
    knot = c("Knot")
    lid = c("Tama13Hiki_Go", drawn=False)
    b = Box(100, lid.y, 500, knot.b - lid.y + 20)
    tied_box(d, b)
    d.circle(knot.cx, knot.cy, 26, "#e8e0c8", sw=3)


@view("KIBAKOHIMO")
def v_kibakohimo(d, c):
    K.surface(d, "wood")
    k = c("TightKnot")
    d.line([(0, k.cy), (700, k.cy)], stroke="#e8e0c8", sw=20)
    d.line([(0, k.cy), (700, k.cy)], stroke="#c8bca0", sw=6)
    d.circle(k.cx, k.cy, 60, "#e8e0c8", sw=4)
    d.path(f"M{k.cx - 40:.0f} {k.cy - 30:.0f}Q{k.cx:.0f} {k.cy + 40:.0f} {k.cx + 40:.0f} {k.cy - 30:.0f}", "none",
           stroke="#b0a488", sw=5)
    c("Tama13_Go", drawn=False)


@view("KIBAKOOPEN")
def v_kibakoopen(d, c):
    K.surface(d, "wood")
    d.rect(Box(60, 60, 580, 480), K.OAK, rx=12)
    K.cushion(d, c("LittleCushion"), "#c87a9a")


@view("KIBAKOOPEN2")
def v_kibakoopen2(d, c):
    K.surface(d, "wood")
    d.rect(Box(30, 40, 640, 520), K.OAK, rx=12)
    cardb = Box(50, 140, 600, 300)
    d.rect(cardb, K.LIGHT, rx=10)
    for k, (cell, sym) in enumerate(zip(cardb.inset(20, 24).row(4, 16), clues.of(17)["shows"]), start=1):
        K.symbol(d, sym, cell.part(0, 0, 1, 0.74))
        K.label_in(d, str(k), cell.part(0.25, 0.76, 0.5, 0.24), 40, K.INK2)


@view("GNAGA")
def v_gnaga(d, c):
    K.surface(d, "green")
    d.rect(Box(0, 490, 700, 110), K.OAK, stroke=None)
    w1, w2 = c("Tama14Hiki_Go", drawn=False), c("Tama15Hiki_Go", drawn=False)
    sockets, base = c("BulbSockets"), c("TableLamp")
    shade = Box(w1.x - 12, w1.y - 40, w2.r - w1.x + 24, w1.h + 60)
    d.rect(Box(base.cx - 14, shade.b, 28, base.y + 40 - shade.b), K.BRASS, sw=3)  # the bare stem
    for s in (w1, w2):  # the empty sockets under the shade
        d.rect(Box(s.cx - 18, shade.b + 4, 36, 30), "#8a8a80", rx=5, sw=3)
        d.line([(s.cx - 12, shade.b + 14), (s.cx + 12, shade.b + 14)], sw=K.FINE)
    d.rect(shade, "#e8d8a8", rx=10)
    d.rect(Box(shade.x, shade.y, shade.w, 12), K.BRASS, rx=4, sw=3)
    K.shade_windows(d, w1, (1, 2, 3), inside=False)
    K.shade_windows(d, w2, (4, 5, 6), inside=False)
    table_lamp_base(d, base)
    K.vase(d, c("GamesVase"), dried=True)


def table_lamp_base(d, b):
    """The lamp's wide brass base, a black button left and a white one right, rimmed in brass."""
    plinth = b.part(0, 0.2, 1, 0.8)
    d.rect(plinth, K.BRASS, rx=18)
    for k, name in enumerate(clues.of(16)["buttons"]):
        cell = plinth.inset(plinth.w * 0.08, plinth.h * 0.2).row(2, plinth.w * 0.12)[k].square()
        d.circle(cell.cx, cell.cy, cell.w * 0.5, K.BRASS, sw=3)
        d.circle(cell.cx, cell.cy, cell.w * 0.38, K.colour(name), sw=3)


@view("LAMP")
def v_lamp(d, c):
    K.surface(d, "green")
    w1, w2 = c("Tama14_Go", drawn=False), c("Tama15_Go", drawn=False)
    shade = Box(w1.x - 40, -20, w2.r - w1.x + 80, w1.b + 30)
    d.rect(Box(300, shade.b, 100, 60), K.BRASS, sw=3)
    base = Box(150, shade.b + 50, 400, 600 - shade.b - 70)
    d.rect(shade, "#e8d8a8", rx=12)
    d.rect(Box(shade.x, shade.b - 18, shade.w, 18), K.BRASS, rx=4, sw=3)
    K.shade_windows(d, w1, (1, 2, 3))
    K.shade_windows(d, w2, (4, 5, 6))
    d.rect(base, K.BRASS, rx=24)
    for obj, name in zip(("BlackButton", "WhiteButton"), clues.of(16)["buttons"]):
        K.button(d, c(obj), colour_name=name)
    for k in range(2):
        c(f"Tika2_Go[{k}]", drawn=False)


@view("LAMPOPEN")
def v_lampopen(d, c):
    K.surface(d, "green")
    d.rect(Box(20, 20, 660, 560), K.BRASS, rx=20)
    cardb = Box(50, 60, 600, 480)
    d.rect(cardb, K.LIGHT, rx=8)
    K.label(d, "SCORE", 350, 120, 44, K.INK, font="serif")
    by_words = {words: (fill, striped) for _, words, fill, striped in K.BILLIARD}
    for k, (nth, words) in enumerate(zip(("1st", "2nd", "3rd"), clues.of(19)["potted"])):
        fill, striped = by_words[words]
        y = 160 + k * 120
        K.label(d, nth, 110, y + 70, 40, K.INK, "start")
        K.ball(d, Box(220, y + 10, 90, 90), None, fill, striped)
        K.label(d, words, 340, y + 70, 36, K.INK, "start")


@view("GHANA")
def v_ghana(d, c):
    K.surface(d, "green")
    K.vase(d, Box(170, 20, 360, 560), dried=True)


@view("CHESS")
def v_chess(d, c):
    K.surface(d, "wood")
    chess_board(d, Box(40, 60, 340, 200))
    bx = Box(360, 260, 320, 240)
    d.rect(bx, K.OAK, rx=8)
    d.rect(bx.inset(16), "#3a2418", rx=4)
    for k, (x, y) in enumerate(((400, 300), (460, 330), (560, 300), (620, 340))):
        K.item(d, 44, Box(x - 30, y - 30, 60, 70))


@view("GNIDAN")
def v_gnidan(d, c):
    K.surface(d, "green")
    K.shelf(d, Box(20, 10, 660, 580), 2)
    db = c("DialBox")
    d.rect(db, "#6a2a2a", rx=8)
    for cell, col in zip(db.part(0.08, 0.25, 0.84, 0.5).row(3, 8), ("red", "yellow", "blue")):
        K.dial(d, cell.square(), 0, frame_mark=None, ring=K.colour(col))
    bb = c("ButtonBox")
    d.rect(bb, "#2a4a6a", rx=8)
    for cell, sym in zip(bb.part(0.06, 0.28, 0.88, 0.44).row(4, 6), ("cat", "dog", "bird", "fish")):
        K.button(d, cell.square(), sym, fill=K.CREAM)
    kb = c("KeyBox")
    d.rect(kb, "#3a3a3a", rx=8)
    for cell in kb.part(0.1, 0.3, 0.8, 0.6).row(3, 10):
        d.rect(cell, K.LIGHT, rx=6, sw=3)


@view("DATUPASS")
def v_datupass(d, c):
    K.surface(d, "green")
    d.rect(Box(40, 100, 620, 400), "#6a2a2a", rx=16)
    for k, col in enumerate(("red", "yellow", "blue")):
        K.dial(d, c(f"Change3_Go[{k}]"), K.DIAL_FACES["Change3"][0][0], frame_mark=col)
    legend = Box(250, 116, 200, 56)  # the box's own note: its 6 and 9 are underlined, as on the board
    d.rect(legend, K.BRASS, rx=8, sw=3)
    K.underlined(d, "6", legend.cx - 40, legend.cy + 12, 36)
    K.underlined(d, "9", legend.cx + 40, legend.cy + 12, 36)


@view("DATUPASSOPEN")
def v_datupassopen(d, c):
    K.surface(d, "green")
    d.rect(Box(60, 100, 580, 400), "#6a2a2a", rx=16)
    d.rect(Box(100, 160, 500, 300), "#2a1414", rx=8)


@view("SUTOPASS")
def v_sutopass(d, c):
    K.surface(d, "green")
    d.rect(Box(40, 130, 620, 340), "#2a4a6a", rx=16)
    for k, sym in enumerate(clues.of(17)["buttons"], start=1):
        K.button(d, c(f"AnimalButton{k}"), sym, fill=K.CREAM)
        c(f"Osikomi2_Go[{k - 1}]", drawn=False)


@view("SUTOPASSOPEN")
def v_sutopassopen(d, c):
    K.surface(d, "green")
    d.rect(Box(60, 100, 580, 400), "#2a4a6a", rx=16)
    d.rect(Box(100, 160, 500, 300), "#14202a", rx=8)


@view("ONPUPASS")
def v_onpupass(d, c):
    K.surface(d, "green")
    d.rect(Box(40, 60, 620, 520), "#3a3a3a", rx=16)
    lab = c("KeyLabel")
    d.rect(lab, K.PAPER, rx=6)
    staff(d, lab.inset(10, lab.h * 0.3), clues.of(18)["buttons"])
    for k in range(1, 4):
        K.music_key(d, c(f"MusicKey{k}"))
        c(f"Tika3_Go[{k - 1}]", drawn=False)


NOTE_STEP = {"do": 0, "re": 1, "mi": 2, "fa": 3, "sol": 4}


def staff(d, lines, notes, names=None, ink=K.INK):
    """A staff whose five lines span box `lines`, a treble clef at its start and the notes after it;
    `names` is the baseline to write each note's name on (none when None)."""
    gap = lines.h / 4
    for k in range(5):
        d.line([(lines.x, lines.y + k * gap), (lines.r, lines.y + k * gap)], sw=2, stroke=ink)
    clef = K.treble_clef(d, Box(lines.x + gap * 0.3, lines.y, 0, lines.h), ink, sw=max(2.5, gap * 0.16))
    notes_x = lines.x + clef + gap
    step = (lines.r - notes_x) / (len(notes) + 0.2)
    for i, n in enumerate(notes):
        x = notes_x + step * (i + 0.5)
        y = lines.b + gap - NOTE_STEP[n] * gap / 2
        if n == "do":
            d.line([(x - gap, y), (x + gap, y)], sw=2, stroke=ink)
        d.ellipse(x, y, gap * 0.66, gap * 0.5, ink, stroke=None)
        d.line([(x + gap * 0.6, y), (x + gap * 0.6, y - gap * 3)], sw=3, stroke=ink)
        if names is not None:
            K.label(d, n, x, names, max(24, min(40, step * 0.45)), ink)


def rubbing_lines(sheet):
    """Where the notepad's pressed staff lies on its sheet (the same on the pad and in the rubbing)."""
    return Box(sheet.x + 20, sheet.y + 110, sheet.w - 40, 80)


@view("ONPUPASSUP")
def v_onpupassup(d, c):
    K.surface(d, "green")
    lab = Box(30, 120, 640, 360)
    d.rect(lab, K.PAPER, rx=12)
    staff(d, Box(lab.x + 40, lab.y + 100, lab.w - 80, 140), clues.of(18)["buttons"], names=lab.b - 40)
    K.label(d, "left     middle     right", 350, 540, 30, K.LIGHT)


@view("ONPUPASSOPEN")
def v_onpupassopen(d, c):
    K.surface(d, "green")
    d.rect(Box(60, 100, 580, 400), "#3a3a3a", rx=16)
    d.rect(Box(100, 160, 500, 300), "#1a1a1a", rx=8)


# ---------------------------------------------------------------------------------------------
# The bonus stage: the storeroom (its right half is the folding screen's at 1_2)


@view("1_2")
def v_storeroom(d, c):
    K.room(d, "bonus stage", floor=0.85)
    for y in (120, 260, 400):
        d.rect(Box(10, y, 680, 16), K.OAK)
    for x in (10, 344, 674):
        d.rect(Box(x, 40, 16, 480), K.WOOD)
    for k, (x, y, w, h, col) in enumerate(((60, 70, 60, 50, "#8a3b2a"), (420, 80, 90, 40, "#3d4a5c"),
                                          (560, 200, 70, 60, "#2f5a46"), (200, 340, 80, 60, "#c9b98f"),
                                          (480, 350, 110, 50, "#8a6440"), (90, 470, 120, 50, "#5a3e2a"))):
        d.rect(Box(x, y, w, h), col, rx=4, sw=3)
    screen = c("FoldedScreen", view="1_3")
    d.rect(screen, "#d8c8a0", rx=4)
    for k in range(1, 4):
        d.line([(screen.x + screen.w * k / 4, screen.y), (screen.x + screen.w * k / 4, screen.b)], sw=2)


# ---------------------------------------------------------------------------------------------
# Flag objects, each in a picture of its own rectangle


@flag("Panel1Hiki_Go[0]", "Panel1_Go[0]")
def f_tile_a(d, b):
    K.item(d, 13, b)


@flag("Panel1Hiki_Go[1]", "Panel1_Go[1]")
def f_tile_b(d, b):
    K.item(d, 16, b)


@flag("Panel1_Go[2]")
def f_latch(d, b):
    K.glow(d, b.cx, b.cy, b.w * 0.6)
    d.rect(b.inset(8, 10), "#c8a040", rx=10)
    d.circle(b.cx, b.cy, b.w * 0.16, K.LIGHT, sw=3)


@flag("Tama4Hiki_Go2", "Tama4Hiki_Go")
def f_glass_small(d, b):
    K.glass(d, b.inset(2), wine=True)


@flag("Tama4_Go")
def f_glass(d, b):
    K.glass(d, b.inset(4, 0).part(0.1, 0.0, 0.8, 0.8), wine=True)


@flag("Tama3Hiki_Go")
def f_bolt_open(d, b):
    d.rect(b.part(0.5, 0.35, 0.5, 0.3), "#9a9aa0", rx=3, sw=2)
    d.circle(b.cx - 4, b.cy, b.w * 0.16, "#c0c0c8", sw=2)


@flag("Tama19Hiki_Go")
def f_water_line(d, b):
    d.rect(b.inset(4, 4), "#6ab0e0", rx=6, sw=2, opacity=0.9)


@flag("Tama19_Go")
def f_tablet(d, b):
    d.rect(b.inset(4), "#9ad0f0", rx=20, stroke=None, opacity=0.6)
    t = b.inset(16, 30)
    d.rect(t, K.PINE, rx=10)
    for cell, sym in zip(t.inset(8).row(5, 4), clues.of(11)["shows"]):
        K.symbol(d, sym, cell)


@flag("Tama3_Go")
def f_screw_open(d, b):
    d.circle(b.cx, b.cy, b.w * 0.46, "#b0b0b8")
    K.symbol(d, "flower", b.inset(b.w * 0.2), "#3a3a40")
    d.path(f"M{b.x + 12:.0f} {b.cy:.0f}A{b.w * 0.42:.0f} {b.w * 0.42:.0f} 0 0 1 {b.cx:.0f} {b.y + 12:.0f}", "none",
           stroke=K.LIGHT, sw=6)
    d.poly([(b.cx, b.y + 2), (b.cx + 14, b.y + 12), (b.cx, b.y + 22)], K.LIGHT, sw=2)


@flag("Tama2Hiki_Go")
def f_tag_small(d, b):
    d.rect(b.inset(2), K.PAPER, rx=4, sw=2)
    for k, cell in enumerate(b.inset(4).row(5, 1)):
        K.symbol(d, clues.of(2)["tag"][k], cell, K.INK2, sw=1)


@flag("Tama2_Go")
def f_tag(d, b):
    """The collar tag rubbed clean: five bold arrows, each a finger tall, read left to right."""
    d.rect(b.inset(2), K.PAPER, rx=10, sw=3)
    for cell, a in zip(b.inset(10, 8).row(5, 6), clues.of(2)["tag"]):
        K.symbol(d, a, cell.square(), K.INK, sw=3)


@flag("TamaHiki_Go", "Tama_Go")
def f_milk(d, b):
    d.ellipse(b.cx, b.cy, b.w * 0.42, b.h * 0.36, "#fffdf6", sw=2)


def light_from_hatch(d, b):
    """Light falling down the ladder from the open hatch at the top of b."""
    d.poly([(b.x + b.w * 0.2, b.y), (b.r - b.w * 0.2, b.y), (b.r, b.b), (b.x, b.b)], "#fff2c0", stroke=None,
           opacity=0.35)


@flag("Tama18Hiki_Go2")
def f_mended_ladder(d, b):
    K.ladder(d, b, missing=False, rungs=6)
    light_from_hatch(d, b)
    d.rect(Box(b.x, b.y, b.w, 16), "#fff2c0", stroke=None)  # the hatch open above
    K.symbol(d, "up", Box(b.cx - 26, b.y + 24, 52, 52), K.CREAM)


@flag("Tama18Hiki_Go")
def f_ladder_climb(d, b):
    hatch = b.part(0.1, 0, 0.8, 0.22)
    d.rect(hatch, "#fff2c0", sw=3)
    d.poly([(hatch.x, hatch.y), (hatch.x - 20, hatch.b + 30), (hatch.x + 20, hatch.b + 40), (hatch.x + 30, hatch.y)],
           "#5a4028", sw=3)  # the hatch lid swung down
    light_from_hatch(d, Box(hatch.x, hatch.b, hatch.w, b.h - hatch.h))
    K.symbol(d, "up", Box(b.cx - 34, b.y + b.h * 0.5, 68, 68), K.CREAM)


@flag("Tama18_Go")
def f_nails(d, b):
    for x in (0.06, 0.94):
        d.circle(b.x + b.w * x, b.cy, 10, "#8a8a90", sw=3)


@flag("Nezi_Go[1]")
def f_plate_leaning(d, b):
    d.poly([(b.x + 4, b.b - 2), (b.x + 14, b.y + 4), (b.r - 4, b.y + 8), (b.r - 10, b.b - 2)], "#9a9aa0", sw=2)


@flag("Nezi_Go[0]")
def f_plate_floor(d, b):
    d.rect(b.part(0.05, 0.2, 0.6, 0.6), "#9a9aa0", rx=4, sw=2)
    for k in range(4):
        d.circle(b.x + b.w * (0.72 + 0.07 * k), b.y + b.h * (0.5 + 0.12 * (k % 2)), 5, "#c0c0c8", sw=1.5)


@flag("T13OPEN_Go")
def f_relief_open(d, b):
    d.rect(b.part(0, 0, 0.4, 1), "#2a2a2a", rx=6)
    d.poly([(b.x + b.w * 0.4, b.y), (b.r, b.y + 20), (b.r, b.b - 20), (b.x + b.w * 0.4, b.b)], K.STONE)
    K.glow(d, b.x + b.w * 0.2, b.cy, b.w * 0.3, 0.7)


@flag("Tama9Hiki_Go")
def f_drips(d, b):
    for k in range(3):
        K.symbol(d, "drop", Box(b.x + k * b.w / 3 + 4, b.y + 4, b.w / 3 - 8, b.h - 8), "#9ad0f0", sw=1.5)


@flag("Tama9_Go")
def f_ripples(d, b):
    for k in range(3):
        d.ellipse(b.cx, b.cy, b.w * (0.2 + 0.14 * k), b.h * (0.16 + 0.1 * k), "none", stroke="#e8f4fa", sw=3)


@flag("Tama10Hiki_Go", "Tama10_Go")
def f_bloom(d, b):
    d.line([(b.cx, b.b), (b.cx, b.cy)], stroke="#4f9a4a", sw=max(3, b.w * 0.06))
    K.symbol(d, "flower", b.part(0.05, 0.0, 0.9, 0.7))


@flag("Tama8Hiki_Go")
def f_box_shut(d, b):
    d.rect(b.inset(4), "#5a5a5a", rx=10)
    d.rect(b.inset(18), "#7a7a7a", rx=6, sw=3)
    K.item(d, 18, b.inset(28, 24))


@flag("Tama8_Go")
def f_battery_in(d, b):
    K.item(d, 18, b.inset(6))


@flag("Tama15Hiki_Go2")
def f_lamp_lit(d, b):
    d.rect(b, "#fff6c8", rx=20, stroke=None, opacity=0.3)
    K.spots(d, b.part(0.02, 0.05, 0.96, 0.36), K.SHADE_PATTERN)
    board = b.part(0.25, 0.62, 0.5, 0.3)
    K.glow(d, board.cx, board.cy, b.w * 0.3)
    d.rect(board, K.OAK, rx=3, sw=3)


@flag("Tama17Hiki_Go")
def f_pad_shaded(d, b):
    d.rect(b, "#8a8a90", rx=4, sw=3)
    staff(d, Box(b.x + 8, b.y + 70, b.w - 16, 44), clues.of(18)["shows"])


@flag("Tama17_Go")
def f_rubbing(d, b):
    d.rect(b, "#9a9aa0", rx=4, sw=3)
    d.rect(b.inset(6), "#b8b8bc", rx=4, stroke=None)
    lines = rubbing_lines(b.inset(-10))  # the flag lies 10 inside the pad's sheet
    staff(d, lines, clues.of(18)["shows"], names=lines.b + 90)


@flag("Tama13Hiki_Go")
def f_string_cut(d, b):
    d.rect(b.inset(6), K.PINE, rx=10)
    for s in (-1, 1):
        d.path(f"M{b.cx:.0f} {b.b - 6:.0f}Q{b.cx + s * 60:.0f} {b.cy:.0f} {b.cx + s * 120:.0f} {b.b - 10:.0f}",
               "none", stroke="#e8e0c8", sw=6)
    K.symbol(d, "up", Box(b.cx - 30, b.y + 14, 60, 60), K.CREAM)


@flag("Tama13_Go")
def f_cut_string(d, b):
    for s in (-1, 1):
        d.line([(b.cx + s * 20, b.cy), (b.cx + s * b.w * 0.48, b.cy + s * 20)], stroke="#e8e0c8", sw=14)
        d.line([(b.cx + s * 20, b.cy), (b.cx + s * b.w * 0.48, b.cy + s * 20)], stroke="#c8bca0", sw=4)


@flag("Tama14_Go")
def f_first_bulb_in(d, b):
    K.shade_windows(d, b, (1, 2, 3), lit=True)


@flag("Tama15_Go")
def f_second_bulb_in(d, b):
    K.shade_windows(d, b, (4, 5, 6), lit=True)


@flag("Tama14Hiki_Go")
def f_first_bulb_in_far(d, b):
    K.shade_windows(d, b, (1, 2, 3), lit=True, inside=False)


@flag("Tama15Hiki_Go")
def f_second_bulb_in_far(d, b):
    K.shade_windows(d, b, (4, 5, 6), lit=True, inside=False)


@flag("No_Back")
def f_no_back(d, b):
    d.rect(b, "#1b222c", rx=20, stroke=None, opacity=0.85)


@flag("Tama5_Go")
def f_blade_up(d, b):
    K.glow(d, b.cx, b.cy, b.w * 0.5)
    d.ellipse(b.cx, b.b - 20, b.w * 0.3, 14, "#1a1a1a", stroke=None, opacity=0.6)
