#!/usr/bin/env python3
"""Writes the interface art under assets/art/ui/ as .pxl text files.

The frames are drawn here with a few shape helpers so that the panels, buttons and
the title backdrop share one palette and one outline; run it again after changing a shape:

    python3 tools/ui_art.py
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pxl_io import write_pxl  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art", "ui")

# One palette for the whole interface, shared with the world art: dark plum outline, warm
# parchment, oiled wood, pond greens and blues, a brass gold. Light comes from the top left.
PALETTE = [
    ("o", "#2b1d2e"),  # outline
    ("e", "#fff6de"),  # parchment highlight
    ("a", "#f2e3c2"),  # parchment
    ("A", "#d8c49a"),  # parchment shade
    ("z", "#b89c6c"),  # parchment deep shade
    ("d", "#8a6a3a"),  # wood
    ("t", "#b07a3a"),  # wood light
    ("D", "#5a3f24"),  # wood dark
    ("g", "#3e7a3a"),  # green dark
    ("G", "#5a9e48"),  # green
    ("l", "#86c25a"),  # green light
    ("N", "#2f5a2a"),  # pine dark
    ("w", "#2a5c8a"),  # water dark
    ("W", "#3b7cb0"),  # water
    ("c", "#6fb0d8"),  # water light
    ("C", "#cfeaf5"),  # sky pale / foam
    ("s", "#9fd3ee"),  # sky
    ("S", "#7cbfe6"),  # sky deep
    ("k", "#6f6a78"),  # stone
    ("K", "#9a94a3"),  # stone light
    ("m", "#4a4360"),  # far mountains
    ("M", "#6a6488"),  # mountains lit
    ("F", "#ffd84a"),  # gold
    ("f", "#d89a2a"),  # gold shade
    ("r", "#b8433a"),  # red
    ("R", "#e06a4a"),  # red light
    ("b", "#6b4a2e"),  # fur
    ("B", "#4a3220"),  # fur dark
    ("y", "#e8d8a8"),  # cloud shade
    ("x", "#ffffff"),  # white
    ("q", "#2b1d2e99"),  # outline, see-through
    ("v", "#fff6ded0"),  # aim marks: parchment light, see-through
    ("u", "#fff6de70"),  # aim cone edges
    ("j", "#fff6de1c"),  # aim cone fill
]


class Grid:
    def __init__(self, w, h, fill="."):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h and c:
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x] if 0 <= x < self.w and 0 <= y < self.h else "."

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def outline(self, c="o", of=None):
        """Draws c on transparent pixels that touch an opaque one."""
        src = [row[:] for row in self.px]
        for y in range(self.h):
            for x in range(self.w):
                if src[y][x] != ".":
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < self.w and 0 <= ny < self.h and src[ny][nx] != ".":
                        if of is None or src[ny][nx] in of:
                            self.px[y][x] = c
                            break

    def stamp(self, rows, x0, y0, mapping=None):
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch != ".":
                    self.set(x0 + i, y0 + j, mapping.get(ch, ch) if mapping else ch)

    def rows(self):
        return ["".join(r) for r in self.px]


def rounded_box(w, h, fill, light, shade, lip=0, lipc=None, radius=2):
    """A filled box with a one-pixel outline, cut corners, a highlight on the top and left
    edges, a shade on the bottom and right, and an optional thicker bottom lip."""
    g = Grid(w, h)
    for y in range(h):
        for x in range(w):
            cut = False
            for cx, cy in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
                dx, dy = abs(x - cx), abs(y - cy)
                if dx + dy < radius:
                    cut = True
            if cut:
                continue
            edge = x == 0 or y == 0 or x == w - 1 or y == h - 1
            if not edge:
                for cx, cy in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
                    if abs(x - cx) + abs(y - cy) == radius:
                        edge = True
            g.set(x, y, "o" if edge else fill)
    inner = lambda x, y: g.get(x, y) not in ("o", ".")
    for y in range(h):
        for x in range(w):
            if not inner(x, y):
                continue
            if g.get(x, y - 1) == "o" or g.get(x - 1, y) == "o":
                g.set(x, y, light)
            elif g.get(x, y + 1) == "o" or g.get(x + 1, y) == "o":
                g.set(x, y, shade)
    if lip:
        for y in range(h - 1 - lip, h - 1):
            for x in range(w):
                if inner(x, y):
                    g.set(x, y, lipc)
    return g


def panel_frame():
    """Parchment sheet in a wooden frame: 32x32, nine-slice border 10."""
    g = Grid(32, 32)
    wood = rounded_box(32, 32, "d", "t", "D", radius=3)
    g.stamp(wood.rows(), 0, 0)
    paper = rounded_box(22, 22, "a", "e", "A", radius=1)
    # the paper's own outline is dark wood, so the sheet sits inside the frame
    rows = [r.replace("o", "D") for r in paper.rows()]
    g.stamp(rows, 5, 5)
    # brass studs at the corners
    for cx, cy in ((2, 2), (29, 2), (2, 29), (29, 29)):
        g.set(cx, cy, "F")
        g.set(cx + 1, cy + 1, "f")
    # wood grain
    for x in range(6, 26, 5):
        g.set(x, 2, "D")
        g.set(x + 2, 29, "D")
    for y in range(7, 26, 6):
        g.set(2, y, "D")
        g.set(29, y + 2, "D")
    return g


def header_plaque():
    """Wooden name board for panel titles: 32x20, border 8 left/right, 6 top/bottom."""
    g = rounded_box(32, 20, "d", "t", "D", lip=2, lipc="D", radius=2)
    for x in (4, 27):
        g.set(x, 5, "F")
        g.set(x, 12, "F")
    return g


def button(fill, light, shade, lipc, pressed):
    """24x18 button. Pressed: the face drops by two pixels and loses its lip."""
    g = Grid(24, 18)
    if pressed:
        face = rounded_box(24, 16, fill, shade, light, lip=0, radius=2)
        g.stamp(face.rows(), 0, 2)
    else:
        face = rounded_box(24, 18, fill, light, shade, lip=3, lipc=lipc, radius=2)
        g.stamp(face.rows(), 0, 0)
    return g


def slot():
    """A sunken square for icons and readouts: 16x16, border 5."""
    g = rounded_box(16, 16, "A", "z", "a", radius=1)
    return g


def dim_box():
    """See-through dark label background: 12x12, border 4."""
    g = Grid(12, 12)
    g.rect(1, 0, 10, 11, "q")
    g.rect(0, 1, 11, 10, "q")
    return g


def doubled(g):
    """Every pixel as a 2x2 block: frames drawn at two canvas units per pixel stay chunky
    next to the 16-pixel icons shown at 32 units."""
    out = []
    for r in g.rows():
        wide = "".join(ch * 2 for ch in r)
        out += [wide, wide]
    return out


def write(name, frames, comment):
    write_pxl(os.path.join(ROOT, name), frames, comment, PALETTE, "ui_art.py")
ICONS = {
    # 16x16 icons, drawn by hand. o outline.
    "close": [
        "................",
        "..oo........oo..",
        ".oRRo......oRRo.",
        ".oRrro....orrRo.",
        "..orrro..orrro..",
        "...orrroorrro...",
        "....orrrrrro....",
        ".....orrrro.....",
        ".....orrrro.....",
        "....orrrrrro....",
        "...orrroorrro...",
        "..orrro..orrro..",
        ".oRrro....orrRo.",
        ".oRRo......oRRo.",
        "..oo........oo..",
        "................",
    ],
    "back": [
        "................",
        "......oo........",
        ".....otdo.......",
        "....otddo.......",
        "...otddddooooo..",
        "..otddddddddddo.",
        ".otddddddddddddo",
        "otdddddddddddddo",
        ".oDddddddddddddo",
        "..oDddddddddddo.",
        "...oDddddooooo..",
        "....oDddo.......",
        ".....oDdo.......",
        "......oo........",
        "................",
        "................",
    ],
    "bag": [
        "................",
        ".....oooooo.....",
        "....oDooooDo....",
        "....oo....oo....",
        ".oooooooooooooo.",
        "otttttttttttttto",
        "otddddddddddddDo",
        "otddddoFFoddddDo",
        "ooooooofFooooooo",
        "otddddoooodddDDo",
        "otddddddddddddDo",
        "otddddddddddddDo",
        "otddddddddddddDo",
        "oDDDDDDDDDDDDDDo",
        ".oooooooooooooo.",
        "................",
    ],
    "rod": [
        "..............oo",
        ".............otF",
        "............otdo",
        "...........otdo.",
        "..........otdo..",
        ".........otdo...",
        "........otdo....",
        ".......otdo.....",
        "..ooo.otdo......",
        ".oKKKoodo.......",
        ".oKkkKoo........",
        ".oKkkKoo........",
        "..oKKoDDo.......",
        "...ooooDDo......",
        ".......oDDo.....",
        "........ooo.....",
    ],
    "sound_on": [
        "................",
        ".......oo.......",
        "......oKo....o..",
        ".....oKKo.....o.",
        ".ooooKKKo..o..o.",
        ".oKKKKKKo...o..o",
        ".oKkkkKKo.o.o..o",
        ".oKkkkKKo.o.o..o",
        ".oKkkkKKo.o.o..o",
        ".oKkkkKKo...o..o",
        ".ooookKKo..o..o.",
        ".....okKo.....o.",
        "......oko....o..",
        ".......oo.......",
        "................",
        "................",
    ],
    "sound_off": [
        "................",
        ".......oo.......",
        "......oKo.......",
        ".....oKKo.......",
        ".ooooKKKo.......",
        ".oKKKKKKo.or..ro",
        ".oKkkkKKo..rrrr.",
        ".oKkkkKKo...rr..",
        ".oKkkkKKo..rrrr.",
        ".oKkkkKKo.rr..rr",
        ".ooookKKo.......",
        ".....okKo.......",
        "......oko.......",
        ".......oo.......",
        "................",
        "................",
    ],
    "vibrate_on": [
        "................",
        "....oooooooo....",
        "....oKKKKKKo....",
        ".o..okwwwwko..o.",
        "o.o.okwccwko.o.o",
        "o.o.okwwwwko.o.o",
        "o.o.okwwwwko.o.o",
        "o.o.okwwwwko.o.o",
        "o.o.okwwwwko.o.o",
        "o.o.okwwwwko.o.o",
        ".o..okwwwwko..o.",
        "....okkkkkko....",
        "....okkKKkko....",
        "....oooooooo....",
        "................",
        "................",
    ],
    "vibrate_off": [
        "................",
        "....oooooooo....",
        "....oKKKKKKo....",
        "....okwwwwko....",
        "....okwccwko....",
        "....okwwwwko....",
        "....okwwwwrr....",
        "....okwwwrrro...",
        "....okwwrrrko...",
        "....okwrrrwko...",
        "....okrrrwwko...",
        "....orrkkkko....",
        "....rrkKKkko....",
        "....oooooooo....",
        "................",
        "................",
    ],
    "lock": [
        "................",
        ".....oooooo.....",
        "....oKKKKKKo....",
        "...oKooooooKo...",
        "...oKo....oKo...",
        "...oKo....oKo...",
        "..oooooooooooo..",
        "..oFFFFFFFFFFo..",
        "..oFffffffffFo..",
        "..oFfffoofffFo..",
        "..oFfffoofffFo..",
        "..oFffffoffffo..",
        "..oFffffffffFo..",
        "..offffffffffo..",
        "..oooooooooooo..",
        "................",
    ],
    "coin": [
        "................",
        ".....oooooo.....",
        "....oFFFFFFo....",
        "...oFFxFFFFfo...",
        "..oFFxFFffFFfo..",
        "..oFxFFfFFfFfo..",
        "..oFFFFfFFFFfo..",
        "..oFFFFFffFFfo..",
        "..oFFFFFFFfFfo..",
        "..oFFFfFFFfFfo..",
        "..oFFFFffffFfo..",
        "...oFFFFFFFfo...",
        "....offffffo....",
        ".....oooooo.....",
        "................",
        "................",
    ],
    "star": [
        "................",
        ".......oo.......",
        "......oFFo......",
        "......oFFo......",
        ".....oFxFFo.....",
        "ooooooFxFFoooooo",
        "oFFFFFxFFFFFFffo",
        ".oFFFFFFFFFFffo.",
        "..oFFFFFFFFffo..",
        "...oFFFFFFffo...",
        "...oFFFffFffo...",
        "..oFFFfoofFffo..",
        "..oFFfo..ofFfo..",
        ".oFFoo....ooffo.",
        ".ooo........ooo.",
        "................",
    ],
    "fly": [
        "................",
        ".......oo.......",
        "......oCCo......",
        "..oo.oCCCo......",
        ".oCCooCCCo......",
        ".oCCCoCCo.......",
        "..oCCCoo........",
        "...ooRRRRo......",
        ".....oRrRRo.....",
        "......oRrRRo....",
        ".......oRrRo....",
        "........ooKo....",
        "..........oKo...",
        "........o..oKo..",
        ".........ooKo...",
        "...........o....",
    ],
    "book": [
        "................",
        "................",
        ".oooooo..oooooo.",
        "oeaaaaaoo aaaaaeo".replace(" ", "")[0:16],
        "oeaooaaoo aaooaeo".replace(" ", "")[0:16],
        "oeaaaaaoo aaaaaeo".replace(" ", "")[0:16],
        "oeaooaaoo aaooaeo".replace(" ", "")[0:16],
        "oeaaaaaoo aaaaaeo".replace(" ", "")[0:16],
        "oeaooaaoo aaooaeo".replace(" ", "")[0:16],
        "oeaaaaaoo aaaaaeo".replace(" ", "")[0:16],
        "oeAAAAAoo AAAAAeo".replace(" ", "")[0:16],
        "ooooooorrooooooo",
        "oddddddorrodddddo"[0:16],
        ".ooooooorroooooo",
        "........oo......",
        "................",
    ],
    "trophy": [
        "................",
        "..oooooooooooo..",
        ".oFoFFFFFFFFfoFo",
        "oFo.oFxFFFFfo.oF"[0:16],
        "oFo.oFxFFFFfo.oF"[0:16],
        ".oFooFFFFFFfooFo",
        "..ooooFFFFfoooo.",
        ".....oFFFFfo....",
        "......oFFfo.....",
        ".......oFo......",
        ".......oFo......",
        ".....ooFFfoo....",
        "....odddddddo...",
        "....otdFFfddo...",
        "....oDDDDDDDo...",
        "....ooooooooo...",
    ],
    "map": [
        "................",
        ".oooo.oooo.oooo.",
        ".oaaoooAAoooaao.",
        ".oaGGaoAAAoaaAo.",
        ".oaGGaoAcAoaaAo.",
        ".oaaaaoAccoaaAo.",
        ".oaaaaoAAcoGaAo.",
        ".oaarraoAcoGGAo.",
        ".oaarraoAAcoaAo.",
        ".oaaaaaoAAcoaAo.",
        ".oaaaaaoAAAoaAo.",
        ".oaaaaaoAAAoaAo.",
        ".ooooaaoAAAoooo.",
        ".....ooooooo....",
        "................",
        "................",
    ],
    "keys": [
        "................",
        "................",
        "................",
        "......ooooo.....",
        "......oeaAo.....",
        "......oaaAo.....",
        "......oAAAo.....",
        "..ooooooooooooo.",
        "..oeaAoeaAoeaAo.",
        "..oaaAoaaAoaaAo.",
        "..oAAAoAAAoAAAo.",
        "..ooooooooooooo.",
        "................",
        "................",
        "................",
        "................",
    ],
}


def fix_icon(rows):
    out = []
    for r in rows:
        r = (r + "................")[:16]
        out.append(r)
    return out



# ---- The shop's goods and the tackle box ----

# 16x16 like the other icons; drawn by hand where a shape is easier typed than computed.
SHOP_ICONS = {
    "boots": [
        "................",
        "...oooooo.......",
        "...oGlGGgo......",
        "...oGlGGgo......",
        "...oGlGGgo......",
        "...okKKKko......",
        "...oGlGGgo......",
        "...oGlGGgo......",
        "...oGlGGgoooo...",
        "...oGlGGGGGGgo..",
        "...oGGGGGGGGGgo.",
        "...oggggggggggo.",
        "...oDDDDDDDDDDo.",
        "...oooooooooooo.",
        "................",
        "................",
    ],
    "flashlight": [
        "................",
        "................",
        "................",
        "..........oooo..",
        ".........oKKKKo.",
        ".ooooooooooKCCKo",
        ".oKKKKKKKooKxCKo",
        ".okrrkkkkooKCCKo",
        ".oKKKKKKKooKCCKo",
        ".okkkkkkkooKCCKo",
        ".ooooooooooKCCKo",
        ".........okkkko.",
        "..........oooo..",
        "................",
        "................",
        "................",
    ],
    "coat": [
        "................",
        "....ooo..ooo....",
        "...oeaaooaaeo...",
        "..oRaaaRRaaaRo..",
        ".oRRRRRoRRRRRRo.",
        "oRRRRRRoRRRRRRRo",
        "oRRooRRoRRRooRRo",
        "oRRooRRFRRRooRRo",
        "oRRooRRoRRRooRro",
        "oRroorRFRRRoorro",
        "oaaoorRoRRRooaao",
        ".oooorRoRRroooo.",
        "....orrorrrro...",
        "....oooooooooo..",
        "................",
        "................",
    ],
}


def sunglasses_icon():
    """Two dark lenses with a glint, the bridge and the arms."""
    g = Grid(16, 16)
    for cx in (4.5, 11.5):
        g.disc(cx, 8.5, 3.3, "w")
        g.set(int(cx) - 1, 7, "c")
    g.rect(7, 7, 8, 7, "k")
    g.rect(0, 7, 1, 7, "k")
    g.rect(14, 7, 15, 7, "k")
    g.outline("o")
    return g.rows()


def bracelet_icon():
    """A ring of bone beads with a little fish-bone charm hanging at the bottom."""
    g = Grid(16, 16)
    for k in range(10):
        a = 2 * math.pi * k / 10 + math.pi / 10
        x, y = 8 + 5 * math.cos(a), 7 + 4.2 * math.sin(a)
        g.disc(x, y, 1.25, "e" if k % 2 else "A")
    g.rect(7, 11, 8, 14, "e")
    g.set(6, 12, "A")
    g.set(9, 12, "A")
    g.set(6, 14, "A")
    g.set(9, 14, "A")
    g.outline("o")
    return g.rows()


def fish_guide_icon():
    """A green field guide with a pale fish on its cover."""
    g = Grid(16, 16)
    cover = rounded_box(12, 14, "G", "l", "g", radius=1)
    g.stamp(cover.rows(), 3, 1)
    g.rect(4, 2, 4, 13, "N")
    fish = [
        "...CC...",
        ".CCCCC.C",
        "CxCCCCCC",
        ".CCCCC.C",
        "...CC...",
    ]
    g.stamp(fish, 6, 5)
    g.rect(6, 12, 13, 12, "a")
    return g.rows()


def shop_icons():
    icons = [(name, fix_icon(rows), None) for name, rows in SHOP_ICONS.items()]
    rod = fix_icon(ICONS["rod"])
    icons.append(("rod_light", recolour(rod, {"t": "e", "d": "A"}), None))
    icons.append(("rod_medium", recolour(rod, {"t": "c", "d": "w", "K": "F", "k": "f"}), None))
    icons.append(("sunglasses", sunglasses_icon(), None))
    icons.append(("bracelet", bracelet_icon(), None))
    icons.append(("fish_guide", fish_guide_icon(), None))
    # the fishing map is worn and folded, darker than the map screen's own icon
    icons.append(("fishing_map", recolour(fix_icon(ICONS["map"]), {"a": "A", "A": "z"}), None))
    return icons


def highlight_frame():
    """The shop's highlight: a brass ring around an item, 12x12, nine-slice border 4 (two
    canvas units a pixel)."""
    g = Grid(12, 12)
    ring = rounded_box(12, 12, "F", "F", "f", radius=2)
    g.stamp(ring.rows(), 0, 0)
    g.rect(3, 3, 8, 8, ".")
    for x, y in ((2, 3), (3, 2), (8, 2), (9, 3), (2, 8), (3, 9), (8, 9), (9, 8)):
        g.set(x, y, "f")
    return g


# Compartments of the open tray, centred under the fly slots (the slots sit 95 canvas units
# apart, 10 above the box's middle; the picture is drawn at two units a pixel).
BOX_W, BOX_H = 165, 125
BOX_WELLS = (35, 82, 130)
BOX_WELL_Y = 57
BOX_WELL_HALF = 21


def box_body(g, top):
    """The box's wooden tray from row `top` down, with a darker front plate for the caption."""
    body = rounded_box(BOX_W - 4, BOX_H - top, "d", "t", "D", lip=3, lipc="D", radius=3)
    g.stamp(body.rows(), 2, top)
    plate = rounded_box(96, 20, "D", "d", "B", radius=2)
    g.stamp(plate.rows(), BOX_W // 2 - 48, BOX_H - 28)
    for x in range(10, BOX_W - 10, 9):
        g.set(x, top + 4, "D")


def tackle_box(kind, is_open):
    """The tackle box for a box type (0 dry only, 1 dry and streamer, 2 dry and wet, 3 all):
    open, a foam-lined well under each fly it holds and a bare well for each it lacks; closed,
    the lid down with its brass latch and one brass fly pin per fly it holds."""
    holds = (True, kind in (2, 3), kind in (1, 3))  # dry, wet, streamer: the slot order
    g = Grid(BOX_W, BOX_H)
    if is_open:
        # the lid stands open behind the tray: its lining, grain and brass hinges
        lid = rounded_box(BOX_W - 12, 26, "D", "d", "B", radius=3)
        g.stamp(lid.rows(), 6, 0)
        g.rect(12, 6, BOX_W - 13, 18, "B")
        for x in range(18, BOX_W - 18, 14):
            g.rect(x, 9, x + 6, 9, "D")
            g.rect(x + 7, 14, x + 12, 14, "D")
        for x in (24, BOX_W - 32):
            g.rect(x, 19, x + 7, 23, "f")
            g.rect(x, 19, x + 7, 19, "F")
        box_body(g, 22)
        for i, cx in enumerate(BOX_WELLS):
            x0, x1 = cx - BOX_WELL_HALF, cx + BOX_WELL_HALF
            y0, y1 = BOX_WELL_Y - BOX_WELL_HALF, BOX_WELL_Y + BOX_WELL_HALF
            g.rect(x0, y0, x1, y1, "o")
            if holds[i]:
                g.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, "A")
                g.rect(x0 + 1, y0 + 1, x1 - 1, y0 + 2, "z")
                for y in range(y0 + 6, y1 - 2, 5):
                    g.rect(x0 + 3, y, x1 - 3, y, "a")
            else:
                g.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, "B")
                g.rect(x0 + 1, y0 + 1, x1 - 1, y0 + 3, "o")
    else:
        # the handle above the lid
        g.rect(BOX_W // 2 - 18, 4, BOX_W // 2 + 18, 7, "k")
        g.rect(BOX_W // 2 - 18, 4, BOX_W // 2 - 15, 16, "k")
        g.rect(BOX_W // 2 + 15, 4, BOX_W // 2 + 18, 16, "k")
        g.rect(BOX_W // 2 - 17, 5, BOX_W // 2 + 17, 5, "K")
        box_body(g, 14)
        lid = rounded_box(BOX_W - 4, 68, "t", "t", "d", radius=3)
        g.stamp(lid.rows(), 2, 14)
        for y in range(22, 78, 8):
            g.rect(8, y, BOX_W - 9, y, "d")
        latch = rounded_box(14, 16, "F", "x", "f", radius=2)
        g.stamp(latch.rows(), BOX_W // 2 - 7, 78)
        for i, cx in enumerate(BOX_WELLS):
            if holds[i]:
                g.disc(cx + 0.5, 30.5, 3.2, "F")
                g.set(cx - 1, 29, "x")
        g.outline("o")
    return g


def tackle_box_frames():
    frames = [(f"box_open_{k}", doubled(tackle_box(k, True)), None) for k in range(4)]
    frames += [(f"box_closed_{k}", doubled(tackle_box(k, False)), None) for k in range(4)]
    return frames


def joystick_base():
    n = 64
    g = Grid(n, n)
    c = n / 2
    g.disc(c, c, 31.5, "q")
    g.disc(c, c, 29.5, "D")
    g.disc(c, c, 28.5, "d")
    g.disc(c, c, 26, "D")
    g.disc(c, c, 25, "q")
    # four arrow notches
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        for k in range(4):
            for s in range(-k, k + 1):
                x = int(c + dx * (20 - k) + (s if dy else 0))
                y = int(c + dy * (20 - k) + (s if dx else 0))
                if dx < 0 or dy < 0:
                    pass
                g.set(x if dx >= 0 else x - 1, y if dy >= 0 else y - 1, "a")
    # highlight on the upper left of the ring
    for y in range(n):
        for x in range(n):
            d = math.hypot(x + 0.5 - c, y + 0.5 - c)
            if 28.5 < d <= 29.5 and x + y < n - 8:
                g.set(x, y, "t")
    g.outline("o")
    return g


def joystick_knob():
    n = 30
    g = Grid(n, n)
    c = n / 2
    g.disc(c, c + 1, 13.5, "D")
    g.disc(c, c, 13.5, "d")
    g.disc(c - 1, c - 1, 11.5, "t")
    g.disc(c, c, 10.5, "d")
    g.disc(c - 4, c - 4, 2.5, "t")
    g.set(int(c) - 5, int(c) - 5, "e")
    g.outline("o")
    return g


def sky_color(y, h, x):
    t = y / h
    bands = [(0.12, "S"), (0.26, "s"), (0.36, "C")]
    for i, (edge, col) in enumerate(bands):
        # dithered edge between bands
        if t < edge - 0.015:
            return col
        if t < edge + 0.015 and (x + y) % 2 == 0:
            return col
    return "C"


def backdrop(frame):
    """The title's lake at dawn: 200x120, drawn at 8 canvas units per pixel so it covers
    every screen shape; frame 0 is still, frames 1 to 5 the shimmering loop."""
    W, H = 200, 120
    g = Grid(W, H)
    rnd = random.Random(7)
    horizon = 62
    for y in range(horizon):
        for x in range(W):
            g.set(x, y, sky_color(y, horizon, x))
    # far mountains
    peaks = [(10, 30), (38, 22), (64, 34), (92, 18), (120, 30), (150, 20), (178, 28), (205, 34)]
    for x in range(W):
        top = 60
        for px, py in peaks:
            top = min(top, py + abs(x - px) * 0.9)
        top = int(top)
        for y in range(top, horizon):
            lit = (x - min(peaks, key=lambda p: abs(p[0] - x))[0]) < 0
            g.set(x, y, "M" if lit and y < top + 14 else "m")
        for px, py in peaks:
            if abs(x - px) < 5 and top <= py + 4:
                for y in range(top, min(top + 3, horizon)):
                    g.set(x, y, "x" if x < px + 1 else "C")
    # a band of pine forest on the far shore
    for x in range(W):
        base = 58 + int(2 * math.sin(x / 9.0))
        for y in range(base, horizon + 2):
            g.set(x, y, "N")
    x = 0
    while x < W:
        hgt = rnd.randint(7, 14)
        cx = x
        top = 58 - hgt + int(2 * math.sin(x / 9.0))
        for y in range(top, 60):
            half = (y - top) // 2
            for dx in range(-half, half + 1):
                g.set(cx + dx, y, "N" if dx >= 0 else "g")
        x += rnd.randint(4, 7)
    # the lake
    for y in range(horizon, H):
        for x in range(W):
            t = (y - horizon) / (H - horizon)
            col = "W" if t < 0.15 else ("W" if (x * 3 + y * 7) % 11 and t < 0.45 else "w")
            if t >= 0.45:
                col = "w" if (x + y) % 3 else "W"
            g.set(x, y, col)
    # reflection of the forest
    for y in range(horizon, horizon + 6):
        for x in range(W):
            if (x + y) % 2 == 0:
                g.set(x, y, "g" if y < horizon + 3 else "W")
    # shimmer lines move with the frame
    shift = 0 if frame == 0 else frame * 3
    srnd = random.Random(11)
    for _ in range(60):
        sx = srnd.randint(0, W - 1)
        sy = srnd.randint(horizon + 4, H - 22)
        ln = srnd.randint(2, 6)
        off = int(shift * (1 + (sy - horizon) / 30.0)) % 7 if frame else 0
        for k in range(ln):
            g.set((sx + k + off) % W, sy, "c" if sy < horizon + 30 else "W")
        if (sy + frame) % 4 == 0:
            g.set((sx + off) % W, sy, "C")
    # near shore: grass banks at both sides and the bottom
    for x in range(W):
        left = 40 - int(x * 0.8) if x < 46 else -99
        right = int((x - 150) * 0.9) if x > 150 else -99
        bank = max(left, right, -99)
        bottom = H - 14 + int(2 * math.sin(x / 7.0))
        for y in range(H):
            inbank = y >= bottom or (bank > -99 and y >= H - 20 - bank)
            if inbank:
                g.set(x, y, "G" if (x * 7 + y * 3) % 9 else "l")
    # shoreline edge and sand
    for y in range(1, H):
        for x in range(W):
            if g.get(x, y) in ("G", "l") and g.get(x, y - 1) in ("w", "W", "c", "C"):
                g.set(x, y, "A")
                g.set(x, y - 1, "C" if (x + frame) % 5 == 0 else "c")
    # reeds along the banks
    for rx in list(range(4, 40, 3)) + list(range(160, 198, 3)):
        ry = None
        for y in range(H):
            if g.get(rx, y) in ("G", "l", "A"):
                ry = y
                break
        if ry is None:
            continue
        hgt = 6 + (rx * 7) % 6
        for k in range(hgt):
            g.set(rx, ry - k, "g" if k < hgt - 2 else "d")
        g.set(rx, ry - hgt, "D")
    # a small dock and an angler on the right bank
    for x in range(132, 158):
        g.set(x, 94, "t")
        g.set(x, 95, "d")
        g.set(x, 96, "D")
    for x in (134, 145, 156):
        for y in range(97, 101):
            g.set(x, y, "D")
    ang = [
        "..oo..",
        ".oddo.",
        "oddddo",
        ".oaao.",
        ".oGGo.",
        "oGGGGo",
        "oGGGGo",
        ".oDDo.",
        ".oDDo.",
        ".o..o.",
    ]
    g.stamp(ang, 138, 84)
    # the rod and a line to the water
    for k in range(14):
        g.set(137 - k, 87 - k // 2, "D")
    for k in range(12):
        g.set(123 - k // 4, 80 + k, "K")
    g.set(121, 92, "C")
    # birds far away
    for bx, by in ((60, 12), (66, 15), (140, 9)):
        g.set(bx, by, "m")
        g.set(bx + 1, by + 1, "m")
        g.set(bx + 2, by, "m")
    return g


def clouds(frame=6):
    """The title's cloud layer, as large as the backdrop (200x120): frame 0 covers the lake,
    frames 1 to 5 part it from the middle outwards and lift it, frame 6 leaves the thin band
    of clouds along the top that stays while the title is up."""
    W, H = 200, 120
    g = Grid(W, H)
    t = frame / 6.0
    ease = t * t * (3 - 2 * t)
    # the band that stays
    rnd = random.Random(3)
    puffs = []
    for _ in range(26):
        cx = rnd.randint(-10, W + 10)
        cy = rnd.randint(2, 18)
        puffs.append((cx, cy, rnd.randint(5, 11), 0.0))
    # the layer that parts: rows of big puffs over the sky and the lake
    crnd = random.Random(21)
    for row in range(9):
        cy = 8 + row * 13
        x = -16 + crnd.randint(0, 8)
        while x < W + 16:
            puffs.append((x, cy + crnd.randint(-3, 3), crnd.randint(10, 16), 1.0))
            x += crnd.randint(12, 20)
    for cx, cy, r, moves in puffs:
        if moves:
            # each bank slides away from the middle and drifts up as it thins
            side = -1 if cx < W / 2 else 1
            far = abs(cx - W / 2) / (W / 2)
            cx = cx + side * ease * (110 + 40 * (1 - far))
            cy = cy - ease * 18
            r = r * (1 - 0.55 * ease)
            if r < 2:
                continue
        g.disc(cx, cy, r, "x")
    # a shaded underside on every puff, and a warm dawn tint on the lowest edge
    for y in range(H):
        for x in range(W):
            if g.get(x, y) == "x" and g.get(x, y + 2) == ".":
                g.set(x, y, "y")
            elif g.get(x, y) == "x" and g.get(x, y + 4) == "." and (x + y) % 2 == 0:
                g.set(x, y, "C")
    return g


def polygon(g, pts, c):
    """Fills the polygon pts (pixel-centre test)."""
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    for y in range(max(0, int(min(ys)) - 1), min(g.h, int(max(ys)) + 2)):
        for x in range(max(0, int(min(xs)) - 1), min(g.w, int(max(xs)) + 2)):
            px, py = x + 0.5, y + 0.5
            inside = False
            j = len(pts) - 1
            for i in range(len(pts)):
                (xi, yi), (xj, yj) = pts[i], pts[j]
                if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                    inside = not inside
                j = i
            if inside:
                g.set(x, y, c)


def wing(g, sx, sy, angle, length, chord, c, fingers=0, far=False):
    """A wing seen from the side: from the shoulder (sx, sy) to a tip raised by angle degrees
    (negative: lowered), swept back; its chord narrows to the tip. fingers splits the tip
    into primaries, as a hawk's."""
    a = math.radians(angle)
    lift = math.sin(a)
    # a level wing is seen from a little above: long and swept back
    tx = sx - length * (0.45 + 0.4 * (1 - abs(lift)))
    ty = sy - length * lift * (0.85 if not far else 0.7)
    pts = [(sx + 1.5, sy), (tx + 0.5, ty), (tx - 0.5, ty + (0.8 if lift >= 0 else -0.8)),
           (sx - chord, sy)]
    polygon(g, pts, c)
    for k in range(fingers):
        # primaries fan out past the tip
        fx = tx - 1 - k * 0.8
        fy = ty + (k - fingers / 2.0) * 0.9 * (1 if lift >= 0 else -1)
        g.set(int(fx), int(round(fy)), c)
        g.set(int(fx) - 1, int(round(fy)), c)


def thick_line(g, x0, y0, x1, y1, r, c):
    n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
    for k in range(n + 1):
        f = k / n
        x, y = x0 + (x1 - x0) * f, y0 + (y1 - y0) * f
        rr = r[0] + (r[1] - r[0]) * f
        for yy in range(int(y - rr) - 1, int(y + rr) + 2):
            for xx in range(int(x - rr) - 1, int(x + rr) + 2):
                if (xx + 0.5 - x) ** 2 + (yy + 0.5 - y) ** 2 <= rr * rr + 0.25:
                    g.set(xx, yy, c)


def spread_wings(g, cx, cy, span, beat, root, tip, c, light=None, fingers=0):
    """Both wings of a bird seen from below as it crosses the sky: each bends at the wrist,
    the tips rising (beat > 0) or falling with the wingbeat, the wrists a little less."""
    for side in (-1, 1):
        wx = cx + side * span * 0.48
        wy = cy - span * 0.42 * math.sin(math.radians(beat * 0.8))
        tx = cx + side * span
        ty = cy - span * 0.55 * math.sin(math.radians(beat))
        thick_line(g, cx + side * 1.0, cy, wx, wy, (root, root * 0.85), c)
        thick_line(g, wx, wy, tx, ty, (root * 0.8, tip), c)
        if light:
            thick_line(g, cx + side * 1.5, cy - root * 0.5, wx, wy - root * 0.6, (0.5, 0.5), light)
        for k in range(fingers):
            # the primaries part at the tip
            fx = tx + side * (0.5 + k * 0.2)
            fy = ty + (k - (fingers - 1) / 2.0) * 1.6
            thick_line(g, tx - side * 2, ty, fx, fy, (0.6, 0.5), c)


def small_bird(beat):
    """One of the title's small birds: 20x14, a swallow-like dark bird with a forked tail."""
    g = Grid(20, 14)
    cx, cy = 10, 7
    spread_wings(g, cx, cy, 8.5, beat, 1.3, 0.5, "B", light="b")
    # body, head towards the flight, forked tail
    g.disc(cx + 0.5, cy + 0.5, 1.8, "B")
    g.disc(cx + 2.5, cy - 0.2, 1.3, "B")
    g.set(cx + 4, cy - 1 if beat > 0 else cy, "f")
    g.set(cx + 0, cy + 2, "A")
    g.set(cx - 1, cy + 3, "B")
    g.set(cx + 1, cy + 3, "B")
    g.outline("o")
    return g


# The small birds' eight frames [1]..[8]: one full wingbeat; [0] is their glide.
BIRD_BEAT = [60, 35, 5, -30, -55, -30, 5, 35]


def hawk(beat, dip=0):
    """The title's hawk seen from below as it soars: 36x24, broad brown wings with split
    primaries and a pale lining, a fanned rusty tail, a pale chest."""
    g = Grid(36, 24)
    cx, cy = 18, 11 + dip
    spread_wings(g, cx, cy, 15.5, beat, 2.6, 1.2, "b", light="a", fingers=3)
    # dark wrist patches
    for side in (-1, 1):
        wx = cx + side * 15.5 * 0.48
        wy = cy - 15.5 * 0.42 * math.sin(math.radians(beat * 0.8))
        g.disc(wx, wy, 1.1, "B")
    # fanned tail
    polygon(g, [(cx - 1.2, cy + 2), (cx + 1.2, cy + 2), (cx + 3, cy + 7.5), (cx - 3, cy + 7.5)], "t")
    g.rect(int(cx - 2), int(cy + 6), int(cx + 2), int(cy + 6), "r")
    # body and chest, the head turned towards the flight
    g.disc(cx, cy + 1, 2.6, "b")
    g.disc(cx, cy + 1.2, 1.6, "a")
    g.disc(cx + 1.5, cy - 2.2, 1.8, "b")
    g.set(int(cx + 3), int(cy - 2), "F")
    g.set(int(cx + 4), int(cy - 2), "K")
    g.outline("o")
    return g


# The hawk's seventeen frames [1]..[17]: two slow wingbeats, then a long glide on wings
# held in a shallow V that rise and settle a little in the air.
HAWK_CYCLE = [(45, 0), (20, 0), (-10, 0), (-35, 0), (-10, 0), (20, 0),
              (45, 0), (20, 0), (-10, 0), (-35, 0), (-10, 0),
              (12, 0), (14, -1), (16, -1), (14, 0), (12, 1), (10, 0)]


def title_fliers():
    frames = [("bird_0", doubled_rows(small_bird(12).rows()), None)]
    frames += [(f"bird_{i + 1}", doubled_rows(small_bird(a).rows()), None) for i, a in enumerate(BIRD_BEAT)]
    frames.append(("hawk_0", doubled_rows(hawk(12).rows()), None))
    frames += [(f"hawk_{i + 1}", doubled_rows(hawk(a, d).rows()), None) for i, (a, d) in enumerate(HAWK_CYCLE)]
    return frames


def doubled_rows(rows):
    return rows


def bigfoot():
    rows = [
        "....oooooo......",
        "...obbbbbbo.....",
        "..obbBbbBbbo....",
        "..obaoBBoabo....",
        "..obbbbbbbbo....",
        "...obbzzbbo.....",
        "..obbbbbbbbbo...",
        ".obbbbbbbbbbbo..",
        "obbobbbbbbbobbo.",
        "obbobbbbbbbobbo.",
        "obbobbbbbbbobbo.",
        "oBBobbbbbbbobBBo",
        ".ooobbbbbbbooooo",
        "...obbbbbbbbo...",
        "...obbBooBbbo...",
        "...obbo..obbo...",
        "...obbo..obbo...",
        "..oBBBo..oBBBo..",
        "..ooooo..ooooo..",
    ]
    return [(r + "................")[:16] for r in rows]


def fish():
    """A plain trout for the catch picture until the species pictures arrive: 40x18."""
    g = Grid(40, 18)
    for y in range(18):
        for x in range(6, 34):
            if ((x - 20) / 14.0) ** 2 + ((y - 9) / 6.5) ** 2 <= 1:
                g.set(x, y, "K" if y < 8 else ("c" if y < 11 else "C"))
    for y in range(3, 15):
        for x in range(33, 39):
            if abs(y - 9) <= (x - 32):
                g.set(x, y, "k")
    for x in range(9, 31):
        g.set(x, 9, "R" if x % 3 else "r")
    for x, y in ((12, 6), (16, 5), (21, 6), (25, 5), (28, 7), (14, 12), (23, 12)):
        g.set(x, y, "o")
    g.set(10, 7, "o")
    g.set(9, 7, "x")
    g.outline("o")
    return g


def recolour(rows, mapping):
    return ["".join(mapping.get(ch, ch) for ch in r) for r in rows]


# --- Fishing controls -------------------------------------------------------------------


def thick_point(g, x, y, r, c):
    for yy in range(int(y - r) - 1, int(y + r) + 2):
        for xx in range(int(x - r) - 1, int(x + r) + 2):
            if (xx + 0.5 - x) ** 2 + (yy + 0.5 - y) ** 2 <= r * r:
                g.set(xx, yy, c)


def rod_curve(x0, y0, angle, bend, length, steps=60):
    """Points along a rod from its butt at (x0, y0): it leaves at angle (degrees, 0 to the
    right, 90 straight up) and turns by bend (degrees) towards the tip, as a loaded rod does."""
    pts = []
    x, y = x0, y0
    seg = length / steps
    for i in range(steps + 1):
        t = i / steps
        a = math.radians(angle + bend * t * t)
        pts.append((x, y, t))
        x += math.cos(a) * seg
        y -= math.sin(a) * seg
    return pts


def rod_icon(angle, bend, line=None, size=40):
    """The fly rod seen from the side: cork grip and reel at the butt, a blank thinning to
    the tip, and the line from the tip (hanging slack, or taut to the water)."""
    g = Grid(size, size)
    x0, y0 = 9.5, size - 9.5
    pts = rod_curve(x0, y0, angle, bend, 31)
    tip = pts[-1]
    if line == "slack":
        tx, ty = tip[0], tip[1]
        for k in range(1, 14):
            g.set(int(tx + k * 0.35), int(ty + k), "C")
    elif line == "taut":
        tx, ty = tip[0], tip[1]
        ex, ey = size - 1, size - 4
        n = int(max(abs(ex - tx), abs(ey - ty))) + 1
        for k in range(n + 1):
            g.set(int(tx + (ex - tx) * k / n), int(ty + (ey - ty) * k / n), "C")
    for x, y, t in pts:
        thick_point(g, x, y, 1.5 if t < 0.45 else 1.0 if t < 0.8 else 0.6, "D" if t < 0.2 else "d")
    for x, y, t in pts:
        if t < 0.2:
            thick_point(g, x, y, 1.6, "t")
    thick_point(g, x0 + 1, y0 + 2, 3.2, "k")
    thick_point(g, x0 + 0.5, y0 + 1.5, 1.6, "K")
    g.set(int(tip[0]), int(tip[1]), "F")
    g.outline("o", of="DdtkKF")
    return g


# [0] at rest; [1..8] the whip, back and forth with the blank bending against the stroke;
# [9] level, [10] up and [11] down with a fish on.
ROD_FRAMES = [
    ("rod_rest", 50, 0, "slack"),
    ("rod_whip_1", 66, -8, None),
    ("rod_whip_2", 84, -20, None),
    ("rod_whip_3", 100, -28, None),
    ("rod_whip_4", 92, 10, None),
    ("rod_whip_5", 70, 26, None),
    ("rod_whip_6", 44, 30, None),
    ("rod_whip_7", 24, 14, None),
    ("rod_whip_8", 38, -10, None),
    ("rod_level", 12, -22, "taut"),
    ("rod_up", 78, -70, "taut"),
    ("rod_down", -14, -12, "taut"),
]


def round_button(pressed):
    """The round rod button: a wood ring around a parchment face, 44 pixels across."""
    n = 44
    g = Grid(n, n)
    c = n / 2
    dy = 1 if pressed else 0
    g.disc(c, c + 1, 21, "D")
    g.disc(c, c + dy, 21, "d")
    g.disc(c - 0.5, c - 0.5 + dy, 19.5, "t")
    g.disc(c, c + dy, 19, "d")
    g.disc(c, c + dy, 16.5, "A" if pressed else "a")
    g.disc(c - 1, c - 1 + dy, 15, "A" if pressed else "e")
    g.disc(c, c + dy, 14.5, "A" if pressed else "a")
    g.outline("o")
    rod = rod_icon(52, -14, "slack", size=32)
    g.stamp(rod.rows(), 7, 5 + dy)
    return g


def band_tile(kind, lit):
    """One band of the rod-position strip: up, level or down, plain or lit."""
    fill, light, shade, mark = ("F", "e", "f", "o") if lit else ("k", "K", "m", "a")
    g = rounded_box(28, 56, fill, light, shade, radius=3)
    cx = 14
    if kind == "level":
        g.rect(6, 26, 21, 29, mark)
        for k in range(4):
            g.rect(6 - k, 27 - k, 6 - k, 28 + k, mark)
            g.rect(21 + k, 27 - k, 21 + k, 28 + k, mark)
    else:
        sign = 1 if kind == "up" else -1
        for chevron in (0, 12):
            base = 28 + sign * (chevron - 8)
            for k in range(8):
                y = base - sign * k
                g.rect(cx - 1 - (7 - k), y, cx - 1 - (7 - k) + 2, y, mark)
                g.rect(cx + (7 - k) - 2, y, cx + (7 - k), y, mark)
    return g


def band_mini(kind, lit):
    """The rod-position band at a small size, 12 x 16, for the hint book's picture of the
    fight: one chevron (or the level bar) in the band's colours."""
    fill, light, shade, mark = ("F", "e", "f", "o") if lit else ("k", "K", "m", "a")
    g = rounded_box(12, 16, fill, light, shade, radius=2)
    if kind == "level":
        g.rect(3, 7, 8, 8, mark)
        return g
    for k in range(4):
        for t in (0, 1):
            y = 5 + k + t if kind == "up" else 10 - k - t
            g.set(5 - k, y, mark)
            g.set(6 + k, y, mark)
    return g


# The gauge's bands, in tension 0..100 from the bottom: red breaks the line or lets the fish
# go, amber is a warning, and the green middle tires the fish, the more the nearer the
# middle (40-60, 45-55, 48-52, as the fight's fatigue bands).
TENSION_BANDS = [(0, 15, "slack"), (15, 40, "amber"), (40, 45, "green"), (45, 48, "greener"),
                 (48, 52, "safe"), (52, 55, "greener"), (55, 60, "green"), (60, 85, "amber"),
                 (85, 100, "snap")]
TENSION_TICKS = (15, 85)
# The tiring bands, outermost first, with the rail that marks each beside the tube: the rails
# step out towards the middle, so the best band reads by its shape as well as its colour.
TENSION_TIRING = [((40, 60), 1, "g"), ((45, 55), 2, "G"), ((48, 52), 3, "F")]
BAND_COLOURS = {  # fill, lit left edge, shaded right edge
    "slack": ("r", "R", "B"),
    "snap": ("r", "R", "B"),
    "amber": ("f", "F", "D"),
    "green": ("g", "G", "N"),
    "greener": ("G", "l", "g"),
    "safe": ("l", "x", "G"),
}


def tension_row(t, h):
    """The gauge row (from the bottom) a tension falls in: the game moves the marker by
    h / 100 pixels per point, so the bands must sit on the same scale."""
    return int(math.floor(t * h / 100.0))


def tension_bar():
    """The fight's tension gauge, standing up: 20 x 128, drawn at two canvas units a pixel.
    A glass tube of the bands on a see-through dark plate. The two red ends differ in shape
    as well: the slack end at the bottom has loose waves in it, the snapping end at the top
    a jagged crack. Stepped rails beside the green middle widen towards the band that tires
    the fish fastest, which gold brackets close in."""
    w, h = 20, 128
    g = Grid(w, h)
    # the plate keeps the notches readable over grass, sand and water alike
    plate = rounded_box(w, h, "q", "q", "q", radius=3)
    g.stamp([r.replace("o", "q") for r in plate.rows()], 0, 0)
    x0, x1 = 5, 14  # the tube, outline included
    top, bottom = 2, h - 3  # rows from the top
    for row in range(top, bottom + 1):
        yb = h - 1 - row
        t = (yb + 0.5) * 100.0 / h
        band = next(b for lo, hi, b in TENSION_BANDS if lo <= t < hi or (hi == 100 and t >= hi))
        fill, light, shade = BAND_COLOURS[band]
        for x in range(x0, x1 + 1):
            cap = (row in (top, bottom) and x in (x0, x1))
            if cap:
                continue
            if row in (top, bottom) or x in (x0, x1):
                g.set(x, row, "o")
            elif x == x0 + 1:
                g.set(x, row, light)
            elif x == x1 - 1:
                g.set(x, row, shade)
            else:
                g.set(x, row, fill)
        # a glint down the glass, broken so it never reads as a band edge
        if band in ("amber", "green") and (yb // 3) % 4 != 0:
            g.set(x0 + 3, row, light)
    for x in (x0, x1):  # rounded caps
        g.set(x, top + 1, "o")
        g.set(x, bottom - 1, "o")
    inner = range(x0 + 1, x1)
    # the slack end: a loose line lying in waves across the tube
    slack_top = h - 1 - tension_row(15, h)
    wave = (".KK..KK.", "K..KK..K")
    for row in range(slack_top + 3, bottom - 1):
        k = (row - slack_top - 3) % 5
        if k < 2:
            for i, ch in enumerate(wave[k]):
                if ch != ".":
                    g.set(x0 + 1 + i, row, ch)
    # the snapping end: a jagged crack down the tube with sparks off it
    snap_bottom = h - 1 - tension_row(85, h)
    crack = [3, 4, 5, 4, 3, 2, 3, 4, 5, 6, 5, 4, 3, 4, 5, 4, 3, 2, 3]
    for i, row in enumerate(range(top + 2, snap_bottom - 1)):
        cx = x0 + 1 + crack[i % len(crack)]
        g.set(cx, row, "x")
        if i % 6 == 2:
            g.set(cx + 1, row, "e")
        if i % 6 == 5:
            g.set(cx - 1, row, "e")
    # notches at the danger edges, on both sides, pointing at the tube
    for t in TENSION_TICKS:
        row = h - 1 - tension_row(t, h)
        g.rect(1, row, 3, row, "a")
        g.rect(w - 4, row, w - 2, row, "a")
        g.set(x0, row, "a")
        g.set(x1, row, "a")
    # the tiring bands: rails that step outwards towards the middle, a dark line across the
    # tube at each band's edge, and gold corners round the best one
    for (lo_t, hi_t), reach, c in TENSION_TIRING:
        lo, hi = (h - 1 - tension_row(t, h) for t in (lo_t, hi_t))
        for row in range(hi, lo + 1):
            for k in range(reach):
                g.set(3 - k, row, c)
                g.set(w - 4 + k, row, c)
        for row in (lo, hi):
            g.rect(x0 + 1, row, x1 - 1, row, "N")
    lo, hi = (h - 1 - tension_row(t, h) for t in TENSION_TIRING[-1][0])
    for row in (lo, hi):
        g.rect(1, row, 4, row, "F")
        g.rect(w - 5, row, w - 2, row, "F")
    g.set(2, (lo + hi) // 2, "f")
    g.set(w - 3, (lo + hi) // 2, "f")
    return g


def tension_end_icon(kind):
    """The icons beside the gauge's ends, 16 x 16: "slack", a loose line lying in waves (the
    fish can throw the hook), and "snap", a taut line torn in two, its ends springing apart
    with sparks at the break (the line breaks)."""
    g = Grid(16, 16)
    if kind == "slack":
        last = None
        for x in range(1, 15):
            y = int(round(7.5 + 2.6 * math.sin((x - 1) * 2 * math.pi / 9.0)))
            lo, hi = (y, y) if last is None else (min(y, last), max(y, last))
            for yy in range(lo, hi + 1):
                g.set(x, yy, "K")
                g.set(x, yy + 1, "k")
            last = y
    else:
        g.rect(0, 7, 4, 8, "R")  # the left piece, its torn end dropping
        g.rect(5, 8, 6, 9, "R")
        g.set(7, 9, "R")
        g.rect(9, 6, 10, 7, "R")  # the right piece, its torn end springing up
        g.set(8, 6, "R")
        g.rect(11, 7, 15, 8, "R")
        for x in range(0, 5):
            g.set(x, 8, "r")
        for x in range(11, 16):
            g.set(x, 8, "r")
        for x, y in ((7, 3), (8, 2), (9, 4), (6, 12), (7, 13), (5, 11)):  # sparks
            g.set(x, y, "F")
    g.outline("o")
    return g


# The fly on the meter: a small dry fly, hackle and wing up, sitting on the marker line.
SLIDER_FLY = [
    ".....oo.....",
    "....oCCo....",
    "...oCxCo.o..",
    "...oCCCoobo.",
    "..ooCCoobBo.",
    ".oRRRRRRRbo.",
    "oRRrrrrrRoo.",
    ".oooooooooKo",
    ".........oKo",
    "......o..oKo",
    ".......oKKo.",
    "........oo..",
]


# The same fly recoloured for the other two: the wet fly in its dull browns, the streamer in
# its bright gold and blue, as in the tackle box.
SLIDER_FLY_COLOURS = {
    "dry": {},
    "wet": {"R": "b", "r": "B", "C": "K", "x": "K"},
    "streamer": {"R": "F", "r": "f", "C": "c", "x": "C"},
}


def tension_slider(fly="dry"):
    """The marker that rides the gauge: a parchment line across the tube, pointed at both
    ends, with the fly in use sitting on it. 28 x 13; the line is the middle row, where the
    pivot is."""
    w, h = 28, 13
    g = Grid(w, h)
    mid = h // 2
    g.rect(2, mid - 1, w - 3, mid + 1, "a")
    g.rect(2, mid - 1, w - 3, mid - 1, "e")
    g.rect(2, mid + 1, w - 3, mid + 1, "A")
    g.set(1, mid, "a")
    g.set(w - 2, mid, "a")
    g.outline("o")
    # the fly stands on the line, a little up so its body rides the marker
    g.stamp(recolour(SLIDER_FLY, SLIDER_FLY_COLOURS[fly]), 8, 0)
    return g


def fatigue_fill():
    """The fatigue bar's fill, 2 x 10, stretched sideways: a warm red with a lit top."""
    rows = ["RR", "RR", "rr", "rr", "rr", "rr", "rr", "rr", "BB", "BB"]
    return rows


def fatigue_frame():
    """The fatigue bar's sunken track, 16 x 12, nine-slice border 4 (two canvas units a
    pixel): dark wood with a parchment lip."""
    g = rounded_box(16, 12, "D", "B", "d", radius=2)
    return g


def record_badge():
    """The ribbon behind the new-record mark: 80 x 26, a red band with gold edges, tall enough
    for the lettering to sit inside the gold, and swallowtail ends folded back below it."""
    w, h = 80, 26
    g = Grid(w, h)
    for y in range(10, h - 1):
        notch = max(0, 4 - abs(y - 19))
        g.rect(notch, y, 10, y, "r")
        g.rect(w - 11, y, w - 1 - notch, y, "r")
        g.set(10, y, "B")
        g.set(w - 11, y, "B")
    band = rounded_box(w - 14, 22, "r", "F", "f", radius=2)
    g.stamp(band.rows(), 7, 2)
    g.rect(9, 4, w - 10, 4, "R")
    g.outline("o")
    return g


def aim_arrow():
    """The aim: a dotted line from the angler along +y ending in an arrowhead, 54 long."""
    w, h = 13, 54
    g = Grid(w, h)
    cx = w // 2
    # The dots start clear of the angler's body so the arrow never hides the angler.
    for y in range(12, h - 16):
        if (h - 16 - y) % 5 < 3:
            g.rect(cx - 1, y, cx, y, "v")
    for k in range(7):
        g.rect(cx - 1 - k, 2 + k, cx + k, 2 + k, "v")
    g.rect(cx - 2, 9, cx + 1, 11, "v")
    g.outline("q")
    return g


def aim_cone():
    """The aim cone: a faint 90-degree wedge around +y, 70 pixels in radius, with its two
    edges and a soft arc."""
    r = 70
    half = int(math.ceil(r * math.sin(math.radians(45)))) + 2
    w, h = 2 * half + 1, r + 3
    g = Grid(w, h)
    ox, oy = half + 0.5, h - 0.5
    for y in range(h):
        for x in range(w):
            dx, dy = x + 0.5 - ox, oy - (y + 0.5)
            d = math.hypot(dx, dy)
            if d < 12 or dy <= 0:
                continue
            a = math.degrees(math.atan2(abs(dx), dy))
            if a > 45.5 or d > r + 0.5:
                continue
            edge = a > 44.2 and (int(d) % 6 < 4)
            arc = d > r - 1.5
            if edge or arc:
                g.set(x, y, "u")
            elif d > 24:  # no veil over the angler
                g.set(x, y, "j")
    return g, (half, 0)


# 16x16, like the icons: the tick on the confirm-aim button.
CHECK_ICON = [
    "................",
    "................",
    ".............oo.",
    "............oeao",
    "...........oeaao",
    "..........oeaao.",
    ".oo......oeaao..",
    "oeao....oeaao...",
    "oaaao..oeaao....",
    ".oaaaooeaao.....",
    "..oaaaeaao......",
    "...oaaaao.......",
    "....oaao........",
    ".....oo.........",
    "................",
    "................",
]


def fishing_frames():
    frames = [("check", CHECK_ICON, None),("rod_button", round_button(False).rows(), None),
              ("rod_button_pressed", round_button(True).rows(), None)]
    for name, angle, bend, line in ROD_FRAMES:
        frames.append((name, rod_icon(angle, bend, line).rows(), None))
    for kind in ("down", "level", "up"):
        frames.append((f"band_{kind}", band_tile(kind, False).rows(), None))
    for kind in ("down", "level", "up"):
        frames.append((f"band_{kind}_lit", band_tile(kind, True).rows(), None))
    frames.append(("tension_bar", tension_bar().rows(), None))
    frames.append(("tension_slack", tension_end_icon("slack").rows(), None))
    frames.append(("tension_snap", tension_end_icon("snap").rows(), None))
    frames.append(("tension_slider", tension_slider().rows(), None))
    frames.append(("tension_slider_wet", tension_slider("wet").rows(), None))
    frames.append(("tension_slider_streamer", tension_slider("streamer").rows(), None))
    frames.append(("fatigue_frame", doubled(fatigue_frame()), None))
    frames.append(("fatigue_fill", fatigue_fill(), None))
    frames.append(("record_badge", record_badge().rows(), None))
    frames.append(("aim_arrow", aim_arrow().rows(), (6, 0)))
    cone, pivot = aim_cone()
    frames.append(("aim_cone", cone.rows(), pivot))
    for lit in (False, True):
        for kind in ("down", "level", "up"):
            frames.append((f"band_mini_{kind}" + ("_lit" if lit else ""),
                           band_mini(kind, lit).rows(), None))
    return frames


def main():
    os.makedirs(ROOT, exist_ok=True)
    frames = [
        ("panel", doubled(panel_frame()), None),
        ("header", doubled(header_plaque()), None),
        ("button", doubled(button("a", "e", "A", "z", False)), None),
        ("button_pressed", doubled(button("A", "e", "a", "z", True)), None),
        ("button_green", doubled(button("G", "l", "g", "g", False)), None),
        ("button_green_pressed", doubled(button("g", "l", "G", "g", True)), None),
        ("button_red", doubled(button("R", "a", "r", "r", False)), None),
        ("button_red_pressed", doubled(button("r", "a", "R", "r", True)), None),
        ("button_wood", doubled(button("d", "t", "D", "D", False)), None),
        ("button_wood_pressed", doubled(button("D", "t", "d", "D", True)), None),
        ("slot", doubled(slot()), None),
        ("dim", doubled(dim_box()), None),
        ("highlight", doubled(highlight_frame()), None),
    ]
    write("frames.pxl", frames, "Interface frames: panels, name boards and buttons (nine-slice, two pixels per art pixel).")
    icons = [(name, fix_icon(rows), None) for name, rows in ICONS.items()]
    icons.append(("next", [r[::-1] for r in fix_icon(ICONS["back"])], None))
    icons.append(("fly_wet", recolour(fix_icon(ICONS["fly"]), {"R": "b", "r": "B", "C": "K"}), None))
    icons.append(("streamer", recolour(fix_icon(ICONS["fly"]), {"R": "F", "r": "f", "C": "c"}), None))
    icons.append(("fish", fish().rows(), None))
    icons.append(("bigfoot", bigfoot(), None))
    icons += shop_icons()
    write("icons.pxl", icons, "Interface icons, 16x16 (the credits' bigfoot is 16x19).")
    write(
        "joystick.pxl",
        [("base", joystick_base().rows(), None), ("knob", joystick_knob().rows(), None)],
        "The on-screen joystick: its base ring and its knob.",
    )
    write(
        "tacklebox.pxl",
        tackle_box_frames(),
        "The tackle box for its four types (0 dry fly, 1 and streamer, 2 and wet fly, 3 all three), open and closed; two pixels per art pixel.",
    )
    title = [(f"backdrop_{i}", backdrop(i).rows(), None) for i in range(6)]
    title += [(f"clouds_{i}", clouds(i).rows(), None) for i in range(7)]
    title += title_fliers()
    write(
        "title.pxl",
        title,
        "The title backdrop (still frame and shimmer loop), its cloud layer parting in seven frames, the small birds' glide and eight-frame wingbeat, and the hawk's glide and seventeen frames.",
    )
    write(
        "fishing.pxl",
        fishing_frames(),
        "The fishing controls: the round rod button, the rod icons (rest, whip, level, up, down), the rod-position bands, the tension gauge with its slack and snap icons and its fly marker, the fatigue bar's track and fill, the new-record ribbon, and the world's aim arrow and cone.",
    )


if __name__ == "__main__":
    main()
