"""Shared palette, pixel helpers and the .pxl writer for the Quillmere art generator."""
import math, random

# One palette for the whole game: char -> colour. Ramps run dark to light.
PALETTE = {
    'o': '#2b1d2e',  # outline
    # grass
    'N': '#2f5a2a', 'g': '#3e7a3a', 'G': '#5a9e48', 'l': '#86c25a', 'L': '#b5d96a',
    # foliage
    '1': '#1f3d2a', 'n': '#4f8a3a', 'm': '#6fae4a', 'M': '#9bd35c',
    # water
    'D': '#1d4a75', 'w': '#2a5c8a', 'W': '#3b7cb0', 'c': '#6fb0d8', 'C': '#cfeaf5',
    'q': '#4f93b5', 'Q': '#8ccbe0', 'p': '#6e9fa6',
    # sand and dirt
    'Y': '#a8834d', 'y': '#c9a66b', 'Z': '#e3c98f', 'd': '#7a5a38', 'e': '#a07a4c',
    # rock
    'k': '#4a4458', 'K': '#6f6a78', 'r': '#9a94a3', 'R': '#c4bfcc',
    # wood
    'b': '#4a2e1e', 'B': '#6b4a2e', 't': '#8a5a32', 'T': '#b07a3a',
    # flowers
    '2': '#e04a3a', '3': '#f2d64b', '4': '#f4f1e8', '5': '#9a6ac8', '6': '#e88aa8',
    # angler
    's': '#f0c69a', 'S': '#c98e64', 'h': '#d9b35a', 'H': '#a8803a', 'J': '#4f7a5a',
    'j': '#38594a', 'P': '#4a4066', 'v': '#352e4d', '7': '#5a3a2a', 'u': '#c8553d',
    'U': '#8f3a2c',
    # soft ground shadow and water veil
    '_': '#2b1d2e55', '~': '#cfeaf5a0', '=': '#6fb0d880',
}


class Img:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [['.'] * w for _ in range(h)]

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y][x]
        return '.'

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rows(self):
        return [''.join(r) for r in self.px]

    def mirrored(self):
        m = Img(self.w, self.h)
        m.px = [list(reversed(r)) for r in self.px]
        return m

    def outline(self, colour='o', skip_bottom=False):
        """Dark outline around every opaque shape (8-neighbour, outside the shape)."""
        add = []
        for y in range(self.h):
            for x in range(self.w):
                if self.px[y][x] != '.':
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    c = self.get(x + dx, y + dy)
                    if c not in '.o_~=':
                        if skip_bottom and dy == -1:
                            continue
                        add.append((x, y))
                        break
        for x, y in add:
            self.px[y][x] = colour
        return self


def from_rows(rows):
    img = Img(len(rows[0]), len(rows))
    for y, r in enumerate(rows):
        assert len(r) == img.w, (r, img.w)
        img.px[y] = list(r)
    return img


BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def ramp_pick(ramp, t, x, y):
    """t in 0..1 across the ramp, ordered-dithered between neighbouring shades."""
    t = max(0.0, min(0.9999, t)) * (len(ramp) - 1)
    i = int(t)
    frac = t - i
    if i + 1 < len(ramp) and frac * 16 > BAYER[y % 4][x % 4] + 0.5 + 4:
        # Dither only the middle of each step, so bands stay readable.
        return ramp[i + 1]
    if frac > 0.85 and i + 1 < len(ramp):
        return ramp[i + 1]
    return ramp[i]


LIGHT = (-0.55, 0.55, 0.63)  # from the top-left, towards the viewer (x right, y up, z out)


def shade_sphere(nx, ny):
    """Brightness 0..1 of a sphere point with normal (nx, ny) (y up)."""
    nz2 = max(0.0, 1 - nx * nx - ny * ny)
    nz = math.sqrt(nz2)
    d = nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2]
    return max(0.0, min(1.0, 0.5 + 0.6 * d))


class PeriodicNoise:
    """Smooth value noise that repeats every `period` pixels on both axes."""

    def __init__(self, seed, period=16, cell=4):
        rng = random.Random(seed)
        self.n = period // cell
        self.cell = cell
        self.v = [[rng.random() for _ in range(self.n)] for _ in range(self.n)]

    def __call__(self, x, y):
        fx, fy = x / self.cell, y / self.cell
        ix, iy = int(math.floor(fx)), int(math.floor(fy))
        tx, ty = fx - ix, fy - iy
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        n = self.n
        a = self.v[iy % n][ix % n]
        b = self.v[iy % n][(ix + 1) % n]
        c = self.v[(iy + 1) % n][ix % n]
        d = self.v[(iy + 1) % n][(ix + 1) % n]
        return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty


def hash2(x, y, s=0):
    h = (x * 374761393 + y * 668265263 + s * 2246822519) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return (h ^ (h >> 16)) / 0xFFFFFFFF


def write_pxl(path, header, frames, palette=None,
              writer='# Written by tools/art/build.py; the palette is the one of docs/art-guide.md.'):
    """frames: list of (name, Img, pivot or None). palette: the colours the frames may use
    (the master palette unless a sheet brings colours of its own)."""
    palette = PALETTE if palette is None else palette
    used = set()
    for _, img, _ in frames:
        for r in img.px:
            used.update(r)
    used.discard('.')
    missing = used - set(palette)
    assert not missing, missing
    lines = ['# ' + l for l in header.strip().splitlines()]
    lines.append(writer)
    lines.append('palette')
    lines += [f'{ch} {palette[ch]}' for ch in palette if ch in used]
    for name, img, pivot in frames:
        lines.append('')
        lines.append(f'frame {name}' + (f' pivot {pivot[0]} {pivot[1]}' if pivot else ''))
        lines.extend(img.rows())
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')
