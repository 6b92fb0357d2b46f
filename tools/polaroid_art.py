#!/usr/bin/env python3
"""Writes the trophy room's art, assets/art/ui/polaroids.pxl.

The photos on the trophy wall are the places where the record fish were caught, so they are
taken from the maps themselves: every map is drawn whole by the contact-sheet tool, cut into
the catch's eight parts (columns 1.6 wide, rows 2.4 high; the bottom row is parts 0 to 3 from
the left, the top row 6, 7, 4, 5), and the middle of each part is shrunk to a 72 x 44 photo
with a small palette of its own. The cards' frames, the plaques' pictures and the wall are drawn
here in the interface's palette. Run it again after a map changes:

    python3 tools/polaroid_art.py [--build build]
"""
import argparse
import os
import random
import subprocess
import tempfile
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pxl_io import read_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")
OUT = os.path.join(ASSETS, "art", "ui", "polaroids.pxl")

# Map number -> map file. The photo index is number * 8 + part.
MAPS = [
    (0, "beaver_pond"), (1, "alpine_lake"), (2, "redrock_canyon"), (3, "falls_creek"),
    (4, "pine_creek"), (5, "forest_pond"), (6, "rocky_canyon"),
    (11, "cave_alpine_lake"), (12, "cave_redrock_canyon"), (16, "cave_rocky_canyon"),
]
CAVES = {11, 12, 16}
# Part number -> lower-left corner in world units, as the catch numbers them.
PARTS = {0: (0, 0), 1: (1.6, 0), 2: (3.2, 0), 3: (4.8, 0),
         6: (0, 2.4), 7: (1.6, 2.4), 4: (3.2, 2.4), 5: (4.8, 2.4)}
PHOTO_W, PHOTO_H = 72, 44

INK = (0x2b, 0x1d, 0x2e)
C = {
    "outline": INK, "paper_hi": (0xff, 0xf6, 0xde), "paper": (0xf2, 0xe3, 0xc2),
    "paper_shade": (0xd8, 0xc4, 0x9a), "paper_deep": (0xb8, 0x9c, 0x6c),
    "wood": (0x8a, 0x6a, 0x3a), "wood_light": (0xb0, 0x7a, 0x3a), "wood_dark": (0x5a, 0x3f, 0x24),
    "gold": (0xff, 0xd8, 0x4a), "gold_shade": (0xd8, 0x9a, 0x2a), "red": (0xb8, 0x43, 0x3a),
    "red_light": (0xe0, 0x6a, 0x4a), "cork": (0xc8, 0x95, 0x5a), "cork_dark": (0xa8, 0x74, 0x3e),
    "cork_light": (0xe0, 0xb2, 0x7a), "fur": (0x6b, 0x4a, 0x2e), "fur_dark": (0x4a, 0x32, 0x20),
    "pine": (0x2f, 0x5a, 0x2a), "green": (0x3e, 0x7a, 0x3a), "green_light": (0x5a, 0x9e, 0x48),
    "water": (0x3b, 0x7c, 0xb0), "water_dark": (0x2a, 0x5c, 0x8a), "water_light": (0x6f, 0xb0, 0xd8),
    "sky": (0x9f, 0xd3, 0xee), "sky_pale": (0xcf, 0xea, 0xf5), "stone": (0x6f, 0x6a, 0x78),
    "mountain": (0x4a, 0x43, 0x60), "mountain_lit": (0x6a, 0x64, 0x88), "white": (0xff, 0xff, 0xff),
}


# ---- PNG in, without outside libraries -------------------------------------------------

# ---- Pictures as lists of rows of (r, g, b) or None (transparent) -----------------------

def blank(w, h, c=None):
    return [[c] * w for _ in range(h)]


def shrink(img, x0, y0, w, h, k):
    """The box average of img[y0:y0+h*k][x0:x0+w*k], k x k pixels to one."""
    out = []
    for y in range(h):
        row = []
        for x in range(w):
            s = [0, 0, 0]
            for j in range(k):
                for i in range(k):
                    p = img[y0 + y * k + j][x0 + x * k + i]
                    s[0] += p[0]; s[1] += p[1]; s[2] += p[2]
            row.append(tuple(v // (k * k) for v in s))
        out.append(row)
    return out


def shade(c, f):
    return tuple(max(0, min(255, int(v * f))) for v in c)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def photo_finish(img, cave=False):
    """A print's look: a soft warm vignette, darker and cooler round a cave's lamp light."""
    h, w = len(img), len(img[0])
    for y in range(h):
        for x in range(w):
            dx, dy = (x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5
            d = (dx * dx * 1.2 + dy * dy * 2.0) ** 0.5
            if cave:
                f = max(0.25, 1.25 - d * 2.2)
            else:
                f = max(0.7, 1.08 - d * 0.6)
            img[y][x] = shade(img[y][x], f)
    return img


def quantize(images, colours):
    """One palette of at most `colours` for the images: the most used 5-bit colours, every
    pixel moved to the nearest of them."""
    count = {}
    for img in images:
        for row in img:
            for p in row:
                if p is not None:
                    q = tuple((v >> 3) << 3 | 4 for v in p)
                    count[q] = count.get(q, 0) + 1
    # Greedy picks that keep the palette spread: a colour too close to one taken is skipped
    # while there are more to try.
    ranked = sorted(count, key=lambda c: -count[c])
    palette = []
    for limit in (900, 400, 150, 0):
        for c in ranked:
            if len(palette) >= colours:
                break
            if c in palette:
                continue
            if all(sum((c[i] - p[i]) ** 2 for i in range(3)) > limit for p in palette):
                palette.append(c)
    cache = {}

    def nearest(p):
        if p not in cache:
            cache[p] = min(palette, key=lambda c: sum((c[i] - p[i]) ** 2 for i in range(3)))
        return cache[p]

    return [[[nearest(p) if p is not None else None for p in row] for row in img]
            for img in images]


# ---- Hand-drawn pieces ----------------------------------------------------------------

def read_pxl_frame(path, name):
    pal, rows, cur = {".": None}, [], None
    for line in open(path):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        parts = line.split()
        if parts[0] == "palette":
            continue
        if parts[0] == "frame":
            if cur == name:
                break
            cur = parts[1]
            continue
        if len(parts) == 2 and len(parts[0]) == 1 and parts[1].startswith("#"):
            v = parts[1][1:]
            pal[parts[0]] = None if len(v) == 8 and v[6:] == "00" else tuple(
                int(v[i:i + 2], 16) for i in (0, 2, 4))
            continue
        if len(parts) == 2 and parts[1] == "transparent":
            pal[parts[0]] = None
            continue
        if cur == name:
            rows.append([pal[ch] for ch in line])
    return rows


def paste(dst, src, x0, y0, k=1):
    for y, row in enumerate(src):
        for x, p in enumerate(row):
            if p is None:
                continue
            for j in range(k):
                for i in range(k):
                    yy, xx = y0 + y * k + j, x0 + x * k + i
                    if 0 <= yy < len(dst) and 0 <= xx < len(dst[0]):
                        dst[yy][xx] = p


def rect(img, x0, y0, x1, y1, c):
    for y in range(max(0, y0), min(len(img), y1 + 1)):
        for x in range(max(0, x0), min(len(img[0]), x1 + 1)):
            img[y][x] = c


def card_frame(plaque):
    """80 x 78: a polaroid's paper (a plaque's oiled wood with a brass name plate) with a
    72 x 44 window at (4, 4) for the photo and a shade on the right and bottom."""
    w, h = 80, 78
    img = blank(w, h)
    base = C["wood"] if plaque else C["paper"]
    hi = C["wood_light"] if plaque else C["paper_hi"]
    lo = C["wood_dark"] if plaque else C["paper_shade"]
    rect(img, 0, 0, w - 1, h - 1, C["outline"])
    rect(img, 1, 1, w - 2, h - 2, base)
    rect(img, 1, 1, w - 2, 1, hi)
    rect(img, 1, 1, 1, h - 2, hi)
    rect(img, 1, h - 2, w - 2, h - 2, lo)
    rect(img, w - 2, 1, w - 2, h - 2, lo)
    if plaque:
        # Grain, and a brass plate under the photo for the title.
        rnd = random.Random(7)
        for y in range(3, h - 3, 3):
            x = rnd.randrange(2, w - 12)
            rect(img, x, y, x + rnd.randrange(4, 10), y, C["wood_dark"])
        rect(img, 5, 50, w - 6, h - 5, C["outline"])
        rect(img, 6, 51, w - 7, h - 6, C["gold"])
        rect(img, 6, h - 6, w - 7, h - 6, C["gold_shade"])
        rect(img, w - 7, 51, w - 7, h - 6, C["gold_shade"])
        for sx in (8, w - 9):
            img[53][sx] = C["gold_shade"]
            img[h - 8][sx] = C["gold_shade"]
    else:
        # The paper's tooth.
        rnd = random.Random(3)
        for _ in range(90):
            x, y = rnd.randrange(2, w - 3), rnd.randrange(50, h - 3)
            img[y][x] = C["paper_shade"] if rnd.random() < 0.7 else C["paper_hi"]
    # The window's sunken edge, then the window itself.
    rect(img, 3, 3, 76, 48, C["outline"])
    rect(img, 4, 4, 75, 47, None)
    return img


def pin(plaque):
    """8 x 8: the red pin of a photo, the brass screw of a plaque, stuck in at the top."""
    head, head_hi, head_lo = ((C["gold"], C["white"], C["gold_shade"]) if plaque else
                              (C["red"], C["red_light"], (0x7a, 0x2a, 0x26)))
    img = blank(8, 8)
    for y in range(8):
        for x in range(8):
            d = (x - 3.5) ** 2 + (y - 3.5) ** 2
            if d <= 16:
                img[y][x] = C["outline"]
            if d <= 9:
                img[y][x] = head_lo if x + y > 8 else head
    img[2][2] = head_hi
    img[2][3] = head_hi
    img[3][2] = head_hi
    if plaque:
        for i in range(2, 6):
            img[i][7 - i] = C["gold_shade"]
    return img


def empty_photo():
    """The photo of a card with no record yet: an unexposed print, dark and faintly mottled."""
    rnd = random.Random(11)
    img = blank(PHOTO_W, PHOTO_H)
    for y in range(PHOTO_H):
        for x in range(PHOTO_W):
            t = y / PHOTO_H
            c = mix((0x4a, 0x43, 0x60), (0x2b, 0x1d, 0x2e), t)
            if rnd.random() < 0.08:
                c = shade(c, 1.18)
            img[y][x] = c
    # A faint question mark ghosting through.
    q = [".oooo.", "oo..oo", "....oo", "...oo.", "..oo..", "..oo..", "......", "..oo.."]
    for j, row in enumerate(q):
        for i, ch in enumerate(row):
            if ch == "o":
                for dy in range(2):
                    for dx in range(2):
                        img[14 + j * 2 + dy - 4][30 + i * 2 + dx] = (0x6a, 0x64, 0x88)
    return img


def plaque_fish_caught(grass_photo):
    """Fish-caught plaque: a brass cup on a sunny pond photo."""
    img = [row[:] for row in grass_photo]
    rays = (0xff, 0xe8, 0x8a)
    for y in range(PHOTO_H):
        for x in range(PHOTO_W):
            dx, dy = x - 36, y - 22
            import math
            a = math.atan2(dy, dx)
            if int((a + math.pi) / (math.pi / 8)) % 2 == 0:
                img[y][x] = mix(img[y][x], rays, 0.35)
    cup = read_pxl_frame(os.path.join(ASSETS, "art", "ui", "icons.pxl"), "trophy")
    paste(img, cup, 36 - len(cup[0]), 22 - len(cup), 2)
    return img


def plaque_all_species(water_photo):
    """All-species plaque: nine little fish swimming in a ring under a gold crown."""
    import math
    img = [row[:] for row in water_photo]
    fish = read_pxl_frame(os.path.join(ASSETS, "art", "ui", "icons.pxl"), "fish")
    tints = [(0xe0, 0x6a, 0x4a), (0xd8, 0x9a, 0x2a), (0x8a, 0x6a, 0x3a), (0x5a, 0x9e, 0x48),
             (0xff, 0xd8, 0x4a), (0x9a, 0x94, 0xa3), (0xd8, 0xc4, 0x9a), (0xff, 0xf6, 0xde),
             (0x3e, 0x7a, 0x3a)]
    for i in range(9):
        a = i * 2 * math.pi / 9
        cx, cy = 36 + int(27 * math.cos(a)), 23 + int(15 * math.sin(a))
        tinted = [[(mix(p, tints[i], 0.55) if p is not None and p != INK else p) for p in row]
                  for row in fish]
        paste(img, tinted, cx - len(fish[0]) // 2, cy - len(fish) // 2)
    crown = ["g.g.g.g.g", "ggggggggg", "gGgGgGgGg", "ggggggggg", ".ggggggg."]
    for j, row in enumerate(crown):
        for i, ch in enumerate(row):
            if ch != ".":
                c = C["gold"] if ch == "g" else C["red"]
                for dy in range(2):
                    for dx in range(2):
                        img[17 + j * 2 + dy][27 + i * 2 + dx] = c
    return img


def plaque_bigfoot(forest_photo):
    """Bigfoot plaque: a dim blurry forest photo with the big fellow striding across."""
    img = [[shade(mix(p, (0x4a, 0x43, 0x60), 0.25), 0.85) for p in row] for row in forest_photo]
    bf = read_pxl_frame(os.path.join(ASSETS, "art", "ui", "icons.pxl"), "bigfoot")
    paste(img, bf, 36 - len(bf[0]), 44 - len(bf) * 2 + 2, 2)
    return img


def wall():
    """200 x 120 at 8 units a pixel: wood-panelled walls round a framed cork board of
    94 x 68 in the middle."""
    rnd = random.Random(5)
    w, h = 200, 120
    img = blank(w, h)
    for x in range(w):
        plank = x // 12
        base = [C["wood"], C["wood_light"], C["wood"], C["wood_dark"]][plank % 3]
        for y in range(h):
            c = base
            if x % 12 == 0:
                c = C["outline"]
            elif x % 12 == 1:
                c = shade(base, 1.15)
            elif rnd.random() < 0.05:
                c = shade(base, 0.85)
            img[y][x] = c
    # Grain streaks.
    for _ in range(260):
        x, y = rnd.randrange(w), rnd.randrange(h)
        if x % 12 > 1:
            for k in range(rnd.randrange(2, 6)):
                if y + k < h:
                    img[y + k][x] = shade(img[y + k][x], 0.82)
    bx0, by0, bw, bh = (w - 94) // 2, (h - 68) // 2, 94, 68
    # Frame of dark wood, two pixels, then cork.
    rect(img, bx0 - 3, by0 - 3, bx0 + bw + 2, by0 + bh + 2, C["outline"])
    rect(img, bx0 - 2, by0 - 2, bx0 + bw + 1, by0 + bh + 1, C["wood_dark"])
    rect(img, bx0 - 2, by0 - 2, bx0 + bw + 1, by0 - 2, C["wood_light"])
    rect(img, bx0 - 2, by0 - 2, bx0 - 2, by0 + bh + 1, C["wood_light"])
    rect(img, bx0, by0, bx0 + bw - 1, by0 + bh - 1, C["outline"])
    for y in range(by0 + 1, by0 + bh - 1):
        for x in range(bx0 + 1, bx0 + bw - 1):
            r = rnd.random()
            c = C["cork"] if r < 0.7 else (C["cork_dark"] if r < 0.9 else C["cork_light"])
            if y == by0 + 1 or x == bx0 + 1:
                c = C["cork_dark"]
            img[y][x] = c
    # A soft shade below the frame, on the wall.
    for x in range(bx0 - 2, bx0 + bw + 4):
        for y in (by0 + bh + 3, by0 + bh + 4):
            img[y][x] = shade(img[y][x], 0.7)
    return img


def close_button():
    """18 x 18 round red button with a cross, for the enlarged card's corner."""
    img = blank(18, 18)
    for y in range(18):
        for x in range(18):
            d = (x - 8.5) ** 2 + (y - 8.5) ** 2
            if d <= 81:
                img[y][x] = C["outline"]
            if d <= 64:
                img[y][x] = C["red"] if y > 5 else C["red_light"]
    for i in range(5, 13):
        for dx in (0, 1):
            img[i][i - 1 + dx] = C["paper_hi"]
            img[i][17 - i - 1 + dx] = C["paper_hi"]
    return img


# ---- Output --------------------------------------------------------------------------

CHARS = [chr(c) for c in range(33, 127) if chr(c) not in "#."]


def write_group(f, frames):
    """Frames [(name, img)] under one palette, at most len(CHARS) colours."""
    colours = []
    for _, img in frames:
        for row in img:
            for p in row:
                if p is not None and p not in colours:
                    colours.append(p)
    assert len(colours) <= len(CHARS), len(colours)
    key = {c: CHARS[i] for i, c in enumerate(colours)}
    f.write("palette\n")
    for c, ch in key.items():
        f.write("%s #%02x%02x%02x\n" % (ch, c[0], c[1], c[2]))
    f.write("\n")
    for name, img in frames:
        f.write("frame %s\n" % name)
        for row in img:
            f.write("".join(key[p] if p is not None else "." for p in row) + "\n")
        f.write("\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    args = ap.parse_args()
    tool = os.path.join(args.build, "tools", "contact-sheet")
    photos = {}
    with tempfile.TemporaryDirectory() as tmp:
        for number, name in MAPS:
            png = os.path.join(tmp, name + ".png")
            subprocess.run([tool, "--assets", ASSETS, "--map", "maps/%s.json" % name, png],
                           check=True, stdout=subprocess.DEVNULL)
            full = read_png(png)  # 1280 x 960: two screen pixels per art pixel
            scale = len(full) // 480
            for part, (wx, wy) in PARTS.items():
                # The part's box in art pixels, top row first; the photo is its middle.
                left = int(round(wx * 100))
                top = 480 - int(round((wy + 2.4) * 100))
                x0 = (left + (160 - PHOTO_W * 2) // 2) * scale
                y0 = (top + (240 - PHOTO_H * 2) // 2) * scale
                img = shrink(full, x0, y0, PHOTO_W, PHOTO_H, 2 * scale)
                photos[(number, part)] = photo_finish(img, number in CAVES)

    with open(OUT, "w") as f:
        f.write("# The trophy room: written by tools/polaroid_art.py, do not edit by hand.\n")
        f.write("# photo_N: where a record fish was caught, N = map number * 8 + part;\n")
        f.write("# plaque_bigfoot / _fish_caught / _all_species; photo_empty before a record;\n")
        f.write("# card_frame / plaque_frame (80 x 78, the photo's window at 4,4); pin, screw; wall; close.\n\n")
        for number, _ in MAPS:
            group = [photos[(number, p)] for p in range(8)]
            q = quantize(group, 48)
            write_group(f, [("photo_%d" % (number * 8 + p), q[p]) for p in range(8)])
        plaques = [
            ("plaque_bigfoot", plaque_bigfoot(photos[(5, 6)])),
            ("plaque_fish_caught", plaque_fish_caught(photos[(0, 1)])),
            ("plaque_all_species", plaque_all_species(photos[(1, 4)])),
        ]
        q = quantize([img for _, img in plaques], 60)
        write_group(f, [(n, q[i]) for i, (n, _) in enumerate(plaques)])
        write_group(f, [("photo_empty", quantize([empty_photo()], 12)[0])])
        write_group(f, [("card_frame", card_frame(False)),
                        ("plaque_frame", card_frame(True)), ("close", close_button()),
                        ("pin", pin(False)), ("screw", pin(True))])
        write_group(f, [("wall", quantize([wall()], 40)[0])])
    print("wrote", os.path.relpath(OUT))


if __name__ == "__main__":
    main()
