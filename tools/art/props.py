"""Props: trees, bushes, rocks, reeds, logs, lily pads, stepping stones, the waterfall."""
import math, random
from art import Img, shade_sphere, ramp_pick, hash2, PeriodicNoise

FOLIAGE = ['1', 'N', 'n', 'm', 'M']
ROCK = ['k', 'K', 'r', 'R']
WOOD = ['b', 'B', 't', 'T']
leaf_noise = PeriodicNoise(5, period=32, cell=4)


def shadow(img, cx, cy, rx, ry):
    for y in range(img.h):
        for x in range(img.w):
            if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1 and img.get(x, y) == '.':
                img.set(x, y, '_')


def blob_shade(img, circles, ramp, seed, texture=0.18, under=None):
    """Union of circles (cx, cy, r) in image pixels (y down), each shaded as a sphere lit
    from the top-left; the highest sphere at a pixel wins. Leafy texture from noise."""
    for y in range(img.h):
        for x in range(img.w):
            best = None
            for (cx, cy, r) in circles:
                dx, dy = (x + 0.5 - cx) / r, (y + 0.5 - cy) / r
                d2 = dx * dx + dy * dy
                if d2 <= 1:
                    z = math.sqrt(1 - d2) * r + (-cy * 0.02)
                    if best is None or z > best[0]:
                        best = (z, dx, dy)
            if best is None:
                continue
            _, dx, dy = best
            t = shade_sphere(dx, -dy)
            t += (leaf_noise(x + seed * 7, y + seed * 3) - 0.5) * texture * 2
            if under and y > under:
                t -= 0.15
            img.set(x, y, ramp_pick(ramp, t, x, y))


def trunk(img, x0, x1, ytop, ybot, flare=1):
    for y in range(ytop, ybot + 1):
        f = flare if y >= ybot - 1 else 0
        for x in range(x0 - f, x1 + 1 + f):
            rel = (x - (x0 - f)) / max(1, (x1 + f) - (x0 - f))
            c = 'T' if rel < 0.25 else ('t' if rel < 0.6 else ('B' if rel < 0.9 else 'b'))
            if (y * 3 + x) % 7 == 0 and c in 'tB':
                c = 'B' if c == 't' else 'b'
            img.set(x, y, c)


def oak(seed):
    rng = random.Random(seed)
    w, h = 48, 58
    img = Img(w, h)
    shadow(img, 24, 53.5, 15, 4)
    trunk(img, 21, 26, 30, 53, flare=2)
    j = lambda a: a + rng.uniform(-2.5, 2.5)
    circles = [(24, 24, 15), (j(12), j(28), j(10)), (j(36), j(28), j(10)),
               (j(16), j(15), j(10)), (j(32), j(15), j(10)), (j(24), j(10), j(9)), (24, 33, 10)]
    if seed % 3 == 1:  # a lopsided one
        circles.append((j(38), j(18), 7))
    if seed % 3 == 2:
        circles = [(x, y + 3, r) for (x, y, r) in circles if y > 12] + [(24, 14, 12)]
    canopy = Img(w, h)
    blob_shade(canopy, circles, FOLIAGE, seed, under=34)
    for y in range(h):
        for x in range(w):
            if canopy.get(x, y) != '.':
                img.set(x, y, canopy.get(x, y))
    # A few lit leaf clusters catch the light.
    for _ in range(10):
        cx, cy = rng.randint(10, 30), rng.randint(6, 22)
        if img.get(cx, cy) in 'nm':
            img.set(cx, cy, 'M')
            img.set(cx + 1, cy, 'm')
    img.outline()
    return img, (24, 4)


def pine(seed):
    rng = random.Random(seed)
    w, h = 34, 62
    img = Img(w, h)
    shadow(img, 17, 57.5, 11, 3.2)
    trunk(img, 15, 18, 46, 57, flare=1)
    tiers = [(6, 14, 8), (13, 26, 11), (21, 38, 14), (30, 50, 16)]  # top y, bottom y, half width
    for ti, (ty, by, hw) in enumerate(tiers):
        for y in range(ty, by + 1):
            frac = (y - ty) / max(1, by - ty)
            half = 2 + (hw - 2) * frac
            # Jagged lower edge: branch tips.
            for x in range(w):
                dx = x + 0.5 - 17
                if abs(dx) <= half:
                    if y >= by - 1 and (x + ti) % 3 == 0:
                        continue
                    t = 0.62 - 0.45 * (dx / hw) - 0.25 * frac + (hash2(x, y, seed) - 0.5) * 0.25
                    img.set(x, y, ramp_pick(FOLIAGE[:4], t, x, y))
    for y in range(2, 7):
        for x in range(16, 18):
            img.set(x, y, 'n' if x == 16 else 'N')
    img.outline()
    return img, (17, 4)


def bush(seed, berries=False):
    rng = random.Random(seed)
    img = Img(22, 16)
    shadow(img, 11, 13.5, 9, 2.5)
    blob_shade(img, [(7, 9, 5.5), (15, 9, 5.5), (11, 6.5, 6)], FOLIAGE[1:], seed)
    if berries:
        for _ in range(5):
            x, y = rng.randint(5, 16), rng.randint(4, 11)
            if img.get(x, y) in 'nmN':
                img.set(x, y, '2')
    img.outline()
    return img, (11, 2)


def rock(w, h, seed, moss=False):
    img = Img(w + 2, h + 3)
    cx, cy = (w + 2) / 2, (h + 1) / 2 + 0.5
    shadow(img, cx + 1, h + 0.5, w / 2, 2)
    rng = random.Random(seed)
    for y in range(img.h):
        for x in range(img.w):
            dx, dy = (x + 0.5 - cx) / (w / 2), (y + 0.5 - cy) / (h / 2)
            ang = math.atan2(dy, dx)
            rr = 1 + 0.08 * math.sin(3 * ang + seed) + 0.05 * math.sin(5 * ang + 2 * seed)
            if dx * dx + dy * dy <= rr * rr and y < h + 1:
                # Facets: quantise the normal so the stone reads as chipped, not round.
                nx, ny = round(dx * 3) / 3, round(-dy * 3) / 3
                t = shade_sphere(nx * 0.8, ny * 0.8) + (hash2(x, y, seed) - 0.5) * 0.1
                c = ramp_pick(ROCK, t, x, y)
                if moss and dy < -0.35 and hash2(x, y, seed + 1) < 0.7:
                    c = 'n' if t < 0.7 else 'm'
                img.set(x, y, c)
    img.outline()
    return img, (int(cx), 2)


def reeds(seed):
    rng = random.Random(seed)
    img = Img(14, 22)
    stalks = [(3, 8), (6, 3), (8, 5), (11, 9), (5, 11)]
    for i, (sx, top) in enumerate(stalks):
        lean = rng.choice((-1, 0, 0, 1))
        for y in range(top, 21):
            x = sx + (lean if y < top + 4 else 0)
            img.set(x, y, 'M' if y < top + 3 else ('m' if y < 15 else ('n' if y < 19 else 'N')))
        if i in (1, 2):  # cattail heads
            for y in range(top - 1, top + 3):
                img.set(sx + lean, y, 'B' if y > top - 1 else 't')
                img.set(sx + lean + 1, y, 'b')
            img.set(sx + lean, top - 2, 'n')
    # Long leaves arching out.
    for (x0, y0, dx) in ((6, 15, -1), (8, 14, 1), (4, 17, -1), (10, 16, 1)):
        x, y = x0, y0
        for k in range(4):
            img.set(x, y, 'M' if k == 0 else 'm')
            x += dx
            y += 1 if k >= 2 else 0
    for x in range(2, 13):
        if hash2(x, 21, seed) < 0.6:
            img.set(x, 21, '=')  # the water ring at the foot
    img.outline()
    return img, (7, 1)


def log():
    img = Img(34, 14)
    shadow(img, 17, 11.5, 15, 2.5)
    for y in range(3, 11):
        for x in range(3, 29):
            rel = (y - 3) / 7
            c = 'T' if rel < 0.2 else ('t' if rel < 0.55 else ('B' if rel < 0.85 else 'b'))
            if (x * 5 + y * 3) % 11 == 0 and c != 'b':
                c = 'B'
            img.set(x, y, c)
    for y in range(3, 11):  # the cut end, rings
        for x in range(28, 33):
            dx, dy = (x - 29.5) / 3, (y - 6.5) / 4
            if dx * dx + dy * dy <= 1:
                r = math.sqrt(dx * dx + dy * dy)
                img.set(x, y, 'Z' if r < 0.35 else ('y' if r < 0.7 else 'T'))
    for x in (9, 17):  # a stub and a tuft of moss
        img.set(x, 2, 't')
        img.set(x, 1, 'B')
    for x in range(12, 16):
        img.set(x, 3, 'n')
    img.outline()
    return img, (17, 2)


def stump():
    img = Img(16, 14)
    shadow(img, 8, 11.5, 7, 2)
    for y in range(4, 11):
        for x in range(3, 13):
            rel = (x - 3) / 9
            img.set(x, y, 'T' if rel < 0.25 else ('t' if rel < 0.6 else ('B' if rel < 0.9 else 'b')))
    for y in range(2, 6):
        for x in range(3, 13):
            dx, dy = (x + 0.5 - 8) / 5, (y + 0.5 - 4) / 2
            if dx * dx + dy * dy <= 1:
                img.set(x, y, 'Z' if abs(dx) < 0.4 and abs(dy) < 0.5 else 'y')
    img.set(2, 10, 'B')
    img.set(13, 10, 'b')
    img.outline()
    return img, (8, 2)


def lily(seed, flower=False):
    img = Img(12, 8)
    for y in range(1, 7):
        for x in range(1, 11):
            dx, dy = (x + 0.5 - 6) / 5, (y + 0.5 - 4) / 3
            if dx * dx + dy * dy <= 1 and not (dx > 0 and abs(dy) < 0.25 * (1 + dx)):
                t = 0.7 - 0.4 * dx - 0.3 * dy
                img.set(x, y, 'M' if t > 0.85 else ('m' if t > 0.45 else 'n'))
    if flower:
        for (x, y, c) in ((5, 3, '6'), (6, 3, '4'), (5, 2, '4'), (4, 3, '6'), (5, 4, '6')):
            img.set(x, y, c)
    img.outline()
    return img, (6, 4)


def stepping_stone(seed):
    img, _ = rock(12, 6, seed)
    # Wet rim: a ring of foam where the water laps.
    for x in range(img.w):
        for y in range(img.h - 1, 0, -1):
            if img.get(x, y) == 'o':
                if img.get(x, y + 1) in '._':
                    img.set(x, y + 1, '~')
                break
    for y in range(img.h):
        for x in range(img.w):
            if img.get(x, y) == '_':
                img.set(x, y, '.')
    return img, (img.w // 2, 3)


def flowers(seed, colour):
    rng = random.Random(seed)
    img = Img(10, 8)
    for _ in range(4):
        x, y = rng.randint(1, 8), rng.randint(1, 4)
        img.set(x, y + 1, 'n')
        img.set(x, y + 2, 'N')
        img.set(x, y, colour)
        img.set(x - 1, y, colour if rng.random() < 0.5 else '.')
    img.set(4, 7, 'n')
    img.set(5, 7, 'n')
    return img, (5, 0)


WATERFALL_W, WATERFALL_H = 44, 46


def waterfall(frame):
    """The fall as seen from above: a lip of foam at the top, a sheet of streaks moving down,
    a boiling plunge at the foot."""
    img = Img(WATERFALL_W, WATERFALL_H)
    for y in range(WATERFALL_H):
        for x in range(WATERFALL_W):
            edge = min(x, WATERFALL_W - 1 - x)
            # The sheet narrows slightly to the bottom and spreads at the plunge.
            inset = 4 + int(2 * math.sin(y / 9.0)) if y < 36 else max(0, 4 - (y - 36))
            if edge < inset:
                continue
            yy = (y - frame * 4) % 16
            streak = hash2(x, 0, 77)
            c = 'W'
            if streak < 0.35:
                c = 'c' if (yy + int(streak * 40)) % 8 < 5 else 'W'
            elif streak < 0.5:
                c = 'C' if (yy + int(streak * 40)) % 8 < 3 else 'c'
            elif streak > 0.85:
                c = 'w'
            if edge == inset:
                c = 'w'
            if y < 4:
                c = 'C' if (x + frame) % 3 else 'c'
            if y >= 36:
                h = hash2(x, y + frame * 5, 78)
                c = 'C' if h < 0.5 else ('~' if h < 0.8 else 'c')
            img.set(x, y, c)
    img.outline()
    return img, (WATERFALL_W // 2, 0)


def cliff(w, h, seed):
    """A rock face seen from above-front: rounded boulders in two courses, lit from the
    top-left, darker towards the foot, with grass hanging over the top."""
    img = Img(w, h)
    rng = random.Random(seed)
    stones = []
    for row, (yc, ry) in enumerate(((9, 9), (22, 9), (31, 6))):
        x = rng.uniform(-4, 2)
        while x < w + 4:
            rx = rng.uniform(6, 11)
            stones.append((x + rx, yc + rng.uniform(-2, 2), rx, ry + rng.uniform(-1, 2), row))
            x += rx * 1.6
    for y in range(h):
        for x in range(w):
            best = None
            for (sx, sy, rx, ry, row) in stones:
                dx, dy = (x + 0.5 - sx) / rx, (y + 0.5 - sy) / ry
                d2 = dx * dx + dy * dy
                if d2 <= 1:
                    z = math.sqrt(1 - d2) - row * 0.3
                    if best is None or z > best[0]:
                        best = (z, dx, dy, row)
            if best is None:
                img.set(x, y, 'k')
                continue
            _, dx, dy, row = best
            nx, ny = round(dx * 3) / 3, round(-dy * 3) / 3
            t = shade_sphere(nx * 0.8, ny * 0.8) - 0.12 * row - (y / h) * 0.15
            t += (hash2(x, y, seed) - 0.5) * 0.08
            c = ramp_pick(ROCK, t, x, y)
            if row == 0 and dy < -0.4 and hash2(x // 2, y, seed) < 0.55:
                c = 'n' if t < 0.7 else 'm'
            img.set(x, y, c)
    for x in range(w):  # grass lip on top
        for yy in range(0, 1 + int(hash2(x // 3, 0, seed) * 3)):
            img.set(x, yy, 'n' if yy == 0 else 'N')
    img.outline()
    return img, (w // 2, 0)
