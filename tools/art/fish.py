"""The fish: nine species in four size classes seen from above in the water (fish.pxl, one
animator controller per species and size) and seen from the side for the catch panel
(catch.pxl).

In the water a fish is a dark, slightly blue silhouette with its species' colour along the
back; it has no outline, since the water softens its edge. Out of the water (the leap) it is
drawn from the side in full colour, with the outline every character has. Frames point up
(head at the top) with the pivot at the middle of the body."""
import json, math, random
import art
from art import Img, PALETTE, hash2

SPECIES = ['rainbow_trout', 'cutthroat_trout', 'brown_trout', 'brook_trout', 'golden_trout',
           'grayling', 'white_sucker', 'whitefish', 'lake_trout']  # fishTypes order
SIZES = ['small', 'medium', 'large', 'trophy']
TOP_LENGTH = {'small': 11, 'medium': 17, 'large': 24, 'trophy': 34}  # px, head to tail tip
CATCH = {'small': (66, 28, 0.86), 'medium': (82, 34, 0.93), 'large': (96, 40, 1.0)}  # w, h, depth

# Fish ramps on top of the shared palette (docs/art-guide.md, "Fish").
FISH_PALETTE = {
    # in the water: body, fin edge (both let the water through), faint silhouettes
    '0': '#182a42e8', '8': '#1e3552a0', '/': '#1a2c4438', ':': '#1a2c4470', ';': '#1a2c44b0',
    # in the water: the colour along the back, one per species, and its marks
    '9': '#6e4a66', '[': '#565840', ']': '#6a5236', '{': '#34442c', '}': '#7e8a68',
    '<': '#a08838', '>': '#d0ac48', '(': '#4c5268', ')': '#5a4272', '^': '#464834',
    '`': '#74808f', '@': '#42544c', '|': '#8c9c90', 'i': '#101c2e',
    # out of the water
    'a': '#3a4628', 'A': '#5e6a3a', 'E': '#8a9456', 'z': '#d6d49a',  # olive
    '!': '#b04e68', '%': '#e0803a', 'f': '#8a8a48',                   # rose band, orange belly, parr
    'x': '#6a6448', 'X': '#968c6a',                                   # dull sucker
    '+': '#4a5a52', '-': '#7c8c82',                                   # lake-trout grey-green
    '*': '#6a5a80', '&': '#4e5a8a',                                   # grayling violet, blue halo
}
ALL = dict(PALETTE, **FISH_PALETTE)
assert not set(PALETTE) & set(FISH_PALETTE)


# ---------------------------------------------------------------- side view (catch, leap)

class Side:
    """How a species looks from the side. Depths are fractions of the length."""

    def __init__(self, depth, tail_h, fork, dorsal, back, flank, belly, belly_low=0.0, snout=0.28,
                 peduncle=0.34, adipose=True, mouth='trout'):
        self.depth, self.tail_h, self.fork, self.dorsal = depth, tail_h, fork, dorsal
        self.back, self.flank, self.belly, self.belly_low = back, flank, belly, belly_low
        self.snout, self.peduncle, self.adipose, self.mouth = snout, peduncle, adipose, mouth


SIDE = {  # dorsal: (start, end, height as a fraction of the body depth)
    'rainbow_trout': Side(0.22, 0.46, 0.22, (0.40, 0.53, 0.45), 'A', 'R', '4'),
    'cutthroat_trout': Side(0.22, 0.45, 0.18, (0.40, 0.53, 0.45), 'A', 'E', 'Z'),
    'brown_trout': Side(0.245, 0.46, 0.06, (0.40, 0.53, 0.45), 'B', 'T', '3'),
    'brook_trout': Side(0.24, 0.46, 0.05, (0.40, 0.53, 0.45), 'a', 'A', '%'),
    'golden_trout': Side(0.22, 0.45, 0.14, (0.40, 0.53, 0.45), 'H', '3', '%'),
    'grayling': Side(0.2, 0.48, 0.3, (0.28, 0.6, 1.15), 'k', 'r', 'R'),
    'white_sucker': Side(0.19, 0.44, 0.26, (0.40, 0.54, 0.5), 'x', 'X', 'Z', snout=0.4,
                         adipose=False, mouth='sucker'),
    'whitefish': Side(0.22, 0.5, 0.42, (0.38, 0.5, 0.5), 'K', 'R', '4', snout=0.35,
                      mouth='small'),
    'lake_trout': Side(0.2, 0.5, 0.5, (0.40, 0.52, 0.45), '+', '-', 'R', peduncle=0.3),
}


def body_profile(t, sp):
    """Half-depth of the body at t (0 snout .. 1 tail tip), as a fraction of the full depth."""
    if t < 0.3:
        a = t / 0.3
        return 0.5 * (sp.snout + (1 - sp.snout) * math.sin(a * math.pi / 2) ** 0.9)
    if t < 0.8:
        a = (t - 0.3) / 0.5
        return 0.5 * (sp.peduncle + (1 - sp.peduncle) * (0.5 + 0.5 * math.cos(a * math.pi)))
    return 0.5 * sp.peduncle


def spots(species, n, region, seed):
    """Marks at fixed places on the body (t, v), so every size shows the same pattern."""
    rng = random.Random(f'{species}{seed}')
    out = []
    tries = 0
    while len(out) < n and tries < n * 40:
        tries += 1
        t, v = rng.uniform(0.05, 1.0), rng.uniform(-1, 1)
        if region(t, v) and all(abs(t - a) > 0.035 or abs(v - b) > 0.3 for a, b in out):
            out.append((t, v))
    return out


class SideFish:
    """A species drawn from the side, head to the left, at length L (px)."""

    def __init__(self, species, L, depth_scale=1.0, bend=0.0):
        self.species, self.L = species, L
        self.sp = SIDE[species]
        self.D = self.sp.depth * L * depth_scale
        self.bend = bend  # rows the body bows upward in the middle (a leaping arc)
        self.big = L >= 60

    def centre(self, t):
        return -self.bend * (1 - (2 * t - 1) ** 2)

    def draw(self, img, x0, yc):
        sp, L, D = self.sp, self.L, self.D
        tb = 0.8
        for x in range(int(L)):
            t = (x + 0.5) / L
            c = yc + self.centre(t)
            if t < tb:
                h = body_profile(t, sp) * D
                up, dn = h * (1.06 if sp.mouth != 'sucker' else 0.95), h * (0.94 + sp.belly_low)
                for y in range(int(math.floor(c - up)), int(math.ceil(c + dn))):
                    yy = y + 0.5
                    if yy < c - up or yy > c + dn:
                        continue
                    v = (c - yy) / up if yy < c else -(yy - c) / dn
                    img.set(x0 + x, y, self.body_colour(t, v, x, y - int(c)))
            else:
                a = (t - tb) / (1 - tb)
                h = (0.5 * sp.peduncle + a * (sp.tail_h - 0.5 * sp.peduncle)) * D * 1.02
                for y in range(int(math.floor(c - h)), int(math.ceil(c + h))):
                    yy = y + 0.5
                    v = abs(yy - c) / max(h, 0.5)
                    if v > 1:
                        continue
                    # The fork: a notch in the middle of the trailing edge.
                    if a > 1 - sp.fork * (1 - v) ** 1.3 and v < 0.85:
                        continue
                    img.set(x0 + x, y, self.fin_colour('tail'))
        self.fins(img, x0, yc)
        self.face(img, x0, yc)

    # -- colours
    def body_colour(self, t, v, x, y):
        s, sp = self.species, self.sp
        base = sp.back if v > 0.35 else (sp.flank if v > -0.45 else sp.belly)
        if s == 'rainbow_trout':
            if -0.3 < v < 0.12 and t > 0.14:
                base = '!' if abs(v + 0.09) < 0.12 else '6'
            elif v > 0.6:
                base = 'a'
        elif s == 'cutthroat_trout':
            if -0.2 < v < 0.1 and 0.2 < t < 0.7:
                base = 'h' if v > -0.05 else base
            if v < -0.55:
                base = '3' if t > 0.3 else 'Z'
        elif s == 'brown_trout':
            if v > 0.72:
                base = 'b'
        elif s == 'brook_trout':
            if v > 0.0:
                base = 'a' if v > 0.3 else 'A'
            elif v > -0.5:
                base = 'E'
            elif v > -0.72:
                base = '%'
            else:
                base = '4' if t < 0.7 else '%'
        elif s == 'golden_trout':
            if -0.3 < v < 0.0 and t > 0.14:
                base = '2'
            elif v > 0.7:
                base = 'H'
            elif v < -0.5:
                base = '%' if v > -0.8 else '2'
            elif v > 0:
                base = 'h' if v > 0.35 else '3'
        elif s == 'grayling':
            if v > 0.7:
                base = 'k'
            elif v > 0.3:
                base = 'K'
            elif v > -0.2:
                base = '*' if (x + y) % 7 == 0 else 'r'
        elif s == 'white_sucker':
            base = 'x' if v > 0.3 else ('X' if v > -0.45 else 'Z')
            if v > 0.75:
                base = 'B'
        elif s == 'whitefish':
            base = 'K' if v > 0.55 else ('r' if v > 0.2 else ('R' if v > -0.55 else '4'))
        elif s == 'lake_trout':
            base = '+' if v > 0.1 else ('-' if v > -0.5 else 'R')
            if v > 0.75:
                base = 'k'
        # A lit top edge (light from above) and a darker belly rim.
        if v > 0.9 and base not in 'ob':
            base = {'A': 'E', 'a': 'A', 'B': 't', 'H': 'h', 'k': 'K', 'K': 'r', 'x': 'X', '+': '-'}.get(base, base)
        return base

    def fin_colour(self, kind):
        s = self.species
        col = {'rainbow_trout': 'A', 'cutthroat_trout': 'A', 'brown_trout': 't', 'brook_trout': 'A',
               'golden_trout': 'H', 'grayling': 'k', 'white_sucker': 'x', 'whitefish': 'K',
               'lake_trout': '+'}[s]
        if s in ('brook_trout', 'golden_trout') and kind != 'tail':
            col = '%'
        if s == 'white_sucker' and kind != 'tail':
            col = 'X'
        return col

    # -- marks, fins, head
    def marks(self, img, x0, yc):
        s, L = self.species, self.L
        r1 = self.big

        def put(t, v, c, halo=None, shape=((0, 0),)):
            x = x0 + int(t * L)
            if t < 0.8:
                h = body_profile(t, self.sp) * self.D
                y = int(yc + self.centre(t) - v * h)
            else:
                y = int(yc + self.centre(t) - v * self.D * 0.3)
            cells = [(x + dx, y + dy) for dx, dy in shape]
            if any(img.get(*p) in '.o' for p in cells):
                return
            if halo:
                for cx, cy in cells:
                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                        q = (cx + dx, cy + dy)
                        if q not in cells and img.get(*q) not in '.o':
                            img.set(q[0], q[1], halo)
            for p in cells:
                img.set(p[0], p[1], c)

        dot = ((0, 0), (1, 0)) if r1 else ((0, 0),)
        worm = ((0, 0), (1, -1), (2, -1), (3, 0)) if r1 else ((0, 0), (1, 0))
        if s == 'rainbow_trout':
            for t, v in spots(s, int(40 * L / 96), lambda t, v: v > -0.25 and t < 0.8, 1):
                put(t, v, 'o', shape=dot)
        elif s == 'cutthroat_trout':
            for t, v in spots(s, int(40 * L / 96), lambda t, v: t < 0.8 and (t > 0.5 or v > 0.3), 1):
                put(t, v, 'o', shape=dot)
        elif s == 'brown_trout':
            for t, v in spots(s, int(24 * L / 96), lambda t, v: 0.1 < t < 0.78 and v > -0.3, 1):
                put(t, v, 'o', 'h' if r1 and v < 0.5 else None, dot)
            for t, v in spots(s, int(10 * L / 96) + 1, lambda t, v: 0.25 < t < 0.75 and -0.45 < v < 0.15, 2):
                put(t, v, '2', 'Z', dot)
        elif s == 'brook_trout':
            for t, v in spots(s, int(30 * L / 96), lambda t, v: t < 0.8 and v > 0.2, 3):
                put(t, v, 'z', shape=worm)
            for t, v in spots(s, int(12 * L / 96), lambda t, v: 0.22 < t < 0.76 and -0.45 < v < 0.1, 4):
                put(t, v, '2', '&' if r1 else None)
        elif s == 'golden_trout':
            for k in range(7 if r1 else 5):
                t = 0.22 + k * (0.5 / (6 if r1 else 4))
                for dv in (-0.1, 0.05, 0.2):
                    put(t, dv - 0.05, 'f')
                    if r1:
                        put(t + 0.012, dv - 0.05, 'f')
            for t, v in spots(s, int(12 * L / 96), lambda t, v: t > 0.55 and v > 0.3, 5):
                put(t, v, 'o')
        elif s == 'grayling':
            for t, v in spots(s, int(10 * L / 96), lambda t, v: t < 0.45 and -0.3 < v < 0.6, 6):
                put(t, v, 'o')
        elif s == 'lake_trout':
            for t, v in spots(s, int(46 * L / 96), lambda t, v: v > -0.45 or t > 0.78, 7):
                put(t, v, 'z' if t < 0.8 else 'r')
        # the lateral line of the duller fish
        if s in ('whitefish', 'white_sucker') and r1:
            for x in range(int(0.22 * L), int(0.78 * L)):
                t = x / L
                y = int(yc + self.centre(t) - 0.05 * body_profile(t, self.sp) * self.D)
                if x % 2 == 0 and img.get(x0 + x, y) not in '.o':
                    img.set(x0 + x, y, 'K' if s == 'whitefish' else 'x')

    def fins(self, img, x0, yc):
        s, sp, L, D = self.species, self.sp, self.L, self.D

        def top_at(t):
            return yc + self.centre(t) - body_profile(t, sp) * D * 1.06

        def bot_at(t):
            return yc + self.centre(t) + body_profile(t, sp) * D * (0.94 + sp.belly_low)

        # dorsal fin, raked back; the grayling's is a tall sail
        a0, a1, hgt = sp.dorsal
        xa, xb = a0 * L, a1 * L
        ta, tb = top_at(a0) + 1, top_at(a1) + 1
        h = hgt * D
        if s == 'grayling':
            w = xb - xa
            poly = [(xa, ta), (xa + 0.12 * w, ta - h * 0.45), (xa + 0.5 * w, ta - h * 0.8),
                    (xb - 0.12 * w, tb - h), (xb + 0.03 * L, tb - h * 0.85), (xb + 0.06 * L, tb)]
        else:
            poly = [(xa, ta), (xa + 0.55 * (xb - xa), ta - h), (xa + 0.8 * (xb - xa), ta - h * 0.95),
                    (xb, tb)]
        for x, y, edge in fill(poly):
            c = self.fin_colour('dorsal')
            if s == 'grayling':
                c = '*'
                if y < ta - h * 0.55 and edge:
                    c = '2' if (x + y) % 2 else '5'
                elif hash2(x, y, 5) < 0.12 and y < ta - 2:
                    c = 'o'
                elif y > ta - 2:
                    c = 'k'
            elif s == 'brook_trout':
                c = 'z' if hash2(x // 2, y, 9) < 0.4 else 'a'
            elif s in ('rainbow_trout', 'cutthroat_trout', 'brown_trout') and hash2(x, y, 3) < 0.22:
                c = 'o'
            elif s == 'lake_trout' and hash2(x, y, 3) < 0.25:
                c = 'z'
            if img.get(x0 + x, y) == '.':
                img.set(x0 + x, y, c)
        # adipose fin
        if sp.adipose and L >= 30:
            x = int(0.73 * L)
            top = int(top_at(0.73))
            for dx in range(0, max(2, int(L / 32))):
                img.set(x0 + x + dx, top, self.fin_colour('adipose'))
        # lower fins: pectoral, pelvic, anal, raked back; white-edged on the brook and golden
        for t0, ln, dp, kind in ((0.19, 0.1, 0.22, 'pectoral'), (0.5, 0.075, 0.2, 'pelvic'),
                                 (0.64, 0.09, 0.22, 'anal')):
            xa, xb = t0 * L, (t0 + ln) * L
            yb = bot_at(t0) - (1.5 if kind == 'pectoral' else 0.8)
            poly = [(xa, yb), (xa + (xb - xa) * 0.9, bot_at(t0 + ln * 0.9) + dp * D), (xb + 0.02 * L, bot_at(t0 + ln) + dp * D * 0.5),
                    (xb, bot_at(t0 + ln) - 1)]
            for x, y, edge in fill(poly):
                c = self.fin_colour(kind)
                if s in ('brook_trout', 'golden_trout') and x <= xa + 0.25 * (xb - xa) + 1 and y > yb + 0.5:
                    c = '4'
                elif s == 'brook_trout' and self.big and x <= xa + 0.45 * (xb - xa) + 1 and y > yb + 0.5:
                    c = 'o'
                if kind == 'pectoral' or img.get(x0 + x, y) == '.':
                    img.set(x0 + x, y, c)
        if s in ('rainbow_trout', 'cutthroat_trout', 'lake_trout'):  # spotted tails
            for t, v in spots(s, int(12 * L / 96) + 1, lambda t, v: t > 0.84 and abs(v) < 0.8, 8):
                x = x0 + int(t * L)
                y = int(yc + self.centre(t) - v * self.D * 0.4)
                if img.get(x, y) not in '.o':
                    img.set(x, y, 'o' if s != 'lake_trout' else 'z')
        if s == 'brook_trout':  # the tail's white lower edge
            for x in range(int(0.84 * L), int(L)):
                for y in range(img.h - 1, 0, -1):
                    if img.get(x0 + x, y) not in '.o':
                        img.set(x0 + x, y, '4')
                        break

    def face(self, img, x0, yc):
        s, sp, L, D = self.species, self.sp, self.L, self.D
        c = yc + self.centre(0.06)
        ex = x0 + max(1, int(0.075 * L))
        ey = int(c - body_profile(0.07, sp) * D * 0.25) - (1 if self.big else 0)
        img.set(ex, ey, 'o')
        if self.big:
            img.set(ex + 1, ey, 'o')
            img.set(ex, ey - 1, '3' if s == 'golden_trout' else ('4' if s != 'white_sucker' else 'Z'))
        # gill cover: an arc behind the eye, a shade darker than what it crosses
        gx = x0 + int(0.19 * L)
        h = body_profile(0.19, sp) * D
        cc = yc + self.centre(0.19)
        for y in range(int(cc - h * 0.5), int(cc + h * 0.7)):
            dx = int(round(-((y - cc) / max(h, 1)) ** 2 * L / 24))
            here = img.get(gx + dx, y)
            if here not in '.o':
                img.set(gx + dx, y, DARKER.get(here, here))
        # mouth
        my = int(c + body_profile(0.04, sp) * D * 0.2)
        if sp.mouth == 'trout':
            for x in range(x0, x0 + max(2, int(0.1 * L))):
                if img.get(x, my) not in '.o':
                    img.set(x, my, 'o')
        elif sp.mouth == 'small':
            img.set(x0 + 1, my + 1, 'o')
            img.set(x0 + 2, my + 1, 'o')
        else:  # the sucker's mouth sits under the snout, lips turned down
            bot = int(yc + self.centre(0.08) + body_profile(0.08, sp) * D * 0.94)
            n = max(3, int(0.07 * L))
            for x in range(x0 + 1, x0 + 1 + n):
                img.set(x, bot, 'S')
                if x > x0 + 1 and (self.big or x < x0 + n):
                    img.set(x, bot + 1, 'S' if x < x0 + n else 's')
            img.set(x0 + 1, bot - 1, 'o')
        if s == 'cutthroat_trout':  # the red slash under the jaw
            bot = int(yc + self.centre(0.1) + body_profile(0.1, sp) * D * 0.9)
            for x in range(x0 + int(0.05 * L), x0 + int(0.17 * L) + 1):
                img.set(x, bot - (0 if x % 3 else 1), '2')
                if self.big:
                    img.set(x, bot - 1, '2')


DARKER = {'4': 'R', 'R': 'r', 'r': 'K', 'K': 'k', '6': '!', '!': 'U', 'Z': 'y', 'y': 'Y', '3': 'h',
          'h': 'H', 'H': 'T', 'T': 't', 't': 'B', 'B': 'b', 'E': 'A', 'A': 'a', 'a': '1', '%': '2',
          '2': 'U', 'X': 'x', 'x': 'B', '-': '+', '+': 'k', '*': 'k', 'f': 'A'}


def fill(poly):
    """Pixels inside a polygon (x, y) and whether each lies on its edge."""
    xs, ys = [p[0] for p in poly], [p[1] for p in poly]
    inside = set()
    for y in range(int(math.floor(min(ys))), int(math.ceil(max(ys))) + 1):
        for x in range(int(math.floor(min(xs))), int(math.ceil(max(xs))) + 1):
            px, py, hit = x + 0.5, y + 0.5, False
            for i in range(len(poly)):
                (ax, ay), (bx, by) = poly[i], poly[i - 1]
                if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
                    hit = not hit
            if hit:
                inside.add((x, y))
    return [(x, y, any((x + dx, y + dy) not in inside for dx, dy in ((0, -1), (1, 0), (-1, 0))))
            for x, y in sorted(inside)]


def catch_picture(species, size):
    w, h, ds = CATCH[size]
    img = Img(w, h)
    L = w - 4
    f = SideFish(species, L, ds)
    yc = h / 2 + f.D * 0.1 + (3 if species == 'grayling' else 0)
    f.draw(img, 2, yc)
    f.marks(img, 2, yc)
    img.outline()
    return img


# ---------------------------------------------------------------- top-down in the water

TINT = {  # back colour, mark colour, mark kind
    'rainbow_trout': ('9', 'i', 'spots'), 'cutthroat_trout': ('[', 'i', 'spots'),
    'brown_trout': (']', 'i', 'spots'), 'brook_trout': ('{', '}', 'worms'),
    'golden_trout': ('<', '>', 'stripe'), 'grayling': ('(', ')', 'sail'),
    'white_sucker': ('^', None, None), 'whitefish': ('`', None, None),
    'lake_trout': ('@', '|', 'spots'),
}


def half_width(t):
    """Top-down half-width at t (0 snout .. 1 tail tip) as a fraction of the length."""
    if t < 0.3:
        return 0.095 * (0.35 + 0.65 * math.sin(t / 0.3 * math.pi / 2))
    if t < 0.8:
        a = (t - 0.3) / 0.5
        return 0.095 * (0.3 + 0.7 * (0.5 + 0.5 * math.cos(a * math.pi)))
    a = (t - 0.8) / 0.2
    return 0.095 * (0.3 + 0.9 * a)


def spine(L, disp, stretch=1.0):
    """Points along a body whose sideways displacement is disp(t); the body keeps its length.
    Returns [(s, x, y, nx, ny)] with the middle of the body at (0, 0), head towards -y."""
    pts, ds = [], 0.25
    x = y = 0.0
    n = int(L * stretch / ds) + 1
    for i in range(n):
        s = i * ds
        t = s / (L * stretch)
        # disp is in body lengths, so its slope along t is the slope along the body.
        slope = (disp(min(1, t + 0.01)) - disp(max(0, t - 0.01))) / 0.02
        th = math.asin(max(-0.95, min(0.95, slope)))
        pts.append([s, x, y, th])
        x += math.sin(th) * ds
        y += math.cos(th) * ds
    mid = pts[int(len(pts) * 0.45)]
    return [(p[0] / stretch, p[1] - mid[1], p[2] - mid[2], math.cos(p[3]), -math.sin(p[3])) for p in pts]


class Canvas:
    """A frame with the pivot at its centre point; world offsets are pixels right and down."""

    def __init__(self, n):
        self.img = Img(n, n)
        self.c = n / 2

    def put(self, x, y, ch, only_empty=False):
        px, py = int(math.floor(self.c + x)), int(math.floor(self.c + y))
        if only_empty and self.img.get(px, py) != '.':
            return
        self.img.set(px, py, ch)

    def get(self, x, y):
        return self.img.get(int(math.floor(self.c + x)), int(math.floor(self.c + y)))


def draw_top(cv, species, L, disp=lambda t: 0.0, stretch=1.0, width=1.0, dy=0.0, mode='water',
             roll=0):
    """The fish seen from above. mode: 'water' (silhouette with the back colour), 'fade1'..'fade3'
    (a faint silhouette), 'shadow' (its shadow on the water), 'flash' (rolled, the flank shows)."""
    back, mark, kind = TINT[species]
    best = {}
    for s, x, y, nx, ny in spine(L, disp, stretch):
        t = s / L
        hw = half_width(t) * L * width
        sail = 0.0
        if species == 'grayling' and 0.3 < t < 0.64 and mode in ('water', 'flash'):
            # The sail leans over to one side as it swims: a fan beside the back.
            a = (t - 0.3) / 0.34
            sail = L * 0.16 * min(1, a * 1.6) * (1 - a ** 3) + 0.5
        if L >= 17 and 0.2 < t < 0.27 and not mode.startswith('fade'):
            hw += 0.9  # the pectoral fins
        steps = max(1, int(hw / 0.25))
        for k in range(-steps, steps + 1):
            u = k / steps
            if t > 0.94 and abs(u) < 0.3 and L >= 17:
                continue  # the fork of the tail
            px, py = x + nx * u * hw, y + dy + ny * u * hw
            key = (int(math.floor(cv.c + px)), int(math.floor(cv.c + py)))
            d = abs(u)
            if key not in best or d < best[key][0]:
                best[key] = (d, t, u, s)
        for k in range(1, int(sail / 0.25) + 1):
            off = hw + k * 0.25
            key = (int(math.floor(cv.c + x - nx * off)), int(math.floor(cv.c + y + dy - ny * off)))
            if key not in best:
                best[key] = (2.0 if off < hw + sail - 0.8 else 3.0, t, -1, s)
    for (px, py), (d, t, u, s) in best.items():
        if mode == 'shadow':
            ch = '_'
        elif mode.startswith('fade'):
            ch = {'fade1': '/', 'fade2': ':', 'fade3': ';'}[mode]
        elif d >= 2:
            ch = ')' if d == 2 else '9'  # the grayling's sail and its rosy edge
        elif t > 0.8:
            ch = '8'
        elif mode == 'flash':
            # Rolled on its side: one flank catches the light.
            ch = ('4' if (u > 0) == (roll == 0) else 'R') if d > 0.15 else back
            if t < 0.1:
                ch = '0'
        else:
            ch = '0'
            if d > 0.8 and 0.1 < t < 0.8 and L >= 17:
                ch = '8'
            if 0.2 < t < 0.27 and d > 0.75 and L >= 17:
                ch = '8'
            elif d < (0.55 if L < 20 else 0.34) and 0.1 < t < 0.78:
                ch = back
            if kind == 'stripe' and d < 0.2 and 0.16 < t < 0.7 and L >= 17:
                ch = mark
            # Dark spots only show on a big fish; pale marks show from medium up.
            if kind in ('spots', 'worms') and L >= (24 if mark == 'i' else 17) and 0.12 < t < 0.8 and d < 0.7:
                # Marks sit at fixed places on the body, so they move with it from frame to frame.
                if hash2(int(s), int(round(u * hw + 8)), TINT_SEED[species]) < (0.12 if kind == 'spots' else 0.3):
                    ch = mark
            if L >= 24 and 0.06 < t < 0.11 and d > 0.6:
                ch = 'i'  # the eyes
            elif species == 'cutthroat_trout' and L >= 17 and 0.11 < t < 0.17 and d > 0.7:
                ch = 'U'  # the red slashes show below the jaw
        cv.img.set(px, py, ch)


TINT_SEED = {s: i + 11 for i, s in enumerate(SPECIES)}


def draw_side_up(cv, species, L, scale, bend, dy, flip=False):
    """The fish out of the water, on its side with the head up (rotated side view)."""
    ln = max(8, int(round(L * scale)))
    f = SideFish(species, ln, 1.0, bend)
    pad = int(f.D * 1.6) + 4
    img = Img(ln + 4, pad * 2)
    f.draw(img, 2, pad)
    f.marks(img, 2, pad)
    img.outline()
    # Head left -> head up: the picture's x becomes the frame's y.
    for y in range(img.h):
        for x in range(img.w):
            c = img.px[y][x]
            if c == '.':
                continue
            fx = (y - pad) if not flip else (pad - y)
            fy = x - 2 - ln * 0.45 + dy
            cv.put(fx, fy, c)


def ring(cv, cx, cy, rx, ry, ch, gap=0, a0=0.0, a1=2 * math.pi, only_empty=True):
    n = int(max(rx, ry) * 12) + 8
    seen = set()
    for i in range(n + 1):
        a = a0 + (a1 - a0) * i / n
        p = (math.floor(cx + rx * math.cos(a)), math.floor(cy + ry * math.sin(a)))
        if p in seen:
            continue
        seen.add(p)
        if gap and (p[0] + p[1]) % gap:
            continue
        cv.put(p[0] + 0.5, p[1] + 0.5, ch, only_empty)


def spray(cv, cx, cy, r, n, seed, ch='C'):
    rng = random.Random(seed)
    for _ in range(n):
        a = rng.uniform(0, 2 * math.pi)
        d = rng.uniform(0.5, 1.0) * r
        cv.put(cx + d * math.cos(a), cy + d * math.sin(a), ch if rng.random() < 0.6 else '~')


def canvas_size(size):
    return {'small': 32, 'medium': 42, 'large': 54, 'trophy': 72}[size]


def wave(amp, phase, head=0.12):
    """A travelling tail beat: the tail swings most, the head a little the other way."""
    return lambda t: amp * (head * math.sin(phase) * (1 - t) ** 2 + (t ** 2.2) * math.sin(phase + 3.4 * t))


def top_frames(species, size):
    L = TOP_LENGTH[size]
    n = canvas_size(size)
    out = []

    def frame(name, draw):
        cv = Canvas(n)
        draw(cv)
        out.append((f'{species}_{size}_{name}', cv))

    for k in range(4):  # swim: a tail beat and a flexing body
        frame(f'swim_{k}', lambda cv, k=k: draw_top(cv, species, L, wave(0.11, k * math.pi / 2)))
    for k, b in enumerate((0.07, 0.13)):  # turn: the body bends into a C
        frame(f'turn_{k}', lambda cv, b=b: draw_top(cv, species, L, lambda t: b * (2 * (t - 0.45)) ** 2 * 2 - b * 0.1))
    # leap: breaking the surface, up in the air (bigger: closer to the eye), falling, the splash
    leap = [
        ('rise', 0.9, 0.0, -1), ('air', 1.0, 0.06, -0.2 * L), ('air', 1.15, 0.0, -0.3 * L),
        ('air', 1.1, -0.06, -0.2 * L), ('fall', 0.9, 0.0, 0), ('rings', 0, 0, 0)]
    for k, (kind, sc, bend, dy) in enumerate(leap):
        def draw(cv, k=k, kind=kind, sc=sc, bend=bend, dy=dy):
            if kind == 'rise':
                ring(cv, 0, 0, L * 0.45, L * 0.55, '=', gap=2)
                draw_top(cv, species, L, wave(0.05, 0))
                draw_side_up(cv, species, L * 0.5, 1.0, 0, -L * 0.5)  # the head breaks out
                spray(cv, 0, -L * 0.35, L * 0.35, int(L * 0.6), k)
            elif kind == 'air':
                draw_top(cv, species, L, wave(0.05, k), mode='shadow', dy=L * 0.1)
                ring(cv, 0, L * 0.1, L * (0.35 + 0.12 * k), L * (0.3 + 0.1 * k), '=', gap=2)
                draw_side_up(cv, species, L, sc, bend * L, dy)
                if k == 1:
                    spray(cv, 0, L * 0.2, L * 0.4, int(L * 0.5), k, '~')
            elif kind == 'fall':
                ring(cv, 0, 0, L * 0.6, L * 0.45, '=', gap=2)
                ring(cv, 0, 0, L * 0.35, L * 0.28, 'c')
                draw_side_up(cv, species, L * 0.45, 1.0, 0, L * 0.15)  # only the tail is out
                spray(cv, 0, 0, L * 0.55, int(L * 1.0), k)
            else:
                ring(cv, 0, 0, L * 0.75, L * 0.6, '=', gap=2)
                ring(cv, 0, 0, L * 0.45, L * 0.36, '=')
                spray(cv, 0, 0, L * 0.4, int(L * 0.25), k, '~')
        frame(f'leap_{k}', draw)
    for k in range(2):  # spooked: straight, stretched, a flick of the tail
        def draw(cv, k=k):
            for j in range(3):  # the wake it leaves behind
                cv.put((j - 1) * 1.5, L * (0.62 + 0.12 * j) + k, '=', True)
            draw_top(cv, species, L, wave(0.04, k * math.pi), stretch=1.08, width=0.85)
        frame(f'dart_{k}', draw)
    for k in range(4):  # the strike: the flank flashes and a swirl spins round the mouth
        def draw(cv, k=k):
            head = -L * 0.45
            r = L * 0.22 + 2 + k * 0.6
            draw_top(cv, species, L, wave(0.12, k * math.pi / 2), mode='flash' if k % 2 == 0 else 'water',
                     roll=k // 2)
            a0 = k * math.pi / 2
            ring(cv, 0, head, r, r * 0.8, 'C', a0=a0, a1=a0 + math.pi * 1.2, only_empty=False)
            ring(cv, 0, head, r + 1, r * 0.8 + 1, 'c', a0=a0 + 0.3, a1=a0 + math.pi * 1.2, only_empty=False)
            ring(cv, 0, head, r * 0.6, r * 0.5, '~', a0=a0 + math.pi, a1=a0 + math.pi * 1.9)
            ring(cv, 0, head, r + 3, r * 0.8 + 3, '=', gap=2, a0=a0 + math.pi, a1=a0 + math.pi * 2.2)
        frame(f'strike_{k}', draw)
    for k in range(2):  # hooked: side-to-side thrash
        def draw(cv, k=k):
            sgn = 1 if k == 0 else -1
            ring(cv, 0, 0, L * 0.5, L * 0.5, '=', gap=2)
            draw_top(cv, species, L, lambda t: sgn * 0.2 * (2 * (t - 0.45)) ** 2 * 2)
            spray(cv, sgn * L * 0.25, L * 0.3, L * 0.3, int(L * 0.4), k)
            spray(cv, sgn * L * 0.2, -L * 0.4, L * 0.2, int(L * 0.25), k + 7)
        frame(f'thrash_{k}', draw)
    for k in range(3):  # hooked: a hard run, straight and fast, a V of wake behind
        def draw(cv, k=k):
            for j in range(int(L * 0.5)):
                for sgn in (-1, 1):
                    cv.put(sgn * (1 + j * 0.6), L * 0.5 + j * 0.9 + (k % 2), '=' if (j + k) % 3 else 'c', True)
            draw_top(cv, species, L, wave(0.06, k * 2 * math.pi / 3), stretch=1.05, width=0.9)
            spray(cv, 0, -L * 0.55, L * 0.15 + 1, 3, k)
        frame(f'run_{k}', draw)
    for k in range(2):  # hooked: shaking the head
        def draw(cv, k=k):
            sgn = 1 if k == 0 else -1
            draw_top(cv, species, L, lambda t: sgn * 0.16 * max(0, 0.5 - t) ** 1.5 * 3 - sgn * 0.03 * t)
            spray(cv, sgn * L * 0.15, -L * 0.5, L * 0.25 + 1, int(L * 0.35), k, 'C')
            ring(cv, 0, -L * 0.45, L * 0.3 + 1, L * 0.25 + 1, '=', gap=2)
        frame(f'shake_{k}', draw)
    for k in range(3):  # a new fish comes up out of the deep
        frame(f'appear_{k}', lambda cv, k=k: draw_top(cv, species, L, wave(0.11, 0), mode=f'fade{k + 1}'))
    return [(name, crop(cv)) for name, cv in out]


def crop(cv):
    """Trims a frame to what it draws, keeping the pivot on the same point."""
    img = cv.img
    ys = [y for y in range(img.h) if any(c != '.' for c in img.px[y])]
    xs = [x for x in range(img.w) if any(img.px[y][x] != '.' for y in range(img.h))]
    x0, x1, y0, y1 = xs[0], xs[-1] + 1, ys[0], ys[-1] + 1
    out = Img(x1 - x0, y1 - y0)
    out.px = [row[x0:x1] for row in img.px[y0:y1]]
    pivot = (round(cv.c) - x0, round(cv.c) - (img.h - y1))
    return out, pivot


# ---------------------------------------------------------------- files

def write_pxl(path, header, frames):
    # The fish bring colours of their own to the master palette.
    art.write_pxl(path, header, frames, ALL,
                  '# Written by tools/art/build.py (tools/art/fish.py); colours: docs/art-guide.md.')


def water_frames():
    out = []
    for s in SPECIES:
        for z in SIZES:
            for name, (img, pivot) in top_frames(s, z):
                out.append((name, img, pivot))
    return out


def catch_frames():
    return [(f'{s}_{z}', catch_picture(s, z), None) for s in SPECIES for z in ('small', 'medium', 'large')]


# The animator: states, their frames and timing. aiState and onHookState pick the state.
SWIM_LIKE = (10, 40, 50, 60)  # swimming, near the fly, deciding, moving to the fly
STATES = [  # name, frames, seconds per frame, loop, conditions (any one list holds)
    ('Appear', 'appear', [0.25, 0.25, 0.3], False, None),
    ('Idle', 'swim', 0.22, True, [[('aiState', '==', 0)]]),
    ('Swim', 'swim', 0.12, True, [[('aiState', '==', v)] for v in SWIM_LIKE]),
    ('Turn', 'turn', 0.18, True, [[('aiState', '==', 20)]]),
    ('Jump', 'leap', [0.08, 0.1, 0.12, 0.1, 0.1, 0.2], False, [[('aiState', '==', 25)]]),
    ('After Jump', 'swim', 0.12, True, None),
    ('Spooked', 'dart', 0.06, True, [[('aiState', '==', 30)]]),
    ('Strike', 'strike', 0.09, True, [[('aiState', '==', 70)]]),
    ('Thrash', 'thrash', 0.09, True, [[('aiState', '==', 100), ('onHookState', '<', 1)],
                                      [('aiState', '==', 100), ('onHookState', '>', 4)]]),
    # The game's pull grows with onHookState: a shake of the head, a hard run, then leaps.
    ('Head Shake', 'shake', 0.1, True, [[('aiState', '==', 100), ('onHookState', '==', 1)]]),
    ('Run', 'run', 0.07, True, [[('aiState', '==', 100), ('onHookState', '==', 2)]]),
    ('Hooked Leap', 'leap', [0.08, 0.1, 0.12, 0.1, 0.1, 0.2], False,
     [[('aiState', '==', 100), ('onHookState', '==', 3)], [('aiState', '==', 100), ('onHookState', '==', 4)]]),
    ('After Hooked Leap', 'thrash', 0.09, True, None),
]
FRAME_COUNT = {'appear': 3, 'swim': 4, 'turn': 2, 'leap': 6, 'dart': 2, 'strike': 4, 'thrash': 2,
               'run': 3, 'shake': 2}
AFTER = {'Appear': None, 'Jump': 'After Jump', 'Hooked Leap': 'After Hooked Leap'}  # played once


def controller(species, size):
    states, transitions = [], []
    for name, anim, dur, loop, _ in STATES:
        st = {"name": name, "sheet": "fish.pxl",
              "frames": [f'{species}_{size}_{anim}_{k}' for k in range(FRAME_COUNT[anim])]}
        if isinstance(dur, list):
            st["durations"] = dur
        else:
            st["frameDuration"] = dur
        st["loop"] = loop
        states.append(st)
    entered = [(n, c) for n, _, _, _, c in STATES if c]

    def conds(c):
        return [{"param": p, "op": op, "value": v} for p, op, v in c]

    for name, _, _, _, own in STATES:
        if name in AFTER and AFTER[name]:
            # A leap plays through, then waits in a state of its own, so it is not restarted.
            transitions.append({"from": name, "to": AFTER[name], "exitTime": True})
            continue
        once = name == 'Appear'
        # A state that follows a leap stays until the parameters ask for something else.
        source = {'After Jump': 'Jump', 'After Hooked Leap': 'Hooked Leap'}.get(name, name)
        for to, cs in entered:
            if to == source:
                continue
            for c in cs:
                tr = {"from": name, "to": to, "conditions": conds(c)}
                if once:
                    tr["exitTime"] = True
                transitions.append(tr)
    return {"parameters": [{"name": "aiState", "type": "int", "default": 0},
                           {"name": "onHookState", "type": "int", "default": 0}],
            "defaultState": "Appear", "states": states, "transitions": transitions}


def write_controllers(folder, dump):
    for s in SPECIES:
        for z in SIZES:
            with open(f'{folder}/{s}_{z}.controller.json', 'w') as fh:
                fh.write(dump(controller(s, z)) + '\n')
