"""Snags: what catches a fly in the water, one look per map family, and where they lie.

    python3 tools/art/snags.py   (from the repository root, after the map scripts)

Writes art/props/snags.pxl and puts a "Snags" group into each outdoor map, replacing the one
a previous run wrote. A snag is seen from above: what lies under the surface is drawn in the
water's own dark tones without an outline (like a fish in the water), what breaks the surface
is drawn in its ramp with the outline, a lick of foam and a water ring. Each snag's trigger is
the hull of what is drawn, so a fly is caught where the player sees something to catch on."""
import json, math, os, re, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art
from art import Img, hash2

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
ASSETS = os.path.join(ROOT, 'assets')
SHEET = 'art/props/snags.pxl'
SNAG_LAYER = 20

# The red rock ramp of the canyon maps (theme_redrock.py), for the red canyon's wedging stone.
REDROCK = {'a': '#3f1f24', 'f': '#6b2e26', 'i': '#94432e', 'x': '#b95e3a', 'z': '#d88452',
           'X': '#eab07c'}
PALETTE = dict(art.PALETTE, **REDROCK)

WOOD_DARK = ['b', 'B', 't', 'T']      # a soaked log: dark bark, lit on top
WOOD_PALE = ['K', 'r', 'R', '4']      # bleached driftwood of the snowy lake
GREYROCK = ['k', 'K', 'r', 'R']
RED = ['a', 'f', 'i', 'x', 'z']
NOT_BODY = '.=~_'                     # rings, spray and shadow are not something to snag on


class Layers:
    """Under water and above it, drawn apart so only the part above gets the outline."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.under = Img(w, h)
        self.over = Img(w, h)

    def compose(self, seed, ring=True):
        over = self.over
        over.outline()
        out = Img(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                c = over.get(x, y)
                out.set(x, y, c if c != '.' else self.under.get(x, y))
        if ring:
            # A broken ring of slack water around what breaks the surface.
            for y in range(self.h):
                for x in range(self.w):
                    if out.get(x, y) != '.':
                        continue
                    near = any(over.get(x + dx, y + dy) == 'o'
                               for dx in (-1, 0, 1) for dy in (-1, 0, 1))
                    if not near and any(over.get(x + dx, y + dy) == 'o'
                                        for dx in (-2, 0, 2) for dy in (-2, 0, 2)):
                        if hash2(x, y, seed) < 0.55:
                            out.set(x, y, '=')
        return out


def seg_param(px, py, ax, ay, bx, by):
    """(t along a->b clamped to 0..1, signed distance across, positive to the right of a->b)."""
    dx, dy = bx - ax, by - ay
    L2 = dx * dx + dy * dy
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / L2))
    qx, qy = ax + t * dx, ay + t * dy
    L = math.sqrt(L2)
    side = ((px - ax) * dy - (py - ay) * dx) / L
    return t, math.hypot(px - qx, py - qy), side


def limb(L, a, b, r0, r1, above, ramp, under=('D', 'w'), grain=0, seed=0, foam=True):
    """A round limb from a to b, tapering r0 -> r1. `above(t)` says where it breaks the
    surface. Lit across its top-left side, grain flecks along it."""
    ax, ay = a
    bx, by = b
    # Which side of the limb faces the light (up and to the left on screen).
    nx, ny = (by - ay), -(bx - ax)
    lit_sign = 1 if (-nx - ny) > 0 else -1
    for y in range(L.h):
        for x in range(L.w):
            t, d, side = seg_param(x + 0.5, y + 0.5, ax, ay, bx, by)
            r = r0 + (r1 - r0) * t
            if d > r:
                continue
            v = side * lit_sign / max(r, 0.5)  # -1 lit edge .. +1 shadowed edge
            if above(t):
                k = 0.5 - 0.5 * v
                c = ramp[min(len(ramp) - 1, max(0, int(k * len(ramp) + 0.2)))]
                if grain and c != ramp[0] and hash2(int(t * 60), int(v * 3), seed) < grain:
                    c = ramp[max(0, ramp.index(c) - 1)]
                L.over.set(x, y, c)
            else:
                L.under.set(x, y, under[1] if v < -0.45 else under[0])
    if not foam:
        return
    # Foam where the limb meets the water, on the upstream (top) side.
    steps = 40
    prev = above(0)
    for i in range(1, steps + 1):
        t = i / steps
        now = above(t)
        if now != prev:
            fx, fy = ax + (bx - ax) * t, ay + (by - ay) * t
            for k in range(-2, 3):
                px, py = int(fx + k * 0.6), int(fy - abs(k) * 0.3 - 1)
                if L.over.get(px, py) == '.':
                    L.under.set(px, py, 'C' if abs(k) < 2 else '~')
        prev = now


def rock(L, cx, cy, rx, ry, ramp):
    for y in range(L.h):
        for x in range(L.w):
            dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            d2 = dx * dx + dy * dy
            if d2 > 1:
                continue
            b = art.shade_sphere(dx * 0.9, -dy * 0.9)
            c = art.ramp_pick(ramp, b, x, y)
            if d2 > 0.8 and dy > 0.2:
                c = ramp[0]  # the wet foot of the stone
            L.over.set(x, y, c)
    # The current piles foam on the stone's upstream face.
    for x in range(int(cx - rx), int(cx + rx) + 1):
        top = next((y for y in range(L.h) if L.over.get(x, y) != '.'), None)
        if top is not None and top > 0 and hash2(x, top, 5) < 0.8:
            L.under.set(x, top - 2, 'C' if hash2(x, 1, 6) < 0.6 else '~')


def sunken_log(small=False):
    """The forest ponds: a dark soaked log, one end drowned, a stub branch above water."""
    w, h = (30, 14) if small else (44, 18)
    L = Layers(w, h)
    if small:
        a, b = (3, 9), (27, 5)
        limb(L, a, b, 2.6, 2.3, lambda t: 0.45 < t < 0.92, WOOD_DARK, grain=0.3, seed=1)
        limb(L, (19, 6), (22, 2), 1.2, 0.8, lambda t: t > 0.35, WOOD_DARK, foam=False)
    else:
        a, b = (3, 13), (40, 6)
        limb(L, a, b, 3.3, 2.6, lambda t: 0.38 < t < 0.93, WOOD_DARK, grain=0.3, seed=2)
        limb(L, (27, 8), (32, 2), 1.3, 0.9, lambda t: t > 0.3, WOOD_DARK, foam=False)
        limb(L, (12, 12), (9, 16), 1.2, 1.0, lambda t: False, WOOD_DARK, foam=False)
        # Moss on the lit top of the log's back.
        for x in range(20, 26):
            y = round(13 + (6 - 13) * (x - 3) / 37) - 2
            if L.over.get(x, y) != '.':
                L.over.set(x, y, 'n' if x % 3 else 'm')
    # The cut end above water: the pale wood of the rings.
    ex, ey = b
    for y in range(h):
        for x in range(w):
            if (x + 0.5 - ex + 1) ** 2 + (y + 0.5 - ey) ** 2 <= 2.2 and L.over.get(x, y) != '.':
                L.over.set(x, y, 'y' if (x + y) % 3 else 'Z')
    return L.compose(seed=11 if small else 12)


def drowned_branch():
    """The snowy lake: a pale bleached branch, its crook and twig tips out of the water,
    snow lying on the crook."""
    w, h = 42, 24
    L = Layers(w, h)
    under = ('W', 'c')  # a pale limb under dark water reads lighter than the water
    limb(L, (3, 17), (37, 8), 2.4, 1.6, lambda t: 0.45 < t < 0.75, WOOD_PALE,
         under=under, grain=0.25, seed=3)
    limb(L, (20, 12), (31, 20), 1.5, 0.9, lambda t: t > 0.55, WOOD_PALE, under=under)
    limb(L, (26, 10), (33, 3), 1.4, 0.8, lambda t: t > 0.4, WOOD_PALE, under=under)
    limb(L, (12, 15), (8, 21), 1.2, 0.8, lambda t: False, WOOD_PALE, under=under, foam=False)
    # Snow on the crook, the top of what sits above the water.
    for y in range(h):
        for x in range(w):
            if L.over.get(x, y) in 'rR4' and L.over.get(x, y - 1) == '.' and 17 < x < 28:
                L.over.set(x, y, '4')
    return L.compose(seed=13)


def weed_bed(small=False):
    """The creeks: weed stems trailing downstream under the surface, a few heads above."""
    w, h = (20, 18) if small else (30, 24)
    L = Layers(w, h)
    # The bed itself: a dark patch where the weed grows thick, thinning out at its edge.
    for y in range(h):
        for x in range(w):
            dx, dy = (x + 0.5 - w / 2) / (w / 2 - 1), (y + 0.5 - h * 0.45) / (h * 0.42)
            d2 = dx * dx + dy * dy
            if d2 < 0.15 or (d2 < 0.7 and art.BAYER[y % 4][x % 4] < 10 * (0.7 - d2) / 0.55):
                L.under.set(x, y, 'D')
    stems = 7 if small else 12
    for i in range(stems):
        x0 = 2 + (w - 5) * (i + 0.5) / stems + (hash2(i, 0, 21) - 0.5) * 2
        y0 = 2 + hash2(i, 1, 21) * (h * 0.35)
        length = h * (0.45 + 0.45 * hash2(i, 2, 21))
        phase = hash2(i, 3, 21) * 6.28
        for k in range(int(length)):
            y = y0 + k
            x = x0 + math.sin(phase + k * 0.45) * (0.6 + k * 0.06)
            c = 'g' if k < length * 0.2 else ('n' if k < length * 0.7 else 'g')
            px, py = int(x), int(y)
            if L.under.get(px, py) not in 'gn':
                L.under.set(px, py, c)
            if k % 4 == 2:  # a leaf to one side
                L.under.set(px + (1 if (i + k) % 2 else -1), py, 'N')
    # Heads breaking the surface: a short lit stalk and a leaf or two.
    heads = ((5, 6), (13, 4), (9, 11)) if small else ((6, 7), (15, 4), (22, 9), (11, 13), (19, 15))
    for j, (hx, hy) in enumerate(heads):
        L.over.set(hx, hy, 'm')
        L.over.set(hx, hy + 1, 'n')
        L.over.set(hx + (1 if j % 2 else -1), hy, 'M')
        if j % 2 == 0:
            L.over.set(hx, hy - 1, 'M')
    return L.compose(seed=14 if small else 15)


def wedged_branch(ramp):
    """The canyons: a branch the current has jammed against a boulder, one end drowned."""
    w, h = 30, 20
    L = Layers(w, h)
    rock(L, 21.5, 10.5, 6, 5, ramp)
    branch = Layers(w, h)
    limb(branch, (2, 15), (20, 6), 1.8, 1.4, lambda t: t > 0.55, WOOD_DARK, grain=0.3, seed=4)
    limb(branch, (10, 11), (8, 6), 1.0, 0.8, lambda t: t > 0.6, WOOD_DARK, foam=False)
    # The branch lies over the stone's lit shoulder.
    for y in range(h):
        for x in range(w):
            c = branch.over.get(x, y)
            if c != '.':
                L.over.set(x, y, c)
            u = branch.under.get(x, y)
            if u != '.' and L.over.get(x, y) == '.':
                L.under.set(x, y, u)
    return L.compose(seed=16)


FRAMES = [
    ('sunken_log', lambda: sunken_log()),
    ('sunken_log_small', lambda: sunken_log(small=True)),
    ('drowned_branch', drowned_branch),
    ('weed_bed', lambda: weed_bed()),
    ('weed_bed_small', lambda: weed_bed(small=True)),
    ('wedged_branch', lambda: wedged_branch(GREYROCK)),
    ('wedged_branch_red', lambda: wedged_branch(RED)),
]


def body_hull(img, pivot):
    """The convex hull of what is drawn (rings and spray left out), in world units about the
    pivot, trimmed to at most eight corners."""
    pts = []
    for y in range(img.h):
        for x in range(img.w):
            if img.get(x, y) not in NOT_BODY:
                up = img.h - y  # pixel rows run down, world y runs up
                for cx, cy in ((x, up), (x + 1, up), (x, up - 1), (x + 1, up - 1)):
                    pts.append((cx - pivot[0], cy - pivot[1]))
    pts = sorted(set(pts))

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    hull = lower[:-1] + upper[:-1]
    while len(hull) > 8:  # drop the corner that adds the least area
        areas = [abs(cross(hull[i - 1], hull[i], hull[(i + 1) % len(hull)]))
                 for i in range(len(hull))]
        hull.pop(areas.index(min(areas)))
    return [[round(x / 100, 2), round(y / 100, 2)] for x, y in hull]


def build_frames():
    out = []
    for name, make in FRAMES:
        img = make()
        out.append((name, img, (img.w // 2, img.h // 2)))
    return out


# Where the snags lie: in water the player reaches with a long cast, away from the spot the
# angler arrives at and from the bank most fishing is done from.
SNAGS = {
    'forest_pond': [('sunken_log', 2.45, 2.65), ('sunken_log_small', 3.45, 3.1)],
    'beaver_pond': [('sunken_log', 2.7, 2.9), ('sunken_log_small', 3.8, 3.02)],
    'alpine_lake': [('drowned_branch', 2.0, 3.35), ('drowned_branch', 3.35, 2.5)],
    # The upper pool is the first lesson's water: nothing there to lose a fly on.
    'falls_creek': [('weed_bed_small', 1.3, 1.55), ('weed_bed_small', 1.85, 2.5)],
    'pine_creek': [('weed_bed', 1.8, 2.55), ('weed_bed_small', 2.35, 3.55)],
    'redrock_canyon': [('wedged_branch_red', 2.75, 2.2), ('wedged_branch_red', 3.2, 3.8)],
    'rocky_canyon': [('wedged_branch', 4.85, 2.85), ('wedged_branch', 0.95, 1.55)],
}


def fold(text):
    return re.sub(r'\[\s+(-?[\d.]+),\s+(-?[\d.]+)\s+\]', r'[\1, \2]', text)


def snag_group(placed, hulls):
    children = []
    for i, (frame, x, y) in enumerate(placed):
        children.append({
            'name': f'Snag {i + 1}',
            'layer': SNAG_LAYER,
            'position': [x, y],
            'components': [
                {'type': 'SpriteRenderer', 'sprite': f'{SHEET}#{frame}',
                 'sortingLayer': 0, 'sortingOrder': 2},
                {'type': 'PolygonCollider2D', 'isTrigger': True, 'points': hulls[frame]},
                {'type': 'DetectSnapLine'},
            ]})
    return {'name': 'Snags', 'children': children}


def inside(p, poly):
    x, y = p
    hit = False
    for (x1, y1), (x2, y2) in zip(poly, poly[-1:] + poly[:-1]):
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            hit = not hit
    return hit


def water_polygons(node):
    """The map's water outlines: the layer-9 polygons."""
    for c in node.get('children', []):
        if c.get('layer') == 9:
            for comp in c.get('components', []):
                if 'points' in comp:
                    yield comp['points']
        yield from water_polygons(c)


def check_in_water(map_name, doc, placed, hulls):
    polys = list(water_polygons(doc['objects'][0]))
    for frame, x, y in placed:
        corners = [(x + dx, y + dy) for dx, dy in hulls[frame]]
        assert any(all(inside(c, poly) for c in corners) for poly in polys), \
            f'{map_name}: the {frame} at {x}, {y} is not wholly in the water'
        # Falls Creek's upper pool is where the first cast is taught.
        assert map_name != 'falls_creek' or y + max(c[1] for c in hulls[frame]) < 3.15, \
            f'{map_name}: the {frame} at {x}, {y} lies in the upper pool'


def place(map_name, placed, hulls):
    """Puts the group just before the map's wildlife, leaving the rest of the file as it is."""
    path = os.path.join(ASSETS, 'maps', map_name + '.json')
    with open(path) as f:
        text = f.read()
    start = text.find('    {\n     "name": "Snags",\n')
    if start >= 0:  # the group an earlier run wrote
        end = text.index('\n    },\n', start) + len('\n    },\n')
        text = text[:start] + text[end:]
    anchor = text.index('    {\n     "name": "NPCs In Scene"')
    block = fold(json.dumps(snag_group(placed, hulls), indent=1, ensure_ascii=False))
    block = '\n'.join('    ' + l for l in block.splitlines()) + ',\n'
    text = text[:anchor] + block + text[anchor:]
    check_in_water(map_name, json.loads(text), placed, hulls)
    with open(path, 'w') as f:
        f.write(text)


def main():
    frames = build_frames()
    art.write_pxl(os.path.join(ASSETS, SHEET), __doc__.split('\n\n')[0].strip() +
                  '\nFrames: ' + ', '.join(n for n, _ in FRAMES) + '.', frames, PALETTE,
                  writer='# Written by tools/art/snags.py; the palette is the one of '
                         'docs/art-guide.md with the red canyon rock.')
    hulls = {name: body_hull(img, pivot) for name, img, pivot in frames}
    for map_name, placed in SNAGS.items():
        place(map_name, placed, hulls)


if __name__ == '__main__':
    main()
