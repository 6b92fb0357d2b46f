"""Grey rock: the canyon floor, its gravel shores and water, the rim above the cliffs, a
dusty trail, the cliff faces and the cave mouth of Rocky Canyon; and a darker set of the
same for the rocky canyon cave: its floor, walls, rocks, a mammoth tusk and a crevice.

Shore tiles follow the corner classes of terrain.py (0 land, 1 shallow, 2 deep), so the
water outlines of mapgen.outlines() match the painted waterline here as they do on grass.

    python3 tools/art/theme_greyrock.py   writes assets/art/tiles/greyrock.pxl
"""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art, terrain, props
from art import Img, PeriodicNoise, hash2

T = terrain.T
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
SHEET = 'art/tiles/greyrock.pxl'
slab_noise = PeriodicNoise(61, period=16, cell=8)
grit_noise = PeriodicNoise(67, period=16, cell=4)

# Ramps per ground: (crack, base, lit, highlight).
CANYON = ('k', 'K', 'r', 'R')
RIM = ('K', 'r', 'R', 'R')
CAVE = ('o', 'k', 'K', 'r')
VARIANTS = 5


def _crack_pixels(variant):
    """A short crack inside the tile, clear of its edges so neighbouring tiles meet on
    plain rock: a random walk from a seed point, and its lit lower-right lip."""
    import random
    rng = random.Random(400 + variant)
    pts = set()
    if variant in (0, 2):
        return pts
    x, y = rng.randint(3, 6), rng.randint(3, 12)
    for _ in range(rng.randint(6, 10)):
        pts.add((x, y))
        x += 1
        y += rng.choice((-1, 0, 0, 1))
        y = max(2, min(13, y))
        if x > 13:
            break
    return pts


CRACKS = [_crack_pixels(v) for v in range(VARIANTS)]


def rock_pixel(x, y, variant, ramp=CANYON):
    """Weathered rock lit from the top-left: a flat base with soft lighter and darker
    patches, a short crack in most variants, grit, tufts or lichen in some."""
    crack, base, lit, hi = ramp
    n = slab_noise(x, y)
    c = base
    if n > 0.66 and BAYER_ON(x, y, (n - 0.66) * 40):
        c = lit
    elif n < 0.3 and BAYER_ON(x, y, (0.3 - n) * 40):
        c = crack
    if (x, y) in CRACKS[variant]:
        c = crack
    elif (x - 1, y - 1) in CRACKS[variant] and (x, y - 1) not in CRACKS[variant]:
        c = lit
    if hash2(x, y, 70 + variant) < 0.03:
        c = hi if c == base else c
    if variant == 1:  # loose grit
        if hash2(x // 2, y // 2, 71 + variant) < 0.12 and grit_noise(x, y) > 0.5:
            c = crack if hash2(x, y, 72) < 0.5 else lit
    if variant == 2 and ramp is not CAVE:  # a tuft of dry grass
        for (cx, cy) in ((5, 6), (11, 13)):
            if y == cy and abs(x - cx) <= 1:
                c = 'N'
            elif y == cy - 1 and x in (cx - 1, cx + 1):
                c = 'g'
            elif y == cy - 2 and x == cx:
                c = 'G'
    if variant == 2 and ramp is CAVE:  # pebbles
        if hash2(x // 2, y // 2, 75) < 0.1 and (x + y) % 2 == 0:
            c = lit
    if variant == 4 and ramp is not CAVE:  # lichen
        if grit_noise(x + 3, y + 7) > 0.7 and hash2(x, y, 73) < 0.5:
            c = 'y' if hash2(x, y, 74) < 0.7 else 'Z'
    if variant == 4 and ramp is CAVE:  # a damp seep
        if grit_noise(x + 3, y + 7) > 0.72:
            c = crack if (x + y) % 2 else base
    return c


def BAYER_ON(x, y, level):
    """Ordered dither: on for `level` of 16 Bayer cells."""
    return art.BAYER[y % 4][x % 4] < level


def rock_tile(variant, ramp=CANYON):
    img = Img(T, T)
    for y in range(T):
        for x in range(T):
            img.set(x, y, rock_pixel(x, y, variant, ramp))
    return img


def shore_tile(code, frame, variant=0):
    """Rock to water: a band of pale gravel and a dark wet rim before the foam."""
    img = Img(T, T)
    cls = [int(ch) for ch in code]
    for y in range(T):
        for x in range(T):
            w = terrain.weights(x, y)
            fw = sum(wi for wi, k in zip(w, cls) if k >= 1)
            fd = sum(wi for wi, k in zip(w, cls) if k == 2)
            n = (terrain.edge_noise(x, y) - 0.5) * 0.24
            fw += n if 0.02 < fw < 0.98 else 0
            fd += n if 0.02 < fd < 0.98 else 0
            if fw < 0.5:
                if fw > 0.45:
                    c = 'k'  # wet stones at the waterline
                elif fw > 0.3:
                    h = hash2(x // 2, y // 2, 81)
                    c = 'r' if h < 0.45 else ('R' if h < 0.65 else 'K')
                    if (x % 2 == 1 and y % 2 == 1) and h < 0.65:
                        c = 'K'
                elif fw > 0.25:
                    c = 'k'  # the rock's lip over the gravel
                else:
                    c = rock_pixel(x, y, 0)
            else:
                foam = 0.545 + 0.025 * ((frame % 2) * 2 - 1) * (1 if (x // 3) % 2 else -1)
                if fw < foam:
                    c = 'C' if frame % 2 == 0 or (x + frame) % 3 else 'c'
                elif fw < foam + 0.05:
                    c = 'c'
                elif fd < 0.5:
                    c = terrain.open_water_pixel(x, y, frame, True, variant)
                    if fd > 0.42:
                        c = 'W'
                elif fd < 0.62 or fw < 0.7:
                    c = 'W'
                else:
                    c = terrain.open_water_pixel(x, y, frame, False, variant)
            img.set(x, y, c)
    return img


def trail_tile(mask):
    """A dusty trail worn into the rock; clear outside. mask: TL TR BL BR booleans."""
    def paint(x, y, f):
        if f < 0.5:
            c = 'k'
        else:
            h = hash2(x, y, 85)
            c = 'e'
            if h < 0.12:
                c = 'd'
            elif h > 0.9:
                c = 'y'
            if f < 0.56 and (x + y) % 2 == 0:
                c = 'd'
        return c

    return terrain.masked_tile(mask, paint)


def canyon_cliff(w, h, seed, dark=False):
    """The Falls Creek cliff face in bare grey: no grass on its lip, the rim stone instead."""
    img, pivot = props.cliff(w, h, seed)
    swap = {'n': 'r', 'm': 'R', 'N': 'K'} if not dark else {'n': 'K', 'm': 'r', 'N': 'k',
                                                              'R': 'r', 'r': 'K', 'K': 'k'}
    for y in range(img.h):
        for x in range(img.w):
            c = img.get(x, y)
            if c in swap:
                img.set(x, y, swap[c])
    return img, pivot


def cave_mouth():
    """A dark arched opening with a lintel of stones, seen from the front; pivot on the sill."""
    w, h = 40, 34
    img = Img(w, h)
    cxp = w / 2
    for y in range(h):
        for x in range(w):
            dx = (x + 0.5 - cxp) / 17
            dy = (h - y - 0.5) / 31  # 0 at the sill, 1 at the top
            r = (dx * dx + dy * dy) ** 0.5
            if r > 1:
                continue
            if r > 0.78:  # the stones of the arch, lit from the top-left
                ang = int((r * 5 + dx * 4 + dy * 6) * 1.5)
                c = 'R' if (dx < -0.2 and dy > 0.4) else ('r' if dx < 0.3 else 'K')
                if ang % 3 == 0:
                    c = 'k'
            else:
                # Darkness deepening inward; a faint floor catches a little light.
                c = 'o'
                if dy < 0.12 and hash2(x, y, 90) < 0.35:
                    c = 'k'
                elif r > 0.68 and dx < 0 and (x + y) % 2 == 0:
                    c = 'k'
            img.set(x, y, c)
    img.outline()
    return img, (w // 2, 0)


def ground_frames(shore_codes, trails, cave=False):
    frames = [(f'rock_{v}', rock_tile(v), None) for v in range(VARIANTS)]
    frames += [(f'rim_{v}', rock_tile(v, RIM), None) for v in range(VARIANTS)]
    for code in sorted(shore_codes):
        v = ' bcd'.index(code[4]) if len(code) > 4 else 0
        for k in range(terrain.FRAMES):
            frames.append((f't{code}_{k}', shore_tile(code[:4], k, v), None))
    for mask in sorted(trails):
        frames.append((f'trail_{terrain.overlay_code(mask)}', trail_tile(mask), None))
    return frames


def write(path, header, frames):
    art.write_pxl(path, header, frames)
    # The writer signs as build.py; say which script wrote this one.
    with open(path) as f:
        text = f.read()
    text = text.replace('# Written by tools/art/build.py;', '# Written by tools/art/theme_greyrock.py;')
    with open(path, 'w') as f:
        f.write(text)


# ---------------------------------------------------------------- the rocky canyon cave
def wall_codes():
    """Every corner pattern of wall (1) and floor (0) a tile can have, saddles aside (the
    corner grid joins diagonal pairs before tiles are chosen)."""
    out = []
    for n in range(16):
        code = f'{n:04b}'
        if code in ('1001', '0110'):
            continue
        out.append(code)
    return out


def cave_wall_tile(code):
    """Cave floor to the dark rock of the walls: the wall's crest catches the light on its
    upper left, and the floor darkens in the wall's shadow."""
    img = Img(T, T)
    cls = [int(ch) for ch in code]
    for y in range(T):
        for x in range(T):
            w = terrain.weights(x, y)
            fw = sum(wi for wi, k in zip(w, cls) if k)
            n = (terrain.edge_noise(x + 3, y + 1) - 0.5) * 0.3
            fw += n if 0.02 < fw < 0.98 else 0
            if fw < 0.38:
                c = rock_pixel(x, y, 0, CAVE)
            elif fw < 0.5:
                c = 'o' if art.BAYER[y % 4][x % 4] < (fw - 0.38) * 130 else 'k'
            elif fw < 0.58:
                c = 'r' if hash2(x, y, 95) < 0.3 else 'K'  # the crest
            elif fw < 0.66:
                c = 'K' if (x + y) % 2 else 'k'
            else:
                # The rock mass in shadow: only a stray glint of stone.
                c = 'k' if hash2(x, y, 96) < 0.05 else 'o'
            img.set(x, y, c)
    return img


DARKEN = {'k': 'o', 'K': 'k', 'r': 'K', 'R': 'r', 'n': 'k', 'm': 'K'}


def cave_rock(w, h, seed):
    img, pv = props.rock(w, h, seed)
    for y in range(img.h):
        for x in range(img.w):
            c = img.get(x, y)
            if c in DARKEN:
                img.set(x, y, DARKEN[c])
    return img, pv


def mammoth_tusk():
    """An old ivory tusk half buried in the floor: a long curve, lit along its top."""
    import math
    w, h = 46, 24
    img = Img(w, h)
    shadow = props.shadow
    shadow(img, 24, 20.5, 19, 2.5)
    for k in range(400):
        t = k / 399
        # A curve rising from the floor on the left and sweeping back down and round.
        ang = math.pi * (0.95 - 0.85 * t)
        px = 23 + 18 * math.cos(ang) + 4 * t
        py = 19 - 15 * math.sin(ang) * (0.9 - 0.2 * t)
        r = 3.2 * (1 - t) + 0.8
        for yy in range(int(py - r) - 1, int(py + r) + 2):
            for xx in range(int(px - r) - 1, int(px + r) + 2):
                d = math.hypot(xx + 0.5 - px, yy + 0.5 - py)
                if d <= r:
                    lit = (py - (yy + 0.5)) / max(r, 0.1)  # top side of the tusk
                    c = '4' if lit > 0.35 else ('Z' if lit > -0.25 else 'y')
                    if hash2(xx, yy, 97) < 0.06:
                        c = 'Y'  # cracks in the old ivory
                    if t < 0.05:
                        c = 'e'  # where it goes into the ground
                    img.set(xx, yy, c)
    img.outline()
    return img, (23, 2)


def bones():
    rows = ["..4......4..", ".4Z4....4Z4.", "..4ZZZZZZ4..", "..4yyyyyy4..", ".4y4....4y4.",
            "..4......4.."]
    img = Img(len(rows[0]) + 2, len(rows) + 2)
    for y, r in enumerate(rows):
        for x, ch in enumerate(r):
            if ch != '.':
                img.set(x + 1, y + 1, ch)
    img.outline()
    return img, (img.w // 2, 1)


def crevice():
    """A deep crack in the floor, black inside, its lips lit on the far side."""
    import math
    w, h = 46, 22
    img = Img(w, h)
    for y in range(h):
        for x in range(w):
            dx, dy = (x + 0.5 - 23) / 22, (y + 0.5 - 11) / 9
            rr = 1 + 0.12 * math.sin(5 * math.atan2(dy, dx))
            d = dx * dx + dy * dy
            if d > rr * rr:
                continue
            if d > 0.7 * rr * rr:
                c = 'K' if dy > 0 else 'k'  # the near lip is lit, the far one shaded
            else:
                c = 'o'
            img.set(x, y, c)
    return img, (23, 11)


def gold():
    """Gold coins lying on the floor (the same frame name as the other caves' gold)."""
    rows = ["...oooo...", "..o3333o..", ".o33443o..", "o33333333o", "o3H33333Ho",
            ".oHH33HHo.", "..oooooo.."]
    big = Img(14, 10)
    for y, r in enumerate(rows):
        for x, c in enumerate(r):
            if c != '.':
                big.set(x + 3, y + 2, c)
    for (x, y) in ((1, 6), (2, 5), (2, 6), (1, 7), (12, 7), (11, 6)):
        big.set(x, y, '3' if (x + y) % 2 else 'H')
    big.outline()
    return big, (7, 1)


def write_gold_if_missing():
    path = os.path.join(ROOT, 'art', 'props', 'gold.pxl')
    if os.path.exists(path):
        return  # another cave drew it first
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write(path, 'Gold coins lying in a cave, 14 x 10; pivot at the foot.', [('gold', *gold())])


CLIFFS = [(70, 600), (70, 601), (64, 602), (72, 603), (60, 604)]


def sheet_frames(shore_codes, trails):
    frames = ground_frames(shore_codes, trails)
    for k, (w, seed) in enumerate(CLIFFS):
        img, pv = canyon_cliff(w, 36, seed + 40)
        frames.append((f'cliff_{k}', img, pv))
    img, pv = cave_mouth()
    frames.append(('cave_mouth', img, pv))
    frames += [(f'cave_{v}', rock_tile(v, CAVE), None) for v in range(VARIANTS)]
    frames += [(f'cw{code}', cave_wall_tile(code), None) for code in wall_codes()]
    for k in range(2):
        frames.append((f'cave_rock_small_{k}', *cave_rock(8, 6, 700 + k)))
        frames.append((f'cave_rock_medium_{k}', *cave_rock(14, 10, 710 + k)))
        frames.append((f'cave_rock_large_{k}', *cave_rock(24, 17, 720 + k)))
    frames += [('mammoth_tusk', *mammoth_tusk()), ('bones', *bones()), ('crevice', *crevice())]
    return frames


def write_sheet(shore_codes, trails):
    path = os.path.join(ROOT, SHEET)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write(path, 'Grey rock of Rocky Canyon and its cave, 16 x 16: canyon floor rock_0..4, the rim\n'
          'above the cliffs rim_0..4, shore and water tiles t<TL><TR><BL><BR> (0 rock,\n'
          '1 shallow, 2 deep; four frames), a dusty trail named by the corners it covers;\n'
          'the cave floor cave_0..4 and its walls cw<TL><TR><BL><BR> (0 floor, 1 wall); then\n'
          'the cliff faces, the cave mouth and the cave props (pivots at the foot).',
          sheet_frames(shore_codes, trails))


if __name__ == '__main__':
    # The tiles depend on the map's water; the map script writes the sheet with them.
    import map_rocky_canyon
    map_rocky_canyon.main()
