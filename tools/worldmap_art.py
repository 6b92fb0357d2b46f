#!/usr/bin/env python3
"""Writes the map screen's art under assets/art/ui/:

    worldmap.pxl          the region seen from above (four frames of its water shimmer), the
                          place pins, and the fish marks of the fishing guide
    map_pictures/<map>.pxl  each map drawn small, with its own palette ("plain"), and with its fish marked ("guide")

The pictures are taken from the maps themselves: build the tools, then

    python3 tools/worldmap_art.py build/tools/contact-sheet

renders each map with contact-sheet --map and shrinks it. Without the argument only
worldmap.pxl is written.
"""
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pxl_io import read_png, write_pxl  # noqa: E402
from ui_art import PALETTE, Grid  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")
ROOT = os.path.join(ASSETS, "art", "ui")

# The world's own colours beside the interface palette: snow, red rock, grey rock, sand.
EXTRA = [
    ("1", "#eef4f8"),  # snow
    ("2", "#c0d0de"),  # snow shade
    ("3", "#c8643a"),  # red rock
    ("4", "#e08a50"),  # red rock lit
    ("5", "#8a3a2a"),  # red rock shade
    ("6", "#858090"),  # grey rock
    ("7", "#b4aebc"),  # grey rock lit
    ("8", "#55506a"),  # grey rock shade
    ("9", "#d8c890"),  # sand / path
    ("0", "#244a22"),  # forest deep
    ("n", "#1c1420"),  # cave mouth
    ("h", "#2b1d2e60"),  # cloud shadow
]
PAL = dict(PALETTE + EXTRA)

W, H = 400, 240  # drawn at 4 canvas units per pixel: 1600 x 960, larger than every screen


def canvas_to_px(x, y):
    return 200 + x / 4.0, 120 - y / 4.0


# Where each place sits, in canvas units from the screen's centre (the interface uses the
# same numbers).
PLACES = {
    "Alpine Lake": (-110, 190),
    "Cave Alpine Lake": (-10, 215),
    "Falls Creek": (-150, 80),
    "Rocky Canyon": (-280, 30),
    "Cave Rocky Canyon": (-330, -90),
    "Pine Creek": (-40, -10),
    "Forest Pond": (-200, -180),
    "Beaver Pond": (60, -170),
    "Redrock Canyon": (120, 90),
    "Cave Redrock Canyon": (150, 190),
}


def noise(seed):
    rnd = random.Random(seed)
    return [[rnd.random() for _ in range(W)] for _ in range(H)]


def blob(g, cx, cy, rx, ry, c, rnd=None, rough=0.0):
    for y in range(int(cy - ry - 2), int(cy + ry + 3)):
        for x in range(int(cx - rx - 2), int(cx + rx + 3)):
            d = ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2
            if rnd is not None:
                d += (rnd.random() - 0.5) * rough
            if d <= 1:
                g.set(x, y, c)


def river(g, pts, width, c):
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(n + 1):
            t = i / n
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for dy in range(-width, width + 1):
                for dx in range(-width, width + 1):
                    if dx * dx + dy * dy <= width * width + 0.5:
                        g.set(int(x + dx), int(y + dy), c)


def base_world():
    rnd = random.Random(7)
    nz = noise(3)
    g = Grid(W, H, "G")
    # Meadow and forest floor with a little grain.
    for y in range(H):
        for x in range(W):
            v = nz[y][x]
            g.set(x, y, "l" if v > 0.93 else ("g" if v < 0.25 else "G"))
    # Forest blocks: dark pine crowns in clumps, thicker away from the valley.
    for _ in range(2600):
        x, y = rnd.randrange(W), rnd.randrange(H)
        cx, cy = 190, 125
        far = ((x - cx) / 140.0) ** 2 + ((y - cy) / 90.0) ** 2
        if rnd.random() < 0.35 + far * 0.5:
            g.set(x, y, "N")
            g.set(x, y + 1, "0")
            g.set(x - 1, y + 1, "N")
            g.set(x + 1, y + 1, "N")
            g.set(x, y - 1, "g")
    # Mountains across the north: grey flanks, snow above.
    for x in range(W):
        top = 40 + int(10 * abs(((x * 7) % 53) - 26) / 26.0) + rnd.randrange(2)
        for y in range(0, top):
            g.set(x, y, "M" if (x + y) % 9 else "m")
        for y in range(0, max(0, top - 14)):
            g.set(x, y, "1" if (x * 3 + y) % 11 else "2")
    # Snowfield around the alpine lake.
    lx, ly = canvas_to_px(*PLACES["Alpine Lake"])
    blob(g, lx, ly + 2, 42, 22, "2", rnd, 0.25)
    blob(g, lx, ly + 1, 38, 19, "1", rnd, 0.2)
    for _ in range(80):
        x, y = lx + rnd.uniform(-38, 38), ly + rnd.uniform(-18, 18)
        g.set(int(x), int(y), "2")
    # Grey rock canyon to the west.
    rx, ry = canvas_to_px(*PLACES["Rocky Canyon"])
    blob(g, rx + 2, ry + 6, 30, 28, "8", rnd, 0.3)
    blob(g, rx + 1, ry + 5, 27, 25, "6", rnd, 0.3)
    for _ in range(260):
        x, y = rx + rnd.uniform(-26, 26), ry + rnd.uniform(-20, 28)
        g.set(int(x), int(y), rnd.choice("778"))
    # Red rock canyon to the east: mesas with shaded sides.
    dx, dy = canvas_to_px(*PLACES["Redrock Canyon"])
    blob(g, dx + 4, dy - 4, 46, 34, "9", rnd, 0.3)
    for mx, my, r in [(-30, -14, 11), (-6, -26, 9), (24, -10, 12), (36, 14, 9), (-26, 16, 8), (8, 20, 7), (44, -26, 8)]:
        blob(g, dx + mx, dy + my + 2, r, r * 0.7, "5")
        blob(g, dx + mx, dy + my, r, r * 0.7, "3")
        blob(g, dx + mx - 2, dy + my - 1, r * 0.6, r * 0.4, "4")
    return g


WATER_PATHS = None


def water(g):
    """Lakes, ponds and the creeks between them; returns the water pixels for the shimmer."""
    rnd = random.Random(11)
    before = {(x, y) for y in range(H) for x in range(W) if g.get(x, y) in "wWc"}
    lx, ly = canvas_to_px(*PLACES["Alpine Lake"])
    fx, fy = canvas_to_px(*PLACES["Falls Creek"])
    px, py = canvas_to_px(*PLACES["Pine Creek"])
    ox, oy = canvas_to_px(*PLACES["Forest Pond"])
    bx, by = canvas_to_px(*PLACES["Beaver Pond"])
    rx, ry = canvas_to_px(*PLACES["Rocky Canyon"])
    dx, dy = canvas_to_px(*PLACES["Redrock Canyon"])
    # Falls Creek runs from the alpine lake down the falls into Pine Creek.
    river(g, [(lx - 6, ly + 10), (fx + 2, fy - 8), (fx - 2, fy + 2), (fx + 8, fy + 12), (px - 6, py - 6), (px + 2, py + 4), (px - 4, py + 20), (ox + 10, oy - 4)], 1, "W")
    river(g, [(px + 2, py + 6), (px + 14, py + 22), (bx - 4, by - 2)], 1, "W")
    # Rocky Canyon's creek in its gorge; the red rock river winds through the mesas.
    river(g, [(rx - 30, ry - 18), (rx - 6, ry - 4), (rx + 4, ry + 10), (rx + 2, ry + 30), (px - 30, py + 22), (ox + 10, oy - 4)], 1, "W")
    river(g, [(dx + 60, dy - 40), (dx + 20, dy - 2), (dx - 6, dy + 6), (dx - 20, dy + 28), (px + 14, py + 22)], 1, "W")
    # The lake and the two ponds, with a darker deep middle.
    blob(g, lx, ly, 24, 11, "w", rnd, 0.15)
    blob(g, lx + 1, ly, 20, 8, "W", rnd, 0.1)
    blob(g, ox, oy, 15, 9, "w", rnd, 0.15)
    blob(g, ox, oy, 12, 6, "W")
    blob(g, bx, by, 14, 8, "w", rnd, 0.15)
    blob(g, bx, by, 11, 5, "W")
    # A beaver lodge: a mound of sticks at the pond's edge.
    blob(g, bx + 9, by - 3, 3, 2, "b")
    g.set(int(bx + 9), int(by - 4), "B")
    # The falls: foam where the creek drops.
    for y in range(int(fy - 6), int(fy + 2)):
        g.set(int(fx), y, "C")
        g.set(int(fx) + 1, y, "c")
    cells = [(x, y) for y in range(H) for x in range(W) if g.get(x, y) in "wW" and (x, y) not in before]
    # Sand and reeds along the shores of the ponds.
    for x, y in cells:
        for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if g.get(nx, ny) in "GlgN0":
                g.set(nx, ny, "9" if (nx + ny) % 5 else "g")
    return cells


def cave(g, x, y):
    blob(g, x, y + 1, 6, 4, "8")
    blob(g, x, y + 1, 5, 3, "6")
    blob(g, x, y + 2, 3, 2.5, "n")


def world_frames():
    g = base_world()
    cells = water(g)
    for name in ("Cave Alpine Lake", "Cave Rocky Canyon"):
        cave(g, *canvas_to_px(*PLACES[name]))
    x, y = canvas_to_px(*PLACES["Cave Redrock Canyon"])
    blob(g, x, y + 1, 6, 4, "5")
    blob(g, x, y + 1, 5, 3, "3")
    blob(g, x, y + 2, 3, 2.5, "n")
    # Paths between the places, dotted sand.
    order = ["Forest Pond", "Pine Creek", "Beaver Pond", "Pine Creek", "Falls Creek", "Alpine Lake"]
    for a, b in zip(order, order[1:]):
        (x0, y0), (x1, y1) = canvas_to_px(*PLACES[a]), canvas_to_px(*PLACES[b])
        n = int(max(abs(x1 - x0), abs(y1 - y0)))
        for i in range(0, n, 2):
            t = i / n
            px, py = int(x0 + (x1 - x0) * t + 3), int(y0 + (y1 - y0) * t + 4)
            if g.get(px, py) in "GlgN0":
                g.set(px, py, "9")
    frames = []
    rnd = random.Random(5)
    sparkles = [c for c in cells if rnd.random() < 0.12]
    phase = {c: rnd.randrange(4) for c in sparkles}
    for f in range(4):
        fg = Grid(W, H)
        fg.px = [row[:] for row in g.px]
        for (x, y) in sparkles:
            if phase[(x, y)] == f:
                fg.set(x, y, "c")
            elif (phase[(x, y)] + 1) % 4 == f:
                fg.set(x, y, "C")
        # The falls' foam rolls down one pixel a frame.
        fx, fy = canvas_to_px(*PLACES["Falls Creek"])
        for y in range(int(fy - 6), int(fy + 2)):
            if (y + f) % 4 == 0:
                fg.set(int(fx), y, "x")
        # No edge line: a screen taller or wider than the picture continues it in mirror
        # images, which a frame would cut.
        frames.append((f"world_{f}", fg.rows(), None))
    return frames


# Fish marks of the guide: one colour per species, in species order.
FISH_COLOURS = ["R", "f", "d", "l", "F", "K", "A", "e", "m"]
FISH_NAMES = ["虹鳟鱼", "切喉鳟", "褐鳟鱼", "河鳟鱼", "金鳟鱼", "灰鳟鱼", "白亚口鱼", "白鳟鱼", "湖鳟鱼"]
# The species of each outdoor map, in map order.
MAP_FISH = [[1, 0], [4, 5, 8], [2, 1, 7], [7, 1, 3], [2, 0, 6], [0, 3], [5, 0, 3]]
FISH_MARK = [
    "...oooo..o.",
    ".oo####oo#o",
    "o#####e##o.",
    "o#########o",
    ".oo####oo#o",
    "...oooo..o.",
]


def fish_mark(c):
    return [r.replace("#", c) for r in FISH_MARK]


def pin(kind):
    """A 16x16 pin: a flag on a pole for a map, a dark arch for a cave."""
    g = Grid(16, 16)
    if kind == "cave":
        g.disc(8, 9, 6.5, "6")
        g.disc(8, 8.5, 5.5, "7")
        g.rect(5, 7, 10, 14, "n")
        g.disc(8, 8, 3, "n")
        g.rect(2, 14, 13, 15, "8")
    else:
        g.rect(4, 2, 5, 14, "D")
        g.rect(6, 2, 12, 3, "R")
        g.rect(6, 4, 11, 5, "R")
        g.rect(6, 6, 10, 7, "r")
        g.disc(5, 14.5, 2.5, "k")
    g.outline("o")
    return g.rows()


# ---- the pictures of the maps ----


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(None, 4)
    w, h = int(parts[1]), int(parts[2])
    px = parts[4][: w * h * 3]
    return [[tuple(px[(y * w + x) * 3:(y * w + x) * 3 + 3]) for x in range(w)] for y in range(h)]


def shrink(rows, tw, th):
    h, w = len(rows), len(rows[0])
    out = []
    for ty in range(th):
        line = []
        for tx in range(tw):
            x0, x1 = tx * w // tw, (tx + 1) * w // tw
            y0, y1 = ty * h // th, (ty + 1) * h // th
            acc = [0, 0, 0]
            n = 0
            for y in range(y0, y1, 2):
                for x in range(x0, x1, 2):
                    p = rows[y][x]
                    acc[0] += p[0]
                    acc[1] += p[1]
                    acc[2] += p[2]
                    n += 1
            line.append(tuple(v // n for v in acc))
        out.append(line)
    return out


PICTURE_CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!$%&*+-/:;<=>?@^_~"


def quantise(img, keep):
    """Up to len(PICTURE_CHARS) colours: the commonest of a coarse grid, every pixel to its
    nearest."""
    counts = {}
    for line in img:
        for p in line:
            q = tuple((v // 12) * 12 + 6 for v in p)
            counts[q] = counts.get(q, 0) + 1
    colours = sorted(counts, key=lambda c: -counts[c])[: len(PICTURE_CHARS) - len(keep)]
    pal = list(zip(PICTURE_CHARS, colours))
    cache = {}

    def near(p):
        if p not in cache:
            cache[p] = min(pal, key=lambda e: sum((a - b) ** 2 for a, b in zip(e[1], p)))[0]
        return cache[p]

    rows = ["".join(near(p) for p in line) for line in img]
    return rows, [(ch, "#%02x%02x%02x" % c) for ch, c in pal]


MAP_FILES = [
    "beaver_pond", "alpine_lake", "redrock_canyon", "falls_creek", "pine_creek", "forest_pond",
    "rocky_canyon", "cave_alpine_lake", "cave_redrock_canyon", "cave_rocky_canyon",
]
PW, PH = 128, 96


def pictures(tool):
    out = os.path.join(ROOT, "map_pictures")
    os.makedirs(out, exist_ok=True)
    keep = "o#efRrdlFKAm"  # the guide strip's colours, from the interface palette
    keep_pal = [(",", PAL["o"]), ("'", PAL["a"]), ('"', PAL["A"]), ("`", PAL["e"])]
    fish_pal = [("[", PAL["R"]), ("]", PAL["f"]), ("{", PAL["d"]), ("}", PAL["l"]), ("(", PAL["F"]), (")", PAL["K"]), ("|", PAL["A"]), ("\\", PAL["e"]), ("=", PAL["m"])]
    fish_chars = [c for c, _ in fish_pal]
    done = {}
    for n, name in enumerate(MAP_FILES):
        with tempfile.TemporaryDirectory() as tmp:
            png = os.path.join(tmp, "m.png")
            subprocess.run([tool, "--assets", ASSETS, "--map", f"maps/{name}.json", png], check=True, stdout=subprocess.DEVNULL)
            if done.get(name) is None:
                ppm = os.path.join(tmp, "m.ppm")
                # ImageMagick shrinks much faster than the plain reader below.
                subprocess.run(["convert", png, "-filter", "box", "-resize", f"{PW}x{PH}!", ppm], check=True)
                img = read_ppm(ppm)
            else:
                img = done[name]
        rows, pal = quantise(img, keep)
        # A white polaroid border keeps the picture apart from the popup.
        rows = ["`" * (PW + 6)] * 3 + ["```" + r + "```" for r in rows] + ["`" * (PW + 6)] * 3
        frames = [("plain", rows, None)]
        if n < 7:
            guide = rows[:-3] + []
            strip_h = 12
            body = [list(r) for r in guide[: len(guide) - strip_h + 3]]
            for _ in range(strip_h):
                body.append(list("`" + "'" * (PW + 4) + "`"))
            body.append(list("`" * (PW + 6)))
            body.append(list("`" * (PW + 6)))
            y0 = len(body) - strip_h - 1
            for x in range(1, PW + 5):
                body[y0][x] = '"'
            for k, sp in enumerate(MAP_FISH[n]):
                mark = [r.replace("o", ",") for r in fish_mark(fish_chars[sp])]
                mark = [r.replace("e", "`") for r in mark]
                mx = 8 + k * 20
                for dy, r in enumerate(mark):
                    for dx, ch in enumerate(r):
                        if ch != ".":
                            body[y0 + 3 + dy][mx + dx] = ch
            frames.append(("guide", ["".join(r) for r in body], None))
        write_pxl(os.path.join(out, name + ".pxl"), frames,
                  f"The map screen's picture of {name.replace('_', ' ')}: the map drawn small; 'guide' adds the marks of its fish.",
                  pal + keep_pal + fish_pal, "worldmap_art.py")


def main():
    frames = world_frames()
    frames += [("pin_map", pin("map"), None), ("pin_cave", pin("cave"), None)]
    for i, c in enumerate(FISH_COLOURS):
        frames.append((f"fish_mark_{i}", fish_mark(c), None))
    write_pxl(os.path.join(ROOT, "worldmap.pxl"), frames,
              "The map screen: the region from above (world_0 to _3, the water's shimmer loop), the place pins and the guide's fish marks.",
              PALETTE + EXTRA, "worldmap_art.py")
    if len(sys.argv) > 1:
        pictures(sys.argv[1])


if __name__ == "__main__":
    main()
