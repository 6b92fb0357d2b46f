"""Red rock canyon tiles: red sand floor, sandy river banks, mesa tops and banded cliff
faces, and a darker set of the same for the redrock cave.

Ground that is not water is painted per pixel from a wall shape in world units, so a cliff
follows its outline in curves; tiles that only hold open floor repeat from a few variants.
The land colliders of the walls come from the same shape on the corner grid."""
import math, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art, terrain
from art import Img, PeriodicNoise, hash2, ramp_pick
from mapgen import COLS, ROWS, CELL, H, cx, cy

SHEET = 'art/tiles/redrock.pxl'

# The red ramps of the canyon (dark to light). They join the shared palette for the files
# written here; the art guide lists them as the canyon ramps.
RED_PALETTE = {
    # canyon sand
    'A': '#6e3424', 'E': '#9a4f32', 'F': '#b8683f', 'I': '#cf8a58', 'V': '#e3ac7a',
    # red rock
    'a': '#3f1f24', 'f': '#6b2e26', 'i': '#94432e', 'x': '#b95e3a', 'z': '#d88452', 'X': '#eab07c',
    # cave gloom
    '0': '#1a1216', '8': '#2e1c1e', '9': '#47282a',
}
art.PALETTE.update(RED_PALETTE)

SAND = ['A', 'E', 'F', 'I', 'V']
REDROCK = ['a', 'f', 'i', 'x', 'z', 'X']
T = 16
FACE = 30  # cliff face height in pixels
floor_noise = PeriodicNoise(57)
big_noise = PeriodicNoise(61, period=64, cell=16)
top_noise = PeriodicNoise(67, period=32, cell=8)


# ---------------------------------------------------------------- canyon floor
def sand_pixel(x, y, variant):
    """Red sand lit from the top-left, ripples and a few pebbles; repeats every tile."""
    t = 0.5 + (floor_noise(x, y) - 0.5) * 0.35
    c = ramp_pick(['E', 'F', 'I'], t, x, y)
    # Wind ripples: short light strokes with a dark pixel below.
    if hash2(x // 3, y // 2, 71 + variant) < 0.07 and y % 2 == 0:
        c = 'I'
    elif hash2(x // 3, (y - 1) // 2, 71 + variant) < 0.07 and y % 2 == 1:
        c = 'E'
    if variant == 1:  # pebbles
        for (px, py) in ((4, 5), (11, 11), (13, 3)):
            if (x, y) == (px, py):
                c = 'z'
            elif (x, y) in ((px + 1, py), (px, py + 1)):
                c = 'i'
    if variant == 2:  # a sage tuft
        for (px, py) in ((8, 9),):
            if (x, y) in ((px, py), (px - 1, py), (px + 1, py)):
                c = 'n'
            elif (x, y) in ((px - 1, py - 1), (px + 1, py - 2), (px, py - 1)):
                c = 'm'
            elif (x, y) in ((px, py + 1), (px + 1, py + 1)):
                c = 'A'
    if variant == 3:  # a darker damp patch
        r = math.hypot(x - 7.5, y - 8) + (floor_noise(x * 2, y * 2) - 0.5) * 4
        if r < 5 and (x + y) % 2 == 0:
            c = 'E'
    if variant == 4:  # cracked crust
        if (x == y // 2 + 4 or y == 11 and 6 < x < 13) and hash2(x, y, 5) < 0.8:
            c = 'E'
        elif (x == y // 2 + 5) and hash2(x, y, 5) < 0.5:
            c = 'V'
    return c


SAND_VARIANTS = 5


def sand_tile(variant):
    img = Img(T, T)
    for y in range(T):
        for x in range(T):
            img.set(x, y, sand_pixel(x, y, variant))
    return img


def shore_tile(code, frame, variant=0, floor=sand_pixel):
    """As the grass shores of the forest maps, with red sand above the waterline."""
    img = Img(T, T)
    cls = [int(ch) for ch in code]
    base = terrain.shore_tile(code, frame, variant)
    for y in range(T):
        for x in range(T):
            w = terrain.weights(x, y)
            fw = sum(wi for wi, k in zip(w, cls) if k >= 1)
            n = (terrain.edge_noise(x, y) - 0.5) * 0.24
            fw += n if 0.02 < fw < 0.98 else 0
            if fw < 0.5:
                if fw > 0.45:
                    c = 'Y'  # wet sand
                elif fw > 0.3:
                    c = 'Z' if terrain.sand_noise(x, y) > 0.7 and hash2(x, y, 5) < 0.5 else 'y'
                    if hash2(x, y, 6) < 0.06:
                        c = 'Y'
                elif fw > 0.25:
                    c = 'I'  # the bank's dry crest
                else:
                    c = floor(x, y, 0)
            else:
                c = base.get(x, y)
            img.set(x, y, c)
    return img


def path_tile(mask):
    """A trodden trail over the sand: packed, paler ground with the odd stone."""
    def paint(x, y, f):
        if f < 0.5:
            c = 'E'
        else:
            h = hash2(x, y, 41)
            c = 'I' if h < 0.7 else ('V' if h < 0.9 else 'y')
            if hash2(x // 2, y // 2, 47) < 0.05:
                c = 'x'
            if f < 0.56 and (x + y) % 2 == 0:
                c = 'F'
        return c

    return terrain.masked_tile(mask, paint)


# ---------------------------------------------------------------- walls
class Style:
    """Pixel functions of one look: open floor, mesa top, cliff face and the foot shadow."""

    def __init__(self, floor, top, face, shade):
        self.floor, self.top, self.face, self.shade = floor, top, face, shade


def canyon_top(X, Y, edge):
    """Mesa top. edge: None inside, else 'n', 'w', 'e' for the rim pixel's open side."""
    t = 0.62 + (top_noise(X, Y) - 0.5) * 0.5 + (big_noise(X, Y) - 0.5) * 0.3
    c = ramp_pick(['i', 'x', 'z'], t, X, Y)
    if hash2(X // 6, Y // 4, 81) < 0.1 and hash2(X, Y, 82) < 0.6:
        c = 'i'  # cracks
    if hash2(X // 3, Y // 3, 83) < 0.035:
        c = 'n' if (X + Y) % 3 else 'm'  # scrub on the tops
    if edge in ('n', 'w'):
        c = 'X'
    elif edge == 'e':
        c = 'f'
    return c


def canyon_face(X, Y, k):
    """Cliff face k pixels below the rim: bands of sandstone, darker towards the foot."""
    wob = (big_noise(X * 2, 7) - 0.5) * 6
    band = int((k + wob) // 6)
    if k <= 2:
        return 'X' if k == 1 else 'z'
    t = [0.62, 0.45, 0.55, 0.35, 0.42, 0.25][band % 6] - k / FACE * 0.25
    t += (top_noise(X * 3, k * 2) - 0.5) * 0.15
    if hash2(X // 2, band, 91) < 0.08:
        t -= 0.2  # vertical cracks
    c = ramp_pick(REDROCK[1:5], t + 0.1, X, Y)
    if k >= FACE - 1:
        c = 'a'
    return c


def canyon_shade(X, Y, k, floor_c):
    """The shadow at a cliff's foot, k pixels below it."""
    if k <= 2 or (k <= 4 and (X + Y) % 2 == 0):
        return 'A' if floor_c in ('E', 'F') else 'E'
    return floor_c


CANYON = Style(sand_pixel, canyon_top, canyon_face, canyon_shade)


def cave_floor(x, y, variant):
    t = 0.45 + (floor_noise(x + 3, y + 5) - 0.5) * 0.4
    c = ramp_pick(['8', '9', 'A'], t, x, y)
    if variant == 1 and hash2(x, y, 101) < 0.06:
        c = 'f'  # grit
    if variant == 2:
        for (px, py) in ((5, 6), (12, 12)):
            if (x, y) == (px, py):
                c = 'i'
            elif (x, y) in ((px + 1, py), (px, py + 1), (px + 1, py + 1)):
                c = 'f'
    if variant == 3 and hash2(x // 2, y // 2, 102) < 0.08:
        c = '8'
    return c


def cave_top(X, Y, edge):
    t = 0.4 + (top_noise(X, Y) - 0.5) * 0.4
    c = ramp_pick(['0', '8'], t, X, Y)
    if edge in ('n', 'w'):
        c = 'f'
    elif edge == 'e':
        c = '8'
    return c


def cave_face(X, Y, k):
    wob = (big_noise(X * 2, 3) - 0.5) * 6
    band = int((k + wob) // 7)
    if k <= 2:
        return 'i' if k == 1 else 'f'
    t = [0.6, 0.4, 0.5, 0.3][band % 4] - k / FACE * 0.35
    if hash2(X // 2, band, 93) < 0.1:
        t -= 0.25
    c = ramp_pick(['0', '8', 'a', 'f', 'i'], t, X, Y)
    if k >= FACE - 1:
        c = '0'
    return c


def cave_shade(X, Y, k, floor_c):
    if k <= 3 or (k <= 6 and (X + Y) % 2 == 0):
        return '0' if floor_c in ('8', '9') else '8'
    return floor_c


CAVE = Style(cave_floor, cave_top, cave_face, cave_shade)


class WallPainter:
    """Paints the land of a map from a wall shape and gives the wall's collider grid."""

    def __init__(self, wall, style, seed):
        self.wall, self.style, self.seed = wall, style, seed
        Wp, Hp = COLS * T, ROWS * T
        self.Wp, self.Hp = Wp, Hp
        m = [[wall((X + 0.5) / 100, H - (Y + 0.5) / 100) for X in range(Wp)] for Y in range(Hp)]
        self.m = m
        # Distance below the nearest wall pixel above, per pixel (0 on the wall).
        self.below = [[0] * Wp for _ in range(Hp)]
        for X in range(Wp):
            last = None
            for Y in range(Hp):
                if m[Y][X]:
                    last = Y
                    self.below[Y][X] = 0
                else:
                    self.below[Y][X] = Y - last if last is not None else 9999

    def solid(self, x, y):
        """Wall or cliff face at a world point (the angler cannot stand there)."""
        for k in range(0, FACE + 1, 4):
            if self.wall(x, y + k / 100):
                return True
        return False

    def solid_corners(self):
        return [[self.solid(cx(i), cy(j)) for i in range(COLS + 1)] for j in range(ROWS + 1)]

    def pixel(self, X, Y, floor_c):
        b = self.below[Y][X]
        s = self.style
        if b == 0:
            edge = None
            for (dx, dy, side) in ((0, -2, 'n'), (-2, 0, 'w'), (2, 0, 'e'), (0, -1, 'n'),
                                   (-1, 0, 'w'), (1, 0, 'e')):
                xx, yy = X + dx, Y + dy
                if 0 <= xx < self.Wp and 0 <= yy < self.Hp and not self.m[yy][xx]:
                    edge = side
            return s.top(X, Y, edge)
        if b <= FACE:
            return s.face(X, Y, b)
        if b <= FACE + 6:
            return s.shade(X, Y, b - FACE, floor_c)
        return floor_c

    def plain(self, c, r):
        """True when the tile holds only open floor."""
        for Y in range(r * T, r * T + T):
            for X in range(c * T, c * T + T):
                if self.below[Y][X] <= FACE + 6:
                    return False
        return True

    def land_tile(self, c, r, variant):
        img = Img(T, T)
        for y in range(T):
            for x in range(T):
                X, Y = c * T + x, r * T + y
                img.set(x, y, self.pixel(X, Y, self.style.floor(x, y, variant)))
        return img


def write_sheet(path, frames, header):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    art.write_pxl(path, header, frames)
    # The writer names the shared script; these files come from the canyon modules.
    with open(path) as f:
        text = f.read()
    text = text.replace('# Written by tools/art/build.py;',
                        '# Written by tools/art/map_redrock_canyon.py and map_cave_redrock_canyon.py;')
    with open(path, 'w') as f:
        f.write(text)


def cave_tile(variant):
    img = Img(T, T)
    for y in range(T):
        for x in range(T):
            img.set(x, y, cave_floor(x, y, variant))
    return img
