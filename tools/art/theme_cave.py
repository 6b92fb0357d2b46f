"""Cave ground and props for every cave: rock floor, wall edges, the dark void, stalagmites,
rubble, a mammoth tusk, old-mine timbers, a shaft and the daylight at a way out.

    python3 tools/art/theme_cave.py [ASSET_DIR]   (writes art/tiles/cave.pxl)

Tiles follow the corner grid of the outdoor maps: t<TL><TR><BL><BR> with 0 floor, 1 rock
wall and 2 void (solid rock far from any floor, drawn as darkness). A wall whose floor lies
to the south shows its lit face to the viewer; one with the floor to the north drops into
shadow, so the chambers read as hollows in the rock seen from above-front."""
import math, os, random, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art, props
from art import Img, PeriodicNoise, hash2, shade_sphere, ramp_pick

SHEET = 'art/tiles/cave.pxl'
T = 16
FLOOR_VARIANTS = 4
ROCK = ['o', 'k', 'K', 'r']
floor_noise = PeriodicNoise(71)
edge_noise = PeriodicNoise(13)
wall_noise = PeriodicNoise(29)


def floor_pixel(x, y, variant):
    n = floor_noise(x + variant * 4, y + variant * 6)
    c = 'k' if n < 0.72 else ('K' if (x + y) % 2 or n > 0.8 else 'k')
    if n < 0.2 and (x + y) % 2 == 0:
        c = 'o'  # damp hollows
    if hash2(x, y, 40 + variant) < 0.025:
        c = 'r'  # grit catching the light
    if variant == 1:  # a crack running across
        if y == 7 + (x // 5) % 3 - 1 and 2 < x < 14:
            c = 'o'
    if variant == 2:  # a loose stone, lit from the top-left
        if (x - 8) ** 2 + (y - 9) ** 2 <= 4:
            c = 'r' if x < 8 and y < 9 else 'K'
        elif (x - 9) ** 2 + (y - 11) ** 2 <= 3 and y > 9:
            c = 'o'
    if variant == 3:  # pebbles
        for px, py in ((3, 4), (12, 6), (6, 12)):
            if (x, y) == (px, py):
                c = 'r'
            elif (x, y) == (px + 1, py + 1):
                c = 'o'
    return c


def floor_tile(variant):
    img = Img(T, T)
    for y in range(T):
        for x in range(T):
            img.set(x, y, floor_pixel(x, y, variant))
    return img


def weights(x, y):
    u, v = (x + 0.5) / T, (y + 0.5) / T
    return ((1 - u) * (1 - v), u * (1 - v), (1 - u) * v, u * v)  # TL TR BL BR


def wall_tile(code, variant=0):
    cls = [int(ch) for ch in code]
    # Which way the floor lies: positive when the wall is above (north of) the floor.
    wall = [1.0 if k >= 1 else 0.0 for k in cls]
    south_face = (wall[0] + wall[1]) - (wall[2] + wall[3])
    img = Img(T, T)
    for y in range(T):
        for x in range(T):
            w = weights(x, y)
            fw = sum(wi for wi, k in zip(w, cls) if k >= 1)
            fv = sum(wi for wi, k in zip(w, cls) if k == 2)
            n = (edge_noise(x, y) - 0.5) * 0.26
            fw += n if 0.02 < fw < 0.98 else 0
            fv += n if 0.02 < fv < 0.98 else 0
            if fw < 0.5:
                c = floor_pixel(x, y, variant)
                if fw > 0.38:
                    c = 'o' if south_face < 0 or hash2(x, y, 3) < 0.5 else 'k'  # the wall's foot
                img.set(x, y, c)
                continue
            if fv >= 0.5:
                c = 'o'
                if hash2(x, y, 9) < 0.03:
                    c = 'k'
                img.set(x, y, c)
                continue
            # Rock: a lit face above the floor, shadowed rock elsewhere, a dark rim at the void.
            t = 0.12 + wall_noise(x, y) * 0.3
            if south_face > 0:
                t += 0.45 - (fw - 0.5) * 0.6
            else:
                t += 0.15 - (fw - 0.5) * 0.3
            if fv > 0.36:
                t -= 0.35
            # Flat bands, not a dither: the rock reads as masses, the floor as texture.
            c = 'o' if t < 0.22 else ('k' if t < 0.5 else ('K' if t < 0.78 else 'r'))
            if fw < 0.56 and south_face > 0:
                c = 'r' if (x + y) % 2 else 'K'  # the lit lip of the face
            img.set(x, y, c)
    return img


def stalagmite(seed, h):
    """A rounded cone of rock, lit from the top-left, with a drip-ringed base."""
    rng = random.Random(seed)
    w = max(8, int(h * 0.55)) | 1
    img = Img(w + 4, h + 4)
    cx = (w + 4) / 2
    props.shadow(img, cx + 1, h + 1.5, w / 2 + 1, 1.8)
    for y in range(h + 1):
        frac = y / h
        half = 0.6 + (w / 2 - 0.6) * frac ** 0.8
        for x in range(img.w):
            dx = (x + 0.5 - cx) / half
            if abs(dx) <= 1:
                t = shade_sphere(dx * 0.9, 0.3) + (hash2(x, y, seed) - 0.5) * 0.12
                if (y + int(rng.random() * 2)) % 5 == 0:
                    t -= 0.1  # growth rings
                img.set(x, y + 1, ramp_pick(['o', 'k', 'K', 'r'], t + 0.1, x, y))
    img.outline()
    return img, (int(cx), 2)


def rubble(seed):
    img, pv = props.rock(10, 6, seed)
    return img, pv


def tusk():
    """A curved mammoth tusk half buried in the floor."""
    img = Img(40, 20)
    props.shadow(img, 21, 16.5, 17, 2.5)
    for k in range(60):
        a = math.pi * (0.1 + 0.8 * k / 59)
        x = 20 - 16 * math.cos(a)
        y = 16 - 13 * math.sin(a) * (0.5 + 0.5 * k / 59)
        r = 3.2 - 2.4 * k / 59
        for yy in range(int(y - r) - 1, int(y + r) + 2):
            for xx in range(int(x - r) - 1, int(x + r) + 2):
                d = math.hypot(xx + 0.5 - x, yy + 0.5 - y)
                if d <= r:
                    t = 0.75 - (yy + 0.5 - y) / (r + 0.01) * 0.35 + (hash2(xx, yy, 8) - 0.5) * 0.08
                    img.set(xx, yy, ramp_pick(['Y', 'y', 'Z', '4'], t, xx, yy))
    for x in range(2, 10):  # the root end in the floor
        img.set(x, 16, 'k')
    img.outline()
    return img, (20, 3)


def mine_timbers():
    """Two posts and a cap beam of an old mine gallery, one post leaning."""
    img = Img(40, 34)
    props.shadow(img, 20, 31.5, 18, 2)
    props.trunk(img, 4, 7, 6, 31, flare=0)
    for y in range(6, 31):  # the leaning post
        x0 = 31 + (31 - y) // 8
        for x in range(x0, x0 + 4):
            rel = (x - x0) / 3
            img.set(x, y, 'T' if rel < 0.3 else ('t' if rel < 0.7 else 'B'))
    for y in range(2, 7):  # cap beam
        for x in range(1, 39):
            c = 'T' if y == 2 else ('t' if y < 5 else 'B')
            if (x * 5 + y) % 11 == 0:
                c = 'b'
            img.set(x, y, c)
    for (x, y) in ((9, 4), (30, 4)):  # iron nails
        img.set(x, y, 'K')
    img.outline()
    return img, (20, 2)


def mine_cart():
    img = Img(26, 20)
    props.shadow(img, 13, 17.5, 12, 2)
    for y in range(3, 13):
        for x in range(2, 24):
            edge = y == 3 or x in (2, 23)
            c = 'K' if edge else ('k' if (x + y) % 4 else 'o')
            if y < 6 and not edge:
                c = 'o'
            if y in (8, 9) and not edge:
                c = 'B' if (x // 3) % 2 else 'b'  # rust streak
            img.set(x, y, c)
    for wx in (6, 19):
        for y in range(12, 17):
            for x in range(wx - 2, wx + 3):
                if (x - wx) ** 2 + (y - 14.5) ** 2 <= 5:
                    img.set(x, y, 'k' if (x, y) != (wx, 14) else 'r')
    img.outline()
    return img, (13, 3)


def shaft():
    """A square shaft into the floor, boarded at the rim; drawn on the ground layer."""
    img = Img(36, 28)
    for y in range(img.h):
        for x in range(img.w):
            if 3 <= x < 33 and 3 <= y < 25:
                img.set(x, y, 'o')
                if y < 7 and x > 5:
                    img.set(x, y, 'k' if y < 5 else 'o')  # the far wall going down
    for x in range(1, 35):
        for y in (1, 2, 25, 26):
            img.set(x, y, 't' if y in (1, 25) else 'B')
    for y in range(1, 27):
        for x in (1, 2, 33, 34):
            img.set(x, y, 't' if x in (1, 33) else 'B')
    img.outline()
    return img, (18, 14)


def daylight():
    """The grey glow of the way out, laid over the floor at a tunnel's end."""
    img = Img(32, 32)
    for y in range(32):
        for x in range(32):
            d = math.hypot(x + 0.5 - 16, y + 0.5 - 16) / 16
            if d < 1 and hash2(x, y, 3) > d * d * 0.95 + BAYER(x, y):
                img.set(x, y, 'R' if d < 0.55 else 'r')
    return img, (16, 16)


def BAYER(x, y):
    return art.BAYER[y % 4][x % 4] / 40.0


def write(path, codes=None):
    """codes: the edge codes a map uses (all of them when None)."""
    if codes is None:
        codes = {f'{a}{b}{c}{d}' for a in '012' for b in '012' for c in '012' for d in '012'}
        codes -= {'0000'}
    frames = [(f'floor_{v}', floor_tile(v), None) for v in range(FLOOR_VARIANTS)]
    for code in sorted(codes):
        frames.append((f't{code}', wall_tile(code, int(hash2(len(code), ord(code[0]), 4) * 4)), None))
    for k, h in enumerate((22, 15, 30)):
        frames.append((f'stalagmite_{k}', *stalagmite(700 + k, h)))
    for k in range(2):
        frames.append((f'rubble_{k}', *rubble(720 + k)))
    frames += [('tusk', *tusk()), ('mine_timbers', *mine_timbers()), ('mine_cart', *mine_cart()),
               ('shaft', *shaft()), ('daylight', *daylight())]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    art.write_pxl(path, 'Cave ground: rock floor (floor_<variant>), wall edges and void named\n'
                  't<TL><TR><BL><BR> by their corners (0 floor, 1 rock wall, 2 void), and cave\n'
                  'props: stalagmites, rubble, a mammoth tusk, mine timbers, a cart, a shaft and\n'
                  'the daylight at a way out.', frames)


if __name__ == '__main__':
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
    write(os.path.join(root, SHEET))
